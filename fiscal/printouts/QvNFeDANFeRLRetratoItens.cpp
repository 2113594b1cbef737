// The item table of the portrait DANFE (header, one row per item with its
// optional second line), the ISSQN and additional-data footers of page 1,
// the continuation of the additional data, the watermark and what changes
// on the pages after the first.
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/TextMeasure.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;

namespace {

// One column of the item table: the header's divider on its left, the row
// cell and the captions (upper and lower line, or one centred line).
struct Coluna {
    // Key of the column: the row cell bears this name, and Sup, Inf, Div and Lin put a prefix
    // before it to name the captions and lines.
    const char* celula;
    // x of the vertical line at the column's left edge, 0 for a column without one. The header
    // captions are placed 1 px to its right, not at x.
    qreal divisor;
    qreal x, largura;
    // Empty when the caption has a single line. It is dereferenced to test that, so it must be ""
    // and not a null pointer.
    const char* superior;
    const char* inferior;
    Qt::Alignment alinhamento;
    // A memo cell wraps its text, and only such cells count when PreencherItem works out the
    // height of the row.
    bool memo;
};

// Listed from left to right, in pixels. Header and row are both built from this table, so a new
// entry appears in both; AjustarColunaDesconto then moves some columns with numbers of its own,
// which have to agree with the ones here.
const Coluna kColunas[] = {
    {"txtCodigo", 0, 1, 54, "", "", kEsq, true},
    {"rlmDescricao", 56, 58, 163, "", "", kEsq, true},
    {"txtNCM", 243, 242, 38, "", "NCM / SH", kCentro, false},
    {"txtCST", 282, 284, 22, "CST", "CST", kCentro, false},
    {"txtCFOP", 307, 308, 21, "", "CFOP", kCentro, false},
    {"txtUnidade", 330, 331, 27, "", "UNID.", kCentro, true},
    {"txtQuantidade", 359, 359, 45, "", "QUANT.", kDir, true},
    {"txtValorUnitario", 404, 405, 50, "VALOR", "UNITÁRIO", kDir, true},
    {"txtValorTotal", 455, 455, 52, "VALOR", "TOTAL", kDir, false},
    {"txtValorDesconto", 508, 509, 44, "VALOR", "DESCONTO", kDir, false},
    {"txtBaseICMS", 554, 556, 52, "BASE", "CÁLC. ICMS", kDir, false},
    {"txtValorICMS", 609, 611, 38, "VALOR", "I.C.M.S.", kDir, false},
    {"txtValorIPI", 650, 652, 37, "VALOR", "I.P.I.", kDir, false},
    {"txtAliqICMS", 690, 692, 22, "", "ICMS", kDir, false},
    {"txtAliqIPI", 714, 716, 22, "", "IPI", kDir, false},
};

// Later code finds captions and lines by these names, so creation and adjustment both have to go
// through the same four helpers.
QString Sup(const char* celula) { return QStringLiteral("sup_") + QLatin1String(celula); }
QString Inf(const char* celula) { return QStringLiteral("inf_") + QLatin1String(celula); }
QString Div(const char* celula) { return QStringLiteral("div_") + QLatin1String(celula); }
QString Lin(const char* celula) { return QStringLiteral("lin_") + QLatin1String(celula); }

// The height a memo needs for its text at its width.
qreal AlturaDoTexto(const qvreport::ReportItem& memo, const QString& texto)
{
    // Number of wrapped lines times the line height, so three lines of 10 px give 30. The width of
    // the memo decides the wrapping and must have its final value before this is called.
    const QFont fonte = qvreport::reportFont(memo.font);
    return qvreport::wrapText(fonte, texto, memo.rect.width()).size() * qvreport::lineHeight(fonte);
}

QString SemQuebraFinal(QString t)
{
    // Removes the whole run of trailing breaks, not just one: "a\r\n\r\n" becomes "a". Breaks
    // inside the text stay.
    while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

} // namespace

// Builds the header with its default geometry. AjustarColunaDesconto and AjustarCabecalhoCST later
// change these items by name, so this has to run before them.
void TfrlDANFeRLRetrato::CriarCabecalhoItens()
{
    Band& c = RLNFe.addBand(BandKind::ColumnHeader, 31, QStringLiteral("rlbCabecalhoItens"));
    c.autoGrow = false;
    c.add(Texto(QStringLiteral("lblDadosDoProduto"), {0, 0, 740, 11}, QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"), 8,
                true, kEsq, 30));
    // Added before the frame and the captions so that they are drawn over the grey and not under
    // it.
    c.add(Fundo({1, 13, 737, 17}, QColor(0xDD, 0xDD, 0xDD)));
    c.add(Quadro({0, 12, 740, 19}));
    c.add(Memo(QStringLiteral("rlmCodProd"), {3, 13, 54, 17}, QStringLiteral("CÓDIGO DO PROD. / SERV."), 7, false,
               kCentro, 10));
    c.add(Memo(QStringLiteral("rlmDescricaoProduto"), {58, 18, 184, 7},
               QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), 7, false, kCentro, 10));
    for (const Coluna& col : kColunas) {
        // The divider at 714 parts the two rate columns and starts at 21, below the line that
        // closes their common title; the others run the full height of the box from 12.
        if (col.divisor > 0)
            c.add(Linha(col.divisor, col.divisor == 714 ? 21 : 12, col.divisor, 31, Div(col.celula)));
        // The code and description columns (dividers 0 and 56) already have their captions as the
        // two wrapping memos above.
        if (col.divisor < 243)
            continue;
        // Caption box measured from the divider: for txtCST, 282 gives a box from 283 to 305.
        const QRectF caixa(col.divisor + 1, 0, col.largura, 9);
        // A two-line caption sits at y 14 and 21, a single one at 18. The upper item is created
        // even when its text is empty, because later code looks it up without testing for it.
        const bool duas = *col.superior != '\0';
        c.add(Texto(Sup(col.celula), caixa.translated(0, 14), QString::fromUtf8(col.superior), 7, false, kCentro, 10));
        c.add(Texto(Inf(col.celula), caixa.translated(0, duas ? 21 : 18), QString::fromUtf8(col.inferior), 7, false,
                    kCentro, 10));
    }
    c.add(Texto(QStringLiteral("lblAliquotas"), {692, 13, 46, 9}, QStringLiteral("ALÍQUOTAS"), 7, false, kCentro, 10));
    // Closes the common title of the rates; the two rate captions and their divider start at this
    // height.
    c.add(Linha(690, 21, 740, 21));
    // The two rate captions sit under "ALÍQUOTAS".
    for (const char* celula : {"txtAliqICMS", "txtAliqIPI"})
        c.item(Inf(celula)).rect.moveTop(21);
}

