#pragma once
// Base64 and hexadecimal forms of bytes, as the signature, the certificate
// data and the digest outputs write them.
#include <string>
#include <string_view>

namespace qvfiscal {

// Base64 without line breaks.
std::string Base64Encode(std::string_view bytes);
// Decodes Base64, skipping blanks and line breaks (signed documents of other
// programs wrap long values). Invalid input gives an empty result.
std::string Base64Decode(std::string_view text);
// Two upper-case hexadecimal digits per byte.
std::string HexaMaiusculo(std::string_view bytes);

} // namespace qvfiscal
