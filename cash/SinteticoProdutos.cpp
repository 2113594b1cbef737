/*
 * Adds up the item lines sold between two dates into one row per product and rewrites the local
 * table `rmovprod` with them. The lines come from `banco` in one query, are gathered in memory as
 * doubles, and are put in cents only when the rows are written to `local`. The returned totals are
 * built from those same cents in the writing loop. A hash gives each product's index in a vector,
 * which keeps the products in the order they first appear.
 */
#include "cash/SinteticoProdutos.h"

#include "cash/LinhaVendida.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <QHash>

#include <vector>

namespace {

// A product's lines summed as read: a line's value is a quantity times a
// unit figure, more than cents, so the product's sums are put in cents once.
struct LinhaSintetico {
    int codigo = 0;
    QVariant ref, descricao, un, classe, linha, estoque, apagado;
    double qtde = 0, custo = 0, venda = 0, liquido = 0;
};

} // namespace

TotaisSintetico ProcessarSintetico(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoSintetico& progresso)
{
    // The left join keeps sales whose client row is gone, while the inner join on the product
    // drops lines whose product is. The loop reads columns by position, so a change to this list
    // must be carried to the indexes below.
    const RowSet linhas = banco.Select(
        QStringLiteral("select cupom1.codigo,cupom1.qtde,cupom1.valor_bruto_unitario,%1,cupom1.custo,produtos.ref,"
                       "produtos.descricao,produtos.un,produtos.marca,produtos.linha,produtos.qtde,produtos.apagado "
                       "from cupom1 inner join cupom on cupom.numero=cupom1.numero inner join produtos on "
                       "produtos.codigo=cupom1.codigo left join cliente on cliente.codigo=cupom.codigo where "
                       "cupom.data>=? and cupom.data<=? and cupom.venda_estornada<>true order by cupom1.numero,"
                       "cupom1.%2")
            .arg(LiquidoDaLinha(), QLatin1String(HiddenKeyColumn)),
        {inicio, fim});

    std::vector<LinhaSintetico> produtos;
    QHash<int, qsizetype> posicao;
    const int total = static_cast<int>(linhas.rows.size());
    int feitas = 0;
    for (const Row& r : linhas.rows) {
        if (progresso)
            progresso(++feitas, total);
        // A weighed quantity counts at the three decimals it is sold with.
        const double q = r.at(1).toDouble();
        // A quantity of 0.0004 rounds to 0.000 and is skipped, as is a negative one; the progress
        // call above has already counted the line.
        if (ArredondaABNT(q, 3) <= 0)
            continue;
        const int codigo = r.at(0).toInt();
        auto i = posicao.constFind(codigo);
        if (i == posicao.cend()) {
            LinhaSintetico p;
            p.codigo = codigo;
            p.ref = r.at(5).toString().left(20);
            p.descricao = r.at(6).toString().left(60);
            p.un = r.at(7).toString().left(2);
            p.classe = r.at(8).toString().left(30);
            p.linha = r.at(9).toString().left(40);
            p.estoque = r.at(10);
            p.apagado = r.at(11);
            i = posicao.insert(codigo, produtos.size());
            produtos.push_back(p);
        }
        // Taken after the insertion, since push_back may move the vector's elements.
        LinhaSintetico& p = produtos[*i];
        p.qtde += q;
        // Cost and gross are unit figures and are multiplied by the quantity; the net at index 3
        // is added as it comes, as the whole line's value.
        p.custo += r.at(4).toDouble() * q;
        p.venda += r.at(2).toDouble() * q;
        p.liquido += r.at(3).toDouble();
    }

    // Each row in cents once, its discount what lies between its gross and
    // net values; the totals are the rows' sums, so they add up to the cent.
    TotaisSintetico t;
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from rmovprod"));
    for (const LinhaSintetico& p : produtos) {
        // Gross 10.00, net 9.00 and cost 6.00 give discount 1.00, profit 3.00 and a margin of
        // 33.33 percent. With a net of zero or less the margin is stored as null, which also
        // avoids a division by zero.
        const Currency venda = Centavos(p.venda), liquido = Centavos(p.liquido), custo = Centavos(p.custo);
        const Currency desconto = venda - liquido, lucro = liquido - custo;
        local.Exec(QStringLiteral("insert into rmovprod (codigo,ref,descricao,un,classe,linha,estoque,apagado,qtde,"
                                  "custo,venda,desconto,liquido,lucro,margeml) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {p.codigo, p.ref, p.descricao, p.un, p.classe, p.linha, p.estoque, p.apagado,
                    ArredondaABNT(p.qtde, 3), ColunaDaMoeda(custo), ColunaDaMoeda(venda), ColunaDaMoeda(desconto),
                    ColunaDaMoeda(liquido), ColunaDaMoeda(lucro),
                    liquido > Currency() ? QVariant(lucro.toDouble() / liquido.toDouble() * 100) : QVariant()});
        t.bruto += venda;
        t.descontos += desconto;
        t.liquido += liquido;
        t.custo += custo;
    }
    tx.commit();
    t.produtos = static_cast<int>(produtos.size());
    t.lucro = t.liquido - t.custo;
    return t;
}
