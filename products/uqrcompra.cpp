/*
 * Reads one purchase, its supplier and its items from the database into a plain record, and lays
 * such a record out as A4 pages. GuiaDaCompra does the reading; Paginas works on the copy its
 * object holds and goes to the database only for the shop's own data in the head. A single detail
 * band serves all items: one callback notes which item is current, another writes that item's
 * texts into the band just before it prints. The callbacks refer to the local report and to the
 * object's items, so the layout has to finish inside Paginas.
 */
#include "products/uqrcompra.h"

#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"
#include "products/Compras.h"
#include "core/Utf8.h"

#include <memory>

using qvreport::Band;
using qvreport::BandKind;

namespace {

// nome is the key that ties the parts together: the detail item carries it as its name, the
// heading carries it after "h_", and the print callback finds the cell by it.
struct ColunaCompra {
    const char* nome;
    const char* titulo;
    qreal x, w;
    bool direita;
};

// Positions are pixels inside the margins. The last column ends at 644 + 74 = 718, the width the
// full-width lines of the head also use. A renamed column must be renamed in the detail callback
// too, which looks the cells up by these names.
constexpr ColunaCompra kColunasCompra[] = {
    {"ref", "Referência", 0, 90, false},  {"descricao", "Descrição do produto", 94, 300, false},
    {"un", "UN", 398, 30, false},         {"qtde", "Qtde.", 430, 66, true},
    {"custo", "Custo R$", 500, 70, true}, {"margem", "Margem %", 574, 66, true},
    {"venda", "Venda R$", 644, 74, true},
};

} // namespace

// A number that matches no purchase gives back the default record, with empty texts and no items,
// and the item query is not run. The left join keeps a purchase whose supplier code has no match
// in cliente.
GuiaCompra GuiaDaCompra(int numero)
{
    GuiaCompra g;
    Database& db = dm().dbdados;
    const RowSet c = db.Select(
        QStringLiteral("select c.documento,c.data,c.chave,c.CODIGO_FORNECEDOR,f.nome,f.endereco,f.bairro,f.cidade,"
                       "f.uf,f.cnpj,f.ie from compra c left join cliente f on f.codigo=c.CODIGO_FORNECEDOR "
                       "where c.numero=?"),
        {numero});
    if (c.rows.empty())
        return g;
    // The values are taken by position, so these lines must stay in the order of the select list
    // above.
    const Row& r = c.rows.front();
    g.documento = r.value(0).toString();
    g.data = FormataDataCurta(r.value(1).toDate());
    g.chave = r.value(2).toString();
    g.codigo = r.value(3).toString();
    g.nome = r.value(4).toString();
    g.endereco = r.value(5).toString();
    g.bairro = r.value(6).toString();
    g.cidade = r.value(7).toString();
    g.uf = r.value(8).toString();
    g.cnpj = r.value(9).toString();
    g.ie = r.value(10).toString();
    // The left join keeps an item whose product is no longer found, and the order by item gives
    // the lines their printed order. The loop binds to the rows of a temporary result, which stays
    // alive until the loop ends.
    for (const Row& i : db.Select(QStringLiteral("select p.ref,p.descricao,p.un,i.qtde,i.custo,i.vl_venda from "
                                                 "compra1 i left join produtos p on p.codigo=i.codigo "
                                                 "where i.numero=? order by i.item"),
                                  {numero})
                            .rows) {
        GuiaCompra::Item item;
        item.ref = i.value(0).toString();
        item.descricao = i.value(1).toString();
        item.un = i.value(2).toString();
        item.qtde = i.value(3).toDouble();
        item.custo = i.value(4).toDouble();
        item.venda = i.value(5).toDouble();
        // The margin is worked out only against a positive sale price; at zero or below it the
        // item gets margin 0.
        item.margem = item.venda > 0 ? MargemSobreCusto(item.custo, item.venda) : 0;
        g.itens << item;
    }
    return g;
}

