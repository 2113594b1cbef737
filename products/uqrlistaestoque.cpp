/*
 * Copies the products of a data set into plain lines, totals their value at cost and at sale
 * price, and prints both as an A4 stock list. The steps are separate: LinhasEstoque makes the
 * lines, TotaisDoEstoque sums them, and the report object takes both and prints them without
 * summing again. One column table drives the headings and the cells, and the cells are found by
 * the column names when a line is printed. The layout runs at the end of Paginas, while the report
 * and the lines its callbacks refer to are still alive.
 */
#include "products/uqrlistaestoque.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

using qvreport::Band;
using qvreport::BandKind;

namespace {

// nome names the detail cell and, after "h_", the heading. It is the printed column's name, not
// always a field: custo_estoque is calculated while printing.
struct ColunaEstoque {
    const char* nome;
    const char* titulo;
    qreal x, w;
    bool direita;
};
// An A4 page less its margins holds the twelve columns in 718 pixels.
constexpr ColunaEstoque kColunasEstoque[] = {
    {"codigo", "Código", 0, 40, true},
    {"ref", "Referência", 44, 62, false},
    {"barra", "Cód. Barras", 108, 78, false},
    {"descricao", "Descrição", 188, 168, false},
    {"un", "UN", 358, 18, false},
    {"marca", "Marca", 378, 56, false},
    {"ncm", "NCM", 436, 48, false},
    {"cest", "CEST", 486, 44, false},
    {"qtde", "Estoque", 532, 44, true},
    {"custo", "Custo", 578, 44, true},
    {"venda", "Preço", 624, 44, true},
    {"custo_estoque", "Total custo", 670, 48, true},
};

// Makes both the bold headings and the empty detail cells, so the two share position, width, font
// size and alignment.
qvreport::ReportItem celula(const ColunaEstoque& c, qreal y, const QString& texto, bool negrito)
{
    return qvreport::Texto(QString::fromLatin1(c.nome), {c.x, y, c.w, 12}, texto, 8, negrito,
                           (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

// Gives an empty text when the data set lacks the field. indexOf compares case exactly, so the
// name must be written as FieldNames() returns it.
QString texto(DataSet& t, int linha, const QStringList& campos, const char* nome)
{
    const int i = static_cast<int>(campos.indexOf(QLatin1String(nome)));
    return i < 0 ? QString() : t.ValueAt(linha, i).toString().trimmed();
}

// A field the data set lacks counts as 0, so its column prints as zero and adds nothing to the
// totals.
double numero(DataSet& t, int linha, const QStringList& campos, const char* nome)
{
    const int i = static_cast<int>(campos.indexOf(QLatin1String(nome)));
    return i < 0 ? 0.0 : t.ValueAt(linha, i).toDouble();
}

void cabecalho(qvreport::Report& report)
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    // The address line is the calculated value endereco_completo rather than a plain column; the
    // callback hands over the settings columns the calculation asks for.
    const QString endereco =
        ValorCalculado(QStringLiteral("sistema"), QStringLiteral("endereco_completo"), [&](const QString& coluna) {
            return sistema.value(coluna);
        }).toString();
    Band& cab = report.addBand(BandKind::PageHeader, 150, QStringLiteral("cabecalho"));
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), endereco, campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), campo("email")},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), 598);
    cab.add(qvreport::Texto(QStringLiteral("documentos"), {120, 80, 598, 14},
                            QStringLiteral("CNPJ: ") + campo("cnpj") + QStringLiteral("   I.E.: ") + campo("ie")));
    // Two lines high, because the date and the page number go into this one item with a line break
    // between them.
    cab.add(qvreport::Texto(QStringLiteral("impresso"), {560, 0, 158, 28}, QString(), 9, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("titulo"), {0, 100, qvreport::kLarguraA4, 18},
                            QStringLiteral("Listagem de produtos do estoque"), 13, true,
                            Qt::AlignHCenter | Qt::AlignTop));
    cab.add(qvreport::Traco(122));
    for (const ColunaEstoque& c : kColunasEstoque) {
        qvreport::ReportItem cabeca = celula(c, 128, QString::fromUtf8(c.titulo), true);
        // celula() names the item after its column; the prefix gives the heading its own name.
        cabeca.name = QStringLiteral("h_") + cabeca.name;
        cab.add(cabeca);
    }
    cab.add(qvreport::Traco(144));
    // The date is taken once and copied into the callback, so all pages show the same day even if
    // midnight passes during the run, and the text outlives this function.
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    cab.beforePrint = [&report, hoje](Band& b, bool&) {
        b.item(QStringLiteral("impresso")).text =
            QStringLiteral("Impresso em ") + hoje + QStringLiteral("\nPágina: ") + QString::number(report.pageNumber());
    };
}

} // namespace

