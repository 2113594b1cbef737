/*
 * Sums the purchases in the shop's database with a single grouped query, then rebuilds the local
 * work table from that result, adding up the returned cost from the same rows.
 */
#include "cash/ProdutosComprados.h"

#include "core/Database.h"
#include "core/Transaction.h"

double ProcessarProdutosComprados(Database& banco, Database& local, const QDate& inicio, const QDate& fim)
{
    // The left join keeps purchases whose product is gone, with null product columns; both end
    // dates are included.
    const RowSet comprados = banco.Select(
        QStringLiteral("select compra1.codigo,sum(compra1.qtde) qtde,sum(compra1.qtde*compra1.custo) custo,"
                       "produtos.ref,produtos.barra,produtos.descricao,produtos.un,produtos.marca,produtos.ncm from "
                       "compra1 inner join compra on compra.numero=compra1.numero left join produtos on "
                       "produtos.codigo=compra1.codigo where compra.status='B' and compra1.data_compra>=? and "
                       "compra1.data_compra<=? and compra1.compra_baixada=true group by compra1.codigo,produtos.ref,"
                       "produtos.barra,produtos.descricao,produtos.un,produtos.marca,produtos.ncm order by "
                       "compra1.codigo"),
        {inicio, fim});
    double total = 0;
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from movprod1"));
    for (const Row& r : comprados.rows) {
        // Adds the unrounded cost: 3 units at 2.50 and 2 at 4.00 of one product add 15.50.
        total += r.at(2).toDouble();
        // A null description stays null instead of becoming empty text, because the update after
        // the loop finds its rows by that null.
        local.Exec(QStringLiteral("insert into movprod1 (codigo,qtde,custo,ref,barra,descricao,un,marca,ncm) values "
                                  "(?,?,?,?,?,?,?,?,?)"),
                   {r.at(0), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toString().left(20),
                    r.at(4).toString().left(20), r.at(5).isNull() ? QVariant() : QVariant(r.at(5).toString().left(80)),
                    r.at(6).toString().left(2), r.at(7).toString().left(30), r.at(8).toString().left(8)});
    }
    // Runs before the commit, so the nulls are replaced within the same transaction.
    local.Exec(QStringLiteral("update movprod1 set descricao='* * * >> CADASTRO EXCLUIDO << * * *' where descricao is "
                              "null"));
    tx.commit();
    return total;
}
