#pragma once
// The A4 print-out of a number-voiding answer of the tax authority: which
// model, series and range of numbers was voided, in which environment, with
// what status, protocol and justification. It has no fiscal value.
//
// TfrmNFeDAInutRL links the voiding; TfrmNFeDAInutRLRetrato lays it out
// (RLInutBeforePrint: AplicarFontesInutilizacao, PreencherInutilizacao).
#include "fiscal/printouts/QvNFeDANFeRL.h"

namespace qvfiscal {

class TinutNFe;

class TfrmNFeDAInutRL : public TfrlDANFeRL {
public:
    // The credit line when neither Sistema nor Usuario is set.
    static constexpr const char* kCreditoFixo = "Quorvel - Automação Comercial";

    TfrmNFeDAInutRL();
    const TinutNFe* fpInutNFe = nullptr;
    void Vincular(const TinutNFe& AInutNFe) { fpInutNFe = &AInutNFe; }

    // "Inutilização - Nota fiscal nº 000.000.000" and the note's keywords;
    // nothing without a note.
    void DefinirInfoPDF() override;
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
protected:
    void MontarRelatorio() override;

private:
    void RLInutBeforePrint();
    void AplicarFontesInutilizacao();
    void PreencherInutilizacao();
};

template <class Form> void RegistrarFormularioInutilizacao(const std::string& nome)
{
    RegistroFormulariosDANFe::RegistrarInutilizacao(
        nome, std::make_shared<TfrlDocumentoRLClasseDe<Form, TfrmNFeDAInutRLClasse, TinutNFe>>());
}

} // namespace qvfiscal
