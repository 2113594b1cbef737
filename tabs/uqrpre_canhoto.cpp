/*
 * Lays out an A4 report for one pre record with its items and can write it to a PDF. The
 * constructor reads the data and builds the bands; Paginas then runs the layout, which calls the
 * functions stored in the report to fill in page numbers and item lines. Those functions share the
 * item rows and a row index, and one of them refers to the object itself, so the object must stay
 * in place until Paginas has returned.
 */
#include "tabs/uqrpre_canhoto.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/Barcodes.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PdfOutput.h"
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

constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignTop;

// One column of the item lines: its title, the pre1 column it shows and how.
struct Coluna {
    // Used in three ways: as the pre1 column to read, as the name of the text in the item line
    // and, with t in front, as the name of the title. A changed name must still match the database
    // column.
    const char* nome;
    const char* titulo;
    qreal x, largura;
    // Also decides the format: right-aligned columns print as numbers, the others as plain text.
    bool direita;
};
// Each column starts 2 or 3 units after the end of the one before, for example 82 after 0 + 80.
// The last ends at 650 + 68 = 718, the right edge that header fields and totals also use.
constexpr Coluna kColunas[] = {
    {"ref", "Referência", 0, 80, false},
    {"descricao", "Descrição do Produto", 82, 250, false},
    {"un", "UN", 334, 30, false},
    {"marca", "Marca / Fabricante", 366, 110, false},
    {"qtde", "Qtde", 478, 55, true},
    {"valor_bruto_unitario", "Preço", 535, 60, true},
    {"desconto_percentual", "Desc. %", 597, 50, true},
    {"valor_liquido_total", "Total", 650, 68, true},
};

QString dinheiro(const QVariant& v) { return FormataValor(v.toDouble()).trimmed(); }

// Reads the first row only. No row, an unknown column and a null value alike give an empty text,
// so a record without a delivery row in pre8 still prints.
QString campo(const RowSet& rs, const char* coluna)
{
    if (rs.rows.empty())
        return {};
    const int i = rs.fieldIndex(QLatin1String(coluna));
    const QVariant v = i < 0 ? QVariant() : rs.rows.front().value(i);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A caption in bold and its value right after it.
void rotulado(Band& b, const QString& nome, qreal x, qreal y, qreal larguraRotulo, qreal largura, const QString& rotulo,
              const QString& valor)
{
    // largura covers caption and value together: the date has x 420, width 150 and a caption of
    // 40, so its value starts at 460 and is 110 wide.
    b.add(Texto(QStringLiteral("lb") + nome, {x, y, larguraRotulo, 14}, rotulo, 11, true));
    b.add(Texto(nome, {x + larguraRotulo, y, largura - larguraRotulo, 14}, valor, 11));
}

} // namespace

Tqrpre_canhoto::Tqrpre_canhoto(qint64 numero, const QString& titulo)
{
    Database& banco = dm().dbdados;
    // The left join keeps a record that has no matching client; the name then comes from pre
    // itself.
    const RowSet pre = banco.Select(
        QStringLiteral("select p.*, coalesce(c.nome, p.nome) as nome_cliente, c.fone as fone_cliente from pre p "
                       "left join cliente c on c.codigo=p.codigo where p.numero=?"),
        {numero});
    const RowSet entrega = banco.Select(QStringLiteral("select * from pre8 where numero=?"), {numero});
    // Held by a shared pointer because the functions stored in the report read the rows after this
    // constructor has ended.
    auto itens = std::make_shared<RowSet>(
        banco.Select(QStringLiteral("select * from pre1 where numero=? order by item"), {numero}));
    const Currency adiantamentos = MoedaDaColuna(
        banco.SelectValue(QStringLiteral("select sum(valor_entrada) from pre2 where numero=?"), {numero}));

    report_.title = titulo.trimmed() + u' ' + QString::number(numero);
    report_.previewCaption = report_.title;
    report_.marginTopMm = report_.marginBottomMm = report_.marginLeftMm = report_.marginRightMm = 10;
    montaCabecalho(numero, titulo, pre, entrega);
    montaTitulos();
    montaItens(std::move(itens));
    montaTotais(pre, entrega, adiantamentos);
}

