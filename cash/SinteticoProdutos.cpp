#include "cash/SinteticoProdutos.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <QHash>

#include <vector>

namespace {

double aDuasCasas(double v) { return ArredondaABNT(v, 2); }

struct LinhaSintetico {
    int codigo = 0;
    QVariant ref, descricao, un, classe, linha, estoque, apagado;
    double qtde = 0, custo = 0, venda = 0, desconto = 0, liquido = 0;
};

} // namespace

double RateioArredondamento(double q, double v, double d, double produtos, double arredondamento)
{
    if (produtos <= 0)
        return 0;
    return ArredondaABNT(q * (v - d) / produtos * arredondamento, 4);
}

TotaisSintetico ProcessarSintetico(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoSintetico& progresso)
{
    const RowSet linhas = banco.Select(
        QStringLiteral("select cupom1.codigo,cupom1.qtde,cupom1.valor_bruto_unitario,cupom1.desconto_percentual,"
                       "cupom1.custo,cupom.produtos,cupom.arredondamento,produtos.ref,produtos.descricao,produtos.un,"
                       "produtos.marca,produtos.linha,produtos.qtde,produtos.apagado from cupom1 inner join cupom on "
                       "cupom.numero=cupom1.numero inner join produtos on produtos.codigo=cupom1.codigo left join "
                       "cliente on cliente.codigo=cupom.codigo where cupom.data>=? and cupom.data<=? and "
                       "cupom.venda_estornada<>true order by cupom1.numero,cupom1.%1")
            .arg(QLatin1String(HiddenKeyColumn)),
        {inicio, fim});

    TotaisSintetico t;
    std::vector<LinhaSintetico> produtos;
    QHash<int, qsizetype> posicao;
    const int total = static_cast<int>(linhas.rows.size());
    int feitas = 0;
    for (const Row& r : linhas.rows) {
        if (progresso)
            progresso(++feitas, total);
        const double q = aDuasCasas(r.at(1).toDouble());
        if (q <= 0)
            continue;
        const double v = aDuasCasas(r.at(2).toDouble());
        const double pct = r.at(3).toDouble();
        const double d = pct > 0 ? v * pct / 100 : 0;
        const double rateio = RateioArredondamento(q, v, d, r.at(5).toDouble(), r.at(6).toDouble());
        const double desconto = aDuasCasas(d * q + rateio);
        const double liquido = aDuasCasas(q * (v - d) - rateio);
        const double custo = r.at(4).toDouble() * q;
        t.bruto = aDuasCasas(t.bruto + v * q);
        t.descontos = aDuasCasas(t.descontos + desconto);
        t.custo = aDuasCasas(t.custo + custo);

        const int codigo = r.at(0).toInt();
        auto i = posicao.constFind(codigo);
        if (i == posicao.cend()) {
            LinhaSintetico p;
            p.codigo = codigo;
            p.ref = r.at(7).toString().left(20);
            p.descricao = r.at(8).toString().left(60);
            p.un = r.at(9).toString().left(2);
            p.classe = r.at(10).toString().left(30);
            p.linha = r.at(11).toString().left(40);
            p.estoque = r.at(12);
            p.apagado = r.at(13);
            i = posicao.insert(codigo, produtos.size());
            produtos.push_back(p);
        }
        LinhaSintetico& p = produtos[*i];
        p.qtde = aDuasCasas(p.qtde + q);
        p.custo = aDuasCasas(p.custo + custo);
        p.venda = aDuasCasas(p.venda + v * q);
        p.desconto = aDuasCasas(p.desconto + desconto);
        p.liquido = aDuasCasas(p.liquido + liquido);
    }

    Transaction tx(local);
    local.Exec(QStringLiteral("delete from rmovprod"));
    for (const LinhaSintetico& p : produtos) {
        const double lucro = p.liquido - p.custo;
        local.Exec(QStringLiteral("insert into rmovprod (codigo,ref,descricao,un,classe,linha,estoque,apagado,qtde,"
                                  "custo,venda,desconto,liquido,lucro,margeml) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {p.codigo, p.ref, p.descricao, p.un, p.classe, p.linha, p.estoque, p.apagado, p.qtde, p.custo,
                    p.venda, p.desconto, p.liquido, lucro,
                    p.liquido > 0 ? QVariant(lucro / p.liquido * 100) : QVariant()});
    }
    tx.commit();
    t.produtos = static_cast<int>(produtos.size());
    t.liquido = aDuasCasas(t.bruto - t.descontos);
    t.lucro = aDuasCasas(t.bruto - t.descontos - t.custo);
    return t;
}
