// The bands of the roll DANFCe: built once per form, each filled by its
// BeforePrint handler from the note and the component's options. Texts are
// stacked from the band's top; a text left out takes no room.
#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/DANFCePilha.h"
#include "fiscal/printouts/DANFCeTextos.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/services/TextoImpressao.h"
#include "fiscal/services/HoraDaNota.h"
#include "platform/report/Barcodes.h"

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;
using qvreport::ReportItem;

namespace {

// Grey behind the contingency and test environment notice.
const QColor kPrata(0xC0, 0xC0, 0xC0);
// Shared by the sale's QR band and the cancellation footer, which reserves the same room in its
// stack.
constexpr qreal kAlturaQRCode = 137;
// Width kept for the code when it stands beside the consumer texts; those texts start right after
// it.
constexpr qreal kPainelQRLateral = 144;
constexpr qreal kAlturaQRLateral = 120;
// Right-hand column for amounts, used by the item total, the payments and the change.
constexpr qreal kColunaTotalItem = 44;
// 5 pt: the consultation address shrinks no further.
constexpr int kFonteMinimaEndereco = 7;

// A caption at the left and its value right-aligned in a column, on the row
// at `y` of a band whose texts run from `x` over `largura`.
void LinhaComValor(Band& b, const QString& nome, qreal x, qreal largura, qreal y, qreal coluna, const QString& texto,
                   const QString& valor, const qvreport::FontSpec& fonte, bool valorNegrito = false)
{
    // The row is split in two: with x 8, width 200 and a value column of 60, the caption takes 8
    // to 148 and the value 148 to 208. Rows sharing x and width therefore line up on the right
    // even when their value columns differ.
    ReportItem t = Texto(nome, {x, y, largura - coluna, 12}, texto, fonte.pixelSize);
    // Texto takes only a pixel size, so the complete font is assigned afterwards to keep its other
    // attributes.
    t.font = fonte;
    b.add(t);
    ReportItem v = Texto(nome + QStringLiteral("Valor"), {x + largura - coluna, y, coluna, 12}, valor, fonte.pixelSize,
                         false, kDir);
    v.font = fonte;
    // The flag can add bold to the value but never removes it, and the caption keeps the font as
    // given.
    v.font.bold = fonte.bold || valorNegrito;
    b.add(v);
}

QString ValorQ(double v) { return Q(TextoValorBr(v)); }

} // namespace

// -------------------------------------------------------------- rlVenda

void TQvNFeDANFCeFortesFr::CriarVenda()
{
    // Builds the sale report's bands once. Nothing is read from the note here except inside the
    // handlers, which capture this object and run at print time, so it must outlive the report and
    // keep its address.
    rlVenda.defaultFont = Fonte(9);
    // Header sub-detail: one record.
    rlVenda.addBand(BandKind::Detail, 40, QStringLiteral("rlbDadosCliche")).beforePrint = [this](Band& b, bool&) {
        rlbDadosClicheBeforePrint(b);
    };
    // Fixed heading text, stacked again whenever the band prints so that its width follows
    // LarguraBanda.
    rlVenda.addBand(BandKind::Detail, 8, QStringLiteral("rlbMsgDANFe")).beforePrint = [this](Band& b, bool&) {
        Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
        p.Linha(QStringLiteral("lMsgDANFe"),
                QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), Fonte(7, true));
        p.Fechar(8);
    };
    rlVenda.addBand(BandKind::Detail, 22, QStringLiteral("rlbMsgContingencia")).beforePrint =
        [this](Band& b, bool& print) { rlbMsgContingenciaBeforePrint(b, print); };
    rlVenda.addBand(BandKind::Detail, 12, QStringLiteral("rlbLegenda")).beforePrint = [this](Band& b, bool& print) {
        rlbLegendaBeforePrint(b, print);
    };

    qvreport::SubDetail& itens = rlVenda.addSubDetail(QStringLiteral("rlsbDetItem"));
    // Keeps the index that the four item bands below read, and ends the loop by returning false.
    // With two items, a call with 2 returns false and leaves fNumItem at 2, which is no longer a
    // valid index.
    itens.onDataRecord = [this](int i) {
        fNumItem = i;
        return i < fpNFe->Det.Count();
    };
    // Each item has four bands: the item itself, then discount, freight and other charges. The
    // last three decide for themselves whether they apply, and their order matters because the net
    // value is shown in the last one that prints.
    itens.addBand(BandKind::Detail, 24, QStringLiteral("rlbDetItem")).beforePrint = [this](Band& b, bool&) {
        rlbDetItemBeforePrint(b);
    };
    itens.addBand(BandKind::Detail, 24, QStringLiteral("rlbDescItem")).beforePrint = [this](Band& b, bool& print) {
        rlbDescItemBeforePrint(b, print);
    };
    itens.addBand(BandKind::Detail, 24, QStringLiteral("rlbFreteItem")).beforePrint = [this](Band& b, bool& print) {
        rlbFreteItemBeforePrint(b, print);
    };
    itens.addBand(BandKind::Detail, 24, QStringLiteral("rlbOutroItem")).beforePrint = [this](Band& b, bool& print) {
        rlbOutroItemBeforePrint(b, print);
    };
    itens.addBand(BandKind::Summary, 2, QStringLiteral("rlbGap"));

    // The totals print once, before the first payment.
    qvreport::SubDetail& totais = rlVenda.addSubDetail(QStringLiteral("rlsbTotais"));
    totais.addBand(BandKind::Detail, 24, QStringLiteral("rlbTotal")).beforePrint = [this](Band& b, bool&) {
        rlbTotalBeforePrint(b);
    };
    // Four bands share one handler that tells them apart by name, so a renamed band would fall
    // into its last branch and print the amount to pay.
    for (const char* nome : {"rlbTotalDesconto", "rlbTotalFrete", "rlbTotalAcrescimo", "rlbTotalAPagar"})
        totais
            .addBand(BandKind::Detail, QString::fromLatin1(nome) == QLatin1String("rlbTotalAPagar") ? 11 : 12,
                     QString::fromLatin1(nome))
            .beforePrint = [this](Band& b, bool& print) { rlbTotaisBeforePrint(b, print); };
    Band& titulo = totais.addBand(BandKind::Detail, 12, QStringLiteral("rlbPagamentoTitulo"));
    // Shares x and width with the payment rows, so the heading ends at the same right edge as the
    // amounts under it.
    titulo.beforePrint = [this](Band& b, bool&) {
        b.items.clear();
        LinhaComValor(b, QStringLiteral("lTitFormaPagto"), Mm(2), LarguraBanda() - Mm(4), 0, 60,
                      QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("Valor Pago"), Fonte(9));
    };

    qvreport::SubDetail& pagamentos = rlVenda.addSubDetail(QStringLiteral("rlsbPagamentos"));
    // Same contract as the item callback, with fNumPagto as the shared index for rlbPagamento.
    pagamentos.onDataRecord = [this](int i) {
        fNumPagto = i;
        return i < fpNFe->pag.Count();
    };
    pagamentos.addBand(BandKind::Detail, 12, QStringLiteral("rlbPagamento")).beforePrint = [this](Band& b, bool&) {
        rlbPagamentoBeforePrint(b);
    };
    pagamentos.addBand(BandKind::Summary, 12, QStringLiteral("rlbTroco")).beforePrint = [this](Band& b, bool& print) {
        rlbTrocoBeforePrint(b, print);
    };

    // The false selects the sale layout; the cancellation report calls the same routine with true.
    rlVenda.addBand(BandKind::Summary, 39, QStringLiteral("rlbChaveDeAcesso")).beforePrint = [this](Band& b, bool&) {
        rlbChaveDeAcessoBeforePrint(b, false);
    };
    // This band, rlbQRCode and rlbQRLateral are two alternative layouts of the same data. All are
    // built here, and rlVendaBeforePrint shows one set and hides the other.
    rlVenda.addBand(BandKind::Summary, 81, QStringLiteral("rlbConsumidor")).beforePrint = [this](Band& b, bool&) {
        rlbConsumidorBeforePrint(b);
    };
    rlVenda.addBand(BandKind::Summary, 23, QStringLiteral("rlbMensagemFiscal")).beforePrint = [this](Band& b, bool&) {
        rlbMensagemFiscalBeforePrint(b);
    };
    rlVenda.addBand(BandKind::Summary, kAlturaQRCode, QStringLiteral("rlbQRCode")).beforePrint =
        [this](Band& b, bool&) { rlbQRCodeBeforePrint(b); };
    rlVenda.addBand(BandKind::Summary, kAlturaQRLateral, QStringLiteral("rlbQRLateral")).beforePrint =
        [this](Band& b, bool&) { rlbQRLateralBeforePrint(b); };
    rlVenda.addBand(BandKind::Summary, 72, QStringLiteral("rlbRodape")).beforePrint = [this](Band& b, bool&) {
        rlbRodapeBeforePrint(b);
    };
}