// Creates the two detail bands printed for each item: the row itself and the optional line with
// additional information. Both are built once and refilled for every item, so whatever
// PreencherItem changes for one item it must set again for the next.
void TfrlDANFeRLRetrato::CriarItens()
{
    qvreport::SubDetail& sub = RLNFe.addSubDetail(QStringLiteral("subItens"));
    Band& r = sub.addBand(BandKind::Detail, 12, QStringLiteral("rlbItens"));
    r.autoGrow = false;
    // First in the band so that it lies behind the cells. It stays hidden until PreencherItem
    // decides whether the row is shaded.
    qvreport::ReportItem fundo = Fundo({0, 0, 740, 12}, fpCorDestaqueProdutos, QStringLiteral("FundoItem"));
    fundo.visible = false;
    r.add(fundo);
    r.add(Linha(0, 0, 0, 12, QStringLiteral("lin_esquerda")));
    r.add(Linha(739, 0, 739, 12, QStringLiteral("lin_direita")));
    r.add(Linha(0, 12, 740, 12, QStringLiteral("lin_base")));
    // Cells start without text and 11 px high; PreencherItem gives them both text and final
    // height.
    for (const Coluna& col : kColunas) {
        if (col.divisor > 0)
            r.add(Linha(col.divisor, 0, col.divisor, 12, Lin(col.celula)));
        const qreal topo = QLatin1String(col.celula) == QLatin1String("rlmDescricao") ? 0 : 1;
        qvreport::ReportItem celula =
            Texto(QString::fromLatin1(col.celula), {col.x, topo, col.largura, 11}, {}, 8, false, col.alinhamento, 705);
        if (col.memo)
            celula.kind = qvreport::ItemKind::Memo;
        r.add(celula);
    }
    Band& inf = sub.addBand(BandKind::Detail, 14, QStringLiteral("RLBandInfAd"));
    inf.autoGrow = false;
    // Hidden by default; PreencherItem shows it for the items that need it.
    inf.visible = false;
    inf.add(Memo(QStringLiteral("RLMemoInfAd"), {4, 1, 736, 12}, {}, 8, false, kEsq, 705));
    inf.add(Linha(0, 0, 0, 14, QStringLiteral("lin_esquerda")));
    inf.add(Linha(739, 0, 739, 14, QStringLiteral("lin_direita")));
    inf.add(Linha(0, 14, 740, 14, QStringLiteral("lin_base")));
    // Called with a rising index, and a false result ends the rows. The lambda keeps this, so the
    // form must outlive the run of the report.
    sub.onDataRecord = [this](int indice) { return PreencherItem(indice); };
}

