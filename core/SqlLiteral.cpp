/*
 * Turns values into SQL literals. value() picks the writer by the type held in the variant, and
 * the model date overloads of date() and dateTime() convert to Qt types and pass the result to the
 * Qt overloads. identifier() and likeText() are separate: one quotes names, the other prepares a
 * pattern that is still to be bound.
 */
#include "core/SqlLiteral.h"

#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"

#include <algorithm>

QString SqlLiteral::identifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString SqlLiteral::likeText(const QString& typed)
{
    QString t = typed;
    // '!' has to be doubled first, or the marks put before '%' and '_' would be doubled as well.
    // "5%!" becomes "5!%!!".
    t.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return t;
}

QString SqlLiteral::text(const QString& value)
{
    // Most texts need nothing but their quotes.
    if (!value.isEmpty() && std::none_of(value.cbegin(), value.cend(), [](QChar c) {
            // These must be the same characters that the loop below treats specially, since the
            // short path copies the text unchanged.
            return c == u'\'' || c == u'\r' || c == u'\n' || c == u'\\';
        })) {
        // The buffer starts uninitialised, so the two quotes and the copy must fill all size + 2
        // places.
        QString out(value.size() + 2, Qt::Uninitialized);
        QChar* p = out.data();
        *p++ = u'\'';
        p = std::copy(value.cbegin(), value.cend(), p);
        *p = u'\'';
        return out;
    }
    QString out;
    out.reserve(value.size() + 2);
    // True while `out` ends inside an open quoted piece.
    bool open = false;
    auto openQuote = [&]() {
        if (!open) {
            if (!out.isEmpty())
                out += QStringLiteral("||");
            out += u'\'';
            open = true;
        }
    };
    // For a, line feed, b the pieces grow as 'a' then ||chr(10) then ||'b'. A value that begins
    // with a line feed starts directly with chr(10), because "||" is added only when something
    // precedes it.
    for (QChar c : value) {
        // A backslash is an escape inside quotes on a PostgreSQL server with
        // standard_conforming_strings off; outside the quotes it means the
        // same on every engine and setting.
        if (c == u'\r' || c == u'\n' || c == u'\\') {
            if (open) {
                out += u'\'';
                open = false;
            }
            if (!out.isEmpty())
                out += QStringLiteral("||");
            out += QStringLiteral("chr(%1)").arg(c.unicode());
            continue;
        }
        openQuote();
        // Writes the first of the two quotes; the second is the character itself, appended below.
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    // Only an empty value arrives here with nothing written.
    if (out.isEmpty())
        return QStringLiteral("''");
    if (open)
        out += u'\'';
    return out;
}

QString SqlLiteral::number(double value) { return ValorParaSQL(value); }

QString SqlLiteral::integer(qint64 value) { return QString::number(value); }

QString SqlLiteral::boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

namespace {

// 'a-b-c' or 'a:b:c', each of two figures but the first of `first`.
QString quotedFigures(int a, int first, char16_t between, int b, int c)
{
    // The 8 is two quotes, two separators and two figures each for b and c: a date takes 4 + 8 =
    // 12 characters, a time 2 + 8 = 10.
    QString out(first + 8, Qt::Uninitialized);
    QChar* p = out.data();
    *p++ = u'\'';
    p = EscreveAlgarismos(p, a, first);
    *p++ = between;
    p = EscreveAlgarismos(p, b, 2);
    *p++ = between;
    p = EscreveAlgarismos(p, c, 2);
    *p = u'\'';
    return out;
}

} // namespace

QString SqlLiteral::date(const QDate& value)
{
    if (!value.isValid())
        return QStringLiteral("null");
    // quotedFigures() gives the year exactly four places, so dates that fail this test are
    // formatted by Qt.
    if (AnoDeQuatroAlgarismos(value))
        return quotedFigures(value.year(), 4, u'-', value.month(), value.day());
    return u'\'' + value.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString SqlLiteral::time(const QTime& value)
{
    if (!value.isValid())
        return QStringLiteral("null");
    // Milliseconds are dropped.
    return quotedFigures(value.hour(), 2, u':', value.minute(), value.second());
}

QString SqlLiteral::dateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QStringLiteral("null");
    return u'\'' + value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'';
}

QString SqlLiteral::date(qvfiscal::TDateTime value) { return date(FromModelDate(value).date()); }

QString SqlLiteral::time(qvfiscal::TDateTime value)
{
    if (value == qvfiscal::DataNaoInformada)
        return QStringLiteral("'00:00:00'");
    const qvfiscal::DateTimeParts p = qvfiscal::DecodeDateTime(value);
    return time(QTime(p.hour, p.minute, p.second));
}

QString SqlLiteral::dateTime(qvfiscal::TDateTime value) { return dateTime(FromModelDate(value)); }

QString SqlLiteral::value(const QVariant& v)
{
    // Comes before the switch because a null variant can still carry a type, and a null integer
    // would be written as 0.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    switch (v.metaType().id()) {
    case QMetaType::Bool: return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return integer(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return number(v.toDouble());
    case QMetaType::QDate: return date(v.toDate());
    case QMetaType::QTime: return time(v.toTime());
    case QMetaType::QDateTime: return dateTime(v.toDateTime());
    // Types not listed go out as their string form, quoted.
    default: return text(v.toString());
    }
}
