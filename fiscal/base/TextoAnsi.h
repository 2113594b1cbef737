#pragma once
// UTF-8 text written out in the 8-bit code pages that other programs read:
// Windows-1252 for the "ANSI" files of the old program and ISO-8859-1 for
// documents that declare it.
#include <string>
#include <string_view>

namespace qvfiscal {

// Each character in Windows-1252; one that the code page lacks becomes '?'.
// Bytes that are not UTF-8 pass unchanged (they are taken as already 8-bit).
std::string Utf8ParaCp1252(std::string_view s);
// Each character in ISO-8859-1; one above U+00FF becomes a decimal character
// reference ("&#8364;") when referenciasXml is set, else '?'.
std::string Utf8ParaLatin1(std::string_view s, bool referenciasXml = false);

} // namespace qvfiscal