// Fits the columns to the configured code width and to the presence of the discount column. Header
// and row must move together or the dividers no longer meet, so each change is made in both bands,
// which have to exist already.
void TfrlDANFeRLRetrato::AjustarColunaDesconto()
{
    Band& c = Banda(QStringLiteral("rlbCabecalhoItens"));
    Band& r = Banda(QStringLiteral("rlbItens"));
    // Code and description widths.
    const qreal codigo = fpDANFe->LarguraCodProd;
    r.item(QStringLiteral("txtCodigo")).rect.setWidth(codigo);
    qvreport::ReportItem& legCodigo = c.item(QStringLiteral("rlmCodProd"));
    legCodigo.rect.setWidth(codigo);
    // Up to 90 px the caption wraps, so its box takes the full height; above that it fits on one
    // line, centred at y 18.
    if (codigo <= 90)
        legCodigo.rect = QRectF(legCodigo.rect.left(), 13, codigo, 17); // two lines
    else
        legCodigo.rect = QRectF(legCodigo.rect.left(), 18, codigo, 7);
    legCodigo.text =
        codigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.") : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
    // With a code width of 54 the divider falls at 56 and the description starts at 58, as in
    // kColunas.
    const qreal divProd = codigo + 2;
    c.item(Div("rlmDescricao")).line = QLineF(divProd, 12, divProd, 31);
    r.item(Lin("rlmDescricao")).line = QLineF(divProd, 0, divProd, 12);
    qvreport::ReportItem& legDescricao = c.item(QStringLiteral("rlmDescricaoProduto"));
    // Space up to the divider at 243, less 1 px: 184 for a code width of 54. From a code width of
    // 110 on it is 128 or less and the caption wraps; above 165 the shorter caption is used.
    const qreal larguraDescricao = 243 - 1 - (divProd + 2);
    legDescricao.rect = larguraDescricao <= 128 ? QRectF(divProd + 2, 13, larguraDescricao, 17)
                                                : QRectF(divProd + 2, 18, larguraDescricao, 7);
    legDescricao.text = larguraDescricao < 73 ? QStringLiteral("DESCR. PROD. / SERV.")
                                              : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
    // The right edge stays at 221 for any code width: 58 + 163 with the default, and a wider code
    // only moves the left edge.
    r.item(QStringLiteral("rlmDescricao")).rect = QRectF(divProd + 2, 0, (243 - divProd) - 24, 11);

    // The discount column, shown or hidden with its cells, captions and lines.
    const bool desconto = fpDANFe->ManterColunaDesconto(fpNFe->Total.ICMSTot.vDesc.toDouble());
    for (const QString& nome : {QStringLiteral("txtValorDesconto"), Lin("txtValorDesconto")})
        r.item(nome).visible = desconto;
    for (const QString& nome : {Sup("txtValorDesconto"), Inf("txtValorDesconto"), Div("txtValorDesconto")})
        c.item(nome).visible = desconto;
    const qreal esquerda = 359;
    // Quantity, unit value and total value as in kColunas, used while the discount column is
    // shown.
    qreal wq = 45, xu = 405, wu = 50, lu = 404, xt = 455, wt = 52, lt = 455;
    if (!desconto) {
        const qreal direitaDesconto = 509 + 44;
        // The three columns share the space up to the right edge of the hidden one. From 359 to
        // 553, less 12 px for gaps, each gets trunc(182 / 3) = 60: the unit value starts at 423
        // with its line at 421, the total at 487 with its line at 485. The total ends at 553 and
        // so takes the rest, 66 px.
        const qreal w = std::trunc((direitaDesconto - esquerda - 12) / 3);
        wq = w;
        lu = esquerda + w + 2;
        xu = esquerda + w + 4;
        wu = w;
        lt = xu + w + 2;
        xt = xu + w + 4;
        wt = direitaDesconto - xt;
    }
    // Places cell, captions and divider of one column. setLeft of QRectF keeps the right edge and
    // so alters the width, which is why setWidth must come after it. A linha of 0 leaves the
    // divider where it is.
    const auto coluna = [&](const char* celula, qreal linha, qreal x, qreal w) {
        r.item(QString::fromLatin1(celula)).rect.setLeft(x);
        r.item(QString::fromLatin1(celula)).rect.setWidth(w);
        if (linha > 0) {
            r.item(Lin(celula)).line = QLineF(linha, 0, linha, 12);
            c.item(Div(celula)).line = QLineF(linha, 12, linha, 31);
        }
        for (const QString& nome : {Sup(celula), Inf(celula)}) {
            c.item(nome).rect.setLeft(x);
            c.item(nome).rect.setWidth(w);
        }
    };
    coluna("txtQuantidade", 0, esquerda, wq);
    coluna("txtValorUnitario", lu, xu, wu);
    coluna("txtValorTotal", lt, xt, wt);

    // 45 px takes the short caption, the 60 px of the widened column the full word.
    c.item(Inf("txtQuantidade")).text = wq < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE");
    // Chooses between a caption on two lines and a longer one on a single line centred at y 18,
    // where the upper item is hidden. Without the discount column the unit value (60, under 62)
    // keeps two lines, while the total (66, not under 53) becomes "VALOR TOTAL".
    const auto duasLinhas = [&](const char* celula, qreal w, qreal limite, const QString& curta, const QString& longa) {
        qvreport::ReportItem& inf = c.item(Inf(celula));
        const bool estreita = w < limite;
        inf.text = estreita ? curta : longa;
        inf.rect.moveTop(estreita ? 21 : 18);
        c.item(Sup(celula)).visible = estreita;
    };
    duasLinhas("txtValorUnitario", wu, 62, QStringLiteral("UNITÁRIO"), QStringLiteral("VALOR UNITÁRIO"));
    duasLinhas("txtValorTotal", wt, 53, QStringLiteral("TOTAL"), QStringLiteral("VALOR TOTAL"));
}