// Prepares a run of the sale report by resetting the indexes and choosing the visible bands. The
// bands are looked up by name, so CriarVenda must have run first.
void TQvNFeDANFCeFortesFr::rlVendaBeforePrint()
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    fNumItem = 0;
    fNumPagto = 0;
    // The summary version hides the whole item loop; the totals live in another sub-detail and
    // still print.
    for (qvreport::SubDetail& s : rlVenda.subDetails)
        if (s.name == QLatin1String("rlsbDetItem"))
            s.visible = !fResumido;
    // Each band is assigned in both cases, not just hidden, so the form can be printed again after
    // the option has changed.
    const bool lateral = c.ImprimeQRCodeLateral;
    rlVenda.band(QStringLiteral("rlbConsumidor")).visible = !lateral;
    rlVenda.band(QStringLiteral("rlbQRCode")).visible = !lateral;
    rlVenda.band(QStringLiteral("rlbQRLateral")).visible = lateral;
}

// Places the logo beside or above the issuer's texts and sizes the text column to match. In a 260
// px area with a logo 60 wide and 50 high, the side layout starts the texts 62 px further right
// and leaves them 198; the other layout centres the logo at an offset of 100 and starts the texts
// at 52.
void TQvNFeDANFCeFortesFr::rlbDadosClicheBeforePrint(Band& b)
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const qreal x = Mm(2);
    const qreal largura = LarguraBanda() - Mm(4);
    b.items.clear();
    ReportItem logo = Imagem(QStringLiteral("imgLogo"), {});
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, c.Logo);
    QSizeF caixa(c.TamanhoLogoWidth, c.TamanhoLogoHeight);
    // The expanded logo takes the image's own pixel size and is not scaled; otherwise the
    // configured box applies.
    if (temLogo && c.ExpandeLogoMarca) {
        caixa = logo.image.size();
        logo.fit = qvreport::ImageFit::None;
    }
    qreal xTexto = x;
    qreal larguraTexto = largura;
    qreal yTexto = 0;
    Qt::Alignment alinhamento = kCentro;
    qreal fimLogo = 0;
    if (temLogo) {
        if (c.ImprimeLogoLateral) {
            logo.rect = QRectF(QPointF(x, 0), caixa);
            xTexto = x + caixa.width() + 2;
            // Keeps at least 20 px for the texts when a wide logo would leave nothing or a
            // negative width.
            larguraTexto = std::max<qreal>(20, largura - caixa.width() - 2);
            alinhamento = kEsq;
        } else {
            logo.rect = QRectF(QPointF(x + (largura - caixa.width()) / 2, 0), caixa);
            yTexto = caixa.height() + 2;
        }
        fimLogo = caixa.height();
    }
    // Requires a loaded logo, so the side option on its own does not affect the band's height.
    const bool lateral = temLogo && c.ImprimeLogoLateral;
    // Created only now because the text column depends on the logo layout chosen above.
    Pilha p(b, xTexto, larguraTexto);
    if (temLogo)
        b.add(logo);
    p.y = yTexto;
    const TEmit& e = fpNFe->Emit;
    if (c.ImprimeNomeFantasia)
        p.Linha(QStringLiteral("lNomeFantasia"), Q(e.xFant), Fonte(12, true), alinhamento);
    p.Linha(QStringLiteral("lRazaoSocial"), Q("CNPJ: " + TextoCNPJ(e.CNPJCPF) + " " + e.xNome), Fonte(9), alinhamento);
    p.Linha(QStringLiteral("lEndereco"), Q(MontarEnderecoEmitente()), Fonte(9), alinhamento);
    // A side logo can be taller than the texts next to it: texts ending at 36 beside a 50 px logo
    // move the stack to 50, so the band covers the logo. A logo above the texts needs no such
    // step, as they already start below it.
    p.y = std::max(p.y, lateral ? fimLogo : 0);
    p.Fechar(40);
}

