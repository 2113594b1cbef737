#pragma once
// The XML declaration at the head of a text, as signing handles it.
#include <string>

namespace qvfiscal {

// The declaration every text this program writes carries.
inline const std::string kDeclaracaoXmlUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// True when the first 50 characters, lower-cased, hold "encoding" and a
// "utf-8" after it.
bool XmlDeclaraUTF8(const std::string& xml);
// The first "<?" ... "?>" of the text, inclusive; empty when there is none.
std::string PrimeiraDeclaracaoXml(const std::string& xml);
// The text without its first declaration.
std::string RemoverDeclaracaoXml(const std::string& xml);
// The text under a UTF-8 declaration: unchanged when its head declares UTF-8
// already; otherwise a declaration at its start (only blanks before it) gives
// way to the UTF-8 one, so that the text never carries two.
std::string ComDeclaracaoUTF8(const std::string& xml);

} // namespace qvfiscal
