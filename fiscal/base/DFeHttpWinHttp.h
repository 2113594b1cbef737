#pragma once
// HTTP strategy for httpWinINet and httpWinHttp: the request engine in its
// WinINet or WinHTTP profile (user agent, header set, redirections, Windows
// error codes and step messages).
#include "fiscal/base/CurlHttpEngine.h"
#include "fiscal/base/DFeSSLHttpClass.h"

namespace qvfiscal {

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
public:
    // WinINet when the facade's library is httpWinINet at creation.
    explicit TDFeHttpWinHttp(FonteConfig fonte = {}, bool winINet = false);

    std::string ClassName() const override { return "TDFeHttpWinHttp"; }
    std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
    std::string LastErrorDesc() const override;
    FalhaDeConexao Falha() const override { return FMotor.Falha(); }
    void Execute() override;
    void Abortar() override;

    CurlHttpEngine& Motor() { return FMotor; }

protected:
    void ConfigConnection() override;

    CurlHttpEngine FMotor;
    bool FWinINet;
};

} // namespace qvfiscal