// Prints the grey notice for notes of the test environment or of contingency emission, with the
// lines of both when both apply.
void TQvNFeDANFCeFortesFr::rlbMsgContingenciaBeforePrint(Band& b, bool& print)
{
    const bool homologacao = fpNFe->Ide.tpAmb == taHomologacao;
    const bool contingencia = fpNFe->Ide.tpEmis != teNormal;
    print = homologacao || contingencia;
    if (!print)
        return;
    b.background = kPrata;
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    QStringList linhas;
    if (homologacao)
        linhas << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    // The contingency lines are shown only until a protocol exists. A production note authorized
    // after contingency therefore yields no lines, and the check below keeps an empty text out of
    // the band.
    if (contingencia && SemProtocolo())
        linhas << QStringLiteral("EMITIDA EM CONTINGÊNCIA") << QStringLiteral("Pendente de Autorização");
    if (!linhas.isEmpty())
        p.Linha(QStringLiteral("mMsgContingencia"), linhas.join(QLatin1Char('\n')), Fonte(9, true));
    p.Fechar(22);
}

// Column captions for the items, dropped in the summary version together with the items they
// describe.
void TQvNFeDANFCeFortesFr::rlbLegendaBeforePrint(Band& b, bool& print)
{
    print = !fResumido;
    if (!print)
        return;
    b.items.clear();
    const qreal largura = LarguraBanda() - Mm(4);
    const qvreport::FontSpec fonte = Fonte(9, true);
    // The bars separate the captions that are to be spaced out. The spacing is measured with a
    // font, so the text has to be printed with the same one, 9 px bold; the width handed over is
    // 10 px less than the box.
    const std::string texto = TDFeReportFortes::EspacejarTextoGrafico("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total",
                                                                      static_cast<int>(largura - 10), fonte);
    ReportItem l =
        Texto(QStringLiteral("lCabItem"), {Mm(2), 0, largura, 12}, Q(texto), 9, true, Qt::AlignRight | Qt::AlignBottom);
    b.add(l);
}

// Prints the item either in one line or as a first line plus a second one with quantity, unit
// price and total. The standard and the two-line layouts differ only in the first line.
void TQvNFeDANFCeFortesFr::rlbDetItemBeforePrint(Band& b)
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const qreal largura = LarguraBanda() - Mm(4);
    Pilha p(b, Mm(2), largura);
    const QString nome = QStringLiteral("mLinhaItem");
    if (c.ImprimeEmUmaLinha()) {
        p.Linha(nome, Q(MontarItemEmUmaLinha(fNumItem, largura)), c.FonteLinhaItem, kEsq);
        p.Fechar(24);
        return;
    }
    const std::string primeira =
        c.ImprimeEmDuasLinhas() ? MontarItemEmDuasLinhas(fNumItem, largura) : MontarItemPadrao(fNumItem);
    p.Linha(nome, Q(primeira), c.FonteLinhaItem, kEsq);
    // The second line is measured for the width left of the total column, the same width it is
    // then printed in.
    const PecasDaSegundaLinha s = SegundaLinha(fNumItem, largura - kColunaTotalItem);
    const QRectF segunda = p.Linha(QStringLiteral("mLinhaItem2"), Q(s.texto), c.FonteLinhaItem, kEsq, Qt::black,
                                   largura - kColunaTotalItem)
                               .rect;
    // Takes its place from the rectangle of the line just stacked, so the total sits level with
    // that line wherever it landed. It is added to the band directly because another stacked line
    // would move down.
    ReportItem total =
        Texto(QStringLiteral("lTotalItem"), {segunda.right(), segunda.top(), kColunaTotalItem, segunda.height()},
              Q(s.total), c.FonteLinhaItem.pixelSize, false, kDir);
    total.font = c.FonteLinhaItem;
    b.add(total);
    p.Fechar(24);
}

// Returns text and total apart, as the caller prints the total in its own right-aligned column. If
// quantity and price format as 2 and 3,50 and the unit is "UN", the text before spacing is "| 2|UN
// X 3,50|".
TQvNFeDANFCeFortesFr::PecasDaSegundaLinha TQvNFeDANFCeFortesFr::SegundaLinha(int item, qreal largura) const
{
    TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const TProd& prod = fpNFe->Det[item].Prod;
    const std::string q = c.FormatarQuantidade(prod.qCom.toDouble(), false);
    const std::string v = c.FormatarValorUnitario(prod.vUnCom);
    const std::string texto = "| " + q + "|" + Trim(prod.uCom) + " X " + v + "|";
    return {TDFeReportFortes::EspacejarTextoGrafico(texto, static_cast<int>(largura - 10), c.FonteLinhaItem),
            TextoValorBr(prod.vProd.toDouble())};
}

