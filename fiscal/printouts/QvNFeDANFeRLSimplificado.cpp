/*
 * Builds and fills the simplified DANFE, a strip 90 mm wide and as long as its content.
 * MontarRelatorio creates bands with mostly empty cells, sets their typeface and then fills them
 * from the note in fpNFe and the settings in fpDANFe. The item rows are the exception: they are
 * filled while the report runs, one item per call of subItensDataRecord, always into the same two
 * bands. Bands and cells are found by name, so they must be created before anything fills them.
 * The Etiqueta setting hides items, invoice, instalments, taxes and totals and shows a single
 * total line in their place.
 */
#include "fiscal/printouts/QvNFeDANFeRLSimplificado.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;

namespace {

// Width in pixels that the border lines span; cells placed by hand below are laid out to stay
// within it.
constexpr qreal kLargura = 264;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignTop;
// These names tie the creation of a band to every later lookup, so both sides use the constants
// and not literals.
const QString kChave = QStringLiteral("rlb01_Chave");
const QString kEmitente = QStringLiteral("rlb02_Emitente");
const QString kDadosGerais = QStringLiteral("rlb03_DadosGerais");
const QString kDestinatario = QStringLiteral("rlb04_Destinatario");
const QString kCabecalhoItens = QStringLiteral("rlb05a_Cab_Itens");
const QString kItem = QStringLiteral("rlb05b_Desc_Itens");
const QString kItemCont = QStringLiteral("rlb05b_Desc_Itens_Cont");
const QString kTotais = QStringLiteral("rlb06a_Totais");
const QString kFaturaReal = QStringLiteral("rlbFaturaReal");
const QString kFatura = QStringLiteral("rlbFatura");
const QString kTributos = QStringLiteral("rlb06b_Tributos");
const QString kTotaisEtiqueta = QStringLiteral("rlb06a_Totais_Etiqueta");
const QString kDadosAdicionais = QStringLiteral("RLBand1");
const QString kLinhaFinal = QStringLiteral("rlb05c_Lin_Itens");
// Top of the first instalment row and distance between rows. CriarFechamento places the cells with
// them and PreencherDuplicatas computes the band height from them, so the two stay in step.
constexpr qreal kTopoDuplicatas = 26;
constexpr qreal kPassoDuplicatas = 13;

std::string Valor(Currency v) { return TextoValorBr(v.toDouble()); }

// A border line of a band: over its top or under its bottom.
void LinhaAcima(Band& b) { b.add(Linha(0, 0, kLargura, 0)); }

} // namespace

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado()
{
    RLNFe.paperMm = QSizeF(90, 0); // as long as its content
    // Default of the report only; MontarRelatorio gives each created item its own family
    // afterwards.
    RLNFe.defaultFont.family = QStringLiteral("Courier New");
    RLNFe.defaultFont.pixelSize = 8;
}

// Returns the item itself, so callers change it in place.
qvreport::ReportItem& TfrlDANFeRLSimplificado::Item(const QString& banda, const QString& nome)
{
    return RLNFe.band(banda).item(nome);
}

// The order is fixed: the typeface pass reaches only items that already exist, and the filling at
// the end looks them up by name. An item added after the pass would keep the default family.
void TfrlDANFeRLSimplificado::MontarRelatorio()
{
    CriarBandas();
    CriarItens();
    CriarFechamento();
    // Texts in Times New Roman over the report's Courier New.
    const auto tnr = [](std::list<Band>& bandas) {
        for (Band& b : bandas)
            for (qvreport::ReportItem& i : b.items)
                i.font.family = QStringLiteral("Times New Roman");
    };
    // The item bands live in the list of their sub-detail and not in the main one, so both have to
    // be walked.
    tnr(RLNFe.bands);
    for (qvreport::SubDetail& s : RLNFe.subDetails)
        tnr(s.bands);
    RLNFeBeforePrint();
}

