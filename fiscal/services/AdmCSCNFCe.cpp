/*
 * Turns the fields of one CSC administration request into its XML text and makes a time-stamped
 * name for the request's file.
 */
#include "fiscal/services/AdmCSCNFCe.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

std::string TAdmCSCNFCe::GerarXML() const
{
    std::string x = "<admCscNFCe " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlEstrito(Versao, "Versao") + "\">";
    x += "<tpAmb>" + TipoAmbienteParaTexto(tpAmb) + "</tpAmb>";
    x += "<indOp>" + IndOperacaoCSCParaTexto(indOP) + "</indOp>";
    x += "<raizCNPJ>" + EscapeXmlEstrito(raizCNPJ, "raizCNPJ") + "</raizCNPJ>";
    // For the other operations idCsc and codigoCsc stay out of the text whatever they hold. In a
    // revocation the identifier is zero-filled: 7 goes out as 000007.
    if (indOP == ioRevogaCSC)
        x += "<dadosCsc><idCsc>" + PadLeft(std::to_string(idCsc), 6, '0') + "</idCsc><codigoCsc>"
             + EscapeXmlEstrito(codigoCsc, "codigoCsc") + "</codigoCsc></dadosCsc>";
    return x + "</admCscNFCe>";
}

std::string TAdmCSCNFCe::ObterNomeArquivo(TDateTime agora) const { return CarimboDeTempo(agora) + "-ped-csc.xml"; }

} // namespace qvfiscal
