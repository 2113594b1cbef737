#pragma once
// Brazilian document numbers: CPF, CNPJ, state registration (IE) and GTIN.
// Texts are UTF-8; the characters of the typed masks ("./-" by default) are
// ignored, anything else that is not part of the number makes it invalid.
#include "platform/validator/Verdict.h"

#include <string>
#include <string_view>

namespace qvvalidator {

enum class DocumentKind {
    Cpf, // individuals, 11 digits
    Cnpj, // companies, 14 characters (digits, or letters and digits + 2 digits)
    StateRegistration, // IE of the state given as complement (UF)
    Gtin, // GTIN-8, -12, -13, -14
    PostalCode, // CEP, 8 digits
};

inline constexpr std::string_view DefaultIgnored = "./-";

// "CPF", "CNPJ", "Inscrição Estadual", "GTIN", "CEP".
std::string_view kindName(DocumentKind kind);

// The text without the ignored characters; only the digits 0-9.
std::string removeChars(std::string_view text, std::string_view ignored = DefaultIgnored);
std::string onlyDigits(std::string_view text);

// Checks the number. The complement is the state (UF) for a state
// registration and is not used by the other kinds. An empty number is invalid.
Verdict validate(DocumentKind kind, std::string_view text, std::string_view complement = {},
                 std::string_view ignored = DefaultIgnored);
inline bool isValid(DocumentKind kind, std::string_view text, std::string_view complement = {},
                    std::string_view ignored = DefaultIgnored)
{
    return validate(kind, text, complement, ignored).valid;
}

// The number written with its kind's mask (99.999.999/9999-99, 999.999.999-99,
// the state's IE mask, 99999-999); a text that does not fit the mask comes
// back as given.
// A GTIN has no mask: its digits come back.
std::string format(DocumentKind kind, std::string_view text, std::string_view complement = {},
                   std::string_view ignored = DefaultIgnored);

// Fills the '9' positions of a mask with the characters of text, in order;
// empty when the counts differ.
std::string applyMask(std::string_view mask, std::string_view text);

} // namespace qvvalidator