// Replaces the captions from kColunas that depend on the tax regime of the issuer, and puts the
// discount caption on one line.
void TfrlDANFeRLRetrato::AjustarCabecalhoCST()
{
    Band& c = Banda(QStringLiteral("rlbCabecalhoItens"));
    const TCRT crt = fpNFe->Emit.CRT;
    const bool simples = crt == crtSimplesNacional || crt == crtMEI;
    c.item(Sup("txtCST")).text = simples ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    // Outside the simplified regimes the upper line alone carries the caption, so the lower one is
    // emptied.
    c.item(Inf("txtCST")).text = simples ? QStringLiteral("/ CST") : QString();
    c.item(Sup("txtValorDesconto")).text = QStringLiteral("DESCONTO");
    c.item(Inf("txtValorDesconto")).text = QString();
}

// Turns the configured break marker into real line breaks: with ";" as the marker, "A;B" prints on
// two lines. Trimming comes first, so it works on the text as it stands in the note.
std::string TfrlDANFeRLRetrato::FormatarInfAdProd(const TDetCollectionItem& item) const
{
    return ReplaceAll(Trim(item.infAdProd), fpDANFe->CaractereQuebraDeLinha(), "\r\n");
}

// Fills unit, quantity and unit value, which must come from the same source, commercial or
// taxable, to agree with each other.
void TfrlDANFeRLRetrato::PreencherUnidades(Band& r, const TProd& p)
{
    TQvNFeDANFeRL& d = *fpDANFe;
    const auto definir = [&](const char* celula, const std::string& texto) {
        r.item(QString::fromLatin1(celula)).text = Q(texto);
    };
    const bool tributavel = d.ImprimeValor == iuTributavel;
    // Both sets are printed only if the units differ. When they are equal this setting falls to
    // the other branch, where tributavel is false and the commercial values are used.
    if (d.ImprimeValor == iuComercialETributavel && p.uCom != p.uTrib) {
        definir("txtUnidade", d.ManterUnidades(p.uCom, p.uTrib));
        definir("txtQuantidade", d.ManterQuantidades(p.qCom.toDouble(), p.qTrib.toDouble()));
        definir("txtValorUnitario", d.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
    } else {
        definir("txtUnidade", tributavel ? p.uTrib : p.uCom);
        definir("txtQuantidade", d.FormatarQuantidade((tributavel ? p.qTrib : p.qCom).toDouble(), true));
        definir("txtValorUnitario", d.FormatarValorUnitario(tributavel ? p.vUnTrib : p.vUnCom));
    }
}

// Fills the row for one item, then measures it. The order matters: the height depends on the
// texts, and lines, cells and background depend on the height.
bool TfrlDANFeRLRetrato::PreencherItem(int indice)
{
    if (indice >= fpNFe->Det.Count())
        return false;
    FNumItem = indice;
    const TDetCollectionItem& det = fpNFe->Det[indice];
    const TProd& p = det.Prod;
    const auto& icms = det.Imposto.ICMS;
    TQvNFeDANFeRL& d = *fpDANFe;
    Band& r = Banda(QStringLiteral("rlbItens"));
    const auto definir = [&](const char* celula, const std::string& texto) {
        r.item(QString::fromLatin1(celula)).text = Q(texto);
    };
    const auto valor = [](Currency v) { return TextoValorBr(v.toDouble()); };
    definir("txtCodigo", d.ManterCodigo(p.cEAN, p.cProd));
    definir("rlmDescricao", d.ManterXProd(*fpNFe, indice));
    definir("txtNCM", p.NCM);
    definir("txtCFOP", p.CFOP);
    // An item with a service list code gets an empty cell. Otherwise the origin comes first and
    // the situation code follows, chosen by the regime of the issuer.
    definir("txtCST", det.Imposto.ISSQN.cListServ.empty()
                          ? legOrigemParaTexto(icms.orig) + d.ManterCst(fpNFe->Emit.CRT, icms.CSOSN, icms.CST)
                          : std::string());
    PreencherUnidades(r, p);
    definir("txtValorTotal", valor(p.vProd));
    definir("txtValorDesconto", valor(p.vDesc));
    definir("txtBaseICMS", valor(icms.vBC));
    definir("txtValorICMS", valor(icms.vICMS));
    definir("txtValorIPI", valor(det.Imposto.IPI.vIPI));
    definir("txtAliqICMS", valor(icms.pICMS));
    definir("txtAliqIPI", valor(det.Imposto.IPI.pIPI));

    // The row is as tall as its tallest memo; the lines follow it.
    const qreal minima = d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12;
    // A spacing setting below 13 counts as 12 px; a setting of 20 makes rows at least 20 px high
    // even with one line of text.
    qreal altura = minima;
    // A memo at y 1 with three lines of 10 px asks for ceil(1 + 30) + 1 = 32 px. The cells that do
    // not wrap are left out.
    for (const Coluna& col : kColunas) {
        qvreport::ReportItem& celula = r.item(QString::fromLatin1(col.celula));
        if (col.memo)
            altura = std::max(altura, std::ceil(celula.rect.top() + AlturaDoTexto(celula, celula.text)) + 1);
    }
    r.height = altura;
    // The band is reused, so everything is set from the new height and a short row after a tall
    // one shrinks back. A line with equal y at both ends is the base and moves to the bottom; the
    // vertical ones keep their start and only get a new end.
    for (qvreport::ReportItem& i : r.items) {
        if (i.kind == qvreport::ItemKind::Line) {
            if (i.line.y1() == i.line.y2())
                i.line = QLineF(0, altura, 740, altura);
            else
                i.line.setP2(QPointF(i.line.x2(), altura));
        } else {
            i.rect.setHeight(altura - i.rect.top());
        }
    }
    qvreport::ReportItem& fundo = r.item(QStringLiteral("FundoItem"));
    fundo.rect = QRectF(0, 0, 740, altura);
    // The index counts from 0, so the second, fourth and further even rows are shaded.
    fundo.visible = d.AlternaCoresProdutos && indice % 2 == 1;

    // The second line with the item's additional information.
    Band& inf = Banda(QStringLiteral("RLBandInfAd"));
    const QString infAd = Q(FormatarInfAdProd(det));
    // Decided anew for each item, because the band still holds the state left by the one before.
    inf.visible = !infAd.isEmpty() && d.ExibeInforAdicProduto == infSeparadamente;
    if (inf.visible) {
        qvreport::ReportItem& memo = inf.item(QStringLiteral("RLMemoInfAd"));
        memo.text = infAd;
        // At least 14 px. Three lines of 10 px give ceil(1 + 30) + 1 = 32; the memo starts at y 1,
        // so a height of h - 1 brings it down to the base line.
        const qreal h = std::max<qreal>(14, std::ceil(1 + AlturaDoTexto(memo, infAd)) + 1);
        memo.rect.setHeight(h - 1);
        inf.height = h;
        inf.item(QStringLiteral("lin_esquerda")).line = QLineF(0, 0, 0, h);
        inf.item(QStringLiteral("lin_direita")).line = QLineF(739, 0, 739, h);
        inf.item(QStringLiteral("lin_base")).line = QLineF(0, h, 740, h);
    }
    return true;
}

// Decides whether the ISSQN footer appears and keeps the answer in FMostraISSQN, which
// AjustarPaginaSeguinte needs on each page.
void TfrlDANFeRLRetrato::PreencherISSQN()
{
    const TISSQNtot& t = fpNFe->Total.ISSQNtot;
    const double soma = t.vServ.toDouble() + t.vBC.toDouble() + t.vISS.toDouble();
    // Without the setting that forces it, the footer needs both a total above zero and a municipal
    // registration of the issuer.
    FMostraISSQN = fpDANFe->ExibeDadosISSQN || (soma > 0 && !fpNFe->Emit.IM.empty());
    Banda(QStringLiteral("rlbISSQN")).visible = FMostraISSQN;
    if (!FMostraISSQN)
        return;
    Definir(QStringLiteral("rlbISSQN"), QStringLiteral("rllISSQNInscricao"), fpNFe->Emit.IM);
    Definir(QStringLiteral("rlbISSQN"), QStringLiteral("rllISSQNValorServicos"), TextoValorBr(t.vServ.toDouble()));
    Definir(QStringLiteral("rlbISSQN"), QStringLiteral("rllISSQNBaseCalculo"), TextoValorBr(t.vBC.toDouble()));
    Definir(QStringLiteral("rlbISSQN"), QStringLiteral("rllISSQNValorISSQN"), TextoValorBr(t.vISS.toDouble()));
}

// Keeps the full text for DividirDadosAdicionais, which therefore has to run after this.
void TfrlDANFeRLRetrato::CarregarDadosAdicionais()
{
    FDadosAdicionais = Q(fpDANFe->ManterInformacoesDadosAdicionais(*fpNFe));
}

// Cuts the text at a space or line break so that the first part fits in the given box; the second
// part is the rest. A text that fits whole returns an empty rest.
TfrlDANFeRLRetrato::DadosAdicionaisDivididos
TfrlDANFeRLRetrato::Dividir(const QString& texto, const qvreport::FontSpec& fonte, qreal largura, qreal altura)
{
    const QFont f = qvreport::reportFont(fonte);
    const qreal linha = qvreport::lineHeight(f);
    // The 0.01 px absorbs rounding, so a text that fills the box exactly still fits.
    const auto cabe = [&](const QString& t) {
        return qvreport::wrapText(f, t, largura).size() * linha <= altura + 0.01;
    };
    if (cabe(texto))
        return {texto, {}};
    // Positions (from 1) of the delimiters; the text up to the one before
    // each is a candidate. A longer text never takes fewer lines, so the
    // last candidate that fits is found by halving.
    std::vector<int> posicoes;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            posicoes.push_back(i + 1);
    }
    // With no delimiter in the text alto starts at -1, the loop does not run and achado stays -1.
    int baixo = 0, alto = static_cast<int>(posicoes.size()) - 1, achado = -1;
    while (baixo <= alto) {
        const int meio = (baixo + alto) / 2;
        // Positions count from 1, so this leaves the delimiter out. In "ab cd" the space is stored
        // as 3: left(2) gives "ab" and mid(3) gives "cd".
        if (cabe(texto.left(posicoes[meio] - 1))) {
            achado = meio;
            baixo = meio + 1;
        } else {
            alto = meio - 1;
        }
    }
    // Not even the first piece fits, or there is nowhere to cut: the footer stays empty and the
    // whole text goes to the continuation.
    if (achado < 0)
        return {{}, texto};
    const int p = posicoes[achado];
    return {SemQuebraFinal(texto.left(p - 1)), texto.mid(p)};
}

