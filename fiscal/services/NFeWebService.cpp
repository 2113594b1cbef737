/*
 * Wraps each NF-e service call in a save and restore of shared state, and resolves where the call
 * goes. PrepararServico stores the owner's SSL type and the SOAP header name and then publishes
 * the service's status; EncerrarServico puts them back, so the two must run as a pair. Between
 * them, the address lookups fill URL, Servico, SoapAction and VersaoServico, and the last of these
 * feeds the version element of the SOAP header.
 */
#include "fiscal/services/NFeWebService.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

TModeloDF ModeloDaChaveOuPadrao(const std::string& AChave, TModeloDF APadrao)
{
    // Trimming comes first because the model is read by position: a key with "65" at offset 20
    // gives moNFCe. A key under 22 characters yields an empty model and so APadrao.
    const std::string chave = Trim(AChave);
    const std::string modelo = chave.size() >= 22 ? chave.substr(20, 2) : std::string();
    if (modelo == "55")
        return moNFe;
    if (modelo == "65")
        return moNFCe;
    return APadrao;
}

std::string VersaoServicoParaTexto(double versao) { return FormatDecimal(versao, 2, '.'); }

TNFeWebService::TNFeWebService(TQvNFe* AOwner)
    : TDFeWebService(AOwner), FPOwnerNFe(AOwner), FPConfiguracoesNFe(AOwner ? &AOwner->Configuracoes() : nullptr)
{}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    Status = stIdle;
    if (FPDFeOwner && FPDFeOwner->SSLOuNada())
        FPDFeOwner->SSLOuNada()->SetUseCertificateHTTP(true);
}

void TNFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    if (FPDFeOwner && FPDFeOwner->SSLOuNada())
        FOldSSLType = FPDFeOwner->SSLOuNada()->SSLType();
    // Saved before the 4.00 case empties it, so that EncerrarServico can restore the name for a
    // later call.
    FOldHeaderElement = HeaderElement;
    // Layout 4.00 sends no SOAP header; the older ones keep nfeCabecMsg.
    if (FPConfiguracoesNFe && FPConfiguracoesNFe->Geral().VersaoDF == ve400)
        HeaderElement.clear();
    if (FPOwnerNFe)
        FPOwnerNFe->SetStatus(Status);
}

void TNFeWebService::DefinirURL()
{
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    if (!FPOwnerNFe)
        return;
    double versao = 0;
    FPOwnerNFe->LerServicoDeParams(Layout, versao, URL, Servico, SoapAction);
    VersaoServico = VersaoServicoParaTexto(versao);
}

void TNFeWebService::DefinirURLPara(const std::string& ModeloDFe, const std::string& Lugar)
{
    // Both configuration pointers are dereferenced unchecked, so this needs a service built with
    // an owner.
    DefinirURLPara(ModeloDFe, Lugar, FPConfiguracoes->WebServices().Ambiente,
                   VersaoDFParaNumero(FPConfiguracoesNFe->Geral().VersaoDF));
}

void TNFeWebService::DefinirURLPara(const std::string& ModeloDFe, const std::string& Lugar, TQvTipoAmbiente Ambiente,
                                    double Versao)
{
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // Goes in as the highest version accepted and is read afterwards as the version to announce.
    double versao = Versao;
    FPOwnerNFe->TQvDFe::LerServicoDeParams(ModeloDFe, Lugar, Ambiente, LayOutParaServico(Layout), versao, URL, Servico,
                                           SoapAction);
    VersaoServico = VersaoServicoParaTexto(versao);
}

std::string TNFeWebService::LugarDoServico(const std::string& UF) const
{
    switch (FPConfiguracoesNFe->Geral().FormaEmissao) {
    case teSVCAN: return "SVC-AN";
    case teSVCRS: return "SVC-RS";
    default: return UF;
    }
}

std::string TNFeWebService::GerarVersaoDadosSoap()
{
    // A version already set by the address lookup is kept; the owner is asked only when none is
    // there.
    if (VersaoServico.empty() && FPOwnerNFe)
        VersaoServico = FPOwnerNFe->LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TNFeWebService::EncerrarServico()
{
    // Without an earlier PrepararServico this would write the members' initial values, TLS 1.2 and
    // an empty header name.
    if (FPDFeOwner && FPDFeOwner->SSLOuNada())
        FPDFeOwner->SSLOuNada()->SetSSLType(FOldSSLType);
    HeaderElement = FOldHeaderElement;
    if (FPOwnerNFe && DevolverStatusAoEncerrar)
        FPOwnerNFe->SetStatus(stIdle);
}

ServiceClock& TNFeWebService::Relogio() { return FPOwnerNFe ? FPOwnerNFe->Relogio() : ServiceClock::Sistema(); }

} // namespace qvfiscal
