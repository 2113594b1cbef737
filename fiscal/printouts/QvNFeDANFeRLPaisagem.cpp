/*
 * Lays out the NF-e print-out on landscape A4, with a stub beside the bands on page 1.
 * MontarRelatorio creates the bands, and PrepararRelatorioPaisagem sets fonts, column positions
 * and note data in them. During layout PreencherItemPaisagem rewrites the same item row for one
 * product after another, while a callback on the issuer band adapts the bands to the current page.
 * AjustarPaginas then works on the finished pages, adding the watermark and the stub. The bands
 * are changed in place, so FCanhotoLiberado records whether they now have their page 1 width or
 * the wider one of later pages.
 */
#include "fiscal/printouts/QvNFeDANFeRLPaisagem.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/BlocosDANFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/TextMeasure.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace qvfiscal {

using namespace relatorio;
using danfe::DivisoresIguais;
using formularios::Pontos;
using qvreport::Band;

namespace {

const QString kEmitentePaisagem = QStringLiteral("rlbEmitente");
const QString kCabecalhoItens = QStringLiteral("rlbCabecalhoItens");
const QString kItens = QStringLiteral("rlbItens");

// The overloads let item code pass money and rates alike; a Currency goes through double before it
// is formatted.
std::string TextoValor(Currency v) { return TextoValorBr(v.toDouble()); }
std::string TextoValor(double v) { return TextoValorBr(v); }

// What the stub's width does to an item once it is released.
enum class Liberacao { Cresce, Move, MeiaMove };

// One entry of the widening table: the band and item names used for the lookup, and the rule
// LiberarCanhoto applies to that item.
struct ItemLiberado {
    QString banda, item;
    Liberacao regra;
};

// The item columns of the second panel, from NCM to the IPI rate.
const char* const kColunasPainel2[] = {"txtNCM",        "txtCST",           "txtCFOP",       "txtUnidade",
                                       "txtQuantidade", "txtValorUnitario", "txtValorTotal", "txtValorDesconto",
                                       "txtBaseICMS",   "txtValorICMS",     "txtBaseICMSST", "txtValorICMSST",
                                       "txtValorIPI",   "txtAliqICMS",      "txtAliqIPI"};

// Lists the items that react when the stub's width is released. The description column takes the
// extra width, so frames around it grow, whatever stands to its right moves, and the bar code
// block moves by half to stay centred in its grown frame. A new item to the right of the
// description needs an entry here, or it stays behind on later pages. The names must match those
// given when the bands were created.
std::vector<ItemLiberado> ItensLiberados()
{
    std::vector<ItemLiberado> r = {
        {kEmitentePaisagem, QStringLiteral("rliChave"), Liberacao::Cresce},
        {kEmitentePaisagem, QStringLiteral("rliChave1"), Liberacao::Cresce},
        {kEmitentePaisagem, QStringLiteral("rliChave2"), Liberacao::Cresce},
        {kEmitentePaisagem, QStringLiteral("rliNatOpe"), Liberacao::Cresce},
        {kEmitentePaisagem, QStringLiteral("rliNatOpe2"), Liberacao::Cresce},
        {kEmitentePaisagem, QStringLiteral("rllDadosVariaveis1a"), Liberacao::MeiaMove},
        {kEmitentePaisagem, QStringLiteral("rllDadosVariaveis1b"), Liberacao::MeiaMove},
        {kEmitentePaisagem, QStringLiteral("rlbCodigoBarras"), Liberacao::MeiaMove},
        {kEmitentePaisagem, QStringLiteral("rlbCodigoBarrasFS"), Liberacao::MeiaMove},
        {kEmitentePaisagem, QStringLiteral("rllXmotivo"), Liberacao::MeiaMove},
        {kEmitentePaisagem, QStringLiteral("rllChave"), Liberacao::MeiaMove},
        {kCabecalhoItens, QStringLiteral("rliBordaItens"), Liberacao::Cresce},
        {kCabecalhoItens, QStringLiteral("rliCinzaItens"), Liberacao::Cresce},
        {kCabecalhoItens, QStringLiteral("lblDadosDoProduto"), Liberacao::Cresce},
        {kCabecalhoItens, QStringLiteral("rlmDescricaoProduto"), Liberacao::Cresce},
        {kCabecalhoItens, QStringLiteral("lblAliquotas"), Liberacao::Move},
        {kCabecalhoItens, QStringLiteral("lin_aliquotas"), Liberacao::Move},
        {kItens, QStringLiteral("rlmDescricao"), Liberacao::Cresce},
        {kItens, QStringLiteral("pnlItens"), Liberacao::Cresce},
        {kItens, QStringLiteral("pnlItens1"), Liberacao::Move},
        {kItens, QStringLiteral("lin_direita"), Liberacao::Move},
        {kItens, QStringLiteral("lin_base"), Liberacao::Cresce},
        {QStringLiteral("RLBandInfAd"), QStringLiteral("RLMemoInfAd"), Liberacao::Cresce},
        {QStringLiteral("RLBandInfAd"), QStringLiteral("lin_direita"), Liberacao::Move},
        {QStringLiteral("RLBandInfAd"), QStringLiteral("lin_base"), Liberacao::Cresce},
        {QStringLiteral("rlbContinuacaoInformacoesComplementares"), QStringLiteral("rliContinuacaoTopo"),
         Liberacao::Cresce},
        {QStringLiteral("rlbContinuacaoInformacoesComplementares"), QStringLiteral("rliContinuacaoBase"),
         Liberacao::Cresce},
        {QStringLiteral("rlbContinuacaoInformacoesComplementares"), QStringLiteral("rliContinuacaoDireita"),
         Liberacao::Move},
        {QStringLiteral("rlbContinuacaoInformacoesComplementares"), QStringLiteral("rlmContinuacaoDadosAdicionais"),
         Liberacao::Cresce},
    };
    // Each column stands for five items: two caption lines and a divider in the header, a cell and
    // a line in the row. For txtNCM these are sup_txtNCM, inf_txtNCM, div_txtNCM, txtNCM and
    // lin_txtNCM, so the 15 columns add 75 entries.
    for (const char* c : kColunasPainel2) {
        const QString celula = QLatin1String(c);
        r.push_back({kCabecalhoItens, QStringLiteral("sup_") + celula, Liberacao::Move});
        r.push_back({kCabecalhoItens, QStringLiteral("inf_") + celula, Liberacao::Move});
        r.push_back({kCabecalhoItens, QStringLiteral("div_") + celula, Liberacao::Move});
        r.push_back({kItens, celula, Liberacao::Move});
        r.push_back({kItens, QStringLiteral("lin_") + celula, Liberacao::Move});
    }
    return r;
}

// Shifts both geometries without asking for the kind, since an item is drawn from either its
// rectangle or its line.
void Deslocar(qvreport::ReportItem& i, qreal dx)
{
    i.rect.translate(dx, 0);
    i.line.translate(dx, 0);
}

// Moves the right edge and keeps the left one. A line must run from left to right for this, as its
// second point is the one moved. A negative dx takes an earlier growth back.
void Crescer(qvreport::ReportItem& i, qreal dx)
{
    if (i.kind == qvreport::ItemKind::Line)
        i.line.setP2(i.line.p2() + QPointF(dx, 0));
    else
        i.rect.setWidth(i.rect.width() + dx);
}

} // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem()
{
    RLNFe.paperMm = QSizeF(297, 210); // 1123 × 794 pixels
}

