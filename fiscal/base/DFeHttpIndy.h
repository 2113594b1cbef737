#pragma once
// HTTP strategy for httpIndy: the SOAP transport's way over the WinINet
// engine profile. The request's extra headers are not passed, the MIME type
// goes as the Content-Type as it is, and the result code of an answer says
// only whether a body came back (200) or not (0); an HTTP error status
// raises and is kept as the result code.
#include "fiscal/base/DFeHttpWinHttp.h"

namespace qvfiscal {

class TDFeHttpIndy : public TDFeHttpWinHttp {
public:
    explicit TDFeHttpIndy(FonteConfig fonte = {});

    std::string ClassName() const override { return "TDFeHttpIndy"; }
    std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
    std::string LastErrorDesc() const override { return {}; }
    void Execute() override;

protected:
    void ConfigConnection() override;
};

} // namespace qvfiscal
