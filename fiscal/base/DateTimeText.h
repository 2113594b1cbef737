#pragma once
// Reading dates and times written as text, by a date format such as
// "DD/MM/YYYY", "YYYY/MM/DD" or "MM/DD/YYYY" (letter case does not matter).
// "/", "-" and "." all serve as date separators; a time may follow the date
// after "T" or a blank (hh:mm, hh:mm:ss, with an optional fraction), and a
// time-zone suffix ("Z", "-03:00", "+0100") is accepted and ignored. A text
// with only a time gives that time on the zero date.
#include "fiscal/base/DateTime.h"

#include <string>
#include <string_view>

namespace qvfiscal {

bool TryStrToDateTimeFmt(std::string_view text, std::string_view dateFormat, TDateTime& out);
// Raises EQvConvertError "'x' não é uma data e hora válida".
TDateTime StrToDateTimeFmt(std::string_view text, std::string_view dateFormat);

// "dd/mm/yyyy hh:nn:ss" (the time left out when it is midnight).
std::string DateTimeToStrBR(TDateTime value);

} // namespace qvfiscal
