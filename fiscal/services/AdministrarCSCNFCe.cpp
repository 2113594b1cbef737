/*
 * Carries out the CSC administration call through hooks overridden from TNFeWebService. The
 * caller's public fields are copied into a TAdmCSCNFCe, whose XML becomes DadosMsg. The answer is
 * read into FRetAdmCSCNFCe, which then supplies the message, the success test and the log text.
 */
#include "fiscal/services/AdministrarCSCNFCe.h"

#include "fiscal/services/AdmCSCNFCe.h"
#include "fiscal/services/ConfiguracoesNFe.h"

namespace qvfiscal {

// The qualified call states which Clear runs, since a constructor doesn't dispatch to a further
// derived override. It also creates FRetAdmCSCNFCe, which the other methods dereference without a
// check.
TAdministrarCSCNFCe::TAdministrarCSCNFCe(TQvNFe* AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    Status = stAdmCSCNFCe;
    Layout = LayAdministrarCSCNFCe;
    ArqEnv = "ped-csc";
    ArqResp = "csc";
    // A reference taken earlier from retAdmCSCNFCe() dangles after this. The request fields keep
    // their values.
    FRetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico()
{
    TNFeWebService::PrepararServico();
    HeaderElement = "nfeCabecMsg";
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    Servico = RaizWsdl() + "CscNFCe";
    SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe pedido;
    pedido.Versao = VersaoServico;
    pedido.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    pedido.raizCNPJ = RaizCNPJ;
    pedido.indOP = indOP;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    DadosMsg = pedido.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    ExtrairRetorno({"admCscNFCeResult"});
    FRetAdmCSCNFCe->XmlRetorno = RetWS;
    FRetAdmCSCNFCe->LerXml();
    Msg = FRetAdmCSCNFCe->xMotivo;
    return FRetAdmCSCNFCe->cStat >= 150 && FRetAdmCSCNFCe->cStat <= 153;
}

std::string TAdministrarCSCNFCe::TextoDeLog()
{
    const TRetAdmCSCNFCe& r = *FRetAdmCSCNFCe;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
           + " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::TextoDeFalha(const std::exception&)
{
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

} // namespace qvfiscal