// The shop, the record, its client, delivery and observations.
void Tqrpre_canhoto::montaCabecalho(qint64 numero, const QString& titulo, const RowSet& pre, const RowSet& entrega)
{
    const SistemaSettings sistema(dm().dbdados);
    const auto empresa = [&sistema](const char* coluna) { return sistema.text(QLatin1String(coluna)).trimmed(); };
    // The lowest line of text starts at 229 and is 14 high, so it ends at 243 of the 250. Another
    // line below it needs a taller band.
    Band& cab = report_.addBand(BandKind::PageHeader, 250, QStringLiteral("cabecalho"));
    qvreport::Empresa e;
    e.fantasia = empresa("fantasia");
    e.razao = empresa("razao");
    e.endereco =
        ValorCalculado(QStringLiteral("sistema"), QStringLiteral("endereco_completo"), [&sistema](const QString& c) {
            return sistema.value(c);
        }).toString();
    e.bairro = empresa("bairro");
    e.cidade = empresa("cidade");
    e.uf = empresa("uf");
    e.telefone = empresa("telefone");
    e.email = empresa("email");
    qvreport::CabecalhoEmpresa(cab, e, ProgramFolder::file(QStringLiteral("logo.bmp")), kLarguraA4 - 120);
    cab.add(Traco(95));
    cab.add(Texto(QStringLiteral("titulo"), {0, 100, 170, 20}, titulo, 15, true));
    cab.add(Texto(QStringLiteral("numero"), {170, 100, 200, 20}, QString::number(numero), 15, true));
    // Without a row the date and the time stay invalid, and Qt turns an invalid date or time into
    // an empty text.
    const QDate data =
        pre.rows.empty() ? QDate() : pre.rows.front().value(pre.fieldIndex(QStringLiteral("data"))).toDate();
    const QTime hora =
        pre.rows.empty() ? QTime() : pre.rows.front().value(pre.fieldIndex(QStringLiteral("hora"))).toTime();
    rotulado(cab, QStringLiteral("data"), 420, 104, 40, 150, QStringLiteral("Data:"),
             data.toString(QStringLiteral("dd/MM/yyyy")));
    rotulado(cab, QStringLiteral("hora"), 590, 104, 40, 128, QStringLiteral("Hora:"),
             hora.toString(QStringLiteral("HH:mm")));
    const QDateTime agora = Clock::now();
    cab.add(Texto(QStringLiteral("emissao"), {0, 124, 400, 14},
                  QStringLiteral("Impresso em: ") + DataHoraImpressa(agora), 10));
    cab.add(Texto(QStringLiteral("pagina"), {kLarguraA4 - 150, 124, 150, 14}, QString(), 10, false, kDireita));
    // The page number isn't known while the band is being built, so the empty text added above is
    // filled in when the band prints.
    cab.beforePrint = [this](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report_.pageNumber());
    };
    cab.add(Traco(140));
    rotulado(cab, QStringLiteral("cliente"), 0, 146, 50, 400, QStringLiteral("Cliente"),
             campo(pre, "codigo") + QStringLiteral(" - ") + campo(pre, "nome_cliente"));
    rotulado(cab, QStringLiteral("fone"), 410, 146, 62, 160, QStringLiteral("Telefone:"), campo(pre, "fone_cliente"));
    cab.add(Texto(QStringLiteral("id1"), {575, 146, 143, 14}, campo(pre, "id1"), 11, true, kDireita));
    cab.add(Texto(QStringLiteral("lbentrega"), {0, 164, 60, 14}, QStringLiteral("Entrega:"), 11, true));
    rotulado(cab, QStringLiteral("endereco"), 60, 164, 32, 360, QStringLiteral("Rua:"),
             campo(entrega, "entrega_endereco"));
    rotulado(cab, QStringLiteral("nro"), 420, 164, 32, 100, QStringLiteral("Nro:"), campo(entrega, "entrega_nro"));
    rotulado(cab, QStringLiteral("complemento"), 520, 164, 90, 198, QStringLiteral("Complemento:"),
             campo(entrega, "entrega_complemento"));
    rotulado(cab, QStringLiteral("bairro_entrega"), 60, 180, 48, 230, QStringLiteral("Bairro:"),
             campo(entrega, "entrega_bairro"));
    rotulado(cab, QStringLiteral("cidade_entrega"), 290, 180, 50, 230, QStringLiteral("Cidade:"),
             campo(entrega, "entrega_cidade") + QStringLiteral(" ") + campo(entrega, "entrega_uf"));
    rotulado(cab, QStringLiteral("cep"), 520, 180, 34, 198, QStringLiteral("Cep:"), campo(entrega, "entrega_cep"));
    rotulado(cab, QStringLiteral("referencia"), 60, 196, 75, 658, QStringLiteral("Referência:"),
             campo(entrega, "entrega_referencia"));
    cab.add(Texto(QStringLiteral("lbobs"), {0, 214, 110, 14}, QStringLiteral("Observações - >"), 11, true));
    cab.add(Texto(QStringLiteral("obs1"), {110, 214, 300, 14}, campo(pre, "obs1_venda")));
    cab.add(Texto(QStringLiteral("obs2"), {415, 214, 303, 14}, campo(pre, "obs2_venda")));
    cab.add(Texto(QStringLiteral("obs3"), {110, 229, 300, 14}, campo(pre, "obs3_venda")));
    cab.add(Texto(QStringLiteral("obs4"), {415, 229, 303, 14}, campo(pre, "obs4_venda")));
}

