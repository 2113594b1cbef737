#pragma once
// The DANFCe on an A4 sheet: for a named consumer a receipt stub and a
// cutting line on page 1, the issuer block, the item table over as many
// pages as it takes under a repeated column band with alternating shading,
// the summary, payments, tax, message, fiscal and consumer blocks, the QR
// code, the protocol and the credit line.
#include "fiscal/printouts/DANFCeRelatorio.h"
#include "platform/report/Report.h"

#include <string>

namespace qvfiscal {

class TQvNFeDANFCeFortesA4;

class TfrmQvDANFCeFortesFrA4 {
public:
    explicit TfrmQvDANFCeFortesFrA4(TQvNFeDANFCeFortesA4& owner);

    qvreport::Report rlReportA4;

    qvreport::PageDocument Executar(bool resumido, TQvNFeDANFCeFiltro filtro);

    std::string MontarEnderecoEmitenteA4() const;
    std::string TextoTributosAproximados() const;
    // The fourth caption of the tax breakdown.
    std::string LegendaPelosProdutos() const;

private:
    void FormCreate();
    void CriarBandas();
    void rlbReciboHeaderBeforePrint(qvreport::Band& b, bool& print);
    void RLBand1BeforePrint(qvreport::Band& b);
    void RLBand4BeforePrint(qvreport::Band& b);
    void RLBand9BeforePrint(qvreport::Band& b, bool& print);
    void RLBand15BeforePrint(qvreport::Band& b, bool& print);
    void RLBand16BeforePrint(qvreport::Band& b);
    void RLBand10BeforePrint(qvreport::Band& b, bool& print);
    void RLBand11BeforePrint(qvreport::Band& b);
    void rlbConsumidorBeforePrint(qvreport::Band& b);
    void rlbRodapeBeforePrint(qvreport::Band& b);
    bool ConsumidorNomeado() const;
    qreal LarguraBanda() const; // between the margins

    TQvNFeDANFCeFortesA4& FQvNFeDANFCeFortesA4;
    const TNFe* fpNFe = nullptr;
    int FNumItem = 0;
    int FNumPag = 0;
    TQvNFeDANFCeFiltro FFiltro = fiNenhum;
    bool FResumido = false;
    std::string FRecebemoDe; // the stub sentence with its "%s"
};

class TQvNFeDANFCeFortesA4 : public DANFCeRelatorio {
public:
    std::string ClassName() const override { return "TQvNFeDANFCeFortesA4"; }

    // Raises "Componente QvNFe não atribuído" without a linked component,
    // even with a note.
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    using DANFCeRelatorio::ImprimirDANFEPDF;

protected:
    qvreport::PageDocument MontarPaginas(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro) override;
    bool TituloCancelado(bool) const override { return Cancelada(); }
    std::string NomePadraoPDF(bool cancelado) const override;
};

} // namespace qvfiscal
