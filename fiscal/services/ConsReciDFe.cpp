/*
 * Writes the receipt query into the member Gerador, where the caller picks up the text; the return
 * value tells only whether the writer recorded alerts.
 */
#include "fiscal/services/ConsReciDFe.h"

#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg))
{}

bool TConsReciDFe::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    // An object can be used again: an alert left from an earlier call would make this one return
    // false.
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo("consReci" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" + EscapeXmlTexto(FVersao) + "\"");
    Gerador.wCampo(tcStr, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteParaTexto(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(tcEsp, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
    Gerador.wGrupo("/consReci" + FtagGrupoMsg);
    return Gerador.ListaDeAlertas.empty();
}

std::string TConsReciDFe::ObterNomeArquivo() const { return OnlyNumber(nRec) + "-ped-rec.xml"; }

} // namespace qvfiscal
