/*
 * Finds, removes or replaces an XML declaration by plain text search, without parsing the
 * document. The functions keep no state and return new strings; a declaration that is never closed
 * by "?>" counts as absent.
 */
#include "fiscal/base/XmlDeclaracao.h"

#include "fiscal/base/TextUtils.h"

#include <algorithm>
#include <cctype>

namespace qvfiscal {

bool XmlDeclaraUTF8(const std::string& xml)
{
    std::string head = xml.substr(0, 50);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    auto enc = head.find("encoding");
    return enc != std::string::npos && head.find("utf-8", enc) != std::string::npos;
}

std::string PrimeiraDeclaracaoXml(const std::string& xml)
{
    auto b = xml.find("<?");
    if (b == std::string::npos)
        return {};
    auto e = xml.find("?>", b);
    if (e == std::string::npos)
        return {};
    return xml.substr(b, e + 2 - b);
}

std::string RemoverDeclaracaoXml(const std::string& xml)
{
    auto b = xml.find("<?");
    if (b == std::string::npos)
        return xml;
    auto e = xml.find("?>", b);
    if (e == std::string::npos)
        return xml;
    return xml.substr(0, b) + xml.substr(e + 2);
}

std::string ComDeclaracaoUTF8(const std::string& xml)
{
    if (XmlDeclaraUTF8(xml))
        return xml;
    // Only the declaration is changed and the bytes are not converted, so the text must already be
    // UTF-8 when it comes in.
    std::string corpo = xml;
    const auto ini = xml.find("<?xml");
    // A "<?xml" with anything but blanks before it is content and stays in the body.
    if (ini != std::string::npos && Trim(xml.substr(0, ini)).empty()) {
        const auto fim = xml.find("?>", ini);
        if (fim != std::string::npos)
            corpo = TrimLeft(xml.substr(fim + 2));
    }
    return kDeclaracaoXmlUTF8 + corpo;
}

} // namespace qvfiscal