// A data set that is not open gives an empty list. Rows are read by index, in the data set's
// order.
QList<LinhaEstoque> LinhasEstoque(DataSet& produtos)
{
    QList<LinhaEstoque> linhas;
    if (!produtos.Active())
        return linhas;
    const QStringList campos = produtos.FieldNames();
    for (int r = 0; r < produtos.RecordCount(); ++r) {
        LinhaEstoque l;
        l.codigo = texto(produtos, r, campos, "codigo");
        l.ref = texto(produtos, r, campos, "ref");
        l.barra = texto(produtos, r, campos, "barra");
        l.descricao = texto(produtos, r, campos, "descricao");
        l.un = texto(produtos, r, campos, "un");
        l.marca = texto(produtos, r, campos, "marca");
        l.ncm = texto(produtos, r, campos, "ncm");
        l.cest = texto(produtos, r, campos, "CEST");
        l.qtde = numero(produtos, r, campos, "qtde");
        l.custo = numero(produtos, r, campos, "custo");
        l.venda = numero(produtos, r, campos, "venda");
        linhas << l;
    }
    return linhas;
}

// Products with zero or negative stock are left out, so a negative balance does not lower the
// value of the stock. With 10 units at cost 2 and price 3, and -4 units at cost 5, the totals are
// 20 at cost and 30 at sale.
TotaisEstoque TotaisDoEstoque(const QList<LinhaEstoque>& linhas)
{
    TotaisEstoque t;
    for (const LinhaEstoque& l : linhas) {
        if (l.qtde <= 0)
            continue;
        t.custo += l.qtde * l.custo;
        t.venda += l.qtde * l.venda;
    }
    return t;
}

// The totals are kept as given; they agree with the printed lines only if they were made from the
// same list.
Tqrlistaestoque::Tqrlistaestoque(QList<LinhaEstoque> linhas, TotaisEstoque totais)
    : linhas_(std::move(linhas)), totais_(totais)
{}

qvreport::PageDocument Tqrlistaestoque::Paginas()
{
    qvreport::Report report;
    report.title = QStringLiteral("Listagem de produtos do estoque");
    report.previewCaption = report.title;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    report.defaultFont.pixelSize = 8;
    cabecalho(report);

    // The cells are 12 pixels high in a band of 13, in an 8-pixel font, to fit many products on a
    // page.
    Band& det = report.addBand(BandKind::Detail, 13, QStringLiteral("detalhe"));
    for (const ColunaEstoque& c : kColunasEstoque)
        det.add(celula(c, 0, QString(), false));
    const QList<LinhaEstoque>& linhas = linhas_;
    // Called with the index of the line to print; it holds the list by reference, which the member
    // linhas_ keeps alive during the run.
    qvreport::DetalhePorLinha(report, det, linhas.size(), [&linhas](Band& b, qsizetype linha) {
        const LinhaEstoque& l = linhas.at(linha);
        const auto poe = [&b](const char* nome, const QString& t) { b.item(QLatin1String(nome)).text = t; };
        poe("codigo", l.codigo);
        poe("ref", l.ref);
        poe("barra", l.barra);
        poe("descricao", l.descricao);
        poe("un", l.un);
        poe("marca", l.marca);
        poe("ncm", l.ncm);
        poe("cest", l.cest);
        poe("qtde", FormataQtde(l.qtde).trimmed());
        poe("custo", FormataValor(l.custo).trimmed());
        poe("venda", FormataValor(l.venda).trimmed());
        // Calculated for all lines, including those with negative stock: -4 units at cost 5 print
        // as -20, though TotaisDoEstoque skips them. The column may therefore add up to less than
        // the total at the end.
        poe("custo_estoque", FormataValor(l.qtde * l.custo).trimmed());
    });

    Band& soma = report.addBand(BandKind::Summary, 70, QStringLiteral("resumo"));
    soma.add(qvreport::Traco(2));
    // Adds a label ending at 590 and its value ending at 718, at height y in the summary band. The
    // value is formatted here, so the totals come in as numbers.
    const auto total = [&soma](int y, const char* nome, const char* rotulo, double valor) {
        soma.add(qvreport::Texto(QStringLiteral("lb") + QLatin1String(nome), {300, qreal(y), 290, 16},
                                 QString::fromUtf8(rotulo), 11, true, Qt::AlignRight | Qt::AlignTop));
        soma.add(qvreport::Texto(QLatin1String(nome), {598, qreal(y), 120, 16}, FormataValor(valor).trimmed(), 11, true,
                                 Qt::AlignRight | Qt::AlignTop));
    };
    total(8, "total_custo", "Valor de custo total do estoque R$", totais_.custo);
    total(28, "total_venda", "Valor de venda total do estoque R$", totais_.venda);
    // Sale value less cost value of the stock on hand: 30 - 20 gives 10. It is negative when the
    // stock is priced below its cost.
    total(48, "total_lucro_bruto", "Lucro bruto estimado R$", totais_.venda - totais_.custo);
    return qvreport::ReportLayout::run(report);
}
