#include "core/DailyLog.h"

#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/EInOutError.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {
std::function<QString()>& userSource()
{
    static std::function<QString()> source;
    return source;
}

// Figures of a date or time written in place, zero-padded ("dd-MM-yyyy",
// "HH:mm:ss", "yyyyMMdd"): a line is logged several times per sale and
// Qt's formats are read anew at every call.
void figures(QChar*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    out += width;
}

bool plainYear(const QDate& d) { return d.isValid() && d.year() >= 1000 && d.year() <= 9999; }

} // namespace

void AcrescentaLinha(const QString& linha, const QString& arquivo) { AcrescentaLinhas({linha}, arquivo); }

void AcrescentaLinhas(const QStringList& linhas, const QString& arquivo)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    AcrescentaTexto(texto, arquivo);
}

void AcrescentaTexto(const QString& texto, const QString& arquivo)
{
    QFile file(arquivo);
    if (!PrivateFiles::open(file, QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError::writing(arquivo, file.errorString());
    if (QtPrivate::isAscii(QStringView(texto))) {
        // The same bytes, in pieces through a small buffer: a sale's journal
        // would otherwise need a fresh copy of its whole text.
        char piece[16384];
        for (qsizetype from = 0; from < texto.size(); from += qsizetype(sizeof piece)) {
            const qsizetype n = std::min(texto.size() - from, qsizetype(sizeof piece));
            const QChar* c = texto.constData() + from;
            for (qsizetype i = 0; i < n; ++i)
                piece[i] = static_cast<char>(c[i].unicode());
            if (file.write(piece, n) != n)
                throw EInOutError::writing(arquivo, file.errorString());
        }
        if (!file.flush())
            throw EInOutError::writing(arquivo, file.errorString());
        return;
    }
    const QByteArray bytes = encodeWindows1252(texto);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EInOutError::writing(arquivo, file.errorString());
}

void GravaLogDiario(const QString& texto)
{
    const QDateTime now = Clock::now();
    AcrescentaLinha(DailyLog::line(now, NomeDoComputador(), texto, DailyLog::userName()),
                    DailyLog::fileFor(now.date()));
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

QString DailyLog::fileFor(const QDate& day)
{
    QString dia(8, Qt::Uninitialized);
    if (plainYear(day)) {
        QChar* out = dia.data();
        figures(out, day.year(), 4);
        figures(out, day.month(), 2);
        figures(out, day.day(), 2);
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
    if (plainYear(d)) {
        const QTime t = when.time();
        QChar* out = momento.data();
        figures(out, d.day(), 2);
        *out++ = u'-';
        figures(out, d.month(), 2);
        *out++ = u'-';
        figures(out, d.year(), 4);
        *out++ = u' ';
        figures(out, t.hour(), 2);
        *out++ = u':';
        figures(out, t.minute(), 2);
        *out++ = u':';
        figures(out, t.second(), 2);
    } else {
        momento = when.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    return momento + QLatin1Char(':') + computer + QLatin1Char(':') + oneLine + QLatin1Char(':') + user;
}

void DailyLog::setUserNameSource(std::function<QString()> source) { userSource() = std::move(source); }

QString DailyLog::userName() { return userSource() ? userSource()() : QString(); }
