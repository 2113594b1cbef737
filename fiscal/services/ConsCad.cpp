#include "fiscal/services/ConsCad.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

std::string TConsCad::GerarXML() const
{
    // The key comes from the operator or a client record: it is escaped so
    // that it cannot change the request.
    std::string chave;
    if (!IE.empty())
        chave = "<IE>" + EscapeXmlTexto(IE) + "</IE>";
    else if (!CNPJ.empty())
        chave = "<CNPJ>" + EscapeXmlTexto(CNPJ) + "</CNPJ>";
    else
        chave = "<CPF>" + EscapeXmlTexto(CPF) + "</CPF>";
    return "<ConsCad " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlTexto(Versao) + "\"><infCons><xServ>CONS-CAD</xServ><UF>"
           + EscapeXmlTexto(UF) + "</UF>" + chave + "</infCons></ConsCad>";
}

} // namespace qvfiscal
