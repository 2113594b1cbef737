/*
 * Carries one HTTP exchange over the request engine and turns a failure into an EQvDFeException.
 * Execute has ConfigConnection wipe the engine and refill it from the request fields and a freshly
 * read configuration, then sets URL and method, runs it and copies codes and headers back.
 */
#include "fiscal/base/DFeHttpOpenSSL.h"

#include "fiscal/base/QvException.h"

#include <openssl/crypto.h>

namespace qvfiscal {

TDFeHttpOpenSSL::TDFeHttpOpenSSL(FonteConfig fonte) : TDFeSSLHttpClass(std::move(fonte)) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::CriarNovo() const
{
    return std::make_unique<TDFeHttpOpenSSL>(Fonte());
}

void TDFeHttpOpenSSL::RegistrarErroHttp(const std::string& msg)
{
    FLastErrorMsg = msg;
    throw EQvDFeException(msg);
}

// OpenSSL 3 has no SSL 2 or SSL 3 method.
void TDFeHttpOpenSSL::VerificarSuporteSSLType(TlsProtocolChoice tipo)
{
    if (tipo == TlsProtocolChoice::SSLv2 || tipo == TlsProtocolChoice::SSLv3)
        RegistrarErroHttp(std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta "
                          + TlsProtocolChoiceName(tipo));
}

void TDFeHttpOpenSSL::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    FMotor.Clear();
    FLastErrorMsg.clear();
    const HttpConexaoConfig cfg = Config();
    AplicarConfigNoMotor(cfg, FMotor);
    FMotor.MimeType = MimeType;
    FMotor.SOAPAction = SoapAction;
    FMotor.HeaderReq = HeaderReq;
    // An SSLv2 or SSLv3 choice raises here, so Execute stops before anything is sent.
    VerificarSuporteSSLType(cfg.SSLType);
    if (!DataReq.empty())
        FMotor.Data = DataReq;
}

void TDFeHttpOpenSSL::Execute()
{
    ConfigConnection();
    FMotor.SetURL(URL);
    FMotor.Method = Method;
    bool ok = FMotor.Execute(DataResp);
    // Both codes are copied before the failure test, because the message below quotes them and
    // they stay readable after the exception.
    FHTTPResultCode = FMotor.HttpResultCode();
    FInternalErrorCode = FMotor.InternalErrorCode();
    if (!ok)
        RegistrarErroHttp("Erro Interno: " + std::to_string(FInternalErrorCode) + "\r\nErro HTTP: "
                          + std::to_string(FHTTPResultCode) + "\r\nURL: " + URL + "\r\n" + LastErrorDesc());
    HeaderResp = FMotor.HeaderResp;
}

void TDFeHttpOpenSSL::Abortar() { FMotor.Abortar(); }

std::string TDFeHttpOpenSSL::LastErrorDesc() const
{
    // The stored message serves when the engine has no text of its own, as after a refused SSL
    // type.
    return FMotor.LastErrorText().empty() ? FLastErrorMsg : FMotor.LastErrorText();
}

} // namespace qvfiscal