void Tqrpre_canhoto::montaTitulos()
{
    Band& titulos = report_.addBand(BandKind::ColumnHeader, 20, QStringLiteral("titulos"));
    titulos.add(Traco(0));
    // Titles and item lines take x, width and alignment from the same kColunas entry, which keeps
    // them in line.
    for (const Coluna& c : kColunas)
        titulos.add(Texto(QStringLiteral("t") + QLatin1String(c.nome), {c.x, 3, c.largura, 14},
                          QString::fromUtf8(c.titulo), 11, true, c.direita ? kDireita : Qt::AlignLeft | Qt::AlignTop));
    titulos.add(Traco(19));
}

// One line per item.
void Tqrpre_canhoto::montaItens(std::shared_ptr<RowSet> itens)
{
    Band& det = report_.addBand(BandKind::Detail, 16, QStringLiteral("itens"));
    for (const Coluna& c : kColunas)
        det.add(Texto(QLatin1String(c.nome), {c.x, 1, c.largura, 14}, QString(), 10, false,
                      c.direita ? kDireita : Qt::AlignLeft | Qt::AlignTop));
    // Links the two functions below: onDataRecord stores the row number and beforePrint prints
    // that row. It starts at -1, which is no valid row, so onDataRecord must accept a record
    // before the band prints.
    auto atual = std::make_shared<int>(-1);
    // Returning false means there are no more rows. With three items, 0, 1 and 2 are accepted and
    // 3 is refused; with no items, 0 is refused already.
    report_.onDataRecord = [itens, atual](int i) {
        if (i >= static_cast<int>(itens->rows.size()))
            return false;
        *atual = i;
        return true;
    };
    det.beforePrint = [itens, atual](Band& b, bool&) {
        const Row& r = itens->rows[static_cast<size_t>(*atual)];
        for (const Coluna& c : kColunas) {
            const QVariant v = r.value(itens->fieldIndex(QLatin1String(c.nome)));
            QString t = v.isNull() ? QString() : v.toString();
            if (QLatin1String(c.nome) == QLatin1String("qtde"))
                t = FormataNumero(v.toDouble(), 3);
            else if (c.direita)
                t = FormataNumero(v.toDouble(), 2);
            b.item(QLatin1String(c.nome)).text = t;
        }
    };
}

