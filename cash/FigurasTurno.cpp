/*
 * Gathers the figures of one cash shift from the database behind dm(). The constructor keeps the
 * shift's number and runs carregar, which fills the cash lines and balances, stores the new total
 * in pdv, then reads the pdv row back together with the figures of the shift's sales.
 * CalcularDetalhes fills the costlier block later and its flag makes it run to the end once, so
 * those members hold their defaults until it is called. The const readers at the end query on each
 * call and keep nothing in the object.
 */
#include "cash/FigurasTurno.h"

#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"

namespace {

// Net value of the item lines, as every product figure counts it.
const char* const kValorLiquido = "sum((cupom1.valor_bruto_unitario-cupom1.valor_arredondamento_unitario-"
                                  "(cupom1.valor_bruto_unitario*(cupom1.desconto_percentual/100)))*cupom1.qtde)";

// entrada and saida columns (the database's sums) as the grids show their
// difference: in cents once.
Currency saldo(const Row& r, int entrada)
{
    // The exits column must come right after the entries column in the select, since only the
    // index of the first is passed. A null sum reads as 0 here, so a group with entries alone
    // still gets a balance.
    return Centavos(r.value(entrada).toDouble() - r.value(entrada + 1).toDouble());
}

// A money sum and the number of distinct sales behind it.
ValorComQuantidade somaEContagem(const QString& condicao, int numero)
{
    // The condition is pasted into both statements as SQL text, so it must be a fixed expression
    // written in this file; the shift number alone is bound.
    ValorComQuantidade v;
    const QVariant soma = dm().dbdados.SelectValue(
        QStringLiteral("select sum(valor_entrada) total from pdv1 where %1 and tipo_lancamento=0 and numero=?")
            .arg(condicao),
        {numero});
    // A sum over no rows is null in SQL, and then valor stays without a value, which callers can
    // tell from a sum of zero.
    if (!soma.isNull())
        v.valor = CentavosDaColuna(soma);
    // Grouping gives one row per sale number, so the row count is the number of distinct sales and
    // not of cash lines: lines of sales 10, 10 and 11 (the first paid in two forms) give 2.
    v.qtde = static_cast<int>(dm().dbdados
                                  .Select(QStringLiteral("select cupom_numero,count(cupom_numero) qtde from pdv1 "
                                                         "where %1 and tipo_lancamento=0 and numero=? group by "
                                                         "cupom_numero order by cupom_numero")
                                              .arg(condicao),
                                          {numero})
                                  .rows.size());
    return v;
}

} // namespace

QString TextoTipoLancamento(int tipo) { return TextoCodigo(VocabularyId::Pdv1TipoLancamento, tipo); }

FigurasTurno::FigurasTurno(int numero)
{
    // Must be set before carregar, which binds this number in its statements.
    turno.numero = numero;
    carregar();
}