// Creates the upper part of the strip: access key, issuer, general data and recipient. Cells
// created with {} get their text in the matching BeforePrint method.
void TfrlDANFeRLSimplificado::CriarBandas()
{
    Band& c = RLNFe.addBand(BandKind::Title, 129, kChave);
    c.add(Texto(QStringLiteral("rllTitulo"), {0, 3, kLargura, 16}, QStringLiteral("DANFE Simplificado da NF-e"), 13,
                true, kCentro));
    c.add(CodigoBarras(QStringLiteral("RLBarcode1"), {0, 23, kLargura, 34}, {}));
    c.add(Texto(QStringLiteral("rllChaveAcesso"), {0, 58, kLargura, 16}, QStringLiteral("CHAVE DE ACESSO"), 13, true,
                kCentro));
    c.add(Texto(QStringLiteral("rllChave"), {0, 76, 258, 12}, {}, 9, false, kCentro));
    // This caption is only a starting value; rlb01_ChaveBeforePrint hands it to LegendaDoProtocolo
    // and stores what comes back.
    c.add(Texto(QStringLiteral("rllDescricao"), {2, 94, 256, 16}, QStringLiteral("Protocolo de Autorização:"), 13,
                false, kCentro));
    c.add(Texto(QStringLiteral("rllProtocolo"), {5, 113, 256, 16}, {}, 13, false, kCentro));

    Band& e = RLNFe.addBand(BandKind::Title, 145, kEmitente);
    LinhaAcima(e);
    // Default place of the logo. RLb02_EmitenteBeforePrint changes it for the expanded logo and
    // moves the memo below accordingly.
    e.add(Imagem(QStringLiteral("rliLogo"), {89, 1, 88, 65}));
    qvreport::ReportItem& emitente = e.add(Memo(QStringLiteral("rlmEmitente"), {2, 69, 255, 76}, {}, 11));
    emitente.autoGrow = true;

    Band& g = RLNFe.addBand(BandKind::ColumnHeader, 86, kDadosGerais);
    LinhaAcima(g);
    // Stays as it is unless the note was issued in one of the two contingency types tested in
    // RLb03_DadosGeraisBeforePrint.
    g.add(
        Texto(QStringLiteral("rllTipoEmissao"), {2, 3, 260, 20}, QStringLiteral("EMISSÃO NORMAL"), 16, false, kCentro));
    // Frame around the single digit of rllEntradaSaida, whose meaning is spelled out by the
    // caption at its right.
    g.add(Quadro({60, 30, 22, 22}));
    g.add(Texto(QStringLiteral("rllEntradaSaida"), {64, 34, 14, 15}, {}, 11, true, kCentro));
    g.add(Texto(QStringLiteral("rllTipoNF"), {88, 34, 170, 12}, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), 9));
    g.add(Texto(QStringLiteral("lblNumero"), {2, 52, 256, 16}, {}, 13, false, kCentro));
    g.add(Texto(QStringLiteral("rllEmissao"), {2, 70, 256, 16}, {}, 13, false, kCentro));

    Band& d = RLNFe.addBand(BandKind::ColumnHeader, 124, kDestinatario);
    LinhaAcima(d);
    d.add(Texto(QStringLiteral("rllTituloDestinatario"), {0, 3, kLargura, 16}, QStringLiteral("DESTINATÁRIO"), 13, true,
                kCentro));
    // The contingency sentence takes two lines of the strip.
    qvreport::ReportItem& msg =
        d.add(Memo(QStringLiteral("rllMsgTipoEmissao"), {2, 24, 260, 16}, {}, 13, false, kCentro));
    msg.autoGrow = true;
    qvreport::ReportItem& dest = d.add(Memo(QStringLiteral("rlmDestinatario"), {3, 48, 255, 76}, {}, 11));
    dest.autoGrow = true;
}

