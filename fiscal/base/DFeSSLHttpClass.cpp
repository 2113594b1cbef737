/*
 * Holds the request and response state of one HTTP exchange and turns its failures into a single
 * composed error. Enviar fills the request fields and calls HTTPMethod, which stores method and
 * address and runs the virtual Execute; a derived strategy does its exchange there and leaves the
 * answer in DataResp and the two codes. Settings come from a callback to the facade, and
 * AplicarConfigNoMotor carries them into the engine.
 */
#include "fiscal/base/DFeSSLHttpClass.h"

#include "fiscal/base/QvException.h"

namespace qvfiscal {

TDFeSSLHttpClass::TDFeSSLHttpClass(FonteConfig fonte) : FFonte(std::move(fonte)) { Clear(); }

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::CriarNovo() const
{
    return std::make_unique<TDFeSSLHttpClass>(FFonte);
}

// The source is asked on each call, so a setting changed on the facade reaches the next exchange;
// without a source the defaults apply.
HttpConexaoConfig TDFeSSLHttpClass::Config() const { return FFonte ? FFonte() : HttpConexaoConfig{}; }

void TDFeSSLHttpClass::Clear()
{
    DataReq.clear();
    DataResp.clear();
    HeaderReq.clear();
    HeaderResp.clear();
    FHTTPResultCode = 0;
    FInternalErrorCode = 0;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

// Resets only results of the previous exchange. The request fields must stay, since Enviar and
// HTTPMethod fill them before Execute gets here.
void TDFeSSLHttpClass::ConfigConnection()
{
    DataResp.clear();
    FHTTPResultCode = 0;
    FInternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute() { ConfigConnection(); }

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL)
{
    Method = AMethod;
    URL = AURL;
    Execute();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader, bool AValidateReturnCode)
{
    // The envelope's characters already are its UTF-8 bytes: they go out as they are.
    DataReq = ConteudoXML;
    const std::string method = ConteudoXML.empty() ? "GET" : "POST";
    HeaderReq.clear();
    if (!AAuthorizationHeader.empty())
        HeaderReq.push_back("Authorization: " + AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;
    std::string result;
    try {
        HTTPMethod(method, AURL);
        result = DataResp;
        // The text of this exception is never seen: the handler below catches it and builds the
        // full message from the codes and DataResp.
        if (AValidateReturnCode && FHTTPResultCode != 200 && FHTTPResultCode != 201 && FHTTPResultCode != 202)
            throw EQvDFeException("HTTP");
    } catch (const std::exception&) {
        throw EQvDFeException("Erro Interno: " + std::to_string(FInternalErrorCode)
                              + "\r\nErro HTTP: " + std::to_string(FHTTPResultCode) + "\r\nURL: " + AURL + "\r\n"
                              + LastErrorDesc() + "\r\n" + DataResp);
    }
    return result;
}

void AplicarConfigNoMotor(const HttpConexaoConfig& cfg, CurlHttpEngine& engine)
{
    engine.ProxyHost = cfg.ProxyHost;
    engine.ProxyPort = cfg.ProxyPort;
    engine.ProxyUser = cfg.ProxyUser;
    engine.ProxyPass = cfg.ProxyPass;
    engine.TimeOut = cfg.TimeOut;
    engine.MinBytesPerSecond = cfg.VelocidadeMinima;
    engine.MaxResponseBytes = cfg.TamanhoMaximoResposta;
    engine.SSLType = cfg.SSLType;
    engine.VerificarServidor = cfg.VerificarCertificadoServidor;
    engine.ExtraCAFile = cfg.ArquivoCAServidor;
    engine.OnLog = cfg.OnLog;
    // Cleared before the test, so a reused engine does not present the certificate of an earlier
    // exchange once UseCertificateHTTP is off.
    engine.ClientKey.reset();
    engine.ClientPFX.clear();
    engine.ClientPFXPassword.clear();
    if (cfg.UseCertificateHTTP) {
        engine.ClientKey = cfg.ChaveDispositivo ? cfg.ChaveDispositivo() : nullptr;
        // A key on a device excludes the PFX, whose callbacks are then not called at all.
        if (!engine.ClientKey) {
            engine.ClientPFX = cfg.CertPFXData ? cfg.CertPFXData() : SecureString();
            engine.ClientPFXPassword = cfg.Senha ? cfg.Senha() : SecureString();
        }
    }
}

} // namespace qvfiscal