// The bands are created first because PrepararRelatorioPaisagem finds them by name.
// FCanhotoAEsquerda is settled before that call too, as the left margin depends on it.
void TfrlDANFeRLPaisagem::MontarRelatorio()
{
    RLNFe.needsPageCount = true;
    // Only the position prRodape puts the stub to the right of the bands on this form; any other
    // value puts it on the left.
    FCanhotoAEsquerda = fpDANFe->PosCanhoto != prRodape;
    CriarEmitentePaisagem();
    CriarDestinatarioPaisagem();
    CriarLocalPaisagem(QStringLiteral("rlbRetirada"), QStringLiteral("DE RETIRADA"), 722, 669);
    CriarLocalPaisagem(QStringLiteral("rlbEntrega"), QStringLiteral("DE ENTREGA"), 650, 606);
    CriarFaturaPaisagem();
    CriarGradePaisagem(QStringLiteral("rlbFatura"), QStringLiteral("DUPLICATA"), false);
    CriarGradePaisagem(QStringLiteral("rlbPagamentoReal"), QStringLiteral("PAGAMENTO"), true);
    CriarImpostoPaisagem();
    CriarTransportePaisagem();
    CriarAvisosPaisagem();
    CriarCabecalhoItensPaisagem();
    CriarItensPaisagem();
    CriarContinuacaoPaisagem();
    CriarISSQNPaisagem();
    CriarDadosAdicionaisPaisagem();
    PrepararRelatorioPaisagem();
}

// The order matters. Fonts come before anything that measures text, column positions before the
// CST captions that replace some of their texts, and the additional information is divided before
// its frame is fitted to what the memo holds.
void TfrlDANFeRLPaisagem::PrepararRelatorioPaisagem()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    danferl::AjustarMargem(*this, d);
    // On page 1 the stub and the cut line stand left of the bands.
    if (FCanhotoAEsquerda && !d.FormularioContinuo())
        RLNFe.marginLeftMm += qvreport::pxToMm(kLiberada);
    Banda(QStringLiteral("rlbCanceladaDenegada")).visible = false;

    TDFeReportFortes::CarregarLogo(Item(kEmitentePaisagem, QStringLiteral("rliLogo")), d.Logo);
    // An empty name or a path that is not a file loads nothing, and AjustarPaginas skips the
    // watermark while the image is null.
    const std::string marca = Trim(d.MarcadAgua);
    if (!marca.empty() && QFileInfo(Q(marca)).isFile())
        FMarcaDagua.load(Q(marca));

    AplicarFontesPaisagem();
    PreencherRodape();
    PreencherStatus();
    AjustarColunasPaisagem();
    // On continuous stationery these items are hidden and not removed, so the filling methods
    // below can still find them by name and the rest of the heading keeps its place.
    if (d.FormularioContinuo())
        for (const char* nome : {"rliDANFE", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada",
                                 "rllTipoSaida", "rliEntradaSaida", "rllEmitente", "rliEmitente", "rliLogo",
                                 "rlmEmitente", "rlmEndereco", "rllChaveAcesso", "rliChave", "rliChave1", "rliChave2"})
            Item(kEmitentePaisagem, QLatin1String(nome)).visible = false;
    // The widened logo covers the issuer's text area, from 8 to 458 across and 14 to 103 down. The
    // name and address are still filled in later but stay invisible.
    if (d.ExpandeLogoMarca) {
        Item(kEmitentePaisagem, QStringLiteral("rlmEmitente")).visible = false;
        Item(kEmitentePaisagem, QStringLiteral("rlmEndereco")).visible = false;
        qvreport::ReportItem& logo = Item(kEmitentePaisagem, QStringLiteral("rliLogo"));
        logo.rect = QRectF(8, 14, 450, 89);
        TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    }

    CarregarDadosAdicionais();
    PreencherIdentificacaoPaisagem();
    PreencherEmitentePaisagem();
    PreencherDestinatario();
    PreencherLocalRetirada();
    PreencherLocalEntrega();
    PreencherImpostos();
    PreencherISSQN();
    PreencherTransporte();
    PreencherFatura();
    ExibirDuplicatas();
    ExibirPagamentos();
    // Has to follow AjustarColunasPaisagem, which writes the value column captions that this call
    // may replace. It also settles ImprimeTotalLiquido before the first item row is filled.
    AjustarCabecalhoCSTPaisagem();
    DividirDadosAdicionais();
    fpQuantItens = fpNFe->Det.Count();
    ExpandirDadosAdicionaisPaisagem();
    // Runs during layout whenever the issuer band is about to print, which is how page-dependent
    // widths and texts get changed between pages.
    Banda(kEmitentePaisagem).beforePrint = [this](Band&, bool&) { AjustarPaginaPaisagem(RLNFe.pageNumber() == 1); };
}

