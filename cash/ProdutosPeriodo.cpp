#include "cash/ProdutosPeriodo.h"

#include "cash/SomaProdutos.h"
#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <QHash>

namespace {

// The money text a grid shows, read back.
double comoMoeda(double v) { return ArredondaABNT(v, 2); }

// The dates, the sale type and the client of every statement of the tab.
FiltroReceitas receitas(const FiltroProdutos& f) { return {f.inicio, f.fim, f.tipo, f.cliente}; }
CondicaoSql periodo(const FiltroProdutos& f) { return CondicaoReceitas(receitas(f)); }

class Vendedores {
public:
    explicit Vendedores(Database& banco) : banco_(banco) {}
    void somar(int codigo, double valor)
    {
        if (const auto i = posicao_.constFind(codigo); i != posicao_.cend()) {
            // Summed as the lines are, put in cents once at the end: a line
            // rounded before the next is added drifts from the report's total.
            lista_[*i].vendas += valor;
            return;
        }
        VendedorPeriodo v{codigo, QStringLiteral("VENDEDOR EXCLUIDO"), 0, valor, 0};
        const RowSet u = banco_.Select(QStringLiteral("select nome,comissao from usuarios where codigo=?"), {codigo});
        if (!u.rows.empty()) {
            v.nome = u.rows.front().at(0).toString();
            v.comissao = u.rows.front().at(1).toDouble();
        }
        posicao_.insert(codigo, lista_.size());
        lista_ << v;
    }
    QList<VendedorPeriodo> fechar()
    {
        for (VendedorPeriodo& v : lista_) {
            v.vendas = comoMoeda(v.vendas);
            v.vl_comissao = ArredondaABNT(v.vendas * comoMoeda(v.comissao) / 100, 3);
        }
        return lista_;
    }

private:
    Database& banco_;
    QList<VendedorPeriodo> lista_;
    QHash<int, qsizetype> posicao_;
};

class Turnos {
public:
    explicit Turnos(Database& banco) : banco_(banco) {}
    void somar(int turno, double valor)
    {
        const double v = ArredondaABNT(valor, 3);
        if (const auto i = posicao_.constFind(turno); i != posicao_.cend()) {
            lista_[*i].valor += v;
            return;
        }
        TurnoPeriodo t = AberturaDoTurno(banco_, turno);
        t.valor = v;
        posicao_.insert(turno, lista_.size());
        lista_ << t;
    }
    const QList<TurnoPeriodo>& lista() const { return lista_; }

private:
    Database& banco_;
    QList<TurnoPeriodo> lista_;
    QHash<int, qsizetype> posicao_;
};

void gravarMovprod1(Database& banco, Database& local, const QList<SomaProduto>& produtos,
                    const QHash<int, double>& estoque)
{
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from movprod1"));
    for (const SomaProduto& s : produtos) {
        // The product as it stands now; one no longer there keeps the line's
        // bar code and no texts.
        const RowSet p = banco.Select(
            QStringLiteral("select ref,barra,descricao,un,marca,linha,ncm,apagado from produtos where codigo=?"),
            {s.codigo});
        const Row vazio(8);
        const Row& d = p.rows.empty() ? vazio : p.rows.front();
        local.Exec(QStringLiteral("insert into movprod1 (codigo,barra,estoque,qtde,custo,valor,qtde_cupom,qtde_nfce,"
                                  "vl_nfce,qtde_nfe,vl_nfe,qtde_orcamento,vl_orcamento,ref,descricao,un,marca,linha,"
                                  "ncm,apagado) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {s.codigo,
                    p.rows.empty() ? QVariant(s.barra) : d.value(1),
                    estoque.value(s.codigo),
                    s.qtde,
                    s.custo,
                    s.valor,
                    s.linhas,
                    s.qtde_nfce,
                    s.vl_nfce,
                    s.qtde_nfe,
                    s.vl_nfe,
                    s.qtde_orcamento,
                    s.vl_orcamento,
                    d.value(0),
                    d.value(2).toString().left(80),
                    d.value(3).toString().left(2),
                    d.value(4).toString().left(30),
                    d.value(5),
                    d.value(6).toString().left(8),
                    d.value(7)});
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
    const RowSet itens =
        banco.Select(QStringLiteral("select %1,cupom1.codigo_func,cupom.turno_numero from cupom1 inner join cupom on "
                                    "cupom.numero=cupom1.numero%2 where %3 order by cupom1.numero,cupom1.%4")
                         .arg(QString::fromLatin1(kColunasLinhaItem), c.juncaoLinhas, c.linhas.sql,
                              QString::fromLatin1(HiddenKeyColumn)),
                     c.linhas.parametros());

    ProdutosPeriodo r;
    r.linhas = static_cast<int>(itens.rows.size());
    SomasProdutos somas;
    Vendedores vendedores(banco);
    Turnos turnos(banco);
    QHash<int, double> estoque; // when the product's row was added
    int feitas = 0;
    for (const Row& linha : itens.rows) {
        const LinhaItemVendida l = LerLinhaItem(linha);
        if (l.temProduto) {
            if (!estoque.contains(l.codigo))
                estoque.insert(l.codigo,
                               banco.SelectValue(QStringLiteral("select qtde from produtos where codigo=?"), {l.codigo})
                                   .toDouble());
            const int vendedor = linha.value(9).toInt();
            if (vendedor != 0)
                vendedores.somar(vendedor, l.valor);
        }
        somas.somar(l);
        turnos.somar(linha.value(10).toInt(), l.valor);
        if (progresso)
            progresso(++feitas, r.linhas);
    }
    r.vendedores = vendedores.fechar();
    r.turnos = turnos.lista();
    gravarMovprod1(banco, local, somas.produtos(), estoque);

    for (const Row& g :
         local
             .Select(QStringLiteral("select linha,sum(qtde) qtde,sum(custo) custo,sum(valor) valor,sum(qtde_cupom) "
                                    "qtde_cupom,sum(qtde_nfce) qtde_nfce,sum(vl_nfce) vl_nfce,sum(qtde_orcamento) "
                                    "qtde_orcamento,sum(vl_orcamento) vl_orcamento from movprod1 group by linha "
                                    "order by coalesce(linha,'')"))
             .rows)
        r.grupos << GrupoProdutos{g.at(0).toString(), g.at(1).toDouble(), g.at(2).toDouble(),
                                  g.at(3).toDouble(), g.at(4).toInt(),    g.at(5).toDouble(),
                                  g.at(6).toDouble(), g.at(7).toDouble(), g.at(8).toDouble()};
    const RowSet t = local.Select(QStringLiteral("select sum(custo) custo,sum(valor) valor from movprod1"));
    if (!t.rows.empty()) {
        r.custo = t.rows.front().at(0).toDouble();
        r.valor = t.rows.front().at(1).toDouble();
    }
    r.tipos = TiposVenda(banco, c.tipos);
    r.embalagens = embalagens(banco, c.embalagens, c.juncaoEmbalagens);
    return r;
}
