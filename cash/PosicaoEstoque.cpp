#include "cash/PosicaoEstoque.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/Money.h"
#include "core/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <array>

namespace {

const QDate kSemData(1800, 1, 1);
const QTime kSemHora(0, 0, 1);

// The reference inventory of each product of `tabela`'s rows: its last
// count of `tipo` 0. PostgreSQL hashes the counts once; SQLite would scan
// them for every line of a movement table (it gives the derived table no
// index), so there each line finds its product's last count by the index.
QString referencia(const Database& banco, const char* tabela)
{
    if (banco.dialect().isPostgres())
        return QStringLiteral("left join (select inventario.codigo,inventario.data,inventario.hora,"
                              "inventario.qtde_atual from inventario inner join (select codigo,max(numero) numero "
                              "from inventario where tipo=0 group by codigo) ultimo on "
                              "ultimo.numero=inventario.numero) referencia on referencia.codigo=%1.codigo")
            .arg(QLatin1String(tabela));
    return QStringLiteral("left join inventario referencia on referencia.numero=(select max(ultimo.numero) from "
                          "inventario ultimo where ultimo.codigo=%1.codigo and ultimo.tipo=0)")
        .arg(QLatin1String(tabela));
}

// The movement's moment `d` `h` after the reference (`op` ">" strictly,
// ">=" at or after); a product without reference (or a reference without
// date) starts from 01/01/1800 00:00:01.
QString depois(const QString& d, const QString& h, const char* op)
{
    return QStringLiteral("%1 is not null and %2 is not null and (referencia.codigo is null or referencia.data is "
                          "null or %1>referencia.data or (%1=referencia.data and %2%3coalesce(referencia.hora,"
                          "'00:00:01')))")
        .arg(d, h, QLatin1String(op));
}

// A value is the database's sum of quantities times unit prices, more than
// cents: it is put in cents once, where the row takes it.
struct Movimentos {
    double qtde = 0;
    double valor = 0;
    QDate data;
    QTime hora;
    bool contou = false;
};

// A movement table's rows for somar(): c (product), d (day), h (time), q
// (quantity) and v (value) as expressions over `de` (its tables and joins)
// and `onde` (its condition, which leaves d and h never null).
struct Movimento {
    QString c, d, h, q, v, de, onde;
};

// Each product's sums and its latest moment (its last day, the latest time
// of that day). Summed by the database, one row per product: the days of a
// year of sales are never held here. SQLite sums per product and day and
// takes h from the row holding max(d); PostgreSQL sums per product at once,
// the latest moment being the greatest day plus time.
QHash<int, Movimentos> somar(Database& banco, const Movimento& mv)
{
    const QString sql =
        banco.dialect().isPostgres()
            ? QStringLiteral("select c,cast(m as date),cast(m as time),q,v from (select %1 c,max(%2+%3) m,sum(%4) q,"
                             "sum(%5) v from %6 where %7 group by %1) por_produto")
                  .arg(mv.c, mv.d, mv.h, mv.q, mv.v, mv.de, mv.onde)
            : QStringLiteral("select c,max(d),h,sum(q),sum(v) from (select %1 c,%2 d,max(%3) h,sum(%4) q,sum(%5) v "
                             "from %6 where %7 group by %1,%2) por_dia group by c")
                  .arg(mv.c, mv.d, mv.h, mv.q, mv.v, mv.de, mv.onde);
    const RowSet produtos = banco.Select(sql);
    QHash<int, Movimentos> m;
    m.reserve(qsizetype(produtos.rows.size()));
    for (const Row& r : produtos.rows) {
        Movimentos& p = m[r.at(0).toInt()];
        p.qtde = r.at(3).toDouble();
        p.valor = r.at(4).toDouble();
        p.data = r.at(1).toDate();
        p.hora = r.at(2).toTime();
        p.contou = true;
    }
    return m;
}

// Of two sums of the same source the one whose latest moment is later.
const Movimentos& maisRecente(const Movimentos& a, const Movimentos& b)
{
    if (!a.contou)
        return b;
    if (!b.contou)
        return a;
    return QDateTime(b.data, b.hora) > QDateTime(a.data, a.hora) ? b : a;
}

} // namespace

