#pragma once
// State registration (inscrição estadual): the check-digit rule and the
// written mask of each of the 27 federative units.
#include "platform/validator/Verdict.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvvalidator {

// The 27 federative units ("AC" ... "TO").
const std::vector<std::string_view>& federativeUnits();
// The unit in upper case when it is one of the 27; empty otherwise.
std::string normalizeUf(std::string_view uf);

// The word an exempt taxpayer writes in place of the number.
inline constexpr std::string_view Isento = "ISENTO";

// Checks an IE already stripped of its mask characters ("ISENTO" is valid).
// São Paulo's rural producers keep their leading "P".
Verdict checkStateRegistration(std::string_view ie, std::string_view uf);
// The state's mask for an IE of that many characters (without the rural "P"),
// empty when the state has none for that length.
std::string stateRegistrationMask(std::string_view uf, std::size_t length);
// The IE written with its state's mask; empty when it does not fit one.
std::string maskStateRegistration(std::string_view ie, std::string_view uf);

} // namespace qvvalidator