// Each item prints on two bands: number, code and description on the first, codes and amounts on
// the second. The first can grow with a long description, and the second then simply follows below
// it.
void TfrlDANFeRLSimplificado::CriarItens()
{
    qvreport::SubDetail& s = RLNFe.addSubDetail(QStringLiteral("subItens"));
    // Called once per index until it returns false. The lambda keeps this, so the form must live
    // as long as the report runs.
    s.onDataRecord = [this](int indice) { return subItensDataRecord(indice); };
    Band& h = s.addBand(BandKind::ColumnHeader, 34, kCabecalhoItens);
    h.autoGrow = false;
    LinhaAcima(h);
    // Lies exactly on the bottom of the band, whose height is fixed at 34; the two numbers have to
    // change together.
    h.add(Linha(0, 34, kLargura, 34));
    h.add(Texto(QStringLiteral("rllItem"), {2, 2, 30, 14}, QStringLiteral("Item"), 11));
    h.add(Texto(QStringLiteral("rllCodigo"), {34, 2, 80, 14}, QStringLiteral("Codigo"), 11));
    h.add(Texto(QStringLiteral("rllDescricaoProduto"), {120, 2, 142, 14}, QStringLiteral("Descrição do Produto"), 11));
    h.add(Texto(QStringLiteral("rllCfop"), {3, 18, 30, 14}, QStringLiteral("Cfop"), 11));
    h.add(Texto(QStringLiteral("rlCST"), {34, 18, 38, 14}, QStringLiteral("Cst"), 11));
    h.add(Texto(QStringLiteral("rllQtd"), {72, 18, 28, 14}, QStringLiteral("Qtd"), 11));
    h.add(Texto(QStringLiteral("rllUnd"), {101, 18, 30, 14}, QStringLiteral("Und"), 11));
    h.add(Texto(QStringLiteral("rllVUnit"), {131, 18, 68, 14}, QStringLiteral("V.Unit. (R$)"), 11, false, kDireita));
    h.add(Texto(QStringLiteral("rllVItem"), {199, 18, 65, 14}, QStringLiteral("V.Item (R$)"), 11, false, kDireita));

    Band& l1 = s.addBand(BandKind::Detail, 16, kItem);
    l1.add(Memo(QStringLiteral("rlmProdutoItem"), {2, 2, 30, 14}, {}, 11));
    l1.add(Memo(QStringLiteral("rlmProdutoCodigo"), {34, 2, 55, 14}, {}, 11));
    // Position and width are provisional: PrepararRelatorio moves the cell to the right of the
    // code column once its width is known.
    qvreport::ReportItem& desc = l1.add(Memo(QStringLiteral("rlmProdutoDescricao"), {95, 2, 166, 14}, {}, 11));
    desc.autoGrow = true;

    Band& l2 = s.addBand(BandKind::Detail, 16, kItemCont);
    // Fixed height, so that the closing line at y 16 stays on the lower edge and separates this
    // item from the next.
    l2.autoGrow = false;
    l2.add(Linha(0, 16, kLargura, 16));
    l2.add(Texto(QStringLiteral("rlmProdutoCFOP"), {3, 0, 25, 14}, {}, 11));
    l2.add(Texto(QStringLiteral("rlmProdutoCST"), {35, 0, 25, 14}, {}, 11));
    l2.add(Texto(QStringLiteral("rlmProdutoQTDE"), {64, 0, 41, 14}, {}, 11, false, kDireita));
    l2.add(Texto(QStringLiteral("rlmProdutoUnidade"), {106, 0, 32, 14}, {}, 11, false, kCentro));
    l2.add(Texto(QStringLiteral("rlmProdutoValor"), {138, 0, 58, 14}, {}, 11, false, kDireita));
    l2.add(Texto(QStringLiteral("rlmProdutoTotal"), {197, 0, 67, 14}, {}, 11, false, kDireita));
}

