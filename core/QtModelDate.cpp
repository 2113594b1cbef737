/*
 * Converts field by field, down to the millisecond, between Qt values and the model's day numbers,
 * with an invalid Qt value and DataNaoInformada standing for each other.
 */
#include "core/QtModelDate.h"

qvfiscal::TDateTime ToModelDate(const QDateTime& moment)
{
    if (!moment.isValid())
        return qvfiscal::DataNaoInformada;
    const QDate d = moment.date();
    // The fields are taken as the moment shows them, with no time zone conversion.
    const QTime t = moment.time();
    return qvfiscal::EncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

qvfiscal::TDateTime ToModelDate(const QDate& day)
{
    return day.isValid() ? qvfiscal::EncodeDate(day.year(), day.month(), day.day()) : qvfiscal::DataNaoInformada;
}

QDateTime FromModelDate(qvfiscal::TDateTime value)
{
    if (value == qvfiscal::DataNaoInformada)
        return {};
    const qvfiscal::DateTimeParts p = qvfiscal::DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}
