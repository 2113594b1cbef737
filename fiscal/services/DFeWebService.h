#pragma once
// Base of every call to a tax-authority web service. One call is one run of
// Executar, a template method: the concrete service gives the address, the
// SOAP action and the request; the base wraps the request in a SOAP 1.2
// envelope, saves request and envelope, sends it over HTTPS with the shop's
// certificate through the owner's SSL facade, saves the answer and lets the
// service read it. Services override only the steps they need.
#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/services/ServiceClock.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

namespace qvfiscal {

class TGeradorOpcoes;
class TQvXmlWriterOptions;

// The element `nome` cut out of an XML text: its content (or, with
// manterTags, the element with its own tags), found without regard to letter
// case; when absent, the search is repeated once with the namespace prefix
// found in front of ":" + nome. Empty when there is none.
std::string ExtrairElemento(const std::string& texto, const std::string& nome, bool manterTags = false);

class TDFeWebService {
public:
    explicit TDFeWebService(TQvDFe* AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    std::string SoapVersion = "soap12";
    std::string SoapEnvelopeAtributtes =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
    std::string HeaderElement = "nfeCabecMsg"; // empty: no SOAP header at all
    std::string BodyElement = "nfeDadosMsg";
    std::string Servico; // namespace of the header and body elements
    std::string SoapAction; // empty after preparation when the list gives "*"
    std::string MimeType; // empty: the HTTPS layer's SOAP 1.2 type
    std::string AuthorizationHeader;
    std::string URL;
    std::string VersaoServico; // "4.00"
    std::string CabMsg; // kept empty
    std::string DadosMsg; // the request XML
    std::string EnvelopeSoap; // the whole envelope sent
    std::string RetornoWS; // the whole HTTP answer
    std::string RetWS; // the result cut out of the answer
    std::string Msg; // short text for the user
    std::string ArqEnv; // suffix of the request files; empty: not saved
    std::string ArqResp; // suffix of the answer files; empty: not saved
    bool ValidateReturnCode = true;

    virtual std::string ClassName() const { return "TDFeWebService"; }

    virtual void Clear();
    // One call; true when the service accepted the answer. Failures arrive
    // as exceptions (EQvDFeException, EQvDFeExceptionTimeOut).
    virtual bool Executar();

    // Why the last call's exchange failed (a fault of the configuration or
    // the server out of reach, with the server named); Nenhuma when it did
    // not fail below the service's answer.
    const FalhaDeConexao& FalhaDoEnvio() const { return FFalhaDoEnvio; }

    // No fiscal integrator is ever attached in this program.
    bool TemIntegrador() const { return false; }
    // Copy the owner's writing options into a writer before generating XML.
    void AplicarOpcoesGerador(TGeradorOpcoes& opcoes);
    void AplicarOpcoesEscritor(TQvXmlWriterOptions& opcoes);

    // Shows a text to the operator when WebServices.Visualizar is on; the
    // user interface sets it at start-up (nothing is shown without one).
    static void DefinirExibidorDeMensagens(std::function<void(const std::string&)> exibidor);

protected:
    virtual void RegistrarLog(const std::string& AMsg, bool Exibir = false);
    virtual void RelatarErro(const std::string& AMsg, const std::exception* E = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void PrepararIntegrador() {}
    virtual void MontarEnvelopeSoap();
    virtual void GravarPedido();
    virtual void TransmitirEnvelope();
    virtual bool TratarResposta();
    virtual void GravarResposta();
    virtual void EncerrarServico() {}
    virtual void ExigirResposta();
    virtual std::string RaizWsdl();
    virtual void AssinarDados(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& MsgErro,
                              const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                              const std::string& IdSignature = "");
    virtual std::string TextoDeLog() { return {}; }
    virtual std::string TextoDeFalha(const std::exception& E) { return {}; }
    virtual std::string MontarCabecalho();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string GerarCodigoUFSoap();
    virtual std::string PrefixoDosArquivos();
    // The clock of the call (the owner's, for the NF-e services).
    virtual ServiceClock& Relogio() { return ServiceClock::Sistema(); }

    // RetWS := the first non-empty element of the list found in RetornoWS
    // (content only, trimmed); then ExigirResposta.
    void ExtrairRetorno(std::initializer_list<const char*> elementos);

    TQvDFe* FPDFeOwner;
    TConfiguracoes* FPConfiguracoes;

private:
    // A transport failure with the service's failure text in front; the
    // time-outs keep their own class; a fault of the configuration is raised
    // as EQvDFeExceptionConfiguracao with the service and the cause only.
    [[noreturn]] void RelancarFalhaDeTransporte(const std::exception& e, int internalErrorCode,
                                                const FalhaDeConexao& falha);
    // "Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: <causa>."
    std::string FalhaDeConfiguracao(const std::string& causa) const;

    FalhaDeConexao FFalhaDoEnvio;
};

} // namespace qvfiscal