// Applies the configured font by item tag: 3 and 70 mark value fields, 20 the complementary
// information, 705 the item cells. It must run once per report, since the value widths shrink by
// fpAuxDiferencaPDF each time, as do the untagged sizes under Courier New.
void TfrlDANFeRLPaisagem::AplicarFontesPaisagem()
{
    const TFonte& f = fpDANFe->Fonte();
    const QString familia = formularios::NomeDaFamilia(f.Nome);
    // One point above the setting. Tag 3 loses that point again further down while tag 70 keeps
    // it, so a setting of 8 gives 8 points for tag 3 and 9 for tag 70.
    const qreal demais = Pontos(f.TamanhoFonteDemaisCampos + 1);
    const auto aplicar = [&](Band& b) {
        for (qvreport::ReportItem& i : b.items) {
            if (i.kind != qvreport::ItemKind::Label && i.kind != qvreport::ItemKind::Memo)
                continue;
            if (i.tag == 705)
                continue; // the item cells keep their 8 px Arial
            const bool valor = i.tag == 3 || i.tag == 70;
            // In rlbFatura even untagged text is brought down to this size when it is larger;
            // smaller text there is left alone.
            if (valor || (b.name == QLatin1String("rlbFatura") && i.font.pixelSize > demais)) {
                i.font.bold = f.Negrito;
                i.font.pixelSize = demais;
            }
            if (i.tag == 20)
                i.font.pixelSize = Pontos(f.TamanhoFonteInformacoesComplementares);
            if (f.Nome == nfCourierNew) {
                i.font.family = familia;
                if (i.tag == 0 || i.tag == 3)
                    i.font.pixelSize -= Pontos(1);
            } else {
                // Complementary information keeps its own typeface unless Courier New is chosen,
                // when it changes with the rest.
                if (i.tag != 20)
                    i.font.family = familia;
                if (i.tag == 3)
                    i.font.pixelSize -= Pontos(1);
            }
            // Value fields print narrower in a PDF.
            if (valor && (i.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
                i.rect.setWidth(i.rect.width() - fpAuxDiferencaPDF);
        }
    };
    for (Band& b : RLNFe.bands)
        aplicar(b);
    // Sub-details hold bands of their own outside RLNFe.bands, so they need a second loop.
    for (qvreport::SubDetail& s : RLNFe.subDetails)
        for (Band& b : s.bands)
            aplicar(b);
    if (f.Nome == nfCourierNew) {
        qvreport::ReportItem& numero = Item(kEmitentePaisagem, QStringLiteral("rllNumNF1"));
        numero.font.pixelSize -= Pontos(2);
        numero.rect.translate(0, 1);
    }
    // Set after the loop so that it wins over the general rules; a size of zero or less falls back
    // to 7 points.
    Item(kEmitentePaisagem, QStringLiteral("rlmEndereco")).font.pixelSize =
        Pontos(f.TamanhoFonteEndereco > 0 ? f.TamanhoFonteEndereco : 7);
    // The places take the recipient name's font.
    const qvreport::FontSpec nome = Item(QStringLiteral("rlbDestinatario"), QStringLiteral("rllDestNome")).font;
    // Copied only now, when the recipient name has its final font. Captions in these bands carry
    // other tags and keep theirs.
    for (const QString& banda : {QStringLiteral("rlbRetirada"), QStringLiteral("rlbEntrega")})
        for (qvreport::ReportItem& i : Banda(banda).items)
            if (i.tag == 70)
                i.font = nome;
}

void TfrlDANFeRLPaisagem::PreencherIdentificacaoPaisagem()
{
    // The common filling runs first, so that the landscape values below replace what it wrote.
    PreencherIdentificacao();
    const TNFe& n = *fpNFe;
    Definir(kEmitentePaisagem, QStringLiteral("rllSERIE1"), "SÉRIE " + std::to_string(n.Ide.serie));
    Item(kEmitentePaisagem, QStringLiteral("rllDadosVariaveis1c")).visible = false;
    // A whole pixel per module: the designed 132 px would be too dense for a
    // reader, so the code widens about the same centre inside the key frame.
    qvreport::ReportItem& codigo = Item(kEmitentePaisagem, QStringLiteral("rlbCodigoBarras"));
    // Sets the starting rectangle, whose centre is at 750 + 66 = 816, before CodigoCentrado widens
    // it.
    codigo.rect = QRectF(750, 3, 132, 35);
    formularios::CodigoCentrado(codigo, danferl::NumeraisDaChave(n), true);
}

// Fills the issuer's registrations, name and address. The address and telephone lines are written
// in any case, while site and e-mail get a line only when set, so no blank lines appear for them.
void TfrlDANFeRLPaisagem::PreencherEmitentePaisagem()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    const TEmit& e = fpNFe->Emit;
    const TenderEmit& end = e.EnderEmit;
    Definir(kEmitentePaisagem, QStringLiteral("rllInscricaoEstadual"), e.IE);
    Definir(kEmitentePaisagem, QStringLiteral("rllInscrEstSubst"), e.IEST);
    Definir(kEmitentePaisagem, QStringLiteral("rllCNPJ"), TextoCNPJouCPF(e.CNPJCPF));
    qvreport::ReportItem& nome = Item(kEmitentePaisagem, QStringLiteral("rlmEmitente"));
    nome.text = Q(d.ManterNomeImpresso(e.xNome, e.xFant));
    QStringList linhas;
    linhas << Q(formularios::RuaENumero(Trim(end.xLgr), end.nro) + " " + Trim(end.xCpl) + " - " + Trim(end.xBairro)
                + " CEP:" + TextoCEP(end.CEP) + " - " + end.xMun + " - " + end.UF);
    linhas << Q("TEL: " + TextoTelefone(end.fone));
    if (!d.Site.empty())
        linhas << Q(d.Site);
    if (!d.Email.empty())
        linhas << Q(d.Email);
    qvreport::ReportItem& endereco = Item(kEmitentePaisagem, QStringLiteral("rlmEndereco"));
    endereco.text = linhas.join(QStringLiteral("\r\n"));
    // The address starts where the name ends and stops 6 px above 105. With the name's foot at 50
    // the height is 105 - 50 - 6 = 49, which ends at 99.
    endereco.rect.moveTop(nome.rect.bottom());
    endereco.rect.setHeight(105 - endereco.rect.top() - 6);
}

// Returns the x positions of the cell edges, one more than there are cells, from 32 to 789. Four
// and five cells use fixed edges with slightly uneven widths, for example 150, 152, 152, 152 and
// 151; other counts are split evenly.
std::vector<qreal> TfrlDANFeRLPaisagem::DivisoresDosImpostos(int celulas) const
{
    if (celulas == 5)
        return {32, 182, 334, 486, 638, 789};
    if (celulas == 4)
        return {32, 219, 409, 599, 789};
    return DivisoresIguais(32, 789, celulas);
}

// Fits the instalment or payment grid to the number of cells used, five to a row. The item names
// are built from the band's name, so one method serves both bands.
void TfrlDANFeRLPaisagem::AjustarGrade(Band& b, int usadas)
{
    // Rounds up to whole rows and keeps at least one. Six cells give (6 + 4) / 5 = 2 rows, a frame
    // of 27 + 12 = 39 and a band of 40; no cells still give a frame of 27.
    const int linhas = std::max(1, (usadas + 4) / 5);
    const qreal quadro = linhas == 1 ? 27 : 27 + 12 * (linhas - 1);
    b.item(b.name + QStringLiteral("Quadro")).rect.setHeight(quadro);
    for (int i = 0; i < 5; ++i) {
        qvreport::ReportItem& d = b.item(b.name + QStringLiteral("Divisor%1").arg(i));
        d.line = QLineF(d.line.x1(), 0, d.line.x1(), quadro);
    }
    b.height = quadro + 1;
    const bool pagamentos = b.name == QLatin1String("rlbPagamentoReal");
    qvreport::ReportItem& titulo = b.item(pagamentos ? QStringLiteral("rllPagamento") : QStringLiteral("rllFatura"));
    // Up to five cells fill a single row, whose height has room only for the short caption; the
    // full word comes with the second row.
    titulo.text = usadas < 6 ? (pagamentos ? QStringLiteral("PAGT") : QStringLiteral("DUPL"))
                             : (pagamentos ? QStringLiteral("PAGAMENTO") : QStringLiteral("DUPLICATA"));
    titulo.rect = QRectF(titulo.rect.left(), 1, titulo.rect.width(), quadro - 3);
    // A turned title shrinks until it fits the frame's height.
    titulo.font.pixelSize = pagamentos ? 7 : 8;
    // The title is turned, so the width of its text is compared with the height of its rectangle.
    // The loop ends at 5 px even if the text is still too long.
    while (titulo.font.pixelSize > 5
           && qvreport::textWidth(qvreport::reportFont(titulo.font), titulo.text) > titulo.rect.height())
        titulo.font.pixelSize -= 1;
}

// Places the item columns in the header and row bands together, so that captions, cells and
// dividers stay aligned. The description takes the room between the code or EAN column and the
// fixed NCM edge; the value columns share what the discount column leaves free.
void TfrlDANFeRLPaisagem::AjustarColunasPaisagem()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    Band& c = Banda(kCabecalhoItens);
    Band& r = Banda(kItens);
    const qreal base = d.Fonte().Nome == nfCourierNew ? 10 : 11;
    // A spacing setting counts only when it exceeds the base height by more than 2. With a base of
    // 11, a setting of 13 still gives 11 and 14 gives 14. PreencherItemPaisagem uses the result as
    // the least row height.
    FAlturaLinhaItem = d.EspacoEntreProdutos > base + 2 ? d.EspacoEntreProdutos : static_cast<int>(base);

    // Code, EAN and description.
    const qreal codigo = d.LarguraCodProd;
    r.item(QStringLiteral("txtCodigo")).rect.setWidth(codigo);
    qvreport::ReportItem& legCodigo = c.item(QStringLiteral("rlmCodProd"));
    // A code column of up to 90 px needs two caption lines, hence the height of 14; a wider one
    // gets a single line of 7.
    legCodigo.rect = QRectF(legCodigo.rect.left(), 18, codigo, codigo <= 90 ? 14 : 7);
    legCodigo.text =
        codigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.") : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
    const qreal divCodigo = codigo + 2;
    c.item(QStringLiteral("div_txtEAN")).line = QLineF(divCodigo, 13, divCodigo, 35);
    r.item(QStringLiteral("lin_txtEAN")).line = QLineF(divCodigo, 0, divCodigo, 11);
    const bool ean = d.ExibeEAN();
    qvreport::ReportItem& legEAN = c.item(QStringLiteral("lblEAN"));
    qvreport::ReportItem& celEAN = r.item(QStringLiteral("txtEAN"));
    legEAN.visible = celEAN.visible = ean;
    c.item(QStringLiteral("div_rlmDescricao")).visible = r.item(QStringLiteral("lin_rlmDescricao")).visible = ean;
    // Without the EAN column the description starts right after the code. With a code width of 60
    // that divider is at 62; with EAN shown the header caption spans 64 to 134 and the divider
    // moves to 136.
    qreal divDescricao = divCodigo, linDescricao = divCodigo;
    if (ean) {
        legEAN.rect = QRectF(divCodigo + 2, legEAN.rect.top(), 70, legEAN.rect.height());
        celEAN.rect.moveLeft(divCodigo + 2);
        divDescricao = legEAN.rect.right() + 2;
        // Taken from the cell and not from the caption, because only the caption's width is forced
        // to 70.
        linDescricao = celEAN.rect.right() + 2;
        c.item(QStringLiteral("div_rlmDescricao")).line = QLineF(divDescricao, 13, divDescricao, 35);
        r.item(QStringLiteral("lin_rlmDescricao")).line = QLineF(linDescricao, 0, linDescricao, 11);
    }
    const qreal ncm = 364;
    qvreport::ReportItem& legDescricao = c.item(QStringLiteral("rlmDescricaoProduto"));
    // With the divider at 62 this is 364 - 3 - 64 = 297, enough for one caption line. At 128 or
    // less the caption wraps over two lines and starts higher.
    const qreal larguraLegenda = ncm - 3 - (divDescricao + 2);
    legDescricao.rect = larguraLegenda <= 128 ? QRectF(divDescricao + 2, 18, larguraLegenda, 14)
                                              : QRectF(divDescricao + 2, 23, larguraLegenda, 7);
    // Whatever the start, the text ends 22 px before the NCM edge: from 64 the width is 364 - 62 -
    // 24 = 278, which ends at 342.
    r.item(QStringLiteral("rlmDescricao")).rect = QRectF(linDescricao + 2, 0, ncm - linDescricao - 24, 11);

    // The discount column, shown or hidden with its cells, captions and
    // lines; hidden, quantity, unit value and total share its room.
    const bool desconto = d.ManterColunaDesconto(fpNFe->Total.ICMSTot.vDesc.toDouble());
    for (const QString& nome : {QStringLiteral("txtValorDesconto"), QStringLiteral("lin_txtValorDesconto")})
        r.item(nome).visible = desconto;
    for (const QString& nome : {QStringLiteral("sup_txtValorDesconto"), QStringLiteral("inf_txtValorDesconto"),
                                QStringLiteral("div_txtValorDesconto")})
        c.item(nome).visible = desconto;
    const qreal esquerda = ncm + 128;
    qreal wq = 51, lu = ncm + 180, xu = ncm + 182, wu = 62, lt = ncm + 244, xt = ncm + 247, wt = 43;
    if (!desconto) {
        // The three columns divide the span from 492 to 712, less 12 px for gaps. The width is
        // trunc(208 / 3) = 69, so the unit value starts at 565 and the total at 638. The total
        // takes the remainder, 712 - 638 = 74, which keeps its right edge at 712.
        const qreal direitaDesconto = ncm + 295 + 53;
        const qreal w = std::trunc((direitaDesconto - esquerda - 12) / 3);
        wq = w;
        lu = esquerda + w + 2;
        xu = esquerda + w + 4;
        wu = w;
        lt = xu + w + 2;
        xt = xu + w + 4;
        wt = direitaDesconto - xt;
    }
    // Moves one column in both bands, leaving vertical positions alone. A linha of 0 means that
    // the left divider stays where it is, as for the quantity, whose left edge does not change.
    const auto coluna = [&](const char* celula, qreal linha, qreal x, qreal w) {
        qvreport::ReportItem& cel = r.item(QLatin1String(celula));
        cel.rect = QRectF(x, cel.rect.top(), w, cel.rect.height());
        if (linha > 0) {
            r.item(QStringLiteral("lin_") + QLatin1String(celula)).line = QLineF(linha, 0, linha, 11);
            c.item(QStringLiteral("div_") + QLatin1String(celula)).line = QLineF(linha, 13, linha, 35);
        }
        for (const QString& nome :
             {QStringLiteral("sup_") + QLatin1String(celula), QStringLiteral("inf_") + QLatin1String(celula)}) {
            qvreport::ReportItem& l = c.item(nome);
            l.rect = QRectF(x, l.rect.top(), w, l.rect.height());
        }
    };
    coluna("txtQuantidade", 0, esquerda, wq);
    coluna("txtValorUnitario", lu, xu, wu);
    coluna("txtValorTotal", lt, xt, wt);
    // A column narrower than its limit splits the caption over two lines, with the upper one shown
    // and the lower one at 25. With the discount column shown, 62 < 63 and 43 < 54 split both
    // captions; without it, 69 and 74 leave each on one line.
    const auto duasLinhas = [&](const char* celula, qreal w, qreal limite, const QString& curta, const QString& longa) {
        qvreport::ReportItem& inf = c.item(QStringLiteral("inf_") + QLatin1String(celula));
        const bool estreita = w < limite;
        inf.text = estreita ? curta : longa;
        inf.rect.moveTop(estreita ? 25 : 23);
        c.item(QStringLiteral("sup_") + QLatin1String(celula)).visible = estreita;
    };
    duasLinhas("txtValorUnitario", wu, 63, QStringLiteral("UNITÁRIO"), QStringLiteral("VALOR UNITÁRIO"));
    duasLinhas("txtValorTotal", wt, 54, QStringLiteral("TOTAL"), QStringLiteral("VALOR TOTAL"));
}