// Creates what follows the items. All the bands are created whatever the settings say, and the
// filling methods then show or hide them, so lookups by name find them in either mode.
void TfrlDANFeRLSimplificado::CriarFechamento()
{
    Band& t = RLNFe.addBand(BandKind::Summary, 3, kTotais);
    // The height of 1 px is only a start; the memo grows to the three lines that
    // RLb06a_TotaisBeforePrint writes.
    qvreport::ReportItem& pagDesc = t.add(Memo(QStringLiteral("rlmPagDesc"), {0, 0, 139, 1}, {}, 13));
    pagDesc.autoGrow = true;
    qvreport::ReportItem& pagValor =
        t.add(Memo(QStringLiteral("rlmPagValor"), {139, 0, 105, 1}, {}, 13, false, kDireita));
    pagValor.autoGrow = true;
    t.add(Linha(0, 2, kLargura, 2, QStringLiteral("rliTotais")));

    Band& f = RLNFe.addBand(BandKind::Summary, 37, kFaturaReal);
    f.autoGrow = false;
    f.add(Texto(QStringLiteral("rllFatura"), {0, 1, 100, 10}, QStringLiteral("FATURA"), 8, true));
    // Captions of the invoice, given as name, x and text. PreencherFatura clears four of them by
    // name when the note has no invoice.
    const struct {
        const char* nome;
        qreal x;
        const char* texto;
    } legendas[] = {{"rllLegPagamento", 3, "PAGAMENTO"},
                    {"rllLegNumero", 70, "NÚMERO"},
                    {"rllLegValor", 134, "Valor"},
                    {"rllLegDesconto", 163, "Desconto"},
                    {"rllLegValorLiquido", 213, "Valor Liquido"}};
    for (const auto& l : legendas)
        f.add(Texto(QLatin1String(l.nome), {l.x, 14, 60, 9}, QString::fromUtf8(l.texto), 7));
    f.add(Texto(QStringLiteral("RlbDadoPagamento"), {3, 23, 70, 11}, {}, 9));
    f.add(Texto(QStringLiteral("RlbDadoNumero"), {53, 23, 50, 11}, {}, 9, false, kDireita));
    f.add(Texto(QStringLiteral("RlbDadoValorOriginal"), {104, 23, 50, 11}, {}, 9, false, kDireita));
    f.add(Texto(QStringLiteral("RlbDadoValorDesconto"), {155, 23, 45, 11}, {}, 9, false, kDireita));
    f.add(Texto(QStringLiteral("RlbDadoValorLiquido"), {202, 23, 60, 11}, {}, 9, false, kDireita));
    f.add(Linha(0, 36, kLargura, 36));

    // Starts with room for one row, 26 + 13 = 39 px; PreencherDuplicatas sets the final height.
    Band& dup = RLNFe.addBand(BandKind::Summary, kTopoDuplicatas + kPassoDuplicatas, kFatura);
    dup.autoGrow = false;
    dup.add(Texto(QStringLiteral("rllDuplicatas"), {0, 1, 100, 10}, QStringLiteral("DUPLICATAS"), 8, true));
    dup.add(Texto(QStringLiteral("rllLegNumDup"), {7, 14, 80, 9}, QStringLiteral("Nº DUPLICATA"), 7));
    dup.add(Texto(QStringLiteral("rllLegVenc"), {127, 13, 40, 9}, QStringLiteral("VENC."), 7));
    dup.add(Texto(QStringLiteral("rllLegValorDup"), {215, 14, 40, 9}, QStringLiteral("VALOR"), 7));
    qvreport::ReportItem grossa = Linha(0, 21, kLargura, 21);
    grossa.penWidth = 3;
    dup.add(grossa);
    // Creates the cells for the largest number of rows at once, numbered from 1: row 1 at y 26,
    // row 3 at 26 + 13 * 2 = 52. Names and numbering must match those used in PreencherDuplicatas.
    for (int n = 1; n <= kMaximoDuplicatas; ++n) {
        const qreal y = kTopoDuplicatas + kPassoDuplicatas * (n - 1);
        dup.add(Texto(QStringLiteral("rllFatNum%1").arg(n), {3, y, 66, 11}, {}, 9));
        dup.add(Texto(QStringLiteral("rllFatData%1").arg(n), {98, y, 53, 11}, {}, 9, false, kDireita));
        dup.add(Texto(QStringLiteral("rllFatValor%1").arg(n), {183, y, 58, 11}, {}, 9, false, kDireita));
    }

    Band& trib = RLNFe.addBand(BandKind::Summary, 40, kTributos);
    LinhaAcima(trib);
    qvreport::ReportItem& tributos = trib.add(Memo(QStringLiteral("rllTributos"), {2, 4, 260, 14}, {}, 11));
    tributos.autoGrow = true;

    Band& te = RLNFe.addBand(BandKind::Summary, 42, kTotaisEtiqueta);
    LinhaAcima(te);
    te.add(
        Texto(QStringLiteral("rllTotalEtiqueta"), {3, 24, 206, 16}, QStringLiteral("VALOR TOTAL DA NOTA FISCAL:"), 13));
    te.add(Texto(QStringLiteral("rllValorTotalNotaFiscal"), {209, 24, 53, 16}, {}, 13, false, kDireita));

    Band& a = RLNFe.addBand(BandKind::Summary, 18, kDadosAdicionais);
    LinhaAcima(a);
    a.add(Memo(QStringLiteral("rlmDadosAdicionais"), {0, 1, kLargura, 15}, {}, 13));

    // One line at the foot of the page, under the items; ExibirItens hides it together with them.
    Band& fim = RLNFe.addBand(BandKind::PageFooter, 1, kLinhaFinal);
    fim.add(Linha(0, 0, kLargura, 0));
}

