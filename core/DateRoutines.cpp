/*
 * Reads and writes Brazilian short dates and times without Qt's format strings. Text is cut into
 * parts, each part goes through one strict figure reader that answers -1 for anything else, and
 * the ranges are checked before a QDate or QTime is built. The validity tests and the weekday name
 * rest on those same readers, so they accept exactly the same texts. The current day is always
 * asked of Clock.
 */
#include "core/DateRoutines.h"

#include "core/Clock.h"
#include "fiscal/base/QvException.h"

#include <QStringList>

namespace {

// Figures only, at least one; -1 otherwise.
int figures(const QString& text, int maxLength)
{
    // The length limit also bounds the result: four figures give at most 9999, so v cannot
    // overflow.
    if (text.isEmpty() || text.size() > maxLength)
        return -1;
    int v = 0;
    for (QChar c : text) {
        // Compared with the plain characters 0 to 9, so digits of other scripts, signs and spaces
        // inside the text are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

bool EhAnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int DiasDoMes(int ano, int mes)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12)
        return 0;
    return days[mes - 1] + (mes == 2 && EhAnoBissexto(ano) ? 1 : 0);
}

QString PrimeiroDiaDoMes()
{
    const QDate today = Clock::today();
    return FormataDataCurta(QDate(today.year(), today.month(), 1));
}

QString UltimoDiaDoMes()
{
    const QDate today = Clock::today();
    return FormataDataCurta(QDate(today.year(), today.month(), DiasDoMes(today.year(), today.month())));
}

QString FormataDataCurta(const QDate& dia)
{
    if (!dia.isValid())
        return {};
    return twoDigits(dia.day()) + QLatin1Char('/') + twoDigits(dia.month()) + QLatin1Char('/')
           + QString::number(dia.year()).rightJustified(4, QLatin1Char('0'));
}

QDate TextoParaData(const QString& texto)
{
    const QStringList parts = texto.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    const int day = figures(parts[0], 2);
    const int month = figures(parts[1], 2);
    // Stands when the text has only day and month, as in "31/12".
    int year = Clock::today().year();
    if (parts.size() == 3) {
        year = figures(parts[2], 4);
        if (year < 0)
            return {};
        if (parts[2].size() <= 2) {
            // Two-figure years: the century that puts them within 50 years of today.
            const int base = Clock::today().year() - 50;
            // base / 100 * 100 drops to the start of the century. With today in 2024, base is
            // 1974: "80" becomes 1980 and stays, "24" becomes 1924, falls before base and moves to
            // 2024. The window is then 1974 to 2073. A year of three or four figures is taken
            // literally.
            year += base / 100 * 100;
            if (year < base)
                year += 100;
        }
    }
    // The day is tested against the month's length in the year found above, so "29/02/2024" passes
    // and "29/02/2023" does not. Parts that were not figures arrive as -1 and fail here too.
    if (day < 1 || month < 1 || month > 12 || year < 1 || day > DiasDoMes(year, month))
        return {};
    return QDate(year, month, day);
}

QTime TextoParaHora(const QString& texto)
{
    const QString t = texto.trimmed();
    QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    int msec = 0;
    if (parts.size() == 3) {
        const qsizetype dot = parts[2].indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            // Read before parts[2] is cut at the dot, so the seconds below hold only their own
            // figures.
            msec = figures(parts[2].mid(dot + 1), 3);
            parts[2] = parts[2].left(dot);
            if (msec < 0)
                return {};
        }
    }
    const int h = figures(parts[0], 2);
    const int m = figures(parts[1], 2);
    const int s = parts.size() == 3 ? figures(parts[2], 2) : 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return {};
    return QTime(h, m, s, msec);
}

bool DataValida(const QString& texto) { return TextoParaData(texto).isValid(); }

bool HoraValida(const QString& texto) { return TextoParaHora(texto).isValid(); }

qvfiscal::TDateTime TextoParaDataHora(const QString& data, const QString& hora)
{
    // Works by fixed position, not by separator: the characters between the figures are skipped
    // unread. Text that is too short yields an empty or shortened piece, and an empty one counts
    // as -1.
    const int day = figures(data.mid(0, 2), 2);
    const int month = figures(data.mid(3, 2), 2);
    const int year = figures(data.mid(6, 4), 4);
    const int h = figures(hora.mid(0, 2), 2);
    const int m = figures(hora.mid(3, 2), 2);
    if (day < 0 || month < 0 || year < 0 || h < 0 || m < 0)
        throw qvfiscal::EQvException("Data ou hora inválida: " + (data + QLatin1Char(' ') + hora).toStdString());
    qvfiscal::DateTimeParts p;
    p.year = year;
    p.month = month;
    p.day = day;
    p.hour = h;
    p.minute = m;
    return qvfiscal::EncodeDateTime(p);
}

QString DiaDaSemana(const QString& data)
{
    static const char* const names[] = {"Domingo",      "Segunda-feira", "Terça-feira", "Quarta-feira",
                                        "Quinta-feira", "Sexta-feira",   "Sábado"};
    const QDate d = TextoParaData(data);
    if (!d.isValid())
        return {};
    // The remainder moves Sunday from 7 to index 0, "Domingo", and leaves Monday at 1,
    // "Segunda-feira".
    return QString::fromUtf8(names[d.dayOfWeek() % 7]); // Qt: Monday 1 ... Sunday 7
}

QChar* EscreveAlgarismos(QChar* out, int value, int width)
{
    // Fills from the right, so 7 in width 2 gives "07" and 123 gives "23": figures that do not fit
    // are dropped. The caller must provide room for width characters and a value that is not
    // negative.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    return out + width;
}

bool AnoDeQuatroAlgarismos(const QDate& dia) { return dia.isValid() && dia.year() >= 1000 && dia.year() <= 9999; }