// Matches the captions to the issuer's tax regime and to the way discounts print. It has to run
// before the rows are filled, because the flag it may clear decides which amount goes into which
// column.
void TfrlDANFeRLPaisagem::AjustarCabecalhoCSTPaisagem()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    Band& c = Banda(kCabecalhoItens);
    const TCRT crt = fpNFe->Emit.CRT;
    // These two regimes use CSOSN codes, so the caption names both code types and drops from 5 to
    // 4 points to fit.
    const bool simples = crt == crtSimplesNacional || crt == crtMEI;
    qvreport::ReportItem& cst1 = c.item(QStringLiteral("sup_txtCST"));
    qvreport::ReportItem& cst2 = c.item(QStringLiteral("inf_txtCST"));
    cst1.text = simples ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    cst2.text = simples ? QStringLiteral("/ CST") : QString();
    cst1.font.pixelSize = cst2.font.pixelSize = Pontos(simples ? 4 : 5);
    // A percentage discount leaves the net-total swap off for good.
    if (d.ImprimeDescPorPercentual)
        d.ImprimeTotalLiquido = false;
    c.item(QStringLiteral("sup_txtValorDesconto")).text =
        d.ImprimeDescPorPercentual ? QStringLiteral("PERC.(%)") : QStringLiteral("VALOR");
    c.item(QStringLiteral("inf_txtValorDesconto")).text = QStringLiteral("DESCONTO");
    // With this option the total column carries the discount and the discount column the net
    // value, the same swap that PreencherItemPaisagem makes. AjustarColunasPaisagem may have left
    // the total caption on one line, so its upper line is shown and the lower one moved to 25.
    if (d.ImprimeTotalLiquido) {
        c.item(QStringLiteral("sup_txtValorTotal")).text = QStringLiteral("VALOR");
        c.item(QStringLiteral("sup_txtValorTotal")).visible = true;
        c.item(QStringLiteral("inf_txtValorTotal")).text = QStringLiteral("DESCONTO");
        c.item(QStringLiteral("inf_txtValorTotal")).rect.moveTop(25);
        c.item(QStringLiteral("sup_txtValorDesconto")).text = QStringLiteral("VALOR");
        c.item(QStringLiteral("inf_txtValorDesconto")).text = QStringLiteral("LÍQUIDO");
    }
}