// Totals, footer lines and the record's code.
void Tqrpre_canhoto::montaTotais(const RowSet& pre, const RowSet& entrega, Currency adiantamentos)
{
    const ConfignfSettings confignf(dm().dbdados);
    Band& soma = report_.addBand(BandKind::Summary, 150, QStringLiteral("totais"));
    soma.add(Traco(2));
    // The amounts are taken as stored: liquido isn't recalculated from the lines above it, and
    // adiantamentos is shown without being subtracted here. An empty field becomes 0 before it is
    // formatted, so a missing delivery row shows a zero fee.
    const struct {
        const char* nome;
        const char* rotulo;
        QString valor;
    } totais[] = {
        {"produtos", "Valor bruto R$", dinheiro(campo(pre, "produtos").toDouble())},
        {"descontos", "Desconto R$", dinheiro(campo(pre, "descontos").toDouble())},
        {"taxa_entrega", "Taxa de entrega R$", dinheiro(campo(entrega, "entrega_taxa_entrega").toDouble())},
        {"adiantamentos", "Adiantamentos R$", FormataValor(adiantamentos).trimmed()},
        {"liquido", "Total R$", dinheiro(campo(pre, "liquido").toDouble())},
    };
    // The five lines start at 8, 25, 42, 59 and 76, so the last ends at 91, well inside the band
    // of 150.
    qreal y = 8;
    for (const auto& t : totais) {
        soma.add(Texto(QStringLiteral("lb") + QLatin1String(t.nome), {470, y, 140, 15}, QString::fromUtf8(t.rotulo), 11,
                       true, kDireita));
        soma.add(Texto(QLatin1String(t.nome), {618, y, 100, 15}, t.valor, 11, true, kDireita));
        y += 17;
    }
    soma.add(
        Texto(QStringLiteral("linha1"), {0, 8, 460, 14}, confignf.text(QStringLiteral("orcamento_linha1")).trimmed()));
    soma.add(
        Texto(QStringLiteral("linha2"), {0, 24, 460, 14}, confignf.text(QStringLiteral("orcamento_linha2")).trimmed()));
    ReportItem barras;
    barras.name = QStringLiteral("barras");
    barras.kind = qvreport::ItemKind::Image;
    barras.rect = {0, 50, 220, 60};
    barras.fit = qvreport::ImageFit::Stretch;
    // The bars are stretched to the 220 by 60 area, and smoothing would blur their edges.
    barras.smooth = false;
    barras.vectors = true;
    const QString id1 = campo(pre, "id1");
    // A code of another length gets no bars: the image stays empty, and the text below still shows
    // the code.
    if (id1.size() == 13)
        barras.image = qvreport::ean(id1);
    soma.add(barras);
    soma.add(Texto(QStringLiteral("id1_barras"), {0, 112, 220, 14}, id1, 10, false, Qt::AlignHCenter | Qt::AlignTop));
}

// The records were read in the constructor, so a later change to them in the database doesn't
// appear in these pages.
qvreport::PageDocument Tqrpre_canhoto::Paginas() { return qvreport::ReportLayout::run(report_); }

void ExportarOrcamentoPDF(qint64 numero, const QString& arquivo)
{
    // For record 123 the document title becomes ORCAMENTO Nr.: 123. The local object lives until
    // the pages have been laid out and written, as the stored functions require.
    Tqrpre_canhoto relatorio(numero, QStringLiteral("ORCAMENTO Nr.:"));
    qvreport::writePdf(relatorio.Paginas(), arquivo);
}