// Shares the additional data between the footer of page 1 and the continuation band, and sizes
// that band to its text.
void TfrlDANFeRLRetrato::DividirDadosAdicionais()
{
    Band& rodape = Banda(QStringLiteral("rlbDadosAdicionais"));
    qvreport::ReportItem& memo = rodape.item(QStringLiteral("rlmDadosAdicionais"));
    rodape.item(QStringLiteral("rlmDadosFisco")).text = Q(fpNFe->procNFe.xMsg);
    Band& continuacao = Banda(QStringLiteral("rlbContinuacaoInformacoesComplementares"));
    const QString texto = SemQuebraFinal(FDadosAdicionais);
    // With automatic expansion the text is never cut, since AplicarExpandirDadosAdicionais
    // enlarges the box to hold it.
    if (fpDANFe->ExpandirDadosAdicionaisAuto || AlturaDoTexto(memo, texto) <= memo.rect.height() + 0.01) {
        FMostraContinuacao = false;
        memo.text = texto;
    } else {
        const DadosAdicionaisDivididos partes = Dividir(texto, memo.font, memo.rect.width(), memo.rect.height());
        memo.text = partes.rodape;
        FMostraContinuacao = true;
        continuacao.item(QStringLiteral("rlmContinuacaoDadosAdicionais")).text = partes.continuacao;
    }
    continuacao.visible = FMostraContinuacao;
    if (!FMostraContinuacao)
        return;
    // The box closes 2 px below the continuation memo.
    qvreport::ReportItem& resto = continuacao.item(QStringLiteral("rlmContinuacaoDadosAdicionais"));
    // Measured only now that the memo has its text; the lines and the band height below all derive
    // from this height.
    resto.rect.setHeight(std::max<qreal>(12, std::ceil(AlturaDoTexto(resto, resto.text))));
    const qreal base = resto.rect.bottom() + 2;
    const qreal direita = DireitaDoQuadro();
    continuacao.item(QStringLiteral("rliContinuacaoBase")).line = QLineF(0, base, direita, base);
    continuacao.item(QStringLiteral("rliContinuacaoEsquerda")).line = QLineF(0, 10, 0, base);
    continuacao.item(QStringLiteral("rliContinuacaoDireita")).line = QLineF(direita, 10, direita, base);
    continuacao.height = base + 3;
    // Only at print time is the page known. The band breaks to a new page if it would fall on page
    // 1 and the setting does not allow that; on later pages it follows on directly.
    continuacao.beforePrint = [this](Band& b, bool&) {
        b.pageBreakBefore = RLNFe.pageNumber() == 1 && !fpDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina;
    };
}