int ProcessarPosicaoEstoque(Database& banco, Database& local, const ProgressoEstoque& progresso)
{
    const RowSet produtos = banco.Select(
        QStringLiteral("select produtos.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,"
                       "produtos.marca,produtos.custo,produtos.venda,produtos.apagado,referencia.data,referencia.hora,"
                       "referencia.qtde_atual,referencia.codigo,produtos.qtde from produtos ")
        + referencia(banco, "produtos") + QStringLiteral(" order by produtos.codigo"));

    const QHash<int, Movimentos> compras = somar(
        banco, {QStringLiteral("compra1.codigo"), QStringLiteral("compra1.data_entrada"),
                QStringLiteral("compra1.hora_entrada"), QStringLiteral("compra1.qtde"),
                QStringLiteral("compra1.qtde*compra1.custo"), QStringLiteral("compra1 ") + referencia(banco, "compra1"),
                depois(QStringLiteral("compra1.data_entrada"), QStringLiteral("compra1.hora_entrada"), ">")});
    const QHash<int, Movimentos> nfce =
        somar(banco,
              {QStringLiteral("nfce1.codigo"), QStringLiteral("nfce.nfce_data_emissao"),
               QStringLiteral("nfce.nfce_hora_emissao"), QStringLiteral("nfce1.qtde"),
               QStringLiteral("nfce1.valor_liquido_unitario*nfce1.qtde"),
               QStringLiteral("nfce1 inner join nfce on nfce.numero=nfce1.numero ") + referencia(banco, "nfce1"),
               QStringLiteral("nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true and "
                              "nfce.NFCE_Numero_Inutilizado<>true and not exists (select 1 from cupom where "
                              "cupom.numero=nfce.NFCE_Numero_da_Venda and cupom.venda_estornada=true) and ")
                   + depois(QStringLiteral("nfce.nfce_data_emissao"), QStringLiteral("nfce.nfce_hora_emissao"), ">=")});
    // NF-e items: an exit note's are sold, an entry note's came back.
    const auto notas = [&banco](const char* efeito) {
        return somar(banco,
                     {QStringLiteral("nfe1.codigo"), QStringLiteral("nfe.dEmi"), QStringLiteral("nfe.hEmi"),
                      QStringLiteral("nfe1.qtde"), QStringLiteral("nfe1.valor*nfe1.qtde"),
                      QStringLiteral("nfe1 inner join nfe on nfe.numero=nfe1.numero ") + referencia(banco, "nfe1"),
                      QStringLiteral("nfe.enviada=true and nfe.cancelada<>true and nfe.inutilizada<>true and ")
                          + QLatin1String(efeito) + QStringLiteral(" and ")
                          + depois(QStringLiteral("nfe.dEmi"), QStringLiteral("nfe.hEmi"), ">=")});
    };
    const QHash<int, Movimentos> nfe = notas("coalesce(nfe.tpNF,0)=0");
    const QHash<int, Movimentos> retornos = notas("nfe.tpNF<>0");

    Transaction tx(local);
    local.Exec(QStringLiteral("delete from estoque"));
    Database::Repeated insercao(
        QStringLiteral("insert into estoque (codigo,ref,descricao,un,barra,marca,data,hora,inventario,compras,"
                       "vl_compras,vendas,vl_vendas,estoque,custo_unitario,venda_unitario,vl_custo_estoque,"
                       "vl_venda_estoque,data_ultimo_movimento,hora_ultimo_movimento,apagado,devolucoes,"
                       "vl_devolucoes,contagem) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const int total = static_cast<int>(produtos.rows.size());
    int feitas = 0;
    for (const Row& p : produtos.rows) {
        const int codigo = p.at(0).toInt();
        const bool temReferencia = !p.at(12).isNull();
        QDate data = temReferencia && p.at(9).toDate().isValid() ? p.at(9).toDate() : kSemData;
        QTime hora = temReferencia && p.at(10).toTime().isValid() ? p.at(10).toTime() : kSemHora;
        const Movimentos c = compras.value(codigo), s = nfce.value(codigo), e = nfe.value(codigo),
                         d = retornos.value(codigo);
        QDate ultimaData;
        QTime ultimaHora;
        for (const Movimentos* m : {&c, &s, &maisRecente(e, d)})
            if (m->contou) {
                ultimaData = m->data;
                ultimaHora = m->hora;
            }
        const double qtdeCompras = ArredondaABNT(c.qtde, 3), vendas = ArredondaABNT(s.qtde + e.qtde, 3);
        const double devolucoes = ArredondaABNT(d.qtde, 3);
        const Currency vlCompras = Centavos(c.valor), vlVendas = Centavos(s.valor + e.valor);
        const Currency vlDevolucoes = Centavos(d.valor);
        // A product never counted starts from its opening stock: its own
        // stock taken back through the movements counted here, so that the
        // position ends on the stock the shop keeps. The row says it is no
        // count (`contagem` false).
        const double inventario =
            temReferencia ? ArredondaABNT(p.at(11).toDouble(), 3)
                          : ArredondaABNT(ArredondaABNT(p.at(13).toDouble(), 3) - qtdeCompras + vendas - devolucoes, 3);
        const double custo = ArredondaABNT(p.at(6).toDouble(), 3), venda = ArredondaABNT(p.at(7).toDouble(), 3);
        const double estoque = ArredondaABNT(inventario + qtdeCompras - vendas + devolucoes, 3);
        if (data == kSemData && ultimaData.isValid())
            data = ultimaData;
        if (hora == kSemHora && ultimaHora.isValid())
            hora = ultimaHora;
        const std::array<QVariant, 24> v{codigo,
                                         p.at(1).toString().left(20),
                                         p.at(2).toString().left(80),
                                         p.at(3).toString().left(2),
                                         p.at(4).toString().left(20),
                                         p.at(5).toString().left(30),
                                         data,
                                         hora,
                                         inventario,
                                         qtdeCompras,
                                         ColunaDaMoeda(vlCompras),
                                         vendas,
                                         ColunaDaMoeda(vlVendas),
                                         estoque,
                                         custo,
                                         venda,
                                         ColunaDaMoeda(Centavos(estoque * custo)),
                                         ColunaDaMoeda(Centavos(estoque * venda)),
                                         ultimaData.isValid() ? QVariant(ultimaData) : QVariant(),
                                         ultimaHora.isValid() ? QVariant(ultimaHora) : QVariant(),
                                         p.at(8),
                                         devolucoes,
                                         ColunaDaMoeda(vlDevolucoes),
                                         temReferencia};
        local.ExecRepeated(insercao, v);
        if (progresso && (++feitas % 1000 == 0 || feitas == total))
            progresso(feitas, total);
    }
    tx.commit();
    return total;
}
