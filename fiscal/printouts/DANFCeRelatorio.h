#pragma once
// What the report-drawn DANFCe components (80 mm roll and A4) share: the note
// a print is for (DefinirNFe), the print, preview and PDF operations the
// note collection calls, with their job titles and file names, and the QR
// and consultation texts of a note. Each layout lays out the pages of one
// note (MontarPaginas).
#include "fiscal/services/QvNFeDANFEClass.h"
#include "platform/report/PageModel.h"

#include <ostream>
#include <string>

namespace qvfiscal {

enum TQvNFeDANFCeFiltro { fiNenhum, fiPDF, fiHTML };

class DANFCeRelatorio : public TQvNFeDANFCEClass {
public:
    // The note being printed (not owned; kept after the print).
    const TNFe* FpNFe = nullptr;

    // ANFe when given, else the first note of the linked component; else
    // raises "Componente QvNFe não atribuído".
    const TNFe& DefinirNFe(const TNFe* ANFe);

    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
    // The given note, or every note of the linked component in turn with
    // IndexImpressaoIndividual at its index (0 again at the end).
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;

    // The note's signed qrCode; computed by the linked component only when
    // the note carries none (a reprint keeps the authorised code).
    std::string ConteudoQRCode(const TNFe& nfe) const;
    // The note's urlChave, else the consultation address of its state.
    std::string URLConsulta(const TNFe& nfe) const;

protected:
    // The pages of FpNFe; `cancelado` is the cancelled print-out of the roll
    // layout (the A4 layout reads Cancelada).
    virtual qvreport::PageDocument MontarPaginas(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro) = 0;
    // The PDF file's own name when NomeDocumento is empty.
    virtual std::string NomePadraoPDF(bool cancelado) const;
    // Whether the job title says "-cancelado": the cancelled print-out of
    // the roll layout; the A4 layout prints with Cancelada set.
    virtual bool TituloCancelado(bool cancelado) const { return cancelado; }
    // NomeDocumento, else the key's digits, "-cancelado" for a cancelled
    // print, "-nfe.xml".
    std::string TituloDoTrabalho(bool cancelado) const;

    // Prints or previews (fiNenhum), or writes the PDF into the stream or
    // to its file (ArquivoPDF). Pages are laid out before anything is
    // written, so a failure leaves no file and ArquivoPDF as it was.
    void ExecutarRelatorio(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro, std::ostream* stream);
    // The PDF loop of the note collection: cancelado as ExecutarRelatorio.
    void ImprimirPDFDasNotas(const TNFe* ANFe, bool cancelado, bool resumido);

private:
    bool FVariasNotas = false; // a PDF loop over more than one note
};

} // namespace qvfiscal
