/*
 * Turns field values into text and text back into values, by the type of the field.
 * FieldValueToText goes by the declared type first and by the type held in the value when the
 * declared one says nothing. FieldTextToValue works in two steps: text and blob types are taken as
 * they come, then blank text becomes NULL and the rest is parsed strictly. Text that does not
 * parse ends in invalid(), which throws with the caller's untrimmed text. Numbers use the C locale
 * inside, so the machine's regional settings do not change the result.
 */
#include "core/FieldText.h"

#include "core/DatabaseError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

// Works from the scientific form: 1234.5 is "1.23450000000000e+03", which leaves the digits
// "12345" and exponent 3, laid out as "1234,5".
QString FloatToStrBR(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, which would otherwise come out with a minus sign.
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits: "d.dddddddddddddde+XX".
    const QString sci = QLocale::c().toString(value, 'e', 14);
    const bool negative = sci.startsWith(u'-');
    const qsizetype ePos = sci.indexOf(u'e');
    QString digits = sci.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = sci.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    // Plain notation covers up to 15 integer digits and goes down to 0.00001; beyond either end
    // the E form is used, so 1e15 gives "1E15".
    if (exponent < 15 && std::fabs(value) >= 0.00001) {
        if (exponent >= 0) {
            QString intPart = digits.left(exponent + 1);
            // Puts back the zeros stripped above: 1500000 has the digits "15" and exponent 6, so
            // it is filled up to 7 figures.
            while (intPart.size() < exponent + 1)
                intPart += u'0';
            const QString frac = digits.mid(exponent + 1);
            out = frac.isEmpty() ? intPart : intPart + u',' + frac;
        } else {
            // For 0.05 the exponent is -2, which gives one zero after the comma, then the digit:
            // "0,05".
            out = QStringLiteral("0,") + QString(-exponent - 1, u'0') + digits;
        }
    } else {
        out = digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += u'E' + QString::number(exponent);
    }
    return negative ? u'-' + out : out;
}

QString FieldValueToText(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (type) {
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
    case FieldType::Currency: return FloatToStrBR(v.toDouble());
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc: return QString::number(v.toLongLong());
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime d = v.toDateTime();
        // Midnight shows as the date alone; FieldTextToValue reads such a text back as midnight.
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default: break;
    }
    // Reached for types without a text form of their own, such as String or Unknown. The calls
    // below pass a type the first switch handles, so they go only one level deep.
    switch (v.metaType().id()) {
    case QMetaType::Bool: return FieldValueToText(v, FieldType::Boolean);
    case QMetaType::Double: return FloatToStrBR(v.toDouble());
    case QMetaType::QDate: return FieldValueToText(v, FieldType::Date);
    case QMetaType::QTime: return FieldValueToText(v, FieldType::Time);
    case QMetaType::QDateTime: return FieldValueToText(v, FieldType::DateTime);
    default: return v.toString();
    }
}

namespace {

// Being noreturn, it lets the cases that end in it stand without a return or break.
[[noreturn]] void invalid(const QString& text, const char* what)
{
    throw EDatabaseError(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)));
}

// The first format that fits wins, with day before month in the slashed ones. An invalid date
// comes back when none fits, and the caller raises the error.
QDate parseDate(const QString& s)
{
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    return d;
}

QTime parseTime(const QString& s)
{
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
        QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

QVariant FieldTextToValue(const QString& text, FieldType type)
{
    const QString s = text.trimmed();
    switch (type) {
    // These leave before the blank test, so their text keeps its outer spaces and an empty text is
    // not turned into NULL here.
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown: return QVariant(text);
    case FieldType::Blob: return QVariant(text.toUtf8());
    default: break;
    }
    if (s.isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Boolean: {
        const QString l = s.toLower();
        if (l == u"true" || l == u"t" || l == u"1")
            return QVariant(true);
        if (l == u"false" || l == u"f" || l == u"0")
            return QVariant(false);
        invalid(text, "um valor booleano válido");
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc: {
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (!ok)
            invalid(text, "um valor inteiro válido");
        return QVariant(n);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        QString n = s;
        // A comma marks the Brazilian form, where dots only group: "1.234,50" becomes 1234.5.
        // Without a comma the dot is the decimal point, so "1.234" is 1.234.
        if (n.contains(u',')) {
            n.remove(u'.');
            n.replace(u',', u'.');
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(n, &ok);
        if (!ok)
            invalid(text, "um valor de ponto flutuante válido");
        return QVariant(d);
    }
    case FieldType::Date: {
        // Ten characters hold a full date, so a time that follows "dd/MM/yyyy" or "yyyy-MM-dd" is
        // dropped.
        const QDate d = parseDate(s.left(10));
        if (!d.isValid())
            invalid(text, "uma data válida");
        return QVariant(d);
    }
    case FieldType::Time: {
        const QTime t = parseTime(s);
        if (!t.isValid())
            invalid(text, "uma hora válida");
        return QVariant(t);
    }
    case FieldType::DateTime: {
        // Date and time are split at the first space, and a date alone gets midnight. ISO text
        // joined by a "T" has no such space and is refused.
        const QDate d = parseDate(s.section(u' ', 0, 0));
        const QString timePart = s.section(u' ', 1).trimmed();
        const QTime t = timePart.isEmpty() ? QTime(0, 0) : parseTime(timePart);
        if (!d.isValid() || !t.isValid())
            invalid(text, "uma data e hora válida");
        return QVariant(QDateTime(d, t));
    }
    default: return QVariant(text);
    }
}