// Last step of MontarRelatorio: document title and margins first, then the contents.
void TfrlDANFeRLSimplificado::RLNFeBeforePrint()
{
    RLNFe.title = Q(Titulo());
    danferl::AjustarMargem(*this, *fpDANFe);
    PrepararRelatorio();
}

// Sizes the item columns, chooses between the full and the label form and calls the methods that
// fill each band. It needs all bands in place.
void TfrlDANFeRLSimplificado::PrepararRelatorio()
{
    const bool etiqueta = fpDANFe->Etiqueta;
    // The code cell is as wide as the setting, or as the widest code of the
    // note (in the face it prints with), up to half the strip; a longer one
    // wraps. The description starts 2 px right of it.
    qvreport::ReportItem& codigo = Item(kItem, QStringLiteral("rlmProdutoCodigo"));
    // A copy, so choosing the measuring family here does not touch the cell; the size comes from
    // the cell itself.
    qvreport::FontSpec fonte = codigo.font;
    fonte.family = QStringLiteral("Times New Roman");
    qreal largura = fpDANFe->LarguraCodProd;
    for (int i = 0; i < fpNFe->Det.Count(); ++i) {
        const TProd& p = fpNFe->Det[i].Prod;
        // Rounded up plus 2 px of slack: a code 70.3 px wide asks for 73. The setting is the lower
        // limit, which also holds for a note without items.
        largura = std::max(
            largura,
            std::ceil(qvreport::textWidth(qvreport::reportFont(fonte), Q(fpDANFe->ManterCodigo(p.cEAN, p.cProd)))) + 2);
    }
    // At most 132 px, half of 264. At that limit the cell ends at 166 and the description runs
    // from 168 to 261, 93 px.
    codigo.rect.setWidth(std::min(largura, kLargura / 2.0));
    codigo.autoGrow = true;
    const qreal x = codigo.rect.right() + 2;
    // The header caption and the cell get the same left edge and width so that the column stays
    // aligned.
    for (qvreport::ReportItem* i : {&Item(kItem, QStringLiteral("rlmProdutoDescricao")),
                                    &Item(kCabecalhoItens, QStringLiteral("rllDescricaoProduto"))})
        i->rect = QRectF(x, i->rect.top(), 261 - x, i->rect.height());
    if (etiqueta)
        Item(kChave, QStringLiteral("rllTitulo")).text = QStringLiteral("DANFE Simplificado - Etiqueta");
    // Exactly one of the two total bands shows.
    RLNFe.band(kTotais).visible = !etiqueta;
    RLNFe.band(kTotaisEtiqueta).visible = etiqueta;

    ExibirItens();
    PreencherFatura();
    ExibirDuplicatas();
    ExibirTributos();

    // These fill the fixed bands once, while the report is being prepared; the item rows wait for
    // subItensDataRecord.
    rlb01_ChaveBeforePrint();
    RLb02_EmitenteBeforePrint();
    RLb03_DadosGeraisBeforePrint();
    RLb04_DestinatarioBeforePrint();
    RLb06a_TotaisBeforePrint();
    RLBand1BeforePrint();
}

// Hides the items as a whole in label mode. The front sub-detail is the one added by CriarItens.
void TfrlDANFeRLSimplificado::ExibirItens()
{
    const bool mostra = !fpDANFe->Etiqueta;
    RLNFe.subDetails.front().visible = mostra;
    RLNFe.band(kLinhaFinal).visible = mostra;
}