// The order of the steps matters: the balances by form give the total, the total is stored, and
// only then is the pdv row read.
void FigurasTurno::carregar()
{
    Database& banco = dm().dbdados;
    const int numero = turno.numero;

    lancamentos.clear();
    // The key column's name is put into the text because a placeholder can bind a value but not a
    // column name.
    const RowSet linhas =
        banco.Select(QStringLiteral("select data,hora,forma_pagamernto,valor_entrada,valor_saida,"
                                    "tipo_lancamento,cupom_numero from pdv1 where numero=? order by %1")
                         .arg(QString::fromLatin1(HiddenKeyColumn)),
                     {numero});
    for (const Row& r : linhas.rows)
        lancamentos << LancamentoCaixa{r.value(0).toDate(),
                                       r.value(1).toTime(),
                                       r.value(2).toString(),
                                       MoedaDaColuna(r.value(3)),
                                       MoedaDaColuna(r.value(4)),
                                       r.value(5).toInt(),
                                       r.value(6)};

    formas.clear();
    Currency total;
    const RowSet porForma = banco.Select(
        QStringLiteral("select forma_pagamernto,sum(valor_entrada) entrada,sum(valor_saida) saida from pdv1 where "
                       "numero=? group by forma_pagamernto order by forma_pagamernto"),
        {numero});
    for (const Row& r : porForma.rows) {
        formas << SaldoForma{r.value(0).toString(), saldo(r, 1)};
        // Adding the balances already put in cents makes the total equal the sum of the listed
        // forms: 80.00 in one form and 50.00 in another give 130.00.
        total += formas.back().saldo;
    }
    {
        // The block ends the transaction object's life before the reads that follow. For a shift
        // that does not exist the update matches no row and changes nothing.
        Transaction tx(banco);
        banco.Exec(QStringLiteral("update pdv set total=? where numero=?"), {ColunaDaMoeda(total), numero});
        tx.commit();
    }

    // Read after the update, so turno.total takes the value just stored. The left join keeps the
    // shift's row when its operator has no row in usuarios; the name is then empty.
    const RowSet pdv = banco.Select(
        QStringLiteral("select pdv.data_abertura,pdv.hora_abertura,pdv.data_fechamento,pdv.hora_fechamento,"
                       "pdv.turno_fechado,pdv.total,pdv.nome_do_computador,pdv.codigo_func,usuarios.nome from pdv "
                       "left join usuarios on usuarios.codigo=pdv.codigo_func where pdv.numero=?"),
        {numero});
    // Without a row the header keeps its defaults, apart from the number the constructor set.
    if (!pdv.rows.empty()) {
        const Row& p = pdv.rows.front();
        turno.data_abertura = p.value(0).toDate();
        turno.hora_abertura = p.value(1).toTime();
        turno.data_fechamento = p.value(2).toDate();
        turno.hora_fechamento = p.value(3).toTime();
        turno.turno_fechado = p.value(4).toBool();
        turno.total = MoedaDaColuna(p.value(5));
        turno.nome_do_computador = p.value(6).toString();
        turno.codigo_func = p.value(7).toInt();
        turno.nome_func = p.value(8).toString();
    }

    operacoes.clear();
    // Same lines as the balances by form, grouped by operation instead; exits are subtracted here
    // too, so an operation made of exits alone shows a negative value.
    const RowSet porOperacao = banco.Select(
        QStringLiteral("select tipo_lancamento,sum(valor_entrada) entrada,sum(valor_saida) saida from pdv1 where "
                       "numero=? group by tipo_lancamento order by tipo_lancamento"),
        {numero});
    for (const Row& r : porOperacao.rows)
        operacoes << SaldoOperacao{r.value(0).toInt(), saldo(r, 1)};

    const RowSet vendas = banco.Select(QStringLiteral("select sum(produtos) produtos,sum(encargos) encargos from cupom "
                                                      "where turno_numero=? and venda_estornada<>true"),
                                       {numero});
    produtos = vendas.rows.empty() ? Currency() : CentavosDaColuna(vendas.rows.front().value(0));
    encargos = vendas.rows.empty() ? Currency() : CentavosDaColuna(vendas.rows.front().value(1));
}