// Shows the item's discount as calculated by the component, and the net value too if no further
// adjustment band follows.
void TQvNFeDANFCeFortesFr::rlbDescItemBeforePrint(Band& b, bool& print)
{
    TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const TProd& prod = fpNFe->Det[fNumItem].Prod;
    const double desconto = c.CalcularValorDescontoItem(*fpNFe, fNumItem);
    print = !fResumido && c.ImprimeDescAcrescItem && desconto > 0;
    if (!print)
        return;
    b.items.clear();
    const qreal x = Mm(5);
    const qreal largura = LarguraBanda() - Mm(10);
    LinhaComValor(b, QStringLiteral("lDesconto"), x, largura, 0, 54, QStringLiteral("Desconto"),
                  Q("-" + TextoValorBr(desconto)), c.FonteLinhaItem);
    // With freight, insurance or other charges still to come, the net value is left to a later
    // band. A discount of 2 alone gives two rows and 24 px; with freight of 3 as well this band
    // shrinks to 12 px and the freight band carries the net value.
    const bool outros = (prod.vFrete + prod.vSeg + prod.vOutro).toDouble() > 0;
    if (!outros)
        LinhaComValor(b, QStringLiteral("lLiquidoDesc"), x, largura, 12, 54, QStringLiteral("Valor Líquido"),
                      ValorQ(c.CalcularValorLiquidoItem(*fpNFe, fNumItem, ValorLiquido(TVLDesconto))),
                      c.FonteLinhaItem);
    b.height = outros ? 12 : 24;
}

// The middle band of the three adjustments. It shows the net value only when neither insurance nor
// other charges follow, and then counts discount and freight in it.
void TQvNFeDANFCeFortesFr::rlbFreteItemBeforePrint(Band& b, bool& print)
{
    TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const TProd& prod = fpNFe->Det[fNumItem].Prod;
    print = !fResumido && c.ImprimeDescAcrescItem && prod.vFrete.toDouble() > 0;
    if (!print)
        return;
    b.items.clear();
    const qreal x = Mm(5);
    const qreal largura = LarguraBanda() - Mm(10);
    LinhaComValor(b, QStringLiteral("lFrete"), x, largura, 0, 64, QStringLiteral("Frete"),
                  Q("+" + TextoValorBr(prod.vFrete.toDouble())), Fonte(9));
    const bool outros = (prod.vSeg + prod.vOutro).toDouble() > 0;
    if (!outros)
        LinhaComValor(
            b, QStringLiteral("lLiquidoFrete"), x, largura, 12, 64, QStringLiteral("Valor Líquido"),
            ValorQ(c.CalcularValorLiquidoItem(*fpNFe, fNumItem, ValorLiquido(TVLFrete) | ValorLiquido(TVLDesconto))),
            Fonte(9));
    b.height = outros ? 12 : 24;
}

// Last of the adjustment bands, so when it prints it always carries the net value, with discount,
// freight and other charges all included. Insurance is counted in its amount: insurance 1 and
// other 2 show "+3,00".
void TQvNFeDANFCeFortesFr::rlbOutroItemBeforePrint(Band& b, bool& print)
{
    TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const TProd& prod = fpNFe->Det[fNumItem].Prod;
    const double outros = (prod.vSeg + prod.vOutro).toDouble();
    print = !fResumido && c.ImprimeDescAcrescItem && outros > 0;
    if (!print)
        return;
    b.items.clear();
    const qreal x = Mm(5);
    const qreal largura = LarguraBanda() - Mm(10);
    LinhaComValor(b, QStringLiteral("lOutro"), x, largura, 0, 54, QStringLiteral("Acréscimo"),
                  Q("+" + TextoValorBr(outros)), c.FonteLinhaItem);
    LinhaComValor(b, QStringLiteral("lLiquidoOutro"), x, largura, 12, 54, QStringLiteral("Valor Líquido"),
                  ValorQ(c.CalcularValorLiquidoItem(
                      *fpNFe, fNumItem, ValorLiquido(TVLFrete) | ValorLiquido(TVLDesconto) | ValorLiquido(TVLOutros))),
                  c.FonteLinhaItem);
    b.height = 24;
}

// Two rows: the number of item rows padded to three digits, so 7 prints as "007", and the gross
// total. Services are kept in a separate total of the note and have to be added to the goods.
void TQvNFeDANFCeFortesFr::rlbTotalBeforePrint(Band& b)
{
    b.items.clear();
    const qreal largura = LarguraBanda() - Mm(4);
    const TTotal& t = fpNFe->Total;
    LinhaComValor(b, QStringLiteral("lQtdItens"), Mm(2), largura, 0, 64, QStringLiteral("QTD. TOTAL DE ITENS"),
                  Q(ZerosAEsquerda(fpNFe->Det.Count(), 3)), Fonte(9, true));
    LinhaComValor(b, QStringLiteral("lTotal"), Mm(2), largura, 12, 64, QStringLiteral("VALOR TOTAL R$"),
                  ValorQ((t.ICMSTot.vProd + t.ISSQNtot.vServ).toDouble()), Fonte(9, true));
}

