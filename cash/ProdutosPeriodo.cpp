#include "cash/ProdutosPeriodo.h"

#include "cash/LinhaVendida.h"

#include "core/AbntRounding.h"
#include "core/ArredondamentoSql.h"
#include "core/Database.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <array>

namespace {

// A percentage as the grid shows it.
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

// The three summaries of the lines in one statement, each line's figures
// worked out and rounded once (`l`, kept as it is read) for all three: per
// product (kind 1) its sums and its row as it stands now (none for a product
// no longer there); per seller (kind 2) of the lines with a product its net
// value, the sum of its products' values each summed as the lines are and
// put in cents once, as the products' rows are (the seller's drill-down
// shows those rows, and its total is their sum), with its row; per shift
// (kind 3, 0 for none) the lines counted and their values each at 3
// decimals, with its opening. Each kind in the order of its first line.
// Columns: kind, key, first line, lines, quantity, cost, value, the NFC-e,
// NF-e and quote quantities and values, then the product's, the seller's and
// the shift's rows.
QString resumosDasLinhas(const SqlDialect& d, const QString& linhas)
{
    return QStringLiteral(
               "with l as materialized (select * from %1), g as (select 1 tipo,codigo chave,min(primeira) "
               "primeira,count(*) "
               "linhas,sum(q) qtde,sum(cu) custo,sum(v) valor,sum(case when nfce=1 then q else 0 end) qtde_nfce,"
               "sum(case when nfce=1 then v else 0 end) vl_nfce,sum(case when nfe=1 then q else 0 end) qtde_nfe,"
               "sum(case when nfe=1 then v else 0 end) vl_nfe,sum(case when nfce=0 and nfe=0 then q else 0 end) "
               "qtde_orcamento,sum(case when nfce=0 and nfe=0 then v else 0 end) vl_orcamento from l where codigo "
               "is not null group by codigo union all select 2,vendedor,min(primeira),0,0,0,sum(%2),0,0,0,0,0,0 "
               "from (select vendedor,codigo,min(primeira) primeira,sum(v) valor from l where codigo is not null "
               "and vendedor<>0 group by vendedor,codigo) p group by vendedor union all select 3,turno,"
               "min(primeira),count(*),0,0,sum(%3),0,0,0,0,0,0 from l group by turno) select g.*,p.codigo,p.ref,"
               "p.barra,p.descricao,p.un,p.marca,p.linha,p.ncm,p.apagado,p.qtde,u.codigo,u.nome,u.comissao,"
               "t.data_abertura,t.hora_abertura,t.nome_do_computador from g left join produtos p on g.tipo=1 and "
               "p.codigo=g.chave left join usuarios u on g.tipo=2 and u.codigo=g.chave left join pdv t on "
               "g.tipo=3 and t.numero=g.chave order by g.tipo,g.primeira")
        .arg(linhas, ArredondaABNTEmSql(d, QStringLiteral("p.valor"), 2),
             ArredondaABNTEmSql(d, QStringLiteral("v"), 3));
}

// Where each kind's columns are in a row of resumosDasLinhas.
enum ColunaResumo {
    Tipo,
    Chave,
    Primeira,
    Linhas,
    Qtde,
    Custo,
    Valor,
    QtdeNfce,
    VlNfce,
    QtdeNfe,
    VlNfe,
    QtdeOrcamento,
    VlOrcamento,
    ProdCodigo,
    ProdRef,
    ProdBarra,
    ProdDescricao,
    ProdUn,
    ProdMarca,
    ProdLinha,
    ProdNcm,
    ProdApagado,
    ProdQtde,
    UsuCodigo,
    UsuNome,
    UsuComissao,
    TurnoData,
    TurnoHora,
    TurnoComputador
};

// A seller of the summaries; a code no longer in `usuarios` is "VENDEDOR
// EXCLUIDO" with commission 0.
VendedorPeriodo vendedor(const Row& r)
{
    VendedorPeriodo v{r.at(Chave).toInt(), QStringLiteral("VENDEDOR EXCLUIDO"), 0, CentavosDaColuna(r.at(Valor)), {}};
    if (!r.at(UsuCodigo).isNull()) {
        v.nome = r.at(UsuNome).toString();
        v.comissao = r.at(UsuComissao).toDouble();
    }
    v.vl_comissao = Moeda(ArredondaABNT(v.vendas.toDouble() * comoMoeda(v.comissao) / 100, 3));
    return v;
}

// The products' rows into `movprod1`, in their order, each money figure in
// cents once, as the grid shows it; the product as it stands now, one no
// longer there with its first line's bar code and no texts.
void gravarMovprod1(Database& local, const QList<const Row*>& produtos, const ProgressoProdutos& progresso)
{
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from movprod1"));
    Database::Repeated insercao(QStringLiteral(
        "insert into movprod1 (codigo,barra,estoque,qtde,custo,valor,qtde_cupom,qtde_nfce,vl_nfce,qtde_nfe,"
        "vl_nfe,qtde_orcamento,vl_orcamento,ref,descricao,un,marca,linha,ncm,apagado) values (?,?,?,?,?,"
        "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const int total = static_cast<int>(produtos.size());
    int feitas = 0;
    for (const Row* linha : produtos) {
        const Row& r = *linha;
        const bool existe = !r.at(ProdCodigo).isNull();
        const auto centavos = [&r](int coluna) { return ColunaDaMoeda(CentavosDaColuna(r.at(coluna))); };
        // The first line's key is two figures of 20 places, then its bar code.
        const std::array<QVariant, 20> v{r.at(Chave),
                                         existe ? r.at(ProdBarra) : QVariant(r.at(Primeira).toString().mid(40)),
                                         r.at(ProdQtde).toDouble(),
                                         r.at(Qtde),
                                         centavos(Custo),
                                         centavos(Valor),
                                         r.at(Linhas),
                                         r.at(QtdeNfce),
                                         centavos(VlNfce),
                                         r.at(QtdeNfe),
                                         centavos(VlNfe),
                                         r.at(QtdeOrcamento),
                                         centavos(VlOrcamento),
                                         r.at(ProdRef),
                                         r.at(ProdDescricao).toString().left(80),
                                         r.at(ProdUn).toString().left(2),
                                         r.at(ProdMarca).toString().left(30),
                                         r.at(ProdLinha),
                                         r.at(ProdNcm).toString().left(8),
                                         r.at(ProdApagado)};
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
        lista << EmbalagemProdutos{r.at(0).toInt(),          r.at(1).toString(), r.at(2).toString(),
                                   r.at(3).toString(),       r.at(4).toDouble(), CentavosDaColuna(r.at(5)),
                                   CentavosDaColuna(r.at(6))};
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
    // The products, sellers and shifts in one statement over the lines,
    // summed where they are.
    const RowSet resumos =
        banco.Select(resumosDasLinhas(banco.dialect(), linhasVendidas(banco.dialect(), c)), c.linhas.parametros());
    ProdutosPeriodo r;
    QList<const Row*> produtos;
    for (const Row& l : resumos.rows) {
        switch (l.at(Tipo).toInt()) {
        case 1: produtos << &l; break;
        case 2: r.vendedores << vendedor(l); break;
        default:
            r.turnos << TurnoPeriodo{l.at(Chave).toInt(), l.at(TurnoData).toDate(), l.at(TurnoHora).toTime(),
                                     l.at(TurnoComputador).toString(), MoedaDaColuna(l.at(Valor))};
            r.linhas += l.at(Linhas).toInt();
        }
    }
    gravarMovprod1(local, produtos, progresso);

    for (const Row& g :
         local
             .Select(QStringLiteral("select linha,sum(qtde) qtde,sum(custo) custo,sum(valor) valor,sum(qtde_cupom) "
                                    "qtde_cupom,sum(qtde_nfce) qtde_nfce,sum(vl_nfce) vl_nfce,sum(qtde_orcamento) "
                                    "qtde_orcamento,sum(vl_orcamento) vl_orcamento from movprod1 group by linha "
                                    "order by coalesce(linha,'')"))
             .rows)
        r.grupos << GrupoProdutos{g.at(0).toString(),        g.at(1).toDouble(), CentavosDaColuna(g.at(2)),
                                  CentavosDaColuna(g.at(3)), g.at(4).toInt(),    g.at(5).toDouble(),
                                  CentavosDaColuna(g.at(6)), g.at(7).toDouble(), CentavosDaColuna(g.at(8))};
    // The totals beside the rows are the sums of the rows as they show.
    const RowSet t = local.Select(QStringLiteral("select sum(custo) custo,sum(valor) valor from movprod1"));
    if (!t.rows.empty()) {
        r.custo = CentavosDaColuna(t.rows.front().at(0));
        r.valor = CentavosDaColuna(t.rows.front().at(1));
    }
    r.tipos = TiposVenda(banco, c.tipos);
    r.embalagens = embalagens(banco, c.embalagens, c.juncaoEmbalagens);
    return r;
}
