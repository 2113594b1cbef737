#pragma once
// Guards for outside text that the web services put into XML, file names and
// log lines.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qvfiscal {

// The text with & < > " (and ') written as entities, for element texts and
// attribute values built by hand; a control character (below 0x20 except
// tab, line feed and carriage return, or 0x7F) raises EQvDFeException naming
// the field, since XML 1.0 cannot carry it.
std::string EscapeXmlEstrito(std::string_view texto, std::string_view campo = {});

// True when the name is all digits and exactly `tamanho` long (44 for access
// keys, 15 for receipts and NSU): only such names taken from answers may
// become file names.
bool NomeNumericoValido(std::string_view nome, std::size_t tamanho);
inline constexpr std::size_t kTamanhoChave = 44;
inline constexpr std::size_t kTamanhoRecibo = 15;

// pasta / (nome + sufixo), for a name taken from answer data; raises
// EQvDFeException when the name is not `tamanho` digits.
std::filesystem::path CaminhoComNomeNumerico(const std::filesystem::path& pasta, std::string_view nome,
                                             std::size_t tamanho, std::string_view sufixo);

} // namespace qvfiscal