// Loads one product into the shared row band and fits the row and its extra information band to
// the text. It returns false once indice reaches the item count, which ends the rows. The same
// items are reused for each product, so texts, heights and visibility are set anew on every
// successful call.
bool TfrlDANFeRLPaisagem::PreencherItemPaisagem(int indice)
{
    if (indice >= fpNFe->Det.Count())
        return false;
    FNumItem = indice;
    const TDetCollectionItem& det = fpNFe->Det[indice];
    const TProd& p = det.Prod;
    const auto& icms = det.Imposto.ICMS;
    TQvNFeDANFeRL& d = *fpDANFe;
    Band& r = Banda(kItens);
    const auto definir = [&](const char* celula, const std::string& texto) {
        r.item(QLatin1String(celula)).text = Q(texto);
    };
    definir("txtCodigo", p.cProd);
    definir("txtEAN", p.cEAN);
    definir("rlmDescricao", d.ManterXProd(*fpNFe, indice));
    definir("txtNCM", p.NCM);
    definir("txtCFOP", p.CFOP);
    // The origin code is joined in front of the CST or CSOSN, which ManterCst picks by the
    // issuer's regime.
    definir("txtCST", legOrigemParaTexto(icms.orig) + d.ManterCst(fpNFe->Emit.CRT, icms.CSOSN, icms.CST));
    PreencherUnidades(r, p);
    const double desconto = d.ManterVDesc(p.vDesc, p.vUnCom, p.qCom.toDouble());
    // Follows the swapped captions. For a product of 100 with a discount of 10, the total column
    // shows 10 and the discount column 90.
    if (d.ImprimeTotalLiquido) {
        definir("txtValorTotal", TextoValor(desconto));
        definir("txtValorDesconto", TextoValor(p.vProd.toDouble() - desconto));
    } else {
        definir("txtValorTotal", TextoValor(p.vProd));
        definir("txtValorDesconto", TextoValor(desconto));
    }
    definir("txtBaseICMS", TextoValor(icms.vBC));
    definir("txtValorICMS", TextoValor(icms.vICMS));
    definir("txtBaseICMSST", TextoValor(icms.vBCST));
    definir("txtValorICMSST", TextoValor(icms.vICMSST));
    definir("txtValorIPI", TextoValor(det.Imposto.IPI.vIPI));
    definir("txtAliqICMS", TextoValor(icms.pICMS));
    definir("txtAliqIPI", TextoValor(det.Imposto.IPI.pIPI));

    // The row is as tall as its description; the lines follow it.
    qvreport::ReportItem& descricao = r.item(QStringLiteral("rlmDescricao"));
    const QFont fonte = qvreport::reportFont(descricao.font);
    // Measured with the description's current width, which is larger once the stub's width has
    // been released.
    const qreal texto =
        qvreport::wrapText(fonte, descricao.text, descricao.rect.width()).size() * qvreport::lineHeight(fonte);
    // Three description lines of 9 px give 27 + 1 = 28; a single line stays at the least row
    // height.
    const qreal altura = std::max<qreal>(FAlturaLinhaItem, std::ceil(texto) + 1);
    r.height = altura;
    for (qvreport::ReportItem& i : r.items) {
        if (i.kind == qvreport::ItemKind::Line) {
            // Equal y values identify a horizontal line, and each of these is moved to the row's
            // foot. Vertical lines keep their top and only have their lower end moved, so a
            // shorter product after a tall one shortens them again.
            if (i.line.y1() == i.line.y2())
                i.line = QLineF(i.line.x1(), altura, i.line.x2(), altura);
            else
                i.line.setP2(QPointF(i.line.x2(), altura));
        } else {
            // Cells reach the row's foot from their own top, so one starting 1 px down is 1 px
            // less high than the row.
            i.rect.setHeight(altura - i.rect.top());
        }
    }
    // Alternating rows shade both panels.
    for (const QString& painel : {QStringLiteral("pnlItens"), QStringLiteral("pnlItens1")}) {
        qvreport::ReportItem& fundo = r.item(painel);
        fundo.color = fpCorDestaqueProdutos;
        // The index starts at 0, so the second, fourth and further even products are shaded.
        fundo.visible = d.AlternaCoresProdutos && indice % 2 == 1;
    }

    Band& inf = Banda(QStringLiteral("RLBandInfAd"));
    const QString infAd = Q(FormatarInfAdProd(det));
    // Set for each product, since the band may still be visible from the one before. It prints
    // only when there is text and the setting asks for it separately.
    inf.visible = !infAd.isEmpty() && d.ExibeInforAdicProduto == infSeparadamente;
    if (inf.visible) {
        qvreport::ReportItem& memo = inf.item(QStringLiteral("RLMemoInfAd"));
        memo.text = infAd;
        const QFont f = qvreport::reportFont(memo.font);
        // Never lower than 15. Two lines of 9 px give 1 + 18 + 1 = 20, of which the memo takes 19
        // and the base line stands at 20.
        const qreal h = std::max<qreal>(
            15, std::ceil(1 + qvreport::wrapText(f, infAd, memo.rect.width()).size() * qvreport::lineHeight(f)) + 1);
        memo.rect.setHeight(h - 1);
        inf.height = h;
        qvreport::ReportItem& base = inf.item(QStringLiteral("lin_base"));
        base.line = QLineF(0, h, base.line.x2(), h);
        inf.item(QStringLiteral("lin_esquerda")).line = QLineF(0, 0, 0, h);
        qvreport::ReportItem& direita = inf.item(QStringLiteral("lin_direita"));
        direita.line = QLineF(direita.line.x1(), 0, direita.line.x1(), h);
        // Recorded only while the bands have their page 1 width, because the base line reaches
        // further right on later pages.
        if (!FCanhotoLiberado)
            fTamanhoBandInf = static_cast<int>(base.line.x2());
    }
    return true;
}

