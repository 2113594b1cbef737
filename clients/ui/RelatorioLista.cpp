/*
 * Turns a RelatorioLista into laid-out A4 pages: a page header, one detail band used for each row,
 * and a summary band with the footer's figures. The layout asks onDataRecord for a row and
 * beforePrint fills the cells from it; the two share a row index and find cells by the names c0,
 * c1 and so on. The callbacks refer to the local report and to the caller's list, so the layout is
 * run before PaginasRelatorioLista returns.
 */
#include "clients/ui/RelatorioLista.h"

#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <memory>

using qvreport::Band;
using qvreport::BandKind;
using qvreport::kLarguraA4;
using qvreport::ReportItem;
using qvreport::Texto;
using qvreport::Traco;

namespace {

// Height of a detail row and also the step between head lines, from which the header's height is
// worked out.
constexpr qreal kLinha = 15;

qvreport::Empresa empresa()
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    qvreport::Empresa e;
    e.fantasia = campo("fantasia");
    e.razao = campo("razao");
    e.endereco = campo("endereco");
    e.bairro = campo("bairro");
    e.cidade = campo("cidade");
    e.uf = campo("uf");
    e.telefone = campo("telefone");
    e.email = campo("email");
    return e;
}

// Used for headings and details alike, which keeps a heading exactly over its column: x, width and
// alignment come from the same ColunaLista. The name built from the column number is how the
// detail's beforePrint finds the cell again.
ReportItem celula(const ColunaLista& c, int coluna, qreal y, const QString& texto, bool negrito)
{
    return Texto(QStringLiteral("c%1").arg(coluna), {c.x, y, c.largura, 13}, texto, 9, negrito,
                 (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void cabecalho(qvreport::Report& report, const RelatorioLista& r)
{
    // Where the head lines end: they start at 124 and take 15 each, so two lines give 154. The
    // band is 24 higher, 178, to hold the rule at 156, the column heads at 159 and the rule at
    // 175.
    const qreal linhas = 124 + kLinha * static_cast<qreal>(r.cabecalho.size());
    Band& cab = report.addBand(BandKind::PageHeader, linhas + 24, QStringLiteral("cabecalho"));
    const qvreport::Empresa e = empresa();
    qvreport::CabecalhoEmpresa(cab, e, ProgramFolder::file(QStringLiteral("logo.bmp")), kLarguraA4 - 120);
    // Replaces the text of an item that CabecalhoEmpresa has placed, so it has to follow that
    // call.
    cab.item(QStringLiteral("telefone")).text = QStringLiteral("Fone(s): ") + e.telefone;
    cab.add(Texto(QStringLiteral("pagina"), {kLarguraA4 - 118, 0, 118, 14}, QString(), 10, false,
                  Qt::AlignRight | Qt::AlignTop));
    cab.add(Traco(96));
    cab.add(
        Texto(QStringLiteral("titulo"), {0, 102, kLarguraA4, 18}, r.titulo, 14, true, Qt::AlignHCenter | Qt::AlignTop));
    qreal y = 124;
    for (const QString& l : r.cabecalho) {
        // The number in the name is recovered from the position: at y 139 it is (139 - 124) / 15 =
        // 1.
        cab.add(
            Texto(QStringLiteral("linha%1").arg(static_cast<int>((y - 124) / kLinha)), {0, y, kLarguraA4, 14}, l, 10));
        y += kLinha;
    }
    cab.add(Traco(y + 2));
    for (size_t i = 0; i < r.colunas.size(); ++i) {
        ReportItem h = celula(r.colunas[i], static_cast<int>(i), y + 5, QString::fromUtf8(r.colunas[i].titulo), true);
        // The heads become hc0, hc1 and so on, apart from the names of the detail cells.
        h.name = QStringLiteral("h") + h.name;
        cab.add(h);
    }
    cab.add(Traco(y + 21));
    // The page number is known during layout, so the item was added empty and gets its text just
    // before the band prints.
    cab.beforePrint = [&report](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report.pageNumber());
    };
}

} // namespace

qvreport::PageDocument PaginasRelatorioLista(const RelatorioLista& r)
{
    qvreport::Report report;
    report.title = r.titulo;
    report.previewCaption = r.titulo;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    report.defaultFont.pixelSize = 9;
    cabecalho(report, r);

    Band& det = report.addBand(BandKind::Detail, kLinha, QStringLiteral("detalhe"));
    for (size_t i = 0; i < r.colunas.size(); ++i)
        det.add(celula(r.colunas[i], static_cast<int>(i), 1, QString(), false));
    // The row index both callbacks work on; the shared pointer keeps it alive for as long as
    // either of them exists.
    auto atual = std::make_shared<size_t>(0);
    report.onDataRecord = [atual, &r](int index) {
        // With three rows, indexes 0 to 2 are accepted and 3 is refused.
        if (index < 0 || static_cast<size_t>(index) >= r.linhas.size())
            return false;
        *atual = static_cast<size_t>(index);
        return true;
    };
    det.beforePrint = [atual, &r](Band& b, bool& imprimir) {
        // With an empty list even index 0 is past the end, so the band is suppressed instead of
        // reading a missing row.
        if (*atual >= r.linhas.size()) {
            imprimir = false;
            return;
        }
        const QStringList& linha = r.linhas[*atual];
        // value() gives an empty string past the end, so a row with fewer texts than columns
        // prints blanks.
        for (size_t i = 0; i < r.colunas.size(); ++i)
            b.item(QStringLiteral("c%1").arg(i)).text = linha.value(static_cast<int>(i));
    };

    // The figures start below the footer's title when there is one, otherwise near the rule. Three
    // figures under a title make the band 26 + 3 * 17 + 6 = 83 high.
    const qreal inicio = r.tituloRodape.isEmpty() ? 8 : 26;
    Band& soma = report.addBand(BandKind::Summary, inicio + 17 * static_cast<qreal>(r.rodape.size()) + 6,
                                QStringLiteral("rodape"));
    soma.add(Traco(2));
    if (!r.tituloRodape.isEmpty())
        soma.add(Texto(QStringLiteral("totais"), {0, 6, 200, 16}, r.tituloRodape, 12, true));
    qreal y = inicio;
    int n = 0;
    for (const auto& [rotulo, valor] : r.rodape) {
        soma.add(Texto(QStringLiteral("r%1").arg(n), {kLarguraA4 - 420, y, 290, 15}, rotulo, 11, true,
                       Qt::AlignRight | Qt::AlignTop));
        soma.add(Texto(QStringLiteral("v%1").arg(n), {kLarguraA4 - 120, y, 120, 15}, valor, 11, true,
                       Qt::AlignRight | Qt::AlignTop));
        y += 17;
        ++n;
    }
    return qvreport::ReportLayout::run(report);
}

void VisualizarRelatorioLista(const RelatorioLista& relatorio)
{
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    qvreport::showOrPrint(PaginasRelatorioLista(relatorio), opcoes);
}
