#include "core/DailyLog.h"

#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DateRoutines.h"
#include "core/EInOutError.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {
std::function<QString()>& userSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

void AcrescentaLinha(const QString& linha, const QString& arquivo) { AcrescentaLinhas({linha}, arquivo); }

void AcrescentaLinhas(const QStringList& linhas, const QString& arquivo)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    AcrescentaTexto(texto, arquivo);
}

namespace {

// A file opened to append to, made with the private files' mode (owner
// read/write) when missing (`novo`: emptied when there): open, write and
// close are all the system is asked, where a QFile would also seek and ask
// for the file's status.
class Acrescimo {
public:
    Acrescimo(const QString& arquivo, bool novo)
        : arquivo_(arquivo), fd_(novo ? PrivateFiles::openToStart(arquivo) : PrivateFiles::openToAppend(arquivo))
    {
        if (fd_ < 0)
            falhou();
    }
    ~Acrescimo()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Acrescimo(const Acrescimo&) = delete;
    Acrescimo& operator=(const Acrescimo&) = delete;

    void grava(const char* bytes, qsizetype n)
    {
        while (n > 0) {
            const ssize_t w = ::write(fd_, bytes, static_cast<size_t>(n));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                falhou();
            bytes += w;
            n -= w;
        }
    }
    // A failure the system only reports on closing is a failure to write.
    void fecha()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR)
            falhou();
    }

private:
    [[noreturn]] void falhou() const
    {
        const int erro = errno;
        throw EInOutError::writing(arquivo_, qt_error_string(erro ? erro : EIO));
    }
    const QString& arquivo_;
    int fd_;
};

void escreve(const QString& texto, const QString& arquivo, bool novo)
{
    Acrescimo file(arquivo, novo);
    // ASCII is the same bytes in the code page: written in pieces (a sale's
    // journal would otherwise need a fresh copy of its whole text; a 50-item
    // sale's is one piece), each narrowed by Qt's Latin-1 conversion (many
    // characters at a time), up to the piece that holds another character,
    // from which the rest is encoded whole (a line is written at once).
    constexpr qsizetype pedaco = 32768;
    qsizetype from = 0;
    while (from < texto.size()) {
        const QStringView parte = QStringView(texto).mid(from, std::min(texto.size() - from, pedaco));
        if (!QtPrivate::isAscii(parte)) {
            const QByteArray bytes = encodeWindows1252(texto.mid(from));
            file.grava(bytes.constData(), bytes.size());
            break;
        }
        const QByteArray bytes = parte.toLatin1();
        file.grava(bytes.constData(), bytes.size());
        from += parte.size();
    }
    file.fecha();
}

} // namespace

void AcrescentaTexto(const QString& texto, const QString& arquivo) { escreve(texto, arquivo, false); }

void GravaLogDiario(const QString& texto) { GravaLogDiario(QStringList{texto}); }

void GravaLogDiario(const QStringList& textos)
{
    const QDateTime now = Clock::now();
    const QString computador = NomeDoComputador();
    const QString usuario = DailyLog::userName();
    QStringList linhas;
    linhas.reserve(textos.size());
    for (const QString& texto : textos)
        linhas << DailyLog::line(now, computador, texto, usuario);
    AcrescentaLinhas(linhas, DailyLog::fileFor(now.date()));
}

void GravaLinhaTemp(const QString& linha, const QString& arquivo) { GravaLinhasTemp({linha}, arquivo); }

void GravaLinhasTemp(const QStringList& linhas, const QString& arquivo)
{
    AcrescentaLinhas(linhas, ProgramFolder::file(QStringLiteral("temp/") + arquivo));
}

void GravaTextoTemp(const QString& texto, const QString& arquivo)
{
    AcrescentaTexto(texto, ProgramFolder::file(QStringLiteral("temp/") + arquivo));
}

void IniciaTextoTemp(const QString& texto, const QString& arquivo)
{
    escreve(texto, ProgramFolder::file(QStringLiteral("temp/") + arquivo), true);
}

QString DailyLog::fileFor(const QDate& day)
{
    QString dia(8, Qt::Uninitialized);
    if (AnoDeQuatroAlgarismos(day)) {
        QChar* out = dia.data();
        out = EscreveAlgarismos(out, day.year(), 4);
        out = EscreveAlgarismos(out, day.month(), 2);
        EscreveAlgarismos(out, day.day(), 2);
    } else {
        dia = day.toString(QStringLiteral("yyyyMMdd"));
    }
    return ProgramFolder::file(QStringLiteral("qvd_log/log_") + dia + QStringLiteral(".txt"));
}

QString DailyLog::line(const QDateTime& when, const QString& computer, const QString& texto, const QString& user)
{
    // One event is one line: the lines of a several-line message (a database
    // error) are joined with a visible separator; blank ones are dropped.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    const bool severalLines = texto.contains(u'\r') || texto.contains(u'\n');
    const QString oneLine = severalLines ? QString(texto).replace(lineBreaks, QStringLiteral(" | ")) : texto;
    const QDate d = when.date();
    QString momento(19, Qt::Uninitialized);
    if (AnoDeQuatroAlgarismos(d)) {
        const QTime t = when.time();
        QChar* out = momento.data();
        out = EscreveAlgarismos(out, d.day(), 2);
        *out++ = u'-';
        out = EscreveAlgarismos(out, d.month(), 2);
        *out++ = u'-';
        out = EscreveAlgarismos(out, d.year(), 4);
        *out++ = u' ';
        out = EscreveAlgarismos(out, t.hour(), 2);
        *out++ = u':';
        out = EscreveAlgarismos(out, t.minute(), 2);
        *out++ = u':';
        EscreveAlgarismos(out, t.second(), 2);
    } else {
        momento = when.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    return momento + QLatin1Char(':') + computer + QLatin1Char(':') + oneLine + QLatin1Char(':') + user;
}

void DailyLog::setUserNameSource(std::function<QString()> source) { userSource() = std::move(source); }

QString DailyLog::userName() { return userSource() ? userSource()() : QString(); }
