/*
 * Converts between calendar fields and model dates by way of a whole day count. Encoding checks
 * the fields, counts the days and subtracts kEpoch; decoding splits off the time in milliseconds,
 * adds kEpoch back and reverses the count. The formatting functions and TimeOf go through
 * DecodeDateTime, so they share its rounding, while the Unix conversions only shift and scale.
 */
#include "fiscal/base/DateTime.h"

#include "fiscal/base/QvException.h"

#include <cmath>
#include <cstdio>

namespace qvfiscal {

namespace {

// Century years need the 400 rule: 1900 is not a leap year, 2000 is.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 0001-01-01 (proleptic Gregorian) to the given date. constexpr so
// that the epochs below are constants, usable during static initialisation.
constexpr std::int64_t daysFromCivil(int y, int m, int d)
{
    // Howard Hinnant's algorithm, shifted to the 1899-12-30 epoch below.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The year is counted from March so that the leap day falls at its end: 1 March gives 0 and 1
    // January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe);
}

// Exact inverse of daysFromCivil; both must keep the same origin, where day 0 is 1 March of year
// 0.
void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. On the last day of an era,
    // 146096, they give (146096 - 100 + 4 - 1) / 365 = 399; without the last term the result would
    // be 400, a year too far.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr std::int64_t kEpoch = daysFromCivil(1899, 12, 30);
constexpr std::int64_t kUnixEpoch = daysFromCivil(1970, 1, 1) - daysFromCivil(1899, 12, 30); // 25569

} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes dim, so the order of these conditions matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > dim[month - 1] + ((month == 2 && isLeap(year)) ? 1 : 0))
        throw EQvException("Data inválida");
    return static_cast<double>(daysFromCivil(year, month, day) - kEpoch);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EQvException("Hora inválida");
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

TDateTime EncodeDateTime(const DateTimeParts& p)
{
    // 29 December 1899 at 06:00 is day -1 with fraction 0.25, stored as -1.25.
    TDateTime d = EncodeDate(p.year, p.month, p.day);
    TDateTime t = EncodeTime(p.hour, p.minute, p.second, p.msec);
    // Before the epoch the time fraction counts away from zero (old convention).
    return d >= 0 ? d + t : d - t;
}

DateTimeParts DecodeDateTime(TDateTime value)
{
    DateTimeParts p;
    // Work in whole milliseconds so that 0.99999999 does not show as 23:59:59.999.
    double days = std::trunc(value);
    // Truncation goes towards zero, which matches that convention: -1.25 splits into day -1 and
    // 0.25.
    double frac = std::fabs(value - days);
    std::int64_t ms = static_cast<std::int64_t>(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value >= 0 ? 1 : -1;
    }
    civilFromDays(static_cast<std::int64_t>(days) + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

TDateTime TimeOf(TDateTime v)
{
    DateTimeParts p = DecodeDateTime(v);
    return EncodeTime(p.hour, p.minute, p.second, p.msec);
}

TDateTime FromUnixSeconds(std::int64_t seconds)
{
    return static_cast<double>(kUnixEpoch) + static_cast<double>(seconds) / 86400.0;
}

std::int64_t ToUnixSeconds(TDateTime value)
{
    // Most seconds have no exact binary fraction of a day, so the product is rounded; truncating
    // could lose a second.
    return static_cast<std::int64_t>(std::llround((value - static_cast<double>(kUnixEpoch)) * 86400.0));
}

std::string FormatIsoDate(TDateTime value)
{
    DateTimeParts p = DecodeDateTime(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

std::string FormatIsoDateTime(TDateTime value)
{
    DateTimeParts p = DecodeDateTime(value);
    char buf[48];
    // Milliseconds are dropped here, not rounded: 12:00:00.900 prints as 12:00:00.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

} // namespace qvfiscal