// Serves the four adjustment bands by name. Each branch sets its own condition and texts, and the
// shared end draws the row only if it is to print.
void TQvNFeDANFCeFortesFr::rlbTotaisBeforePrint(Band& b, bool& print)
{
    TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    const TICMSTot& t = fpNFe->Total.ICMSTot;
    const qreal largura = LarguraBanda() - Mm(4);
    QString texto;
    QString valor;
    bool negrito = false;
    if (b.name == QLatin1String("rlbTotalDesconto")) {
        const double desconto = c.CalcularValorDescontoTotal(*fpNFe);
        print = desconto > 0;
        texto = QStringLiteral("Descontos R$");
        valor = Q("-" + TextoValorBr(desconto));
    } else if (b.name == QLatin1String("rlbTotalFrete")) {
        print = t.vFrete.toDouble() > 0;
        texto = QStringLiteral("Frete R$");
        valor = Q("+" + TextoValorBr(t.vFrete.toDouble()));
    } else if (b.name == QLatin1String("rlbTotalAcrescimo")) {
        print = (t.vSeg + t.vOutro).toDouble() > 0;
        texto = QStringLiteral("Acréscimos R$");
        valor = Q("+" + TextoValorBr((t.vSeg + t.vOutro).toDouble()));
    } else {
        // The amount to pay appears only when something changes the gross total: freight,
        // insurance and other charges together above zero, or a discount. Otherwise rlbTotal has
        // already shown the figure.
        print = (t.vFrete + t.vSeg + t.vOutro).toDouble() > 0 || t.vDesc.toDouble() > 0;
        texto = QStringLiteral("VALOR A PAGAR R$");
        valor = ValorQ(t.vNF.toDouble());
        negrito = true;
    }
    if (!print)
        return;
    b.items.clear();
    // Dropping the first three letters names the item after its band: "rlbTotalFrete" gives
    // "TotalFrete", and its amount "TotalFreteValor". The final true makes the amount bold in each
    // of these rows, while the caption is bold only for the amount to pay.
    LinhaComValor(b, b.name.mid(3), Mm(2), largura, 0, 64, texto, valor, Fonte(9, negrito), true);
}

// Prints the payment selected by fNumPagto, which the sub-detail's record callback has set just
// before.
void TQvNFeDANFCeFortesFr::rlbPagamentoBeforePrint(Band& b)
{
    b.items.clear();
    const TpagCollectionItem& pag = fpNFe->pag[fNumPagto];
    LinhaComValor(b, QStringLiteral("lPagamento"), Mm(2), LarguraBanda() - Mm(4), 0, kColunaTotalItem,
                  Q(fQvNFeDANFCeFortes.ManterDescricaoPagamentos(pag)), ValorQ(pag.vPag.toDouble()), Fonte(9));
}

void TQvNFeDANFCeFortesFr::rlbTrocoBeforePrint(Band& b, bool& print)
{
    // The note's own change is preferred, and the component's value fills in only when the note
    // has exactly zero. Without a positive result the row is dropped.
    const double troco =
        fpNFe->pag.vTroco.toDouble() != 0 ? fpNFe->pag.vTroco.toDouble() : fQvNFeDANFCeFortes.vTroco.toDouble();
    print = troco > 0;
    if (!print)
        return;
    b.items.clear();
    LinhaComValor(b, QStringLiteral("lTroco"), Mm(2), LarguraBanda() - Mm(4), 0, kColunaTotalItem,
                  QStringLiteral("Troco R$"), ValorQ(troco), Fonte(9));
}

// Stacks the consultation address and the access key for both reports. The cancellation form opens
// with a rule, joins caption and address in one text, and adds the cancellation mark and tax
// office message at the end.
void TQvNFeDANFCeFortesFr::rlbChaveDeAcessoBeforePrint(Band& b, bool cancelamento)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    if (cancelamento) {
        p.Pular(2);
        // The rule is drawn at 1 with 2 px width, which fills the 2 px just skipped.
        b.add(Linha(p.x(), 1, p.x() + p.largura(), 1)).penWidth = 2;
    }
    const QString titulo = cancelamento
                               ? Q("Consulte pela Chave de Acesso em " + fQvNFeDANFCeFortes.URLConsulta(*fpNFe))
                               : QStringLiteral("Consulte pela Chave de Acesso em");
    if (!cancelamento)
        p.Linha(QStringLiteral("lTitConsulteChave"), titulo, Fonte(9, true));
    // Built by hand instead of through the stack because its font may still shrink to fit the
    // width.
    ReportItem url =
        Texto(QStringLiteral("lURLConsulta"), {p.x(), p.y, p.largura(), 16},
              cancelamento ? titulo : Q(fQvNFeDANFCeFortes.URLConsulta(*fpNFe)), cancelamento ? 9 : 13, false, kCentro);
    TDFeReportFortes::DiminuirFonteSeNecessario(url, kFonteMinimaEndereco);
    // Measured after shrinking, so the height suits the final font. The stack's position must then
    // be advanced by hand, or the next line would be printed over the address.
    url.rect.setHeight(qvreport::lineHeight(qvreport::reportFont(url.font)));
    p.y += url.rect.height();
    b.add(url);
    if (cancelamento)
        p.Linha(QStringLiteral("lTitChaveAcesso"), QStringLiteral("CHAVE DE ACESSO"), Fonte(9, true));
    // With status 0 the cancellation always shows the warning instead of the key. The sale does so
    // only for normal emission, so a contingency sale still awaiting authorization prints its key.
    const bool naoEnviada = fpNFe->procNFe.cStat == 0 && (cancelamento || fpNFe->Ide.tpEmis == teNormal);
    if (naoEnviada)
        p.Linha(QStringLiteral("lChaveDeAcesso"), QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), Fonte(9), kCentro,
                Qt::red);
    else
        p.Linha(QStringLiteral("lChaveDeAcesso"), Q(ChaveEmBlocos(SoNumerais(fpNFe->infNFe.ID))), Fonte(9));
    if (cancelamento) {
        p.Linha(QStringLiteral("lCancelada"),
                fQvNFeDANFCeFortes.Cancelada() ? QStringLiteral("NFC-e CANCELADA") : QStringLiteral(" "),
                Fonte(9, true));
        if (!fpNFe->procNFe.xMsg.empty())
            p.Linha(QStringLiteral("lMsgFisco"), Q(fpNFe->procNFe.xMsg), Fonte(9));
    }
    // The cancellation caller places this block inside another band and needs the height that
    // results from its content, so no height is given for it.
    p.Fechar(cancelamento ? 0 : 39);
}