// Builds the bands first and runs the layout last; the texts that change from page to page or item
// to item start empty and are filled by callbacks during that run.
qvreport::PageDocument Tqrcompra::Paginas()
{
    qvreport::Report report;
    report.title = S("Guia de compra");
    report.previewCaption = report.title;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    report.defaultFont.pixelSize = 10;
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    Band& cab = report.addBand(BandKind::PageHeader, 250, QStringLiteral("cabecalho"));
    // The eighth text is where the payables head passes the shop's e-mail; this guide passes an
    // empty one.
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), campo("endereco"), campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), QString()},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), 470);
    const qreal direita = qvreport::kLarguraA4 - 130;
    // Added empty because the page number is known only while the pages are being laid out;
    // beforePrint below fills it by name.
    cab.add(qvreport::Texto(QStringLiteral("pagina"), {direita, 0, 130, 14}, QString(), 10, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Traco(96));
    const auto linha = [&cab](const char* nome, qreal x, qreal y, qreal w, const QString& texto, bool negrito = false) {
        cab.add(qvreport::Texto(QLatin1String(nome), {x, y, w, 14}, texto, 10, negrito));
    };
    linha("documento", 0, 102, 300, S("Doc. Número: ") + guia_.documento, true);
    linha("data", 320, 102, 200, S("Data: ") + guia_.data, true);
    linha("cliente", 0, 120, 718, S("Cliente: ") + guia_.codigo + S(" - ") + guia_.nome);
    linha("endereco", 0, 136, 718, S("Endereço: ") + guia_.endereco);
    linha("bairro", 0, 152, 240, S("Bairro: ") + guia_.bairro);
    linha("cidade", 250, 152, 300, S("Cidade: ") + guia_.cidade);
    linha("uf", 560, 152, 100, S("UF: ") + guia_.uf);
    linha("cnpj", 0, 168, 300, S("CNPJ: ") + guia_.cnpj);
    linha("ie", 320, 168, 300, S("Insc Estadual.: ") + guia_.ie);
    linha("chave", 0, 184, 718, S("Chave ") + guia_.chave);
    cab.add(qvreport::Traco(204));
    // Each heading takes the x, width and alignment of its column, so it stands exactly over the
    // cells of the detail band.
    for (const ColunaCompra& c : kColunasCompra)
        cab.add(qvreport::Texto(QStringLiteral("h_") + QLatin1String(c.nome), {c.x, 212, c.w, 14}, S(c.titulo), 10,
                                true, (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    cab.add(qvreport::Traco(232));
    // Holds the report by reference, which works because the layout runs before report goes out of
    // scope.
    cab.beforePrint = [&report](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = S("Página: ") + QString::number(report.pageNumber());
    };

    Band& det = report.addBand(BandKind::Detail, 15, QStringLiteral("detalhe"));
    for (const ColunaCompra& c : kColunasCompra)
        det.add(qvreport::Texto(QLatin1String(c.nome), {c.x, 1, c.w, 13}, QString(), 9, false,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    // Shared by the two callbacks below: onDataRecord writes the current index and beforePrint
    // reads it. -1 means no item has been reached yet.
    auto atual = std::make_shared<int>(-1);
    const QList<GuiaCompra::Item>& itens = guia_.itens;
    // Answers whether there is an item at that index; with an empty list the answer is false from
    // index 0 on.
    report.onDataRecord = [atual, &itens](int index) {
        if (index >= itens.size())
            return false;
        *atual = index;
        return true;
    };
    // Without a current item the band is suppressed, so the list is not read outside its bounds.
    det.beforePrint = [atual, &itens](Band& b, bool& imprimir) {
        if (*atual < 0 || *atual >= itens.size()) {
            imprimir = false;
            return;
        }
        const GuiaCompra::Item& i = itens.at(*atual);
        b.item(QStringLiteral("ref")).text = i.ref;
        b.item(QStringLiteral("descricao")).text = i.descricao;
        b.item(QStringLiteral("un")).text = i.un;
        b.item(QStringLiteral("qtde")).text = FormataQtde(i.qtde).trimmed();
        b.item(QStringLiteral("custo")).text = FormataValor(i.custo).trimmed();
        b.item(QStringLiteral("margem")).text = FormataValor(i.margem).trimmed();
        b.item(QStringLiteral("venda")).text = FormataValor(i.venda).trimmed();
    };
    return qvreport::ReportLayout::run(report);
}
