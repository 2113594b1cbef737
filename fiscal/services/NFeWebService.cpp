#include "fiscal/services/NFeWebService.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

TModeloDF ModeloDaChaveOuPadrao(const std::string& AChave, TModeloDF APadrao)
{
    const std::string chave = Trim(AChave);
    const std::string modelo = chave.size() >= 22 ? chave.substr(20, 2) : std::string();
    if (modelo == "55")
        return moNFe;
    if (modelo == "65")
        return moNFCe;
    return APadrao;
}

std::string VersaoServicoParaTexto(double versao)
{
    return FormatDecimal(versao, 2, '.');
}

TNFeWebService::TNFeWebService(TQvNFe* AOwner)
    : TDFeWebService(AOwner), FPOwnerNFe(AOwner),
      FPConfiguracoesNFe(AOwner ? &AOwner->Configuracoes() : nullptr)
{
}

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
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = VersaoDFParaNumero(FPConfiguracoesNFe->Geral().VersaoDF);
    FPOwnerNFe->TQvDFe::LerServicoDeParams(ModeloDFe, Lugar, FPConfiguracoes->WebServices().Ambiente,
                                           LayOutParaServico(Layout), versao, URL, Servico, SoapAction);
    VersaoServico = VersaoServicoParaTexto(versao);
}

std::string TNFeWebService::GerarVersaoDadosSoap()
{
    if (VersaoServico.empty() && FPOwnerNFe)
        VersaoServico = FPOwnerNFe->LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TNFeWebService::EncerrarServico()
{
    if (FPDFeOwner && FPDFeOwner->SSLOuNada())
        FPDFeOwner->SSLOuNada()->SetSSLType(FOldSSLType);
    HeaderElement = FOldHeaderElement;
    if (FPOwnerNFe)
        FPOwnerNFe->SetStatus(stIdle);
}

ServiceClock& TNFeWebService::Relogio()
{
    return FPOwnerNFe ? FPOwnerNFe->Relogio() : ServiceClock::Sistema();
}

} // namespace qvfiscal
