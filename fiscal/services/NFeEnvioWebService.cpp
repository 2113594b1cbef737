/*
 * Posts a request the caller has ready to the caller's address, taking from it only the version
 * for the SOAP header, and reports success without looking at the status inside the answer.
 */
#include "fiscal/services/NFeEnvioWebService.h"

#include "fiscal/base/Leitor.h"

namespace qvfiscal {

TNFeEnvioWebService::TNFeEnvioWebService(TQvNFe* AOwner) : TNFeWebService(AOwner) { TNFeEnvioWebService::Clear(); }

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FVersao.clear();
}

void TNFeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction()
{
    if (!SoapActionEnvio.empty())
        SoapAction = SoapActionEnvio;
    // The service name follows the action, whichever of the two sources it came from.
    Servico = SoapAction;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    TLeitor leitor;
    leitor.Arquivo = XMLEnvio;
    leitor.Grupo = XMLEnvio;
    FVersao = leitor.rAtributo("versao").AsString();
    DadosMsg = XMLEnvio;
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + FVersao + "</versaoDados>"; }

bool TNFeEnvioWebService::TratarResposta()
{
    // The body's content whatever its prefix ("soap:", "env:"...).
    ExtrairRetorno({"soap:Body", "Body"});
    return true;
}

std::string TNFeEnvioWebService::TextoDeFalha(const std::exception&)
{
    // The exception's own text is left out; the message names only the service.
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

} // namespace qvfiscal
