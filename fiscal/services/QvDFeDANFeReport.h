#pragma once
// The print-out link of the NF-e component: the entry points through which
// the component and its note collection print notes, events and voidings.
// Every DANFE and DANFCe layout derives from this class and overrides the
// entry points it supports; the ones it leaves raise "<name> não implementado
// em: <class>". A null note means every note of the linked component.
#include "fiscal/base/DFeConversao.h"

#include <ostream>
#include <string>

namespace qvfiscal {

class TQvNFe;
struct TNFe;

class TQvDFeDANFeReport {
public:
    virtual ~TQvDFeDANFeReport();

    // The component whose notes, events and voidings are printed; the
    // component's SetDANFE keeps both links pointing at each other.
    TQvNFe* QvNFe() const { return FQvNFe; }
    void SetQvNFe(TQvNFe* AQvNFe);

    TQvTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TQvTipoImpressao Value) { FTipoDANFE = Value; }
    // Position (from 0) in the component's collection of the note being
    // written to PDF.
    int IndexImpressaoIndividual = 0;
    // Full name(s) of the PDF file(s) of the last PDF call, separated by CR LF.
    const std::string& ArquivoPDF() const { return FArquivoPDF; }
    // Set while ImprimirDANFECancelado runs.
    bool Cancelada() const { return FCancelada; }

    virtual std::string ClassName() const { return "TQvDFeDANFeReport"; }

    virtual void ImprimirDANFE(const TNFe* ANFe = nullptr);
    // ImprimirDANFE with Cancelada set; cleared again even when it fails.
    virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);

protected:
    [[noreturn]] void NaoImplementado(const std::string& operacao) const;
    void SetArquivoPDF(const std::string& v) { FArquivoPDF = v; }

private:
    TQvNFe* FQvNFe = nullptr;
    TQvTipoImpressao FTipoDANFE = tiRetrato;
    std::string FArquivoPDF;
    bool FCancelada = false;
};

} // namespace qvfiscal
