#pragma once
// Secrets that travel in URLs (a "token=" parameter) never reach a log line
// or a message in clear.
#include <string>
#include <string_view>

namespace qvfiscal {

// The text with the value of every "token=" (letter case ignored) replaced
// by "****".
std::string MascaraToken(std::string_view texto);

} // namespace qvfiscal
