#include "fiscal/services/QvDFeDANFeReport.h"

#include "fiscal/base/QvException.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

TQvDFeDANFeReport::~TQvDFeDANFeReport()
{
    // A component still pointing here must not print through a freed link.
    if (FQvNFe && FQvNFe->DANFE() == this)
        FQvNFe->SetDANFE(nullptr);
}

void TQvDFeDANFeReport::SetQvNFe(TQvNFe* AQvNFe)
{
    if (AQvNFe == FQvNFe)
        return;
    TQvNFe* antigo = FQvNFe;
    FQvNFe = AQvNFe;
    if (antigo && antigo->DANFE() == this)
        antigo->SetDANFE(nullptr);
    if (FQvNFe && FQvNFe->DANFE() != this)
        FQvNFe->SetDANFE(this);
}

void TQvDFeDANFeReport::NaoImplementado(const std::string& operacao) const
{
    throw EQvNFeException(operacao + " não implementado em: " + ClassName());
}

void TQvDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TQvDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe)
{
    struct Restaura {
        bool& flag;
        ~Restaura() { flag = false; }
    } restaura{FCancelada};
    FCancelada = true;
    ImprimirDANFE(ANFe);
}

void TQvDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TQvDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*)
{
    NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TQvDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TQvDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TQvDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*)
{
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}

} // namespace qvfiscal