// Grows the footer of page 1 to hold the whole text. It measures memo.text, so
// DividirDadosAdicionais must have set it before.
void TfrlDANFeRLRetrato::AplicarExpandirDadosAdicionais()
{
    if (!fpDANFe->ExpandirDadosAdicionaisAuto)
        return;
    Band& b = Banda(QStringLiteral("rlbDadosAdicionais"));
    qvreport::ReportItem& memo = b.item(QStringLiteral("rlmDadosAdicionais"));
    const qreal altura = std::max<qreal>(kAlturaMemoDadosAdicionais, std::ceil(AlturaDoTexto(memo, memo.text)));
    memo.rect.setHeight(altura);
    // Both memos stand side by side in one frame and so take the same height.
    b.item(QStringLiteral("rlmDadosFisco")).rect.setHeight(altura);
    // Everything below hangs on the bottom of the memo. If that is 113, the frame is 100 px high,
    // the dividing line ends at 120, the two labels move to 122 and the band becomes 133 px high.
    const qreal quadro = memo.rect.bottom() - 13;
    b.item(QStringLiteral("rliDadosAdicionais")).rect.setHeight(quadro);
    b.item(QStringLiteral("rliDadosAdicionais1")).line = QLineF(468, 20, 468, 20 + quadro);
    const qreal fim = 20 + quadro;
    b.item(QStringLiteral("rllUsuario")).rect.moveTop(fim + 2);
    b.item(QStringLiteral("rllSistema")).rect.moveTop(fim + 2);
    b.height = fim + 13;
}