// Stretches the additional information block to the text in its memo, when the setting allows it;
// otherwise the designed sizes stay. The frame, dividers, turned titles and the two lines below it
// all follow the memo's height, so they are recomputed together.
void TfrlDANFeRLPaisagem::ExpandirDadosAdicionaisPaisagem()
{
    if (!fpDANFe->ExpandirDadosAdicionaisAuto)
        return;
    Band& b = Banda(QStringLiteral("rlbDadosAdicionais"));
    qvreport::ReportItem& memo = b.item(QStringLiteral("rlmDadosAdicionais"));
    const QFont f = qvreport::reportFont(memo.font);
    const qreal texto = qvreport::wrapText(f, memo.text, memo.rect.width()).size() * qvreport::lineHeight(f);
    // The block can grow but does not fall below 92 px. The memo for the tax authority gets the
    // same height so that both sides end level.
    memo.rect.setHeight(std::max<qreal>(92, std::ceil(texto)));
    b.item(QStringLiteral("rlmDadosFisco")).rect.setHeight(memo.rect.height());
    // The frame starts at 4, so this puts its foot 1 px above the memo's. With the memo ending at
    // 107 the frame is 102 high, its foot is at 106 and the band ends at 118.
    const qreal quadro = memo.rect.bottom() - 7 + 2;
    b.item(QStringLiteral("rliDadosAdicionais")).rect.setHeight(quadro);
    b.item(QStringLiteral("rliDadosAdicionais1")).line = QLineF(724, 4, 724, 4 + quadro);
    b.item(QStringLiteral("rllDadosAdicionaisFaixa")).line = QLineF(32, 4, 32, 4 + quadro);
    b.item(QStringLiteral("rllDadosAdicionais")).text = QStringLiteral("DADOS");
    b.item(QStringLiteral("rllDadosAdicionais2")).text = QStringLiteral("ADIC.");
    for (const QString& nome : {QStringLiteral("rllDadosAdicionais"), QStringLiteral("rllDadosAdicionais2")}) {
        qvreport::ReportItem& t = b.item(nome);
        t.rect = QRectF(t.rect.left(), 4 + 2, t.rect.width(), quadro - 4);
    }
    const qreal fim = 4 + quadro;
    b.item(QStringLiteral("rllUsuario")).rect.moveTop(fim + 1);
    b.item(QStringLiteral("rllSistema")).rect.moveTop(fim + 1);
    b.height = fim + 12;
}

