#pragma once
// The DANFCe on a receipt roll (80 or 74 mm): the sale print-out `rlVenda`
// (issuer, items with their discount, freight and other additions, totals,
// payments and change, access key, consumer, fiscal message, the QR code
// below or beside the consumer lines, notes, tax line and credit) and the
// short print-out of a cancelled note `rlCancelamento`. The paper is
// LarguraBobina pixels taken to whole millimetres; with FormularioContinuo
// the page is as long as its content, else pages are 400 mm high.
#include "fiscal/printouts/DANFCeRelatorio.h"
#include "platform/report/Report.h"

#include <memory>
#include <string>

namespace qvfiscal {

class TQvNFeDANFCeFortes;
namespace relatorio {
class Pilha;
}

// The report form of one print: both reports, filled from the note and the
// component's options as each band is about to print.
class TQvNFeDANFCeFortesFr {
public:
    explicit TQvNFeDANFCeFortesFr(TQvNFeDANFCeFortes& owner);

    qvreport::Report rlVenda;
    qvreport::Report rlCancelamento;

    // Lays out one report of the note FpNFe of the owner.
    qvreport::PageDocument Executar(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro);

    std::string MontarEnderecoEmitente() const;
    std::string MontarDocumentosEmitente() const;
    // The line with "[DesProd]" replaced by the trimmed description padded
    // or cut to the first length whose rendered width reaches the item
    // memo's width less 40 px; empty when the memo is 40 px wide or less.
    std::string AjustarDescricaoItem(const std::string& linha, qreal larguraMemo) const;
    std::string MontarItemEmUmaLinha(int item, qreal larguraMemo) const;
    std::string MontarItemEmDuasLinhas(int item, qreal larguraMemo) const;
    std::string MontarItemPadrao(int item) const;

private:
    void FormCreate();
    void CriarVenda();
    void CriarCancelamento();
    void rlVendaBeforePrint();
    void rlCancelamentoBeforePrint();
    // Band fillers (the BeforePrint handlers of the bands of the same name).
    void rlbDadosClicheBeforePrint(qvreport::Band& b);
    void rlbMsgContingenciaBeforePrint(qvreport::Band& b, bool& print);
    void rlbLegendaBeforePrint(qvreport::Band& b, bool& print);
    void rlbDetItemBeforePrint(qvreport::Band& b);
    void rlbDescItemBeforePrint(qvreport::Band& b, bool& print);
    void rlbFreteItemBeforePrint(qvreport::Band& b, bool& print);
    void rlbOutroItemBeforePrint(qvreport::Band& b, bool& print);
    void rlbTotalBeforePrint(qvreport::Band& b);
    void rlbTotaisBeforePrint(qvreport::Band& b, bool& print);
    void rlbPagamentoBeforePrint(qvreport::Band& b);
    void rlbTrocoBeforePrint(qvreport::Band& b, bool& print);
    void rlbChaveDeAcessoBeforePrint(qvreport::Band& b, bool cancelamento);
    void rlbConsumidorBeforePrint(qvreport::Band& b);
    void rlbMensagemFiscalBeforePrint(qvreport::Band& b);
    void rlbQRCodeBeforePrint(qvreport::Band& b);
    void rlbQRLateralBeforePrint(qvreport::Band& b);
    void rlbRodapeBeforePrint(qvreport::Band& b);
    void RLBand11BeforePrint(qvreport::Band& b);
    void rlbMensagemContribuinteCancBeforePrint(qvreport::Band& b, bool& print);
    void rlbConsumidorCancBeforePrint(qvreport::Band& b);
    void rlbMensagemFiscalCancBeforePrint(qvreport::Band& b);
    void rlbRodapeCancBeforePrint(qvreport::Band& b);

    // Texts shared by several bands.
    std::string Numero() const;
    std::string Serie() const;
    std::string Emissao() const;
    bool SemProtocolo() const;
    std::string TextoVia() const;
    std::string IdentificacaoConsumidor() const;
    std::string EnderecoConsumidor() const;
    std::string CreditoSistema(bool cancelamento) const;
    QStringList LinhasFiscais() const;
    qreal LarguraBanda() const;
    // The number block of the consumer lines (the copy text on a line of
    // its own beside the QR code).
    QStringList LinhasNumero(bool lateral) const;
    // The consumer lines below the key, or beside the QR code.
    void LinhasConsumidor(relatorio::Pilha& p, const qvreport::FontSpec& base, bool lateral) const;
    // The law's tax line of the footer; empty when none prints.
    std::string TextoTributos() const;
    struct PecasDaSegundaLinha {
        std::string texto; // quantity, unit and unit value spread over the memo
        std::string total;
    };
    PecasDaSegundaLinha SegundaLinha(int item, qreal largura) const;

    TQvNFeDANFCeFortes& fQvNFeDANFCeFortes;
    const TNFe* fpNFe = nullptr;
    int fNumItem = 0;
    int fNumPagto = 0;
    bool fResumido = false;
    TQvNFeDANFCeFiltro fFiltro = fiNenhum;
};

class TQvNFeDANFCeFortes : public DANFCeRelatorio {
public:
    TQvNFeDANFCeFortes();

    // Item lines and their discount and other-additions lines; "Lucida
    // Console" prints in a monospace face.
    qvreport::FontSpec FonteLinhaItem;
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;

    std::string ClassName() const override { return "TQvNFeDANFCeFortes"; }

    void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;

    // Width of the paper in whole millimetres (302 px → 80, 280 px → 74).
    int LarguraPapelMm() const;

protected:
    qvreport::PageDocument MontarPaginas(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro) override;
};

} // namespace qvfiscal
