#include "cash/PosicaoEstoque.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/Transaction.h"

#include <QDate>
#include <QHash>
#include <QTime>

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

struct Movimentos {
    double qtde = 0;
    double valor = 0;
    QDate data;
    QTime hora;
    bool contou = false;
};

// Each product's sums and its latest moment (its last day, the latest time
// of that day), from `porDia`: the movements summed per product and day as
// c (product), d (day), h (latest time), q, v. Summed by the database, one
// row per product: the days of a year of sales are never held here.
QHash<int, Movimentos> somar(Database& banco, const QString& porDia)
{
    // SQLite takes h from the row holding max(d); PostgreSQL is told so.
    const QString hora =
        banco.dialect().isPostgres() ? QStringLiteral("(array_agg(h order by d desc))[1]") : QStringLiteral("h");
    QHash<int, Movimentos> m;
    const RowSet produtos =
        banco.Select(QStringLiteral("select c,max(d),%1,sum(q),sum(v) from (%2) por_dia group by c").arg(hora, porDia));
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

} // namespace

int ProcessarPosicaoEstoque(Database& banco, Database& local, const ProgressoEstoque& progresso)
{
    const RowSet produtos = banco.Select(
        QStringLiteral("select produtos.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,"
                       "produtos.marca,produtos.custo,produtos.venda,produtos.apagado,referencia.data,referencia.hora,"
                       "referencia.qtde_atual,referencia.codigo,produtos.qtde from produtos ")
        + referencia(banco, "produtos") + QStringLiteral(" order by produtos.codigo"));

    const QHash<int, Movimentos> compras =
        somar(banco, QStringLiteral("select compra1.codigo c,compra1.data_entrada d,max(compra1.hora_entrada) h,"
                                    "sum(compra1.qtde) q,sum(compra1.qtde*compra1.custo) v from compra1 ")
                         + referencia(banco, "compra1") + QStringLiteral(" where ")
                         + depois(QStringLiteral("compra1.data_entrada"), QStringLiteral("compra1.hora_entrada"), ">")
                         + QStringLiteral(" group by compra1.codigo,compra1.data_entrada"));
    const QHash<int, Movimentos> nfce = somar(
        banco, QStringLiteral("select nfce1.codigo c,nfce.nfce_data_emissao d,max(nfce.nfce_hora_emissao) h,"
                              "sum(nfce1.qtde) q,sum(nfce1.valor_liquido_unitario*nfce1.qtde) v from nfce1 inner join "
                              "nfce on nfce.numero=nfce1.numero ")
                   + referencia(banco, "nfce1")
                   + QStringLiteral(" where nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true and "
                                    "nfce.NFCE_Numero_Inutilizado<>true and not exists (select 1 from cupom where "
                                    "cupom.numero=nfce.NFCE_Numero_da_Venda and cupom.venda_estornada=true) and ")
                   + depois(QStringLiteral("nfce.nfce_data_emissao"), QStringLiteral("nfce.nfce_hora_emissao"), ">=")
                   + QStringLiteral(" group by nfce1.codigo,nfce.nfce_data_emissao"));
    const QHash<int, Movimentos> nfe = somar(
        banco, QStringLiteral("select nfe1.codigo c,nfe.dEmi d,max(nfe.hEmi) h,sum(case when nfe.tpNF=0 then nfe1.qtde "
                              "else -nfe1.qtde end) q,sum(case when nfe.tpNF=0 then nfe1.valor*nfe1.qtde else "
                              "-nfe1.valor*nfe1.qtde end) v from nfe1 inner join nfe on nfe.numero=nfe1.numero ")
                   + referencia(banco, "nfe1")
                   + QStringLiteral(" where nfe.enviada=true and nfe.cancelada<>true and nfe.inutilizada<>true and ")
                   + depois(QStringLiteral("nfe.dEmi"), QStringLiteral("nfe.hEmi"), ">=")
                   + QStringLiteral(" group by nfe1.codigo,nfe.dEmi"));

    Transaction tx(local);
    local.Exec(QStringLiteral("delete from estoque"));
    const int total = static_cast<int>(produtos.rows.size());
    int feitas = 0;
    for (const Row& p : produtos.rows) {
        const int codigo = p.at(0).toInt();
        const bool temReferencia = !p.at(12).isNull();
        QDate data = temReferencia && p.at(9).toDate().isValid() ? p.at(9).toDate() : kSemData;
        QTime hora = temReferencia && p.at(10).toTime().isValid() ? p.at(10).toTime() : kSemHora;
        const Movimentos c = compras.value(codigo), s = nfce.value(codigo), e = nfe.value(codigo);
        QDate ultimaData;
        QTime ultimaHora;
        for (const Movimentos* m : {&c, &s, &e})
            if (m->contou) {
                ultimaData = m->data;
                ultimaHora = m->hora;
            }
        const double qtdeCompras = ArredondaABNT(c.qtde, 3), vlCompras = ArredondaABNT(c.valor, 2);
        const double vendas = ArredondaABNT(s.qtde + e.qtde, 3), vlVendas = ArredondaABNT(s.valor + e.valor, 2);
        // A product never counted starts from its own stock taken back
        // through the movements counted here: the position then ends on the
        // stock the shop keeps, not on a count of zero it never made.
        const double inventario = temReferencia
                                      ? ArredondaABNT(p.at(11).toDouble(), 3)
                                      : ArredondaABNT(ArredondaABNT(p.at(13).toDouble(), 3) - qtdeCompras + vendas, 3);
        const double custo = ArredondaABNT(p.at(6).toDouble(), 3), venda = ArredondaABNT(p.at(7).toDouble(), 3);
        const double estoque = ArredondaABNT(inventario + qtdeCompras - vendas, 3);
        if (data == kSemData && ultimaData.isValid())
            data = ultimaData;
        if (hora == kSemHora && ultimaHora.isValid())
            hora = ultimaHora;
        local.Exec(QStringLiteral("insert into estoque (codigo,ref,descricao,un,barra,marca,data,hora,inventario,"
                                  "compras,vl_compras,vendas,vl_vendas,estoque,custo_unitario,venda_unitario,"
                                  "vl_custo_estoque,vl_venda_estoque,data_ultimo_movimento,hora_ultimo_movimento,"
                                  "apagado) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {codigo,
                    p.at(1).toString().left(20),
                    p.at(2).toString().left(80),
                    p.at(3).toString().left(2),
                    p.at(4).toString().left(20),
                    p.at(5).toString().left(30),
                    data,
                    hora,
                    inventario,
                    qtdeCompras,
                    vlCompras,
                    vendas,
                    vlVendas,
                    estoque,
                    custo,
                    venda,
                    ArredondaABNT(estoque * custo, 2),
                    ArredondaABNT(estoque * venda, 2),
                    ultimaData.isValid() ? QVariant(ultimaData) : QVariant(),
                    ultimaHora.isValid() ? QVariant(ultimaHora) : QVariant(),
                    p.at(8)});
        if (progresso)
            progresso(++feitas, total);
    }
    tx.commit();
    return total;
}