// Fills the invoice band and decides whether it shows. The rule depends on the layout version of
// the note, because from 4.0 on the payment form in indPag is not consulted here.
void TfrlDANFeRLSimplificado::PreencherFatura()
{
    Band& b = RLNFe.band(kFaturaReal);
    const TFat& fat = fpNFe->Cobr.Fat;
    const bool temFatura = !fat.nFat.empty();
    qvreport::ReportItem& pagamento = b.item(QStringLiteral("RlbDadoPagamento"));
    bool mostra = fpDANFe->ExibeCampoFatura && !fpDANFe->Etiqueta;
    // The small margin keeps a version stored as a floating-point 4.0 on this side of the
    // comparison.
    if (fpNFe->infNFe.Versao >= 4.0 - 1e-9) {
        pagamento.text = QStringLiteral("Fatura");
        mostra = mostra && temFatura;
    } else {
        switch (fpNFe->Ide.indPag) {
        case ipVista: pagamento.text = QStringLiteral("PAGAMENTO A VISTA"); break;
        case ipPrazo: pagamento.text = QStringLiteral("PAGAMENTO A PRAZO"); break;
        // Any other payment form shows only with an invoice number, while payments at sight or on
        // term show the band even without one.
        default:
            pagamento.text = QStringLiteral("OUTROS");
            mostra = mostra && temFatura;
            break;
        }
    }
    b.visible = mostra;
    const char* legendas[] = {"rllLegNumero", "rllLegValor", "rllLegDesconto", "rllLegValorLiquido"};
    const char* valores[] = {"RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto", "RlbDadoValorLiquido"};
    const std::string textos[] = {fat.nFat, Valor(fat.vOrig), Valor(fat.vDesc), Valor(fat.vLiq)};
    // The three arrays run in parallel, so position i must mean the same field in each. Without an
    // invoice number both values and captions are blanked, leaving just the payment text.
    for (int i = 0; i < 4; ++i) {
        b.item(QLatin1String(valores[i])).text = temFatura ? Q(textos[i]) : QString();
        if (!temFatura)
            b.item(QLatin1String(legendas[i])).text.clear();
    }
}

void TfrlDANFeRLSimplificado::ExibirDuplicatas()
{
    Band& b = RLNFe.band(kFatura);
    // Needs at least one instalment, the setting that allows them, and the full form. The cells
    // are filled even if the band stays hidden.
    b.visible = fpNFe->Cobr.Dup.Count() > 0 && !fpDANFe->Etiqueta && fpDANFe->ExibeCampoDuplicata;
    PreencherDuplicatas();
}

void TfrlDANFeRLSimplificado::PreencherDuplicatas()
{
    Band& b = RLNFe.band(kFatura);
    // All rows are emptied first, so those beyond the last instalment print nothing.
    for (int n = 1; n <= kMaximoDuplicatas; ++n)
        for (const char* c : {"rllFatNum%1", "rllFatData%1", "rllFatValor%1"})
            b.item(QString::fromLatin1(c).arg(n)).text.clear();
    const auto& dups = fpNFe->Cobr.Dup;
    // Instalments past kMaximoDuplicatas have no cells and are not printed.
    const int usadas = std::min(dups.Count(), kMaximoDuplicatas);
    for (int i = 0; i < usadas; ++i) {
        b.item(QStringLiteral("rllFatNum%1").arg(i + 1)).text = Q(dups[i].nDup);
        b.item(QStringLiteral("rllFatData%1").arg(i + 1)).text = Q(TextoDataBr(dups[i].dVenc));
        b.item(QStringLiteral("rllFatValor%1").arg(i + 1)).text = Q(Valor(dups[i].vDup));
    }
    // Every filled row shows: rows from y 26, 13 px apart, 11 px high.
    b.height = kTopoDuplicatas + kPassoDuplicatas * std::max(usadas, 1);
}

void TfrlDANFeRLSimplificado::ExibirTributos()
{
    Band& b = RLNFe.band(kTributos);
    b.visible = !fpDANFe->Etiqueta;
    const TICMSTot& t = fpNFe->Total.ICMSTot;
    const double vNF = t.vNF.toDouble();
    // Share of the approximate taxes in the note total: 150 of 1000 gives 15. A total of zero
    // would divide by zero, so it yields 0.
    const double percentual = vNF > 0 ? t.vTotTrib.toDouble() / vNF * 100 : 0;
    b.item(QStringLiteral("rllTributos")).text =
        Q("Valor aprox. dos tributos: " + Valor(t.vTotTrib) + "(" + TextoValorBr(percentual) + "%)(Fonte: IBPT)");
}