// On the pages after the first the stub's width goes to the band contents;
// page 1 lays them out as designed (both layout passes start from page 1).
void TfrlDANFeRLPaisagem::LiberarCanhoto()
{
    // Continuous stationery gets no stub in AjustarPaginas, so there is no width to release.
    const bool liberar = RLNFe.pageNumber() > 1 && !fpDANFe->FormularioContinuo();
    // The changes below are relative, so they may be applied only when the state switches. Without
    // this test each further page would widen the bands again.
    if (liberar == FCanhotoLiberado)
        return;
    // Returning to page 1 applies the same rules with the opposite sign, which restores the
    // original positions.
    const qreal w = liberar ? kLiberada : -kLiberada;
    for (const ItemLiberado& l : ItensLiberados()) {
        qvreport::ReportItem& i = Banda(l.banda).item(l.item);
        switch (l.regra) {
        case Liberacao::Cresce: Crescer(i, w); break;
        case Liberacao::Move: Deslocar(i, w); break;
        // Truncating towards zero gives the same distance in both directions: 81 would give 40 and
        // -40, where rounding down would give -41 and leave the item 1 px off.
        case Liberacao::MeiaMove: Deslocar(i, std::trunc(w / 2)); break;
        }
    }
    FCanhotoLiberado = liberar;
}

