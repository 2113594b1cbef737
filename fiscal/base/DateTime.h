#pragma once
// Model dates: days since 30 December 1899 with the time of day as the
// fraction; 0 means "not set". Every conversion to and from calendar fields
// happens here.
#include <cstdint>
#include <string>

namespace qvfiscal {

using TDateTime = double;

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

constexpr TDateTime DataNaoInformada = 0.0;

// Calendar date and time of day to a model date (throws EQvException on an
// invalid date or time).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
TDateTime EncodeDateTime(const DateTimeParts& p);
// A model date to its fields (milliseconds rounded to the nearest).
DateTimeParts DecodeDateTime(TDateTime value);

// Whole days / time-of-day fraction.
inline double DateOf(TDateTime v)
{
    return v < 0 ? -static_cast<double>(static_cast<std::int64_t>(-v))
                 : static_cast<double>(static_cast<std::int64_t>(v));
}
TDateTime TimeOf(TDateTime v);

// Seconds since the Unix epoch (UTC fields, no time-zone applied) and back.
TDateTime FromUnixSeconds(std::int64_t seconds);
std::int64_t ToUnixSeconds(TDateTime value);

// "yyyy-mm-dd" and "yyyy-mm-ddThh:nn:ss" texts of a model date (no zone).
std::string FormatIsoDate(TDateTime value);
std::string FormatIsoDateTime(TDateTime value);

} // namespace qvfiscal
