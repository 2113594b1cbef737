#include "cash/ProdutosPeriodo.h"

#include "cash/LinhaVendida.h"

#include "core/AbntRounding.h"
#include "core/ArredondamentoSql.h"
#include "core/Database.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <array>

namespace {

// The money text a grid shows, read back (also a sum of such figures, rid
// of the doubles' dust).
double comoMoeda(double v) { return ArredondaABNT(v, 2); }

// The dates, the sale type and the client of every statement of the tab.
FiltroReceitas receitas(const FiltroProdutos& f) { return {f.inicio, f.fim, f.tipo, f.cliente}; }
CondicaoSql periodo(const FiltroProdutos& f) { return CondicaoReceitas(receitas(f)); }

// The item lines the conditions select, one row each, as the derived table
// `l`: the product and the first line's key `primeira` (the sale's number
// and the line's own key, in figures of one width, so that the least is the
// first line read in the sales' order, then the line's bar code), the shift
// (0 for none), the seller, whether the sale has an NFC-e or an NF-e, the
// quantity `q` as the item grid shows it (three decimals), the cost `cu` and
// the net value `v` every report of sold products sums (LiquidoDaLinha: the
// sale's rounding spread over its lines), so that a sale gives the same
// figure here, in the synthetic report and on the ABC curve.
QString linhasVendidas(const SqlDialect& d, const CondicoesProdutos& c)
{
    const auto a3 = [&d](const char* coluna) { return ArredondaABNTEmSql(d, QLatin1String(coluna), 3); };
    const QString chave = QString::fromLatin1(HiddenKeyColumn);
    const QString primeira =
        d.isSQLite()
            ? QStringLiteral("printf('%020d%020d',cupom1.numero,cupom1.%1)||coalesce(cupom1.barra,'')").arg(chave)
            : QStringLiteral("(lpad(cast(cupom1.numero as text),20,'0')||lpad(cast(cupom1.%1 as text),20,'0')||"
                             "coalesce(cupom1.barra,'')) collate \"C\"")
                  .arg(chave);
    const QString linhas =
        QStringLiteral(
            "select cupom1.codigo,%1 primeira,coalesce(cupom.turno_numero,0) turno,coalesce(cupom1.codigo_func,"
            "0) vendedor,case when coalesce(cupom.nfce_numero,0)<>0 then 1 else 0 end nfce,case when "
            "coalesce(cupom.NFe_numero,0)<>0 then 1 else 0 end nfe,coalesce(cupom1.custo,0) custo,%2 q,%3 v "
            "from cupom1 inner join cupom on cupom.numero=cupom1.numero%4 where %5%6")
            .arg(primeira, a3("cupom1.qtde"), LiquidoDaLinha(), c.juncaoLinhas, c.linhas.sql,
                 // Each line rounded once: the engines would otherwise fold
                 // the rounding into every use of its result.
                 d.isSQLite() ? QStringLiteral(" limit -1 offset 0") : QStringLiteral(" offset 0"));
    return QStringLiteral("(select codigo,primeira,turno,vendedor,nfce,nfe,q,custo*q cu,v from (%1) x) l").arg(linhas);
}

// Per product of the lines its sums and its row as it stands now (none for a
// product no longer there), in the order the products first appear.
QString somasDosProdutos(const QString& linhas)
{
    return QStringLiteral(
               "select s.codigo,substr(s.primeira,41) barra,s.linhas,s.qtde,s.custo,s.valor,s.qtde_nfce,s.vl_nfce,"
               "s.qtde_nfe,s.vl_nfe,s.qtde_orcamento,s.vl_orcamento,p.codigo,p.ref,p.barra,p.descricao,p.un,p.marca,"
               "p.linha,p.ncm,p.apagado,p.qtde from (select codigo,min(primeira) primeira,count(*) linhas,sum(q) qtde,"
               "sum(cu) custo,sum(v) valor,sum(case when nfce=1 then q else 0 end) qtde_nfce,sum(case when nfce=1 then "
               "v else 0 end) vl_nfce,sum(case when nfe=1 then q else 0 end) qtde_nfe,sum(case when nfe=1 then v else "
               "0 end) vl_nfe,sum(case when nfce=0 and nfe=0 then q else 0 end) qtde_orcamento,sum(case when nfce=0 "
               "and nfe=0 then v else 0 end) vl_orcamento from %1 where codigo is not null group by codigo) s left "
               "join "
               "produtos p on p.codigo=s.codigo order by s.primeira")
        .arg(linhas);
}

// Per seller of the lines with a product its net value: the sum of its
// products' values, each summed as the lines are and put in cents once, as
// the products' rows are (the seller's drill-down shows those rows, and
// its total is their sum), with its commission on that; a code no longer in
// `usuarios` is "VENDEDOR EXCLUIDO" with commission 0. In the order of their
// first line.
QList<VendedorPeriodo> vendedores(Database& banco, const QString& linhas, const SqlParams& valores)
{
    QList<VendedorPeriodo> lista;
    for (const Row& r :
         banco
             .Select(QStringLiteral("select s.vendedor,s.valor,u.codigo,u.nome,u.comissao from (select vendedor,"
                                    "min(primeira) primeira,sum(%1) valor from (select vendedor,codigo,"
                                    "min(primeira) primeira,sum(v) valor from %2 where codigo is not null and "
                                    "vendedor<>0 group by vendedor,codigo) p group by vendedor) s left join usuarios "
                                    "u on u.codigo=s.vendedor order by s.primeira")
                         .arg(ArredondaABNTEmSql(banco.dialect(), QStringLiteral("p.valor"), 2), linhas),
                     valores)
             .rows) {
        VendedorPeriodo v{r.at(0).toInt(), QStringLiteral("VENDEDOR EXCLUIDO"), 0, comoMoeda(r.at(1).toDouble()), 0};
        if (!r.at(2).isNull()) {
            v.nome = r.at(3).toString();
            v.comissao = r.at(4).toDouble();
        }
        v.vl_comissao = ArredondaABNT(v.vendas * comoMoeda(v.comissao) / 100, 3);
        lista << v;
    }
    return lista;
}

// Per shift of the lines (0 for none) the lines' values each at 3 decimals,
// with its opening, in the order of their first line; the lines counted.
QList<TurnoPeriodo> turnos(Database& banco, const QString& linhas, const SqlParams& valores, int& contadas)
{
    QList<TurnoPeriodo> lista;
    contadas = 0;
    for (const Row& r :
         banco
             .Select(QStringLiteral("select s.turno,s.valor,s.linhas,p.data_abertura,p.hora_abertura,"
                                    "p.nome_do_computador from (select turno,min(primeira) primeira,sum(%1) valor,"
                                    "count(*) linhas from %2 group by turno) s left join pdv p on p.numero=s.turno "
                                    "order by s.primeira")
                         .arg(ArredondaABNTEmSql(banco.dialect(), QStringLiteral("v"), 3), linhas),
                     valores)
             .rows) {
        lista << TurnoPeriodo{r.at(0).toInt(), r.at(3).toDate(), r.at(4).toTime(), r.at(5).toString(),
                              r.at(1).toDouble()};
        contadas += r.at(2).toInt();
    }
    return lista;
}

// The products' rows into `movprod1`, in their order, each money figure in
// cents once, as the grid shows it; the product as it stands now, one no
// longer there with its first line's bar code and no texts.
void gravarMovprod1(Database& local, const RowSet& produtos, const ProgressoProdutos& progresso)
{
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from movprod1"));
    Database::Repeated insercao(QStringLiteral(
        "insert into movprod1 (codigo,barra,estoque,qtde,custo,valor,qtde_cupom,qtde_nfce,vl_nfce,qtde_nfe,"
        "vl_nfe,qtde_orcamento,vl_orcamento,ref,descricao,un,marca,linha,ncm,apagado) values (?,?,?,?,?,"
        "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const int total = static_cast<int>(produtos.rows.size());
    int feitas = 0;
    for (const Row& r : produtos.rows) {
        const bool existe = !r.at(12).isNull();
        const auto centavos = [&r](int coluna) { return QVariant(comoMoeda(r.at(coluna).toDouble())); };
        const std::array<QVariant, 20> v{r.at(0),
                                         existe ? r.at(14) : QVariant(r.at(1).toString()),
                                         r.at(21).toDouble(),
                                         r.at(3),
                                         centavos(4),
                                         centavos(5),
                                         r.at(2),
                                         r.at(6),
                                         centavos(7),
                                         r.at(8),
                                         centavos(9),
                                         r.at(10),
                                         centavos(11),
                                         r.at(13),
                                         r.at(15).toString().left(80),
                                         r.at(16).toString().left(2),
                                         r.at(17).toString().left(30),
                                         r.at(18),
                                         r.at(19).toString().left(8),
                                         r.at(20)};
        local.ExecRepeated(insercao, v);
        if (progresso && (++feitas % 1000 == 0 || feitas == total))
            progresso(feitas, total);
    }
    tx.commit();
}

QList<EmbalagemProdutos> embalagens(Database& banco, const CondicaoSql& c, const QString& juncao)
{
    QList<EmbalagemProdutos> lista;
    for (const Row& r :
         banco
             .Select(QStringLiteral(
                         "select prod1.codigo_da_composicao codigo_embalagem,produtos.ref,produtos.descricao,"
                         "produtos.un,sum(cupom1.qtde) qtde,sum(cupom1.qtde*cupom1.custo) custo,"
                         "sum(cupom1.qtde*(cupom1.valor_bruto_unitario-(cupom1.valor_bruto_unitario*"
                         "(cupom1.desconto_percentual/100)))) venda from cupom1 inner join prod1 on "
                         "prod1.codigo=cupom1.codigo inner join produtos on produtos.codigo=prod1.codigo_da_composicao "
                         "inner join cupom on cupom.numero=cupom1.numero")
                         + juncao + QStringLiteral(" where ") + c.sql
                         + QStringLiteral(" group by prod1.codigo_da_composicao,produtos.ref,produtos.descricao,"
                                          "produtos.un order by prod1.codigo_da_composicao"),
                     c.parametros())
             .rows)
        lista << EmbalagemProdutos{r.at(0).toInt(),    r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                                   r.at(4).toDouble(), r.at(5).toDouble(), r.at(6).toDouble()};
    return lista;
}

} // namespace

ProdutosPeriodo ProcessarProdutos(Database& banco, Database& local, const FiltroProdutos& f,
                                  const ProgressoProdutos& progresso)
{
    // W and J in their order: the product, then the group with its join,
    // then the seller.
    CondicoesProdutos c;
    c.linhas = periodo(f);
    if (f.produto)
        c.linhas += CondicaoSql{QStringLiteral(" and cupom1.codigo=?"), {*f.produto}};
    if (!f.grupo.isEmpty()) {
        c.linhas += CondicaoSql{QStringLiteral(" and produtos.linha=?"), {f.grupo}};
        c.juncaoLinhas = QStringLiteral(" inner join produtos on produtos.codigo=cupom1.codigo");
    }
    if (f.vendedor)
        c.linhas += CondicaoSql{QStringLiteral(" and cupom1.codigo_func=?"), {*f.vendedor}};
    // The sale types take neither the product, the group nor the seller; the
    // packages take the group of the contained product.
    c.tipos = CondicaoReceitas(receitas(f));
    c.embalagens = periodo(f);
    if (!f.grupo.isEmpty())
        c.embalagens += CondicaoSql{QStringLiteral(" and produtos.linha=?"), {f.grupo}};
    return ProcessarProdutos(banco, local, c, progresso);
}

ProdutosPeriodo ProcessarProdutos(Database& banco, Database& local, const CondicoesProdutos& c,
                                  const ProgressoProdutos& progresso)
{
    // Each summary is one statement over the lines, summed where they are.
    const QString linhas = linhasVendidas(banco.dialect(), c);
    const SqlParams valores = c.linhas.parametros();
    ProdutosPeriodo r;
    r.turnos = turnos(banco, linhas, valores, r.linhas);
    r.vendedores = vendedores(banco, linhas, valores);
    gravarMovprod1(local, banco.Select(somasDosProdutos(linhas), valores), progresso);

    for (const Row& g :
         local
             .Select(QStringLiteral("select linha,sum(qtde) qtde,sum(custo) custo,sum(valor) valor,sum(qtde_cupom) "
                                    "qtde_cupom,sum(qtde_nfce) qtde_nfce,sum(vl_nfce) vl_nfce,sum(qtde_orcamento) "
                                    "qtde_orcamento,sum(vl_orcamento) vl_orcamento from movprod1 group by linha "
                                    "order by coalesce(linha,'')"))
             .rows)
        r.grupos << GrupoProdutos{g.at(0).toString(),
                                  g.at(1).toDouble(),
                                  comoMoeda(g.at(2).toDouble()),
                                  comoMoeda(g.at(3).toDouble()),
                                  g.at(4).toInt(),
                                  g.at(5).toDouble(),
                                  comoMoeda(g.at(6).toDouble()),
                                  g.at(7).toDouble(),
                                  comoMoeda(g.at(8).toDouble())};
    // The totals beside the rows are the sums of the rows as they show.
    const RowSet t = local.Select(QStringLiteral("select sum(custo) custo,sum(valor) valor from movprod1"));
    if (!t.rows.empty()) {
        r.custo = comoMoeda(t.rows.front().at(0).toDouble());
        r.valor = comoMoeda(t.rows.front().at(1).toDouble());
    }
    r.tipos = TiposVenda(banco, c.tipos);
    r.embalagens = embalagens(banco, c.embalagens, c.juncaoEmbalagens);
    return r;
}
