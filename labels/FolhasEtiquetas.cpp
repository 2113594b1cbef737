/*
 * Builds printable sheets of product labels in three designs and shows them in a preview. Each
 * design is a function that turns one product into report items placed as if its label stood in
 * the first column. The shared sheet builder calls it for every label, moves the items to their
 * column and lets the report engine repeat the row band until the list is used up. Prices and bar
 * codes go through common helpers, so the designs treat them alike.
 */
#include "labels/FolhasEtiquetas.h"

#include "core/NumberText.h"
#include "platform/report/Barcodes.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "printing/AjustaEtiqueta.h"

#include <cmath>

using qvreport::BandKind;
using qvreport::ItemKind;
using qvreport::mmToPx;
using qvreport::ReportItem;

namespace {

// Point sizes of the designs as report pixels.
qreal pontos(qreal pt) { return pt * qvreport::kReportDpi / 72.0; }

// The size is given in points and stored in report pixels, 72 points to the inch. The text itself
// stays empty until the caller sets it.
ReportItem texto(const QString& nome, QRectF caixa, qreal pt, bool negrito = false,
                 Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    ReportItem i;
    i.name = nome;
    i.kind = ItemKind::Label;
    i.rect = caixa;
    i.font.pixelSize = pontos(pt);
    i.font.bold = negrito;
    i.alignment = alinhamento;
    return i;
}

// The picture is stretched to fill the box, whatever its own proportions; smoothing is off so that
// the edges of the bars are not blurred.
ReportItem imagem(const QString& nome, QRectF caixa)
{
    ReportItem i;
    i.name = nome;
    i.kind = ItemKind::Image;
    i.rect = caixa;
    i.fit = qvreport::ImageFit::Stretch;
    i.center = true;
    i.smooth = false;
    return i;
}

QRectF mm(double esquerda, double topo, double largura, double altura)
{
    return {mmToPx(esquerda), mmToPx(topo), mmToPx(largura), mmToPx(altura)};
}

// The EAN image of a label's code: EAN-13 for 13 characters, EAN-8 for 8;
// none for other lengths or a code that is no EAN.
QImage barras(const QString& barra)
{
    if (barra.size() != 13 && barra.size() != 8)
        return {};
    // An exception from the encoder becomes an empty image, so one bad code does not stop the
    // whole sheet.
    try {
        return qvreport::ean(barra);
    } catch (...) {
        return {};
    }
}

// One label's items, placed at the left of its column.
using Desenho = std::function<std::vector<ReportItem>(const EtiquetaProduto&)>;

// An A4 sheet of labels: each detail band is a row of `colunas` labels,
// `passo` pixels apart.
qvreport::PageDocument folha(const QString& titulo, const QList<EtiquetaProduto>& linhas, int colunas, qreal passo,
                             qreal alturaBanda, double margemEsquerda, double margemSuperior, double margemInferior,
                             const Desenho& desenho)
{
    // At least one column, because the row count below divides by it; passoColunas applies the
    // same limit, so both work with the same number.
    colunas = std::max(1, colunas);
    qvreport::Report r;
    r.title = titulo;
    r.previewCaption = titulo;
    r.marginLeftMm = r.marginRightMm = margemEsquerda;
    r.marginTopMm = margemSuperior;
    r.marginBottomMm = margemInferior;
    qvreport::Band& banda = r.addBand(BandKind::Detail, alturaBanda, QStringLiteral("detalhe"));
    // The row keeps its given height, which holds the rows at an even distance down the sheet.
    banda.autoGrow = false;
    // Rounded up so that a part-filled last row counts: 7 labels in 3 columns give (7 + 2) / 3 = 3
    // rows. An empty list gives 0 rows.
    const int fileiras = (static_cast<int>(linhas.size()) + colunas - 1) / colunas;
    int fileira = 0;
    // Remembers the row number for beforePrint, which has no index of its own, and ends the data
    // by returning false after the last row. Both handlers refer to local variables, so the report
    // has to run before this function returns.
    r.onDataRecord = [&fileira, fileiras](int indice) {
        fileira = indice;
        return indice < fileiras;
    };
    banda.beforePrint = [&](qvreport::Band& b, bool&) {
        // The same band serves every row; without clearing, the labels of earlier rows would be
        // printed again under the new ones.
        b.items.clear();
        for (int c = 0; c < colunas; ++c) {
            // Labels run left to right, then down. With 7 labels in 3 columns, row 2 starts at
            // index 6, and column 1 would be index 7, so the row stops after one label.
            const int n = fileira * colunas + c;
            if (n >= linhas.size())
                break;
            for (ReportItem i : desenho(linhas.at(n))) {
                i.rect.translate(c * passo, 0);
                // A line item carries its end points in a field of their own, which has to move
                // along with the rectangle.
                if (i.kind == ItemKind::Line)
                    i.line.translate(c * passo, 0);
                b.items.push_back(std::move(i));
            }
        }
    };
    return qvreport::ReportLayout::run(r);
}

// The width of a column when the labels share the page evenly.
qreal passoColunas(int colunas, double margemEsquerda, double espaco)
{
    colunas = std::max(1, colunas);
    // Works on the 210 mm page width less both margins. With margins of 5 mm, a gap of 2 mm and 3
    // columns, the label is (200 - 4) / 3 = 65.33 mm wide and the step 67.33 mm. The third label
    // then ends exactly at the right margin.
    const qreal util = mmToPx(210.0 - 2 * margemEsquerda);
    return (util - mmToPx(espaco) * (colunas - 1)) / colunas + mmToPx(espaco);
}

// The price as money text. The list holds it as written text: Brazilian
// ("12,50", "1.234,50") or a plain number ("12.5").
QString preco(const EtiquetaProduto& e)
{
    const QString t = e.preco.trimmed();
    bool ok = false;
    // A comma marks Brazilian text and skips the plain reading, so "1.234,50" goes to
    // TextoParaValor. Without a comma the point is a decimal point: "12.5" is twelve and a half.
    // Text that is no plain number also falls back to TextoParaValor.
    const double simples = t.contains(u',') ? 0 : t.toDouble(&ok);
    return FormataValor(ok ? simples : TextoParaValor(t)).trimmed();
}

} // namespace

