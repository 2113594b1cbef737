#pragma once
// Raw send: posts a request XML given by the caller to an address given by
// the caller and keeps the content of the answer's SOAP body, unread.
#include "fiscal/services/NFeWebService.h"

#include <string>

namespace qvfiscal {

class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeEnvioWebService"; }
    void Clear() override;

    std::string XMLEnvio;
    std::string URLEnvio;
    // When set, the SOAP action (and namespace) of the call; otherwise the
    // base SoapAction the caller set.
    std::string SoapActionEnvio;
    // The request's version attribute (the first "versao" of XMLEnvio).
    const std::string& Versao() const { return FVersao; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override;
    bool TratarResposta() override;
    std::string TextoDeFalha(const std::exception& E) override;

private:
    std::string FVersao;
};

} // namespace qvfiscal
