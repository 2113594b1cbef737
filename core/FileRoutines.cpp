/*
 * Lists files by mask, reads and writes whole files, and spells out the build's version. Masks and
 * text file names first pass through resolved(), which turns backslashes into slashes and places
 * relative names in the program folder. Text is written in Windows-1252 with its line ends
 * untouched, but reading rewrites each line end to CR LF. Failures are reported differently:
 * writing text throws, reading gives an empty string and writing bytes returns false.
 */
#include "core/FileRoutines.h"

#include "core/EInOutError.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifndef QV_VERSION_MAJOR
#define QV_VERSION_MAJOR 0
#define QV_VERSION_MINOR 0
#define QV_VERSION_PATCH 0
#define QV_VERSION_TWEAK 0
#endif

namespace {

// Windows wildcard match, letter case ignored.
bool matches(const QString& pattern, qsizetype p, const QString& name, qsizetype n)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == QLatin1Char('*')) {
            // Tries each possible end for the "*", beginning with an empty match. For "a*.txt"
            // against "ab.txt", ".txt" fails at "b.txt" and then matches one character further on.
            for (qsizetype k = n; k <= name.size(); ++k)
                if (matches(pattern, p + 1, name, k))
                    return true;
            return false;
        }
        // A "?" or a literal needs a character to consume; a trailing "*" was handled above, so
        // "a*" still matches "a".
        if (n >= name.size())
            return false;
        if (pc != QLatin1Char('?') && pc.toCaseFolded() != name[n].toCaseFolded())
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

// Relative names belong to the program folder.
QString resolved(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isRelativePath(n) ? ProgramFolder::file(n) : n;
}

} // namespace

QStringList ListaArquivos(const QString& mascara)
{
    const QString mask = resolved(mascara);
    const qsizetype slash = mask.lastIndexOf(QLatin1Char('/'));
    // A slash at position 0 means the root folder, where left(0) would give an empty path.
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : mask.left(slash));
    QString pattern = mask.mid(slash + 1);
    // Taken literally, "*.*" would demand a dot and miss names without an extension.
    if (pattern == QLatin1String("*.*") || pattern.isEmpty())
        pattern = QStringLiteral("*");
    // Collapse runs of "*" so that the match stays linear in practice.
    while (pattern.contains(QLatin1String("**")))
        pattern.replace(QLatin1String("**"), QLatin1String("*"));

    QStringList names;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (matches(pattern, 0, name, 0))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to an exact comparison, so the order does not
        // depend on how the folder was read.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool GravaArquivoTexto(const QString& texto, const QString& arquivo)
{
    QFile file(resolved(arquivo));
    if (file.exists() && !file.remove())
        throw EInOutError::writing(arquivo, file.errorString());
    const QByteArray bytes = encodeWindows1252(texto);
    // QFile buffers its writes, so a full disk may show up only at the flush.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw EInOutError::writing(arquivo, file.errorString());
    file.close();
    return true;
}

QString LeArquivoTexto(const QString& arquivo)
{
    QFile file(resolved(arquivo));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeTextFile(file.readAll());
    // Lines end at CR LF, LF or a lone CR; every line gets CR LF back.
    QString out;
    out.reserve(text.size() + 16);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QStringView(text).mid(start, i - start);
            out += QLatin1String("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Only an unfinished last line is left here: "a\nb" becomes "a\r\nb\r\n", while text already
    // ending in a line end gains no extra line.
    if (start < n) {
        out += QStringView(text).mid(start);
        out += QLatin1String("\r\n");
    }
    return out;
}

QString VersaoDoPrograma()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QV_VERSION_MAJOR)
        .arg(QV_VERSION_MINOR)
        .arg(QV_VERSION_PATCH)
        .arg(QV_VERSION_TWEAK);
}

bool GravaBytesNoArquivo(const std::string& bytes, const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}
