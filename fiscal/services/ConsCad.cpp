#include "fiscal/services/ConsCad.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

std::string TConsCad::GerarXML() const
{
    // The key comes from the operator or a client record: it is escaped so
    // that it cannot change the request.
    std::string chave;
    if (!IE.empty())
        chave = "<IE>" + EscapeXmlEstrito(IE, "IE") + "</IE>";
    else if (!CNPJ.empty())
        chave = "<CNPJ>" + EscapeXmlEstrito(CNPJ, "CNPJ") + "</CNPJ>";
    else
        chave = "<CPF>" + EscapeXmlEstrito(CPF, "CPF") + "</CPF>";
    return "<ConsCad " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlEstrito(Versao, "Versao")
           + "\"><infCons><xServ>CONS-CAD</xServ><UF>" + EscapeXmlEstrito(UF, "UF") + "</UF>" + chave
           + "</infCons></ConsCad>";
}

} // namespace qvfiscal