void TfrlDANFeRLSimplificado::rlb01_ChaveBeforePrint()
{
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kChave);
    // Barcode and printed key both come from this one string, so they cannot differ.
    const std::string chave = danferl::NumeraisDaChave(n);
    // A whole pixel per module: the code widens about the strip's centre.
    formularios::CodigoCentrado(b.item(QStringLiteral("RLBarcode1")), chave, true);
    b.item(QStringLiteral("rllChave")).text = Q(ChaveEmBlocos(chave));
    qvreport::ReportItem& descricao = b.item(QStringLiteral("rllDescricao"));
    descricao.text = formularios::LegendaDoProtocolo(n, descricao.text);
    b.item(QStringLiteral("rllProtocolo")).text =
        formularios::TextoDoProtocolo(fpDANFe->QvNFe(), n, fpDANFe->Protocolo);
    // Tested when the band prints, since the page number is not known before; on any page but the
    // first it is suppressed.
    b.beforePrint = [this](Band&, bool& imprime) { imprime = RLNFe.pageNumber() == 1; };
}

void TfrlDANFeRLSimplificado::RLb02_EmitenteBeforePrint()
{
    const TQvNFeDANFeRL& d = *fpDANFe;
    Band& b = RLNFe.band(kEmitente);
    qvreport::ReportItem& logo = b.item(QStringLiteral("rliLogo"));
    qvreport::ReportItem& memo = b.item(QStringLiteral("rlmEmitente"));
    // AjustarLogo receives the rectangle and may change it, so the memo is placed afterwards, 3 px
    // below the logo's actual bottom.
    if (d.ExpandeLogoMarca) {
        logo.rect = QRectF(2, 13, 284, 108);
        TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
        b.height = 188;
        memo.rect.moveTop(logo.rect.bottom() + 3);
    }
    // Comes after the expanded case so that its values win: with no logo loaded the memo moves up
    // to the logo's place and the band shrinks to 80 px.
    if (!TDFeReportFortes::CarregarLogo(logo, d.Logo)) {
        b.height = 80;
        memo.rect.moveTop(logo.rect.top());
    }
    memo.text = formularios::MemoDoEmitente(*fpNFe, *fpDANFe);
}

void TfrlDANFeRLSimplificado::RLb03_DadosGeraisBeforePrint()
{
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kDadosGerais);
    // Only these two emission types change the title; any other keeps the text given at creation.
    if (n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA)
        b.item(QStringLiteral("rllTipoEmissao")).text = QStringLiteral("CONTINGENCIA FS-DA");
    b.item(QStringLiteral("rllEntradaSaida")).text = Q(TipoNFParaTexto(n.Ide.tpNF));
    // The series is padded to three digits, so 1 prints as 001.
    b.item(QStringLiteral("lblNumero")).text =
        Q("Número: " + NumeroDaNota() + " - Série: " + ZerosAEsquerda(n.Ide.serie, 3));
    b.item(QStringLiteral("rllEmissao")).text =
        Q("Emissão: " + TextoDataHoraBr(HoraComoNaNota(fpDANFe->QvNFe(), n, n.Ide.dEmi, "dhEmi")));
}

void TfrlDANFeRLSimplificado::RLb04_DestinatarioBeforePrint()
{
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kDestinatario);
    qvreport::ReportItem& mensagem = b.item(QStringLiteral("rllMsgTipoEmissao"));
    mensagem.text = formularios::MensagemDoDestinatario(n, fpDANFe->Cancelada());
    // An empty message hides its memo; the recipient keeps its place below either way.
    mensagem.visible = !mensagem.text.isEmpty();
    b.item(QStringLiteral("rlmDestinatario")).text = formularios::MemoDoDestinatario(n);
}

