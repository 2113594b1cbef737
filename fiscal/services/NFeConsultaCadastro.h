#pragma once
// Taxpayer-registry query (ConsCad): the registry data of a CNPJ, CPF or
// state registration in a given state. 111 (one taxpayer) and 112 (several)
// are successes.
#include "fiscal/services/NFeWebService.h"
#include "fiscal/services/RetConsCad.h"

#include <memory>
#include <string>

namespace qvfiscal {

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeConsultaCadastro"; }
    void Clear() override;

    // The state whose registry is asked; empty: the configured state.
    std::string UF;
    // One key is meant to be set: setting one empties the other two.
    const std::string& CNPJ() const { return FCNPJ; }
    void SetCNPJ(const std::string& v);
    const std::string& CPF() const { return FCPF; }
    void SetCPF(const std::string& v);
    const std::string& IE() const { return FIE; }
    void SetIE(const std::string& v);

    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TDateTime DhCons = 0;
    // The answer; recreated by Clear.
    TRetConsCad& RetConsCad() { return *FRetConsCad; }

protected:
    void PrepararServico() override;
    void EncerrarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarCodigoUFSoap() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;

private:
    bool CorpoConsultaCadastro() const;

    std::string FCNPJ, FCPF, FIE;
    std::string FOldBodyElement;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

} // namespace qvfiscal