void FigurasTurno::CalcularDetalhes()
{
    // Later calls return the figures of the first one, even if the shift has received new lines
    // since. A fresh object is needed to see them.
    if (calculou_detlhes)
        return;
    Database& banco = dm().dbdados;
    const int numero = turno.numero;

    nfce = somaEContagem(QStringLiteral("emitido_nfce=true"), numero);
    nfe = somaEContagem(QStringLiteral("emitido_nfe=true"), numero);
    // Quotes are the sale lines with neither fiscal mark, so the two conditions are joined by
    // "and".
    orcamentos = somaEContagem(QStringLiteral("emitido_nfce<>true and emitido_nfe<>true"), numero);

    vendedores.clear();
    // The net value takes the percentage from the gross price, not from the price after rounding:
    // gross 10.00, rounding 0.50, discount 10% and quantity 2 give (10.00 - 0.50 - 1.00) * 2 =
    // 17.00. Name and commission are in the group by because they are selected without an
    // aggregate. The inner join drops lines whose seller has no row in usuarios.
    const RowSet porVendedor = banco.Select(
        QStringLiteral("select cupom1.codigo_func,%1 valor,usuarios.nome,usuarios.comissao from cupom1,cupom,usuarios "
                       "where usuarios.codigo=cupom1.codigo_func and cupom.numero=cupom1.numero and "
                       "cupom.turno_numero=? and cupom.venda_estornada<>true group by "
                       "cupom1.codigo_func,usuarios.nome,usuarios.comissao order by cupom1.codigo_func")
            .arg(QString::fromLatin1(kValorLiquido)),
        {numero});
    for (const Row& r : porVendedor.rows)
        vendedores << VendedorTurno{r.value(0).toInt(), r.value(2).toString(), CentavosDaColuna(r.value(1)),
                                    r.value(3).toDouble()};

    operacoes_formas.clear();
    // The form is column 0 and the type column 1, the reverse of the struct's order, and the sums
    // start at column 2, hence saldo(r, 2).
    const RowSet porOperacaoForma = banco.Select(
        QStringLiteral("select forma_pagamernto,tipo_lancamento,sum(valor_entrada) entrada,sum(valor_saida) saida "
                       "from pdv1 where numero=? group by tipo_lancamento,forma_pagamernto order by "
                       "tipo_lancamento,forma_pagamernto"),
        {numero});
    for (const Row& r : porOperacaoForma.rows)
        operacoes_formas << SaldoOperacaoForma{r.value(1).toInt(), r.value(0).toString(), saldo(r, 2)};

    const ConfignfSettings confignf(banco);
    const int tipo = confignf.get(ConfignfField::tipo_taxa_servico);
    // Only with these two settings is the fee sold as a product, whose code is then read; with
    // others the line keeps its initial text.
    if (tipo == 1 || tipo == 3) {
        const int codigo = confignf.get(ConfignfField::codigo_taxa_servico);
        taxa_de_servico.clear();
        const QVariant soma =
            banco.SelectValue(QStringLiteral("select %1 total from cupom1,cupom where cupom.numero=cupom1.numero and "
                                             "cupom.turno_numero=? and cupom.venda_estornada<>true and cupom1.codigo=?")
                                  .arg(QString::fromLatin1(kValorLiquido)),
                              {numero, codigo});
        // The sum is null when no line of the shift has the fee's code, and the text then stays as
        // cleared above.
        if (!soma.isNull()) {
            const RowSet produto =
                banco.Select(QStringLiteral("select ref,descricao from produtos where codigo=?"), {codigo});
            // Stands in for a product missing from produtos: reference and description come out
            // empty, but the amount is still shown.
            const Row vazio{QVariant(), QVariant()};
            const Row& p = produto.rows.empty() ? vazio : produto.rows.front();
            taxa_de_servico = p.value(0).toString() + u' ' + p.value(1).toString() + QStringLiteral(" R$ ")
                              + FormataValor(CentavosDaColuna(soma)).trimmed();
        }
    }
    // Set last, so a run cut short by an exception is done again in full at the next call; the
    // lists are cleared before being filled, so nothing is doubled.
    calculou_detlhes = true;
}

QList<TipoVendaTurno> FigurasTurno::TiposVenda() const
{
    QList<TipoVendaTurno> tipos;
    // Sums the sales' own totals from cupom, not their cash lines, so it does not depend on how
    // each sale was paid.
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select tipo_de_venda,sum(total) total,count(tipo_de_venda) qtde from cupom where "
                       "turno_numero=? and venda_estornada<>true group by tipo_de_venda order by tipo_de_venda"),
        {turno.numero});
    for (const Row& r : rs.rows)
        tipos << TipoVendaTurno{r.value(0).toInt(), CentavosDaColuna(r.value(1)), r.value(2).toInt()};
    return tipos;
}

QList<DespesaTurno> FigurasTurno::Despesas() const
{
    QList<DespesaTurno> despesas;
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select descricao,valor from despesas where turno_numero=? order by numero"), {turno.numero});
    for (const Row& r : rs.rows)
        despesas << DespesaTurno{r.value(0).toString(), CentavosDaColuna(r.value(1))};
    return despesas;
}

QList<GrupoDespesa> FigurasTurno::GruposDespesa() const
{
    QList<GrupoDespesa> grupos;
    // The database adds up the group first and the sum is put in cents once, while Despesas puts
    // each expense in cents by itself.
    const RowSet rs = dm().dbdados.Select(QStringLiteral("select grupo,sum(valor) total from despesas where "
                                                         "turno_numero=? group by grupo order by grupo"),
                                          {turno.numero});
    for (const Row& r : rs.rows)
        grupos << GrupoDespesa{r.value(0).toString(), CentavosDaColuna(r.value(1))};
    return grupos;
}