// Fills both item bands for the item at indice. Returning false past the last one ends the rows,
// so a note without items prints none.
bool TfrlDANFeRLSimplificado::subItensDataRecord(int indice)
{
    if (indice >= fpNFe->Det.Count())
        return false;
    FNumItem = indice;
    TQvNFeDANFeRL& d = *fpDANFe;
    const TDetCollectionItem& item = fpNFe->Det[indice];
    const TProd& p = item.Prod;
    const auto definir = [&](const QString& banda, const char* nome, const std::string& texto) {
        Item(banda, QLatin1String(nome)).text = Q(texto);
    };
    // The index counts from 0 and the printed number from 1: the first item shows 001.
    definir(kItem, "rlmProdutoItem", ZerosAEsquerda(indice + 1, 3));
    definir(kItem, "rlmProdutoCodigo", d.ManterCodigo(p.cEAN, p.cProd));
    const std::string infAd = d.ManterinfAdProd(*fpNFe, indice);
    // Additional information goes into the same memo, after a blank line, and the memo grows with
    // it. Without any, no breaks are added.
    definir(kItem, "rlmProdutoDescricao", p.xProd + (infAd.empty() ? std::string() : "\r\n\r\n InfAd: " + infAd));
    definir(kItemCont, "rlmProdutoQTDE", d.FormatarQuantidade(p.qCom.toDouble(), true));
    definir(kItemCont, "rlmProdutoUnidade", p.uCom);
    definir(kItemCont, "rlmProdutoValor", d.FormatarValorUnitario(p.vUnCom));
    definir(kItemCont, "rlmProdutoTotal", Valor(p.vProd));
    definir(kItemCont, "rlmProdutoCFOP", p.CFOP);
    const TICMS& icms = item.Imposto.ICMS;
    const TCRT crt = fpNFe->Emit.CRT;
    const bool simples = crt == crtSimplesNacional || crt == crtMEI;
    // The origin is followed by the CSOSN for the two simplified regimes and by the CST for the
    // others.
    definir(kItemCont, "rlmProdutoCST",
            legOrigemParaTexto(icms.orig)
                + (simples ? legCSOSNIcmsParaTexto(icms.CSOSN) : legCSTIcmsParaTexto(icms.CST)));
    // The regime belongs to the issuer and not to the item, so every call writes the same caption.
    Item(kCabecalhoItens, QStringLiteral("rlCST")).text = simples ? QStringLiteral("Csosn/Cst") : QStringLiteral("Cst");
    return true;
}

void TfrlDANFeRLSimplificado::RLb06a_TotaisBeforePrint()
{
    const TICMSTot& t = fpNFe->Total.ICMSTot;
    Band& b = RLNFe.band(kTotais);
    // Labels and values sit in two memos side by side and match only by line, so both need the
    // same number of lines in the same order.
    b.item(QStringLiteral("rlmPagDesc")).text = QStringLiteral("Qtde Total de Itens\nDesconto\nValor Total");
    b.item(QStringLiteral("rlmPagValor")).text =
        Q(std::to_string(fpNFe->Det.Count()) + "\n" + Valor(t.vDesc) + "\n" + Valor(t.vNF));
    // The label form's total is filled here too, whichever of the two bands is visible.
    qvreport::ReportItem& total = RLNFe.band(kTotaisEtiqueta).item(QStringLiteral("rllValorTotalNotaFiscal"));
    total.text = Q(Valor(t.vNF));
    TDFeReportFortes::DiminuirFonteSeNecessario(total, 8); // large totals in the 53 px cell
}

void TfrlDANFeRLSimplificado::RLBand1BeforePrint()
{
    qvreport::ReportItem& memo = RLNFe.band(kDadosAdicionais).item(QStringLiteral("rlmDadosAdicionais"));
    // The label has a fixed area of 111 px for this text; the full strip lets the memo grow as far
    // as the text needs.
    if (fpDANFe->Etiqueta) {
        memo.rect.setHeight(111);
        memo.autoGrow = false;
    } else {
        memo.autoGrow = true;
    }
    memo.alignment = Qt::AlignLeft | Qt::AlignTop;
    memo.text = QStringLiteral("Informações Adicionais:\n") + Q(fpNFe->InfAdic.infCpl);
}

} // namespace qvfiscal
