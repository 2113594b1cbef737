#include "fiscal/services/AdmCSCNFCe.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeNamespace.h"

#include <cstdio>

namespace qvfiscal {

std::string TAdmCSCNFCe::GerarXML() const
{
    std::string x = "<admCscNFCe " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlTexto(Versao) + "\">";
    x += "<tpAmb>" + TipoAmbienteParaTexto(tpAmb) + "</tpAmb>";
    x += "<indOp>" + IndOperacaoCSCParaTexto(indOP) + "</indOp>";
    x += "<raizCNPJ>" + EscapeXmlTexto(raizCNPJ) + "</raizCNPJ>";
    if (indOP == ioRevogaCSC)
        x += "<dadosCsc><idCsc>" + PadLeft(std::to_string(idCsc), 6, '0') + "</idCsc><codigoCsc>"
             + EscapeXmlTexto(codigoCsc) + "</codigoCsc></dadosCsc>";
    return x + "</admCscNFCe>";
}

std::string TAdmCSCNFCe::ObterNomeArquivo(TDateTime agora) const
{
    return CarimboDeTempoArquivo(agora) + "-ped-csc.xml";
}

std::string CarimboDeTempoArquivo(TDateTime momento)
{
    const DateTimeParts p = DecodeDateTime(momento);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

} // namespace qvfiscal