// The scalable design: ajustaetq supplies the place and font size of each element for the given
// label size, and this function supplies the content. Label sizes, element positions and the band
// height are used as report pixels, while the fields ending in Mm are converted. The top margin
// also serves as the bottom one.
qvreport::PageDocument Tqretiqueta(const QList<EtiquetaProduto>& tbletiquetas, const QString& fantasia,
                                   const FolhaEscalavel& f)
{
    const Desenho desenho = [&](const EtiquetaProduto& e) {
        std::vector<ReportItem> itens;
        ReportItem retangulo;
        retangulo.name = QStringLiteral("retangulo");
        retangulo.kind = ItemKind::Frame;
        retangulo.rect = QRectF(0, 0, f.largura, f.altura);
        itens.push_back(retangulo);
        for (const ElementoEtiquetaFolha& el : ajustaetq(f.largura, f.altura)) {
            const QRectF caixa(el.esquerda, el.topo, el.largura, el.altura);
            if (el.nome == QLatin1String("barras")) {
                ReportItem i = imagem(el.nome, caixa);
                i.image = barras(e.barra);
                itens.push_back(i);
                continue;
            }
            // Content and style by element name. An element whose name is neither "barras" nor in
            // this table adds nothing to the label, so a new element needs a row here.
            const struct {
                const char* nome;
                QString valor;
                bool negrito;
                Qt::Alignment alinhamento;
            } textos[] = {
                {"fantasia", fantasia, false, Qt::AlignHCenter | Qt::AlignTop},
                {"descricao", e.descricao, false, Qt::AlignLeft | Qt::AlignTop},
                {"un", e.un, false, Qt::AlignLeft | Qt::AlignTop},
                {"ref", e.ref, false, Qt::AlignLeft | Qt::AlignTop},
                {"lbreferencia", QString::fromUtf8("Referência"), true, Qt::AlignLeft | Qt::AlignTop},
                {"barra", e.barra, false, Qt::AlignLeft | Qt::AlignTop},
                {"lbrs", QStringLiteral("R$"), true, Qt::AlignLeft | Qt::AlignTop},
                {"preco", preco(e), false, Qt::AlignLeft | Qt::AlignTop},
            };
            for (const auto& t : textos)
                if (el.nome == QLatin1String(t.nome)) {
                    ReportItem i = texto(el.nome, caixa, el.fonte, t.negrito, t.alinhamento);
                    i.text = t.valor;
                    itens.push_back(i);
                }
        }
        return itens;
    };
    return folha(QStringLiteral("impressao etq"), tbletiquetas, f.colunas,
                 passoColunas(f.colunas, f.margemEsquerdaMm, f.espacoColunasMm), f.alturaBanda, f.margemEsquerdaMm,
                 f.margemSuperiorMm, f.margemSuperiorMm, desenho);
}

