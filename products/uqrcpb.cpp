/*
 * Lays out the list of paid titles with the head, detail and total builders of the open list,
 * adding its own column table and the payment cells. The lines come in through the constructor,
 * while the period and the totals are public texts that the caller sets before asking for the
 * pages.
 */
#include "products/uqrcpb.h"

#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

using qvreport::Band;
using qvreport::BandKind;

namespace {

// dtbaixa, vlpgto and encargos are filled by the callback in Paginas, the other names by Detalhe.
// The supplier column closes the row at 512 + 206 = 718 pixels.
constexpr RelatorioCP::Coluna kColunasCPB[] = {
    {"data", "Data", 0, 60, false},
    {"documento", "Documento", 64, 76, false},
    {"vencimento", "Vencim.", 144, 60, false},
    {"valor", "Valor", 208, 70, true},
    {"dtbaixa", "Dt.Pgto.", 290, 60, false},
    {"vlpgto", "Vl.Pago R$", 352, 72, true},
    {"encargos", "Encargos R$", 428, 72, true},
    {"fornecedor", "Nome do Fornecedor", 512, 206, false},
};

} // namespace

Tqrcpb::Tqrcpb(QList<LinhaCP> linhas) : linhas_(std::move(linhas)) {}

qvreport::PageDocument Tqrcpb::Paginas()
{
    qvreport::Report report;
    const int n = static_cast<int>(std::size(kColunasCPB));
    RelatorioCP::Cabecalho(report, QStringLiteral("Contas a Pagar Baixadas"), periodo, kColunasCPB, n);
    // A title of 100 paid with 105 shows charges of 5; paid with 95 it shows -5.
    RelatorioCP::Detalhe(report, linhas_, kColunasCPB, n, [](Band& b, const LinhaCP& l) {
        b.item(QStringLiteral("dtbaixa")).text = FormataDataCurta(l.dtbaixa);
        b.item(QStringLiteral("vlpgto")).text = FormataValor(l.vlpgto).trimmed();
        // What was paid over the nominal amount (negative when less was paid).
        b.item(QStringLiteral("encargos")).text = FormataValor(l.vlpgto - l.valor).trimmed();
    });
    Band& soma = report.addBand(BandKind::Summary, 64, QStringLiteral("resumo"));
    soma.add(qvreport::Traco(2));
    // These are the texts given by the caller; nothing here checks them against the sum of the
    // lines.
    RelatorioCP::Total(soma, "totalnominal", "Total nominal R$", nominal, 8);
    RelatorioCP::Total(soma, "totaldespesas", "Despesas R$", encargos, 26);
    RelatorioCP::Total(soma, "totalcorrigido", "Total corrigido R$", pago, 44);
    return qvreport::ReportLayout::run(report);
}
