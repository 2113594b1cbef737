/*
 * Turns the rows of a payables cursor into plain lines and prints them as the list of open titles,
 * and holds the head, detail and total builders that the paid list uses as well. LinhasCP copies
 * the cursor's rows, so printing no longer depends on the cursor. A report calls Cabecalho, then
 * Detalhe, then adds its summary band and runs the layout. The builders leave callbacks in the
 * report that refer to the report itself and to the caller's lines, so both must stay in place
 * until the run is over.
 */
#include "products/uqrcp.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <memory>

using qvreport::Band;
using qvreport::BandKind;

namespace {

// The names data, documento, vencimento, valor and fornecedor are filled by Detalhe; tipo,
// descricao and grupo by the callback in Tqrcp::Paginas. The last column ends at 622 + 96 = 718
// pixels.
constexpr RelatorioCP::Coluna kColunasCP[] = {
    {"data", "Data", 0, 56, false},
    {"documento", "Documento", 58, 76, false},
    {"vencimento", "Vencim.", 136, 56, false},
    {"valor", "Valor", 194, 64, true},
    {"tipo", "Tipo de Conta", 264, 108, false},
    {"fornecedor", "Fornecedor", 376, 120, false},
    {"descricao", "Descrição", 500, 118, false},
    {"grupo", "Grupo", 622, 96, false},
};

// Gives the text as the data set displays it, or an empty one when the cursor lacks the field
// (campo is -1).
QString texto(DataSet& cp, int linha, int campo) { return campo < 0 ? QString() : cp.DisplayTextAt(linha, campo); }

} // namespace

// Both dates go in as plain text, without being parsed: "01/03" and "31/03" give "Do período de
// 01/03 a 31/03".
QString PeriodoCP(const QString& inicio, const QString& fim)
{
    return QStringLiteral("Do período de ") + inicio + QStringLiteral(" a ") + fim;
}

