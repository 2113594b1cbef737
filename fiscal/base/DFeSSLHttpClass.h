#pragma once
// Base of the HTTP strategies of the SSL facade: one exchange with the
// client certificate and the composed error message every failure carries.
// The base itself performs no exchange (the facade holds it for httpNone).
#include "fiscal/base/CurlHttpEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

// What a strategy reads of its facade before every exchange.
struct HttpConexaoConfig {
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;
    TlsProtocolChoice SSLType = TlsProtocolChoice::TLSv1_2;
    bool UseCertificateHTTP = true;
    // The client certificate as PFX bytes (loads the certificate when needed)
    // and its password; read only when UseCertificateHTTP is true.
    std::function<SecureString()> CertPFXData;
    std::function<SecureString()> Senha;
    // A client key that stays on its device (an A3 token), with its
    // certificate; null for a PFX certificate. Read before CertPFXData.
    std::function<std::shared_ptr<const ChaveClienteEmDispositivo>()> ChaveDispositivo;
    bool VerificarCertificadoServidor = true;
    std::string ArquivoCAServidor;
    // Least speed (bytes/s over a time-out; 0 = none) and largest answer
    // (bytes; 0 = no cap) before an exchange ends as a time-out.
    long VelocidadeMinima = CurlHttpEngine::kVelocidadeMinimaPadrao;
    std::size_t TamanhoMaximoResposta = CurlHttpEngine::kTamanhoMaximoRespostaPadrao;
    std::function<void(const std::string&)> OnLog;
};

class TDFeSSLHttpClass {
public:
    using FonteConfig = std::function<HttpConexaoConfig()>;

    explicit TDFeSSLHttpClass(FonteConfig fonte = {});
    virtual ~TDFeSSLHttpClass() = default;
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }
    // A fresh strategy of the same class linked to the same facade (the send
    // thread runs its exchange on one of its own).
    virtual std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const;

    // Request and response of the last exchange.
    std::string DataReq;
    std::string DataResp;
    std::vector<std::string> HeaderReq;
    std::vector<std::string> HeaderResp;
    std::string URL, Method, MimeType, SoapAction;

    int HTTPResultCode() const { return FHTTPResultCode; }
    int InternalErrorCode() const { return FInternalErrorCode; }
    virtual std::string LastErrorDesc() const { return {}; }
    // The cause of the last exchange's failure below HTTP (none for a
    // strategy without a connection of its own).
    virtual FalhaDeConexao Falha() const { return {}; }

    void Clear();
    void HTTPMethod(const std::string& AMethod, const std::string& AURL);
    // POST of ConteudoXML (GET when empty); the answer's body. Every failure
    // becomes one EQvDFeException with the codes, the address, the last
    // error description and the answer received so far.
    std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                       const std::string& AMimeType, const std::string& AAuthorizationHeader = "",
                       bool AValidateReturnCode = true);

    virtual void Execute();
    // May be called from another thread while Execute runs.
    virtual void Abortar() {}

    const FonteConfig& Fonte() const { return FFonte; }

protected:
    virtual void ConfigConnection();
    HttpConexaoConfig Config() const;

    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;

private:
    FonteConfig FFonte;
};

// Copies the facade-side settings into an engine (shared by the strategies).
void AplicarConfigNoMotor(const HttpConexaoConfig& cfg, CurlHttpEngine& engine);

} // namespace qvfiscal