qvreport::PageDocument Tqretiquetapqn(const QList<EtiquetaProduto>& tbletiquetas, const FolhaPequena& f)
{
    const Desenho desenho = [](const EtiquetaProduto& e) {
        std::vector<ReportItem> itens;
        ReportItem descricao = texto(QStringLiteral("descricao"), mm(1.9, 4.5, 40.5, 2.9), 6);
        descricao.kind = ItemKind::Memo;
        descricao.text = e.descricao;
        itens.push_back(descricao);
        // The bar code drawn 153 x 60 screen pixels.
        ReportItem img = imagem(QStringLiteral("barras"), QRectF(mmToPx(1.9), mmToPx(8.5), 153, 60));
        // This design does not print the code as a separate text, so a code without an EAN image
        // leaves the area empty.
        img.image = barras(e.barra);
        itens.push_back(img);
        ReportItem ref = texto(QStringLiteral("ref"), mm(1.9, 24.9, 21.7, 2.9), 6);
        ref.text = e.ref;
        itens.push_back(ref);
        ReportItem rs = texto(QStringLiteral("lbrs"), mm(23.8, 24.9, 3.2, 2.9), 6, true);
        rs.text = QStringLiteral("R$");
        itens.push_back(rs);
        ReportItem p = texto(QStringLiteral("preco"), mm(27.0, 24.9, 15.4, 4.0), 7);
        p.text = preco(e);
        itens.push_back(p);
        return itens;
    };
    // The label width is fixed here, so the step depends only on the gap: 3 mm between columns
    // puts the second label at 55.4 mm.
    const qreal passo = mmToPx(52.4 + f.espacoColunasMm);
    return folha(QStringLiteral("impressao etq pqn"), tbletiquetas, f.colunas, passo, mmToPx(32.8), f.margemEsquerdaMm,
                 f.margemSuperiorMm, 0, desenho);
}

// The large framed design, which shows the code as text only. Description and price are bold, and
// the price is aligned right, so longer amounts extend to the left.
qvreport::PageDocument Tqretiquetas(const QList<EtiquetaProduto>& tbletiquetas)
{
    const Desenho desenho = [](const EtiquetaProduto& e) {
        std::vector<ReportItem> itens;
        ReportItem moldura;
        moldura.name = QStringLiteral("retangulo");
        moldura.kind = ItemKind::Frame;
        moldura.rect = mm(1.3, 1.3, 97.1, 27.5);
        itens.push_back(moldura);
        ReportItem d = texto(QStringLiteral("descricao"), mm(2.9, 3.4, 93.4, 6.6), 16, true);
        d.text = e.descricao;
        itens.push_back(d);
        ReportItem b = texto(QStringLiteral("barra"), mm(3.4, 21.2, 42.9, 5.0), 12);
        b.text = e.barra;
        itens.push_back(b);
        ReportItem rs =
            texto(QStringLiteral("lbrs"), mm(92.3, 11.1, 4.5, 5.0), 10, true, Qt::AlignRight | Qt::AlignTop);
        rs.text = QStringLiteral("R$");
        itens.push_back(rs);
        ReportItem p =
            texto(QStringLiteral("preco"), mm(47.9, 17.2, 49.7, 10.1), 24, true, Qt::AlignRight | Qt::AlignTop);
        p.text = preco(e);
        itens.push_back(p);
        return itens;
    };
    // Two columns of 100 mm and two margins of 5 mm fill the 210 mm page exactly, so widening
    // either one would push the second column out. The frame ends at 28.8 mm, within the 30.7 mm
    // row.
    return folha(QStringLiteral("impressao etqs"), tbletiquetas, 2, mmToPx(100), mmToPx(30.7), 5, 5, 5, desenho);
}

void VisualizarFolhaEtiquetas(const qvreport::PageDocument& folha)
{
    qvreport::PrintOptions opcoes;
    // Asks for the preview, so the sheet is shown first instead of being sent directly to a
    // printer.
    opcoes.preview = true;
    qvreport::showOrPrint(folha, opcoes);
}
