#pragma once
// What the narrow DANFE layouts (the 110 mm label and the 90 mm simplified
// strip) share as forms: the protocol text the component prints and their
// title "NF-e: " + the number, for the job and the PDF alike.
#include "fiscal/printouts/QvNFeDANFeRL.h"

namespace qvfiscal {

class TfrlDANFeRLTira : public TfrlDANFeRL {
public:
    // Stores the protocol text the key band prints in the component.
    void ProtocoloNFE(const std::string& sProtocolo)
    {
        if (fpDANFe)
            fpDANFe->Protocolo = sProtocolo;
    }
    void DefinirInfoPDF() override
    {
        TfrlDANFeRL::DefinirInfoPDF();
        if (fpNFe)
            RLNFe.title = QString::fromStdString(Titulo());
    }

protected:
    std::string Titulo() const { return "NF-e: " + NumeroDaNota(); }
};

} // namespace qvfiscal