// Builds the number, series and emission text. Beside the QR code there is less width, so the copy
// text gets a line of its own, trimmed, and only when it is not empty; otherwise it is appended as
// it stands.
QStringList TQvNFeDANFCeFortesFr::LinhasNumero(bool lateral) const
{
    QStringList l;
    if (lateral) {
        l << Q("NFC-e nº " + Numero() + " " + "Série " + Serie() + " " + Emissao());
        if (!TextoVia().empty())
            l << Q(Trim(TextoVia()));
    } else {
        l << Q("NFC-e nº " + Numero() + " " + "Série " + Serie() + " " + Emissao() + TextoVia());
    }
    return l;
}

// Shared by the plain consumer band and the panel beside the QR code, so both show the same facts.
// They differ in font size, and the side panel prints name and protocol in bold.
void TQvNFeDANFCeFortesFr::LinhasConsumidor(Pilha& p, const qvreport::FontSpec& base, bool lateral) const
{
    qvreport::FontSpec negrito = base;
    negrito.bold = true;
    p.Linha(QStringLiteral("lConsumidor"), Q(IdentificacaoConsumidor()), negrito);
    const TDest& d = fpNFe->Dest;
    // The name is printed only along with a document or foreign id. A note with a name but neither
    // of them shows just the identification text.
    const bool identificado = !d.idEstrangeiro.empty() || !d.CNPJCPF.empty();
    if (identificado && !Trim(d.xNome).empty())
        p.Linha(QStringLiteral("lNomeConsumidor"), Q(d.xNome), lateral ? negrito : base);
    const std::string endereco = EnderecoConsumidor();
    if (!endereco.empty())
        p.Linha(QStringLiteral("lEnderecoConsumidor"), Q(endereco), base);
    p.Linha(QStringLiteral("lNumeroSerie"), LinhasNumero(lateral).join(QLatin1Char('\n')), negrito);
    // Protocol and pending notice exclude each other, since both depend on SemProtocolo: a
    // contingency note shows the notice until it has a protocol and the protocol from then on.
    if (!SemProtocolo()) {
        p.Linha(QStringLiteral("lProtocolo"), Q("Protocolo de Autorização: " + fpNFe->procNFe.nProt),
                lateral ? negrito : base);
        if (fpNFe->procNFe.dhRecbto != 0)
            p.Linha(QStringLiteral("lDataAutorizacao"),
                    Q("Data de Autorização "
                      + TextoDataHoraBr(
                          HoraComoNaNota(fQvNFeDANFCeFortes.QvNFe(), *fpNFe, fpNFe->procNFe.dhRecbto, "dhRecbto"))),
                    lateral ? negrito : base);
    }
    if (fpNFe->Ide.tpEmis != teNormal && SemProtocolo())
        p.Linha(QStringLiteral("lContingencia"), QStringLiteral("EMITIDA EM CONTINGÊNCIA\nPendente de Autorização"),
                negrito);
}

void TQvNFeDANFCeFortesFr::rlbConsumidorBeforePrint(Band& b)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    LinhasConsumidor(p, Fonte(9), false);
    p.Fechar(81);
}

// This band prints in both QR layouts because it carries the cancelled mark. The fiscal lines are
// left out in the side layout, where rlbQRLateral prints them, so they do not appear twice.
void TQvNFeDANFCeFortesFr::rlbMensagemFiscalBeforePrint(Band& b)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    if (fQvNFeDANFCeFortes.Cancelada())
        p.Linha(QStringLiteral("lCancelada"), QStringLiteral("NFC-e CANCELADA"), Fonte(9, true));
    const QStringList fiscais = LinhasFiscais();
    if (!fQvNFeDANFCeFortes.ImprimeQRCodeLateral && !fiscais.isEmpty())
        p.Linha(QStringLiteral("lMensagemFiscal"), fiscais.join(QLatin1Char('\n')), Fonte(9));
    p.Fechar(23);
}

void TQvNFeDANFCeFortesFr::rlbQRCodeBeforePrint(Band& b)
{
    b.items.clear();
    b.add(ImagemQRCode(QStringLiteral("imgQRCode"), {Mm(1), 0, LarguraBanda() - Mm(2), kAlturaQRCode},
                       fQvNFeDANFCeFortes.ConteudoQRCode(*fpNFe)));
    b.height = kAlturaQRCode;
}

// Puts the consumer and fiscal texts to the right of the QR code. They start 1 mm plus 144 px from
// the left and end 2 mm before the right edge.
void TQvNFeDANFCeFortesFr::rlbQRLateralBeforePrint(Band& b)
{
    const qreal x = Mm(1) + kPainelQRLateral;
    Pilha p(b, x, LarguraBanda() - x - Mm(2));
    LinhasConsumidor(p, Fonte(8), true);
    const QStringList fiscais = LinhasFiscais();
    if (!fiscais.isEmpty())
        p.Linha(QStringLiteral("lMensagemFiscal"), fiscais.join(QLatin1Char('\n')), Fonte(8));
    // The height has to be settled before the code is placed, because the code is centred in it: a
    // band of 150 puts the 120 px code at 15, a band of 120 at 0.
    p.Fechar(kAlturaQRLateral);
    b.add(ImagemQRCode(QStringLiteral("imgQRCodeLateral"),
                       {Mm(1), (b.height - kAlturaQRLateral) / 2, kPainelQRLateral, kAlturaQRLateral},
                       fQvNFeDANFCeFortes.ConteudoQRCode(*fpNFe)));
}

