#pragma once
// The DANFE label: a short NF-e print-out on a 110 mm label or strip as
// long as its content: issuer, number, series, date and direction, the
// access key with its barcode and protocol (page 1), the recipient and the
// additional information, without items or totals. Section titles print
// white on black.
#include "fiscal/printouts/QvNFeDANFeRLTira.h"

namespace qvfiscal {

class TfrlDANFeRLEtiqueta : public TfrlDANFeRLTira {
public:
    TfrlDANFeRLEtiqueta();

protected:
    void MontarRelatorio() override;

private:
    void RLNFeBeforePrint();
    void AjustarTituloEtiqueta();
    void RLb02_EmitenteBeforePrint();
    void rlb01_ChaveBeforePrint();
    void RLb04_DestinatarioBeforePrint();
    void RLBand1BeforePrint();
};

} // namespace qvfiscal