// The field positions are looked up once, before the loop, and the rows are then read by row and
// field index.
QList<LinhaCP> LinhasCP(DataSet& cp)
{
    const QStringList nomes = cp.FieldNames();
    // Matches without regard to case, so the spelling of a name in the query does not matter. The
    // first match wins, and -1 stands for a field the cursor does not have.
    const auto indice = [&nomes](const char* nome) {
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int data = indice("data"), documento = indice("documento"), vencimento = indice("vencimento");
    const int valor = indice("valor"), tipo = indice("tipo"), desc = indice("desc_tipo"), codigo = indice("codigo");
    const int nome = indice("nome"), descricao = indice("descricao"), grupo = indice("grupo");
    const int dtbaixa = indice("dtbaixa"), vlpgto = indice("vlpgto");
    QList<LinhaCP> linhas;
    for (int r = 0; r < cp.RecordCount(); ++r) {
        LinhaCP l;
        l.data = cp.ValueAt(r, data).toDate();
        l.documento = texto(cp, r, documento);
        l.vencimento = cp.ValueAt(r, vencimento).toDate();
        l.valor = cp.ValueAt(r, valor).toDouble();
        // tipo and codigo are taken as stored values, while the descriptive fields go through
        // texto() and come as displayed.
        l.tipo = cp.ValueAt(r, tipo).toString();
        l.desc_tipo = texto(cp, r, desc);
        l.codigo = cp.ValueAt(r, codigo).toString();
        l.nome = texto(cp, r, nome);
        l.descricao = texto(cp, r, descricao);
        l.grupo = texto(cp, r, grupo);
        // A cursor without the payment fields still gives usable lines: the payment date stays
        // null and the amount paid 0.
        l.dtbaixa = dtbaixa < 0 ? QDate() : cp.ValueAt(r, dtbaixa).toDate();
        l.vlpgto = vlpgto < 0 ? 0 : cp.ValueAt(r, vlpgto).toDouble();
        linhas << l;
    }
    return linhas;
}

namespace RelatorioCP {

// Sets up the page and adds the head band. The report is captured by reference for the page
// number, so the caller must run the layout on this same object and not on a copy. colunas must
// hold at least n entries.
void Cabecalho(qvreport::Report& report, const QString& titulo, const QString& periodo, const Coluna* colunas, int n)
{
    report.title = titulo;
    report.previewCaption = titulo;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    report.defaultFont.pixelSize = 10;
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    Band& cab = report.addBand(BandKind::PageHeader, 166, QStringLiteral("cabecalho"));
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), campo("endereco"), campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), campo("email")},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), 470);
    const qreal direita = qvreport::kLarguraA4 - 130;
    // The issue date is fixed when the head is built and is the same on all pages; only the page
    // number below it is filled in while printing.
    cab.add(qvreport::Texto(QStringLiteral("emitido"), {direita, 0, 130, 14},
                            QStringLiteral("Emitido em ") + FormataDataCurta(Clock::today()), 10, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("pagina"), {direita, 16, 130, 14}, QString(), 10, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Traco(96));
    cab.add(qvreport::Texto(QStringLiteral("titulo"), {0, 102, qvreport::kLarguraA4, 20}, titulo, 15, true,
                            Qt::AlignHCenter | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("periodo"), {0, 124, qvreport::kLarguraA4, 14}, periodo, 11, false,
                            Qt::AlignHCenter | Qt::AlignTop));
    // The headings use the same column table that is given to Detalhe; passing both the same table
    // and n is what keeps headings and cells aligned.
    for (int i = 0; i < n; ++i) {
        const Coluna& c = colunas[i];
        cab.add(qvreport::Texto(QStringLiteral("h_") + QLatin1String(c.nome), {c.x, 146, c.w, 14},
                                QString::fromUtf8(c.titulo), 10, true,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    }
    cab.add(qvreport::Traco(162));
    cab.beforePrint = [&report](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report.pageNumber());
    };
}

// linhas is kept by reference in both callbacks, so it must outlive the layout run; the reports
// pass their own member list, not a temporary. The columns must include the five names that are
// filled here for both lists.
void Detalhe(qvreport::Report& report, const QList<LinhaCP>& linhas, const Coluna* colunas, int n,
             std::function<void(Band&, const LinhaCP&)> preenche)
{
    Band& det = report.addBand(BandKind::Detail, 15, QStringLiteral("detalhe"));
    for (int i = 0; i < n; ++i) {
        // Right-aligned columns hold the amounts and stay plain one-line texts; the others are
        // turned into growing memos.
        const Coluna& c = colunas[i];
        qvreport::ReportItem item = qvreport::Texto(QLatin1String(c.nome), {c.x, 1, c.w, 13}, QString(), 9, false,
                                                    (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        // A text longer than its column goes on in lines below (the line
        // grows with it) rather than being cut: a purchase's instalment
        // names its note number at the end of its description.
        if (!c.direita) {
            item.kind = qvreport::ItemKind::Memo;
            item.autoGrow = true;
        }
        det.add(item);
    }
    // The index passes from onDataRecord to beforePrint through this shared value, which lives as
    // long as the callbacks do. It starts at -1, before the first line.
    auto atual = std::make_shared<int>(-1);
    report.onDataRecord = [atual, &linhas](int index) {
        if (index >= linhas.size())
            return false;
        *atual = index;
        return true;
    };
    det.beforePrint = [atual, &linhas, preenche = std::move(preenche)](Band& b, bool& imprimir) {
        // No current line means nothing to print, and linhas.at() must not be reached with such an
        // index.
        if (*atual < 0 || *atual >= linhas.size()) {
            imprimir = false;
            return;
        }
        const LinhaCP& l = linhas.at(*atual);
        b.item(QStringLiteral("data")).text = FormataDataCurta(l.data);
        b.item(QStringLiteral("documento")).text = l.documento;
        b.item(QStringLiteral("vencimento")).text = FormataDataCurta(l.vencimento);
        b.item(QStringLiteral("valor")).text = FormataValor(l.valor).trimmed();
        // Joins code and name, so code 12 prints as "12 - " followed by the creditor's name.
        b.item(QStringLiteral("fornecedor")).text = l.codigo + QStringLiteral(" - ") + l.nome;
        // Runs after the shared cells are set, so a report could also replace one of them here.
        preenche(b, l);
    };
}

// The label ends at 400 + 190 = 590 and the value box spans 598 to 718, which leaves 8 pixels
// between them and lines the value up with the right edge of the page. The label item is named
// "lb" plus nome.
void Total(Band& soma, const char* nome, const char* rotulo, const QString& valor, qreal y)
{
    soma.add(qvreport::Texto(QStringLiteral("lb") + QLatin1String(nome), {400, y, 190, 16}, QString::fromUtf8(rotulo),
                             11, true, Qt::AlignRight | Qt::AlignTop));
    soma.add(qvreport::Texto(QLatin1String(nome), {598, y, 120, 16}, valor, 11, true, Qt::AlignRight | Qt::AlignTop));
}

} // namespace RelatorioCP

Tqrcp::Tqrcp(QList<LinhaCP> linhas) : linhas_(std::move(linhas)) {}

// The period and the three totals are printed as the caller set them and are not summed from the
// lines, so they must be assigned before this call.
qvreport::PageDocument Tqrcp::Paginas()
{
    qvreport::Report report;
    const int n = static_cast<int>(std::size(kColunasCP));
    RelatorioCP::Cabecalho(report, QStringLiteral("Contas a Pagar"), periodo, kColunasCP, n);
    RelatorioCP::Detalhe(report, linhas_, kColunasCP, n, [](Band& b, const LinhaCP& l) {
        // The type prints as its stored code, a space and its description in one cell.
        b.item(QStringLiteral("tipo")).text = l.tipo + u' ' + l.desc_tipo;
        b.item(QStringLiteral("descricao")).text = l.descricao;
        b.item(QStringLiteral("grupo")).text = l.grupo;
    });
    // The totals stand 18 pixels apart; the last starts at 44 and ends at 60, inside the band's
    // 64. A fourth would need a taller band.
    Band& soma = report.addBand(BandKind::Summary, 64, QStringLiteral("resumo"));
    soma.add(qvreport::Traco(2));
    RelatorioCP::Total(soma, "total", "Total R$", total, 8);
    RelatorioCP::Total(soma, "vencido", "Vencido R$", vencido, 26);
    RelatorioCP::Total(soma, "avencer", "A Vencer R$", aVencer, 44);
    return qvreport::ReportLayout::run(report);
}