// Stacks observations, tax text and credit line, skipping the first two when they are empty, so
// the credit moves up.
void TQvNFeDANFCeFortesFr::rlbRodapeBeforePrint(Band& b)
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    const QStringList obs = danfce::LinhasObservacoes(*fpNFe, c.ImprimeInfContr, c.CaractereQuebraDeLinha());
    if (!obs.isEmpty())
        p.Linha(QStringLiteral("mObsContrib"), obs.join(QLatin1Char('\n')), Fonte(9));
    const std::string tributos = TextoTributos();
    if (!tributos.empty())
        p.Linha(QStringLiteral("lTributos"), Q(tributos), Fonte(9));
    p.Linha(QStringLiteral("lSistema"), Q(CreditoSistema(false)), Fonte(8, true, true), kDir);
    // Blank room below the last text; it must be skipped before closing to count towards the
    // band's height.
    p.Pular(c.EspacoFinal);
    p.Fechar(72);
}

// Chooses the tax sentence. Separate mode with 3 federal, 2 state and 1 municipal gives the total
// 6,00 and the three parts. If those are all zero, or in another mode, the note's own total is
// used, and when that is not above zero the result is empty and the footer omits the line.
std::string TQvNFeDANFCeFortesFr::TextoTributos() const
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    if (c.ImprimeTributos == trbNenhum)
        return {};
    const double soma = (c.vTribFed + c.vTribEst + c.vTribMun).toDouble();
    if (c.ImprimeTributos == trbSeparadamente && soma > 0)
        return "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + TextoValorBr(soma) + " Federal R$ "
               + TextoValorBr(c.vTribFed.toDouble()) + " Estadual R$ " + TextoValorBr(c.vTribEst.toDouble())
               + " Municipal R$ " + TextoValorBr(c.vTribMun.toDouble());
    const double total = fpNFe->Total.ICMSTot.vTotTrib.toDouble();
    if (total > 0)
        return "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + TextoValorBr(total);
    return {};
}

// ------------------------------------------------------- rlCancelamento

void TQvNFeDANFCeFortesFr::CriarCancelamento()
{
    // Builds the cancellation report. Most bands are declared with height 0, because their
    // handlers close the text stack and so set the real height from its content.
    rlCancelamento.defaultFont = Fonte(9);
    rlCancelamento.addBand(BandKind::Detail, 0, QStringLiteral("RLBand11")).beforePrint = [this](Band& b, bool&) {
        RLBand11BeforePrint(b);
    };
    rlCancelamento.addBand(BandKind::Detail, 0, QStringLiteral("RLBand10")).beforePrint = [this](Band& b, bool&) {
        Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
        for (const QString& t :
             {QStringLiteral("DANFE NFC-e - Documento Auxiliar"),
              QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"), QStringLiteral("DOCUMENTO CANCELADO")})
            p.Linha(QStringLiteral("lDocCancelado"), t, Fonte(11, true));
        p.Fechar(0);
    };
    // A 2 px spacer between heading and message, dropped in the summary version.
    rlCancelamento.addBand(BandKind::Detail, 2, QStringLiteral("RLBand12")).beforePrint = [this](Band&, bool& print) {
        print = !fResumido;
    };
    rlCancelamento.addBand(BandKind::Summary, 0, QStringLiteral("rlbMensagemContribuinteCanc")).beforePrint =
        [this](Band& b, bool& print) { rlbMensagemContribuinteCancBeforePrint(b, print); };
    rlCancelamento.addBand(BandKind::Summary, 0, QStringLiteral("rlbConsumidorCanc")).beforePrint =
        [this](Band& b, bool&) { rlbConsumidorCancBeforePrint(b); };
    rlCancelamento.addBand(BandKind::Summary, 0, QStringLiteral("rlbMensagemFiscalCanc")).beforePrint =
        [this](Band& b, bool&) { rlbMensagemFiscalCancBeforePrint(b); };
    rlCancelamento.addBand(BandKind::Summary, 0, QStringLiteral("rlbRodapeCanc")).beforePrint = [this](Band& b, bool&) {
        rlbRodapeCancBeforePrint(b);
    };
}

void TQvNFeDANFCeFortesFr::rlCancelamentoBeforePrint()
{
    // Both reports share these indexes, so a run must not start with what an earlier one left
    // behind.
    fNumItem = 0;
    fNumPagto = 0;
}

namespace {

// A 2 px rule across the stack, then the texts continue below it.
void Regua(Band& b, Pilha& p)
{
    // From 30 the stack moves to 32, the rule is centred at 31 and covers 30 to 32, and the next
    // text starts at 34.
    p.Pular(2);
    b.add(Linha(p.x(), p.y - 1, p.x() + p.largura(), p.y - 1)).penWidth = 2;
    p.Pular(2);
}

} // namespace

// Issuer heading of the cancellation. The trade name is shown whenever the note has one; the
// option the sale consults plays no part here.
void TQvNFeDANFCeFortesFr::RLBand11BeforePrint(Band& b)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    const TEmit& e = fpNFe->Emit;
    if (!e.xFant.empty())
        p.Linha(QStringLiteral("lNomeFantasiaCanc"), Q(e.xFant), Fonte(15, true));
    p.Linha(QStringLiteral("lRazaoSocialCanc"), Q(e.xNome), Fonte(9));
    p.Linha(QStringLiteral("lDocumentosCanc"), Q(MontarDocumentosEmitente()), Fonte(9));
    p.Linha(QStringLiteral("lEnderecoCanc"), Q(MontarEnderecoEmitente()), Fonte(9));
    // Drawn before closing, so the rule lies within the band's height.
    Regua(b, p);
    p.Fechar(0);
}

// Prints the taxpayer's message from infCpl directly, with its line break character applied, and
// drops the band, rule included, when the field is empty.
void TQvNFeDANFCeFortesFr::rlbMensagemContribuinteCancBeforePrint(Band& b, bool& print)
{
    print = !fpNFe->InfAdic.infCpl.empty();
    if (!print)
        return;
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    Regua(b, p);
    p.Linha(QStringLiteral("lTitMsgContribuinte"), QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"),
            Fonte(8, true));
    p.Linha(QStringLiteral("mMsgContribuinte"),
            danfce::ComQuebras(fpNFe->InfAdic.infCpl, fQvNFeDANFCeFortes.CaractereQuebraDeLinha()), Fonte(9));
    p.Fechar(0);
}

void TQvNFeDANFCeFortesFr::rlbConsumidorCancBeforePrint(Band& b)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    Regua(b, p);
    p.Linha(QStringLiteral("lTitConsumidor"), QStringLiteral("CONSUMIDOR"), Fonte(9, true));
    const TDest& d = fpNFe->Dest;
    // A foreign id is used first, then CNPJCPF. As fewer than 12 characters mean a CPF, the field
    // is expected to hold digits only: 11 for a CPF, 14 for a CNPJ.
    std::string id;
    if (!d.idEstrangeiro.empty())
        id = "CONSUMIDOR ID Estrangeiro: " + d.idEstrangeiro + " " + d.xNome;
    else if (d.CNPJCPF.empty())
        id = "CONSUMIDOR NÃO IDENTIFICADO";
    else
        id = (Trim(d.CNPJCPF).size() < 12 ? "CONSUMIDOR CPF: " + TextoCPF(d.CNPJCPF)
                                          : "CONSUMIDOR CNPJ: " + TextoCNPJ(d.CNPJCPF))
             + " " + d.xNome;
    p.Linha(QStringLiteral("lConsumidor"), Q(id), Fonte(9));
    const std::string endereco = EnderecoConsumidor();
    if (!endereco.empty())
        p.Linha(QStringLiteral("lEnderecoConsumidor"), Q(endereco), Fonte(9));
    p.Fechar(0);
}