void TfrlDANFeRLRetrato::PreencherRodape()
{
    Band& b = Banda(QStringLiteral("rlbDadosAdicionais"));
    qvreport::ReportItem& sistema = b.item(QStringLiteral("rllSistema"));
    sistema.text = Q(fpDANFe->Sistema);
    sistema.visible = !fpDANFe->Sistema.empty();
    qvreport::ReportItem& usuario = b.item(QStringLiteral("rllUsuario"));
    usuario.visible = !fpDANFe->Usuario.empty();
    // The time is read when the footer is filled. The label shows only if a user is set, though
    // its text is built either way.
    usuario.text = QStringLiteral("DATA / HORA DA IMPRESSÃO: ")
                   + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                   + QStringLiteral(" - ") + Q(fpDANFe->Usuario);
}

// Runs as the header block starts each page: the footers and the stub of
// page 1, the title of the item header and the page numbers.
void TfrlDANFeRLRetrato::AjustarPaginaSeguinte(bool primeira)
{
    // Set on every page, in both directions, because the same band objects serve all pages. On
    // page 1 the choice made by PreencherISSQN still applies.
    Banda(QStringLiteral("rlbISSQN")).visible = primeira && FMostraISSQN;
    Banda(QStringLiteral("rlbDadosAdicionais")).visible = primeira;
    // Only a stub at the foot needs this. One of its two layouts shows on page 1, and the dividing
    // line is left out on continuous forms; finding the first band is taken to mean that all three
    // exist.
    if (fpDANFe->PosCanhoto == prRodape && TemBanda(QStringLiteral("rlbReciboHeader"))) {
        const bool barra = fpDANFe->PosCanhotoLayout == prlBarra;
        Banda(QStringLiteral("rlbReciboHeader")).visible = primeira && !barra;
        Banda(QStringLiteral("rlbReciboHeaderBarra")).visible = primeira && barra;
        Banda(QStringLiteral("rlbDivisaoRecibo")).visible = primeira && !fpDANFe->FormularioContinuo();
    }
    Band& cab = Banda(QStringLiteral("rlbCabecalhoItens"));
    cab.item(QStringLiteral("lblDadosDoProduto")).text =
        primeira ? QStringLiteral("DADOS DO PRODUTO / SERVIÇOS")
                 : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
    cab.visible = primeira || fpNFe->Det.Count() > 0;
    Band& e = Banda(QStringLiteral("rlbEmitente"));
    e.item(QStringLiteral("rllPageNumber")).text = QStringLiteral("fl. %1").arg(RLNFe.pageNumber());
    e.item(QStringLiteral("rllLastPage")).text = QStringLiteral("/%1").arg(RLNFe.pageCount());
}

