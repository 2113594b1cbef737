#pragma once
// HTTP strategy for httpOpenSSL: the request engine in its socket-client
// profile, with the client certificate given as PFX bytes and its password.
#include "fiscal/base/CurlHttpEngine.h"
#include "fiscal/base/DFeSSLHttpClass.h"

namespace qvfiscal {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(FonteConfig fonte = {});

    std::string ClassName() const override { return "TDFeHttpOpenSSL"; }
    std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
    std::string LastErrorDesc() const override;
    FalhaDeConexao Falha() const override { return FMotor.Falha(); }
    void Execute() override;
    void Abortar() override;

    CurlHttpEngine& Motor() { return FMotor; }

protected:
    void ConfigConnection() override;

private:
    void VerificarSuporteSSLType(TlsProtocolChoice tipo);
    [[noreturn]] void RegistrarErroHttp(const std::string& msg);

    CurlHttpEngine FMotor{HttpEngineProfile::OpenSSL};
    std::string FLastErrorMsg;
};

} // namespace qvfiscal
