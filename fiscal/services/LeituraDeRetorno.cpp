/*
 * Gives the answer readers one shared parse and catch; the document dies with the call, so `ler`
 * must not keep pointers to its nodes.
 */
#include "fiscal/services/LeituraDeRetorno.h"

#include "fiscal/base/QvXmlDocument.h"

namespace qvfiscal {

bool LerRetornoXml(const std::string& xml, const std::function<void(const TQvXmlNode& root)>& ler)
{
    if (xml.empty())
        return false;
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(xml);
        if (!doc.Root())
            return false;
        ler(*doc.Root());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvfiscal
