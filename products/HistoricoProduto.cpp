/*
 * Rebuilds the local table `historico` for one product from four sources of the shop database:
 * purchases, sales, stock counts and losses. Both public functions write a line in the daily log
 * and then call preenche, which empties the table and inserts one row per movement inside a single
 * local transaction. The date range is optional and travels as a pair of dates, an invalid start
 * meaning the whole history. Each source fills its own quantity column, and rows go in source by
 * source, not in date order.
 */
#include "products/HistoricoProduto.h"

#include "core/DailyLog.h"
#include "core/Transaction.h"
#include "core/udm.h"

#include <QDate>
#include <QTime>

namespace {

// An invalid date becomes a null variant; a value that carries a time as well is cut down to its
// day.
QVariant data(const QVariant& v) { return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant(); }
QVariant hora(const QVariant& v) { return v.toTime().isValid() ? QVariant(v.toTime()) : QVariant(); }

// Fills the table; with a range, only the movements dated within it.
void preenche(int codigo, const QDate& inicio, const QDate& fim)
{
    // The start date alone decides whether there is a range. The SQL text from entre and the
    // values from parametros both follow this flag, so the number of placeholders matches the
    // number of bound values.
    const bool periodo = inicio.isValid();
    // " and <column> within the range", its two dates bound.
    const auto entre = [periodo](const char* coluna) {
        // For "c.data" this gives " and c.data>=? and c.data<=?". It is appended at the end of
        // each query, so its two marks come after the one for the product code.
        return periodo ? QStringLiteral(" and %1>=? and %1<=?").arg(QLatin1String(coluna)) : QString();
    };
    // Takes the list by value with the product code already in it and adds the dates behind it,
    // the order in which the marks stand in the SQL.
    const auto parametros = [&](SqlParams p) {
        if (periodo)
            p.add(inicio).add(fim);
        return p;
    };
    Database& banco = dm().dbdados;
    Database& local = dm().dblocal;
    // The delete and the inserts are committed together at the end, so the old history is replaced
    // as a whole.
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from historico"));
    const auto insere = [&local](const QString& colunas, const SqlParams& valores) {
        QStringList marcas;
        // One mark per column, counted by the commas: "data,hora,qtde_perdas,nome" has three
        // commas and gets "?,?,?,?". The values passed must therefore match the column list in
        // number and order.
        for (qsizetype i = 0; i < colunas.count(u',') + 1; ++i)
            marcas << QStringLiteral("?");
        local.Exec(QStringLiteral("insert into historico (%1) values (%2)").arg(colunas, marcas.join(u',')), valores);
    };
    // Purchases taken into stock, with the supplier.
    for (const Row& r :
         banco
             .Select(QStringLiteral("select i.data_compra,i.hora_entrada,i.qtde,i.custo,i.vl_venda,c.documento,"
                                    "f.cnpj,f.nome,i.Compra_expressa from compra1 i left join compra c on "
                                    "c.numero=i.numero left join cliente f on f.codigo=c.CODIGO_FORNECEDOR "
                                    "where i.codigo=? and i.compra_baixada=true")
                         + entre("i.data_compra"),
                     parametros({codigo}))
             .rows)
        insere(QStringLiteral("data,hora,qtde_compra,custo,valor,documento,cnpj,nome,tipo_de_compra"),
               {data(r.value(0)), hora(r.value(1)), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6),
                r.value(7), r.value(8).toBool() ? 1 : 0});
    // Sales: the unit price less its rounding and its discount.
    for (const Row& r :
         banco
             .Select(QStringLiteral("select c.data,c.hora,i.qtde,i.custo,i.valor_bruto_unitario,"
                                    "i.valor_arredondamento_unitario,i.desconto_percentual,l.cnpj,l.nome,"
                                    "c.nfce_numero from cupom1 i inner join cupom c on c.numero=i.numero "
                                    "left join cliente l on l.codigo=c.codigo where i.codigo=?")
                         + entre("c.data"),
                     parametros({codigo}))
             .rows) {
        // The discount is a percentage of the gross price, not of the rounded one: gross 10.00,
        // rounding 0.05 and discount 10 give 10.00 - 0.05 - 1.00 = 8.95.
        const double bruto = r.value(4).toDouble();
        // The receipt number is stored as text, and a sale without one keeps a null document. The
        // inner join above drops items whose receipt is gone, while the left join keeps sales
        // without a known customer.
        insere(QStringLiteral("data,hora,qtde_venda,custo,valor,cnpj,nome,documento"),
               {data(r.value(0)), hora(r.value(1)), r.value(2), r.value(3),
                bruto - r.value(5).toDouble() - bruto * r.value(6).toDouble() / 100, r.value(7), r.value(8),
                r.value(9).isNull() ? QVariant() : QVariant(r.value(9).toString())});
    }
    // Stock counts.
    for (const Row& r : banco
                            .Select(QStringLiteral("select data,hora,qtde_atual,venda,custo,tipo from inventario "
                                                   "where codigo=?")
                                        + entre("data"),
                                    parametros({codigo}))
                            .rows)
        insere(QStringLiteral("data,hora,qtde_inventario,valor,custo,cnpj,nome,documento,tipo"),
               {data(r.value(0)), hora(r.value(1)), r.value(2), r.value(3), r.value(4), QString(), QString(), QString(),
                r.value(5)});
    // Losses, with their group.
    for (const Row& r :
         banco
             .Select(QStringLiteral("select data,hora,qtde,grupo from perdas where codigo=?") + entre("data"),
                     parametros({codigo}))
             .rows)
        insere(QStringLiteral("data,hora,qtde_perdas,nome"),
               {data(r.value(0)), hora(r.value(1)), r.value(2), r.value(3)});
    tx.commit();
}

} // namespace

void PreencheHistorico(int codigo)
{
    GravaLogDiario(QStringLiteral("HISTORICO DE PRODUTOS"));
    // Two invalid dates switch the range off in preenche.
    preenche(codigo, QDate(), QDate());
}

void PreencheHistorico(int codigo, const QDate& inicio, const QDate& fim)
{
    const RowSet produto =
        dm().dbdados.Select(QStringLiteral("select barra,descricao,un,marca from produtos where codigo=?"), {codigo});
    // A code without a product does not stop the fill: the log line and the history are still
    // made.
    const Row p = produto.rows.empty() ? Row() : produto.rows.front();
    // All the texts go into one arg call, which replaces in a single pass, so a "%1" inside a
    // product description is not taken for a placeholder.
    GravaLogDiario(QStringLiteral("HISTORICO DE PRODUTOS - de %1 a %2 - %3 %4 %5 %6")
                       .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")), fim.toString(QStringLiteral("dd/MM/yyyy")),
                            p.value(0).toString(), p.value(1).toString(), p.value(2).toString(),
                            p.value(3).toString()));
    preenche(codigo, inicio, fim);
}