// Works on the finished pages, where the items already have their final positions, and adds the
// watermark to each. Without an image it changes nothing.
void TfrlDANFeRLRetrato::AjustarPaginas(qvreport::PageDocument& paginas)
{
    if (FMarcaDagua.isNull() || paginas.pages.empty())
        return;
    const qreal esquerda = qvreport::mmToPx(RLNFe.marginLeftMm);
    for (qvreport::Page& pagina : paginas.pages) {
        // Position for the later pages, and for page 1 when one of its two reference items is not
        // found.
        qreal topo = qvreport::mmToPx(RLNFe.marginTopMm) + 300;
        if (pagina.number == 1) {
            // Centred over the item area, between the item header and the
            // additional-data footer.
            const auto cabecalho = pagina.find(QStringLiteral("lblDadosDoProduto"));
            const auto rodape = pagina.find(QStringLiteral("rllDadosAdicionais"));
            if (!cabecalho.empty() && !rodape.empty()) {
                // With the item title at 400 and the footer label at 908, the area runs to 900:
                // 400 + 250 - 117 = 533, which puts the middle of the 234 px box at 650.
                const qreal de = cabecalho.front()->rect.top();
                const qreal ate = rodape.front()->rect.top() - 8;
                topo = de + std::trunc((ate - de) / 2) - std::trunc(234 / 2);
            }
        }
        const QRectF caixa(esquerda + 241, topo, 327, 234);
        // Behind everything.
        pagina.items.insert(pagina.items.begin(),
                            formularios::MarcaDagua(FMarcaDagua, caixa, QStringLiteral("rliMarcaDagua1")));
    }
}

} // namespace qvfiscal