// Stacks environment, number and emission, then appends the access key block built by the routine
// shared with the sale.
void TQvNFeDANFCeFortesFr::rlbMensagemFiscalCancBeforePrint(Band& b)
{
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    Regua(b, p);
    // Only one notice fits here and the test environment takes precedence, so a test note issued
    // in contingency does not mention the contingency.
    if (fpNFe->Ide.tpAmb == taHomologacao)
        p.Linha(QStringLiteral("lAmbiente"), QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                Fonte(8, true));
    else if (fpNFe->Ide.tpEmis != teNormal)
        p.Linha(QStringLiteral("lAmbiente"), QStringLiteral("EMITIDA EM CONTINGÊNCIA"), Fonte(8, true));
    p.Linha(QStringLiteral("lNumeroSerie"), Q("Número " + Numero() + " - " + "Série " + Serie()), Fonte(9));
    p.Linha(QStringLiteral("lEmissao"),
            Q("Emissão " + Emissao() + " - " + "Via "
              + (fQvNFeDANFCeFortes.ViaConsumidor ? "Consumidor" : "Estabelecimento")),
            Fonte(9));
    // Remembered as the point where the key block is to begin.
    const qreal y = p.y;
    p.Fechar(0);
    // The key block follows on the same band.
    Band chave(BandKind::Summary, 0);
    // The shared routine lays out a band from its own top, so it fills a temporary one whose items
    // are then copied across.
    rlbChaveDeAcessoBeforePrint(chave, true);
    // Taken by copy because each item is shifted before it is added. Box and line end points move
    // together, as a text is placed by its box and a rule by its line.
    for (ReportItem i : chave.items) {
        i.rect.translate(0, y);
        i.line.translate(0, y);
        b.add(i);
    }
    // Replaces the height set by closing the first stack: with y at 40 and a key block of 60 the
    // band becomes 100, and an item at 10 in the block ends up at 50.
    b.height = y + chave.height;
}

// Footer of the cancellation: the QR code over the full text width, then protocol, credit line and
// final blank space.
void TQvNFeDANFCeFortesFr::rlbRodapeCancBeforePrint(Band& b)
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    Pilha p(b, Mm(2), LarguraBanda() - Mm(4));
    Regua(b, p);
    p.Linha(QStringLiteral("lConsultaQRCode"), QStringLiteral("Consulta via leitor de QR Code"), Fonte(9));
    b.add(
        ImagemQRCode(QStringLiteral("imgQRCode"), {p.x(), p.y, p.largura(), kAlturaQRCode}, c.ConteudoQRCode(*fpNFe)));
    // The code was added to the band directly, without moving the stack, so its height is skipped
    // here; otherwise the protocol would be printed on top of it.
    p.Pular(kAlturaQRCode);
    std::string protocolo = "Protocolo de Autorização: " + fpNFe->procNFe.nProt;
    // A receipt time of zero means there is none, and the line then ends with the protocol number.
    if (fpNFe->procNFe.dhRecbto != 0)
        protocolo +=
            " "
            + TextoDataHoraBr(HoraComoNaNota(fQvNFeDANFCeFortes.QvNFe(), *fpNFe, fpNFe->procNFe.dhRecbto, "dhRecbto"));
    p.Linha(QStringLiteral("lProtocolo"), Q(protocolo), Fonte(8, true));
    p.Linha(QStringLiteral("lSistemaCanc"), Q(CreditoSistema(true)), Fonte(8, true, true), kDir);
    p.Pular(c.EspacoFinal);
    p.Fechar(0);
}

} // namespace qvfiscal
