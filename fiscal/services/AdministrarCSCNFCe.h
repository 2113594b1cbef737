#pragma once
// NFC-e CSC administration (admCscNFCe): query the taxpayer's active CSC,
// ask for a new one or revoke one. 150 to 153 are successes. This service
// always sends the SOAP header (state and data version).
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/NFeWebService.h"
#include "fiscal/services/RetAdmCSCNFCe.h"

#include <memory>
#include <string>

namespace qvfiscal {

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TQvNFe* AOwner);

    std::string ClassName() const override { return "TAdministrarCSCNFCe"; }
    void Clear() override;

    std::string RaizCNPJ;
    TIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    std::string codigoCsc;
    // The answer; recreated by Clear.
    TRetAdmCSCNFCe& retAdmCSCNFCe() { return *FRetAdmCSCNFCe; }

protected:
    void PrepararServico() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string TextoDeFalha(const std::exception& E) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FRetAdmCSCNFCe;
};

} // namespace qvfiscal
