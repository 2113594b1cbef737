/*
 * Builds the situation query of one note as a single string and names its file; version and key
 * pass through the strict escaping, while the namespace text goes in as it stands.
 */
#include "fiscal/services/ConsSitNFe.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/SafeText.h"

namespace qvfiscal {

std::string TConsSitNFe::GerarXML() const
{
    return "<consSitNFe " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlEstrito(Versao, "versao") + "\"><tpAmb>"
           + TipoAmbienteParaTexto(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + EscapeXmlEstrito(chNFe, "chNFe")
           + "</chNFe></consSitNFe>";
}

std::string TConsSitNFe::ObterNomeArquivo() const { return OnlyNumber(chNFe) + "-ped-sit.xml"; }

} // namespace qvfiscal