void TfrlDANFeRLPaisagem::AjustarPaginaPaisagem(bool primeira)
{
    // The common page handling runs first, so that the page number text and header height set
    // below are the ones that stay.
    AjustarPaginaSeguinte(primeira);
    Band& e = Banda(kEmitentePaisagem);
    e.item(QStringLiteral("rllPageNumber")).text = QStringLiteral("FL. %1").arg(RLNFe.pageNumber());
    // Matches the header's dividers, which AjustarColunasPaisagem draws down to 35.
    Banda(kCabecalhoItens).height = 35;
    LiberarCanhoto();
}

// Edits the pages after layout. The bands are shifted first, so the watermark and stub added
// afterwards go straight to their final positions and are not shifted with them.
void TfrlDANFeRLPaisagem::AjustarPaginas(qvreport::PageDocument& paginas)
{
    if (paginas.pages.empty())
        return;
    const TQvNFeDANFeRL& d = *fpDANFe;
    const bool canhoto = !d.FormularioContinuo();
    // Taken from the setting and not from RLNFe.marginLeftMm, which already includes the stub's
    // width when the stub stands on the left.
    const qreal margem = qvreport::mmToPx(d.MargemEsquerda);
    const qreal topo = qvreport::mmToPx(RLNFe.marginTopMm);
    // Pages after the first: the bands start where the stub stood.
    if (canhoto && FCanhotoAEsquerda)
        for (qvreport::Page& p : paginas.pages)
            if (p.number > 1)
                for (qvreport::PageItem& i : p.items) {
                    // Later pages were laid out with the margin of page 1. Moving them left by the
                    // stub's width, together with the growth made in LiberarCanhoto, keeps the
                    // right edge in line with page 1.
                    i.rect.translate(-kLiberada, 0);
                    i.line.translate(-kLiberada, 0);
                }
    if (!FMarcaDagua.isNull())
        for (qvreport::Page& p : paginas.pages) {
            const qreal esquerda = margem + (p.number == 1 && canhoto && FCanhotoAEsquerda ? kLiberada : 0);
            // Half of the 336 px width is 168, which centres the image on the band width. On page
            // 1 a left stub pushes the starting point right by kLiberada.
            const QRectF caixa(esquerda + std::trunc(kLarguraBanda / 2.0) - 168, topo + 300, 336, 234);
            // Inserted at the front of the list so that the page's text is painted over it.
            p.items.insert(p.items.begin(),
                           formularios::MarcaDagua(FMarcaDagua, caixa, QStringLiteral("rliMarcaDagua1")));
        }
    if (!canhoto)
        return;
    // Page 1: the stub and the cut line, left of the bands or right of them.
    const qvreport::PageDocument lateral = CanhotoEDivisao();
    if (lateral.pages.empty())
        return;
    // The stub's items are positioned from their own origin, so the same set serves either side:
    // from the left margin, or from the right edge of the bands.
    const qreal x = FCanhotoAEsquerda ? margem : margem + kLarguraBanda;
    qvreport::Page& primeira = paginas.pages.front();
    // Each item is copied before it is moved, as lateral is constant, and then added after the
    // items already on the page.
    for (qvreport::PageItem i : lateral.pages.front().items) {
        i.rect.translate(x, topo);
        i.line.translate(x, topo);
        primeira.items.push_back(i);
    }
}

} // namespace qvfiscal
