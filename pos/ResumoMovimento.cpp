/*
 * Builds the movement report as one HTML text: products sold, sales by group and by base product,
 * expenses, bills to pay, customers' debts, stock and payment forms. ResumoProdutosVendidosHTML
 * first fills the work table tblbalanco() through acumula, then each section function appends its
 * table to the same string. Only the products section reads tblbalanco(), so it depends on that
 * filling; the others query the shop's database themselves. Bills, debts and stock take no dates
 * and show the present state, while the rest follow the period. Apart from the products section, a
 * section without rows adds nothing, not even its heading.
 */
#include "pos/ResumoMovimento.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/MakerWebServices.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/udm.h"

#include <cmath>
#include <optional>

namespace {

// For text from the database only. Fixed headings and labels are written as ready HTML with
// entities such as &ccedil; and must not pass through here, or their ampersands would be escaped
// again.
QString esc(const QVariant& v)
{
    return v.isNull() ? QString() : EscapaValorXML(v.toString()).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// As the screen shows the line's values: 3 decimals.
double tres(const QVariant& v) { return std::round(v.toDouble() * 1000.0) / 1000.0; }

// A stored amount in cents, as the rows show it (nothing when null).
QString dinheiro(const QVariant& v) { return v.isNull() ? QString() : FormataValor(CentavosDaColuna(v)); }
QString quantidade(const QVariant& v) { return v.isNull() ? QString() : FormataQtde(v.toDouble()); }

// A value shown only when its condition holds (a quotient only when its
// divisor is not 0).
QString se(bool condicao, const QString& texto) { return condicao ? texto : QString(); }
std::optional<double> divide(Currency a, Currency b)
{
    // No value rather than 0, so that the totals of secaoGrupos can leave a percentage blank when
    // there is nothing to divide by.
    if (b.isZero())
        return std::nullopt;
    return a.toDouble() / b.toDouble();
}
// A share in percent of two amounts.
double percentual(Currency parte, Currency todo) { return parte.toDouble() / todo.toDouble() * 100; }

// Puts the value in as it stands; text from the database has to go through esc before it gets
// here.
QString td(const QString& abre, const QString& valor) { return abre + valor + QStringLiteral("</td>"); }
const QString kTdEsq = QStringLiteral("<td align=\"left\">");
const QString kTdDir = QStringLiteral("<td align=\"right\">");
const QString kTdCentro = QStringLiteral("<td align=\"center\">");

// One row per sale line, with both dates included and cancelled sales left out. valoresLinha reads
// the columns by position, so their order here and the indexes there must change together.
const char kLinhasPeriodo[] =
    "select cupom1.codigo,cupom1.qtde,cupom1.custo,cupom1.valor_bruto_unitario,cupom1.desconto_percentual,"
    "cupom1.valor_arredondamento_unitario from cupom1 inner join cupom on cupom.numero=cupom1.numero "
    "where cupom.venda_estornada<>true and cupom.data>=? and cupom.data<=? order by cupom1.numero,cupom1.item";

// The amounts of one sale line, for its whole quantity and not per unit.
struct ValoresLinha {
    double qtde, custo, venda, desconto;
};

// The discount joins the percentage and the rounding, both per unit, before multiplying by the
// quantity. For 2 units at 10.00 with 5 % and 0.10 of rounding, that is 0.60 a unit: venda 20.00,
// still gross, and desconto 1.20. The cost alone is not rounded to 3 decimals first.
ValoresLinha valoresLinha(const Row& r)
{
    const double qtde = tres(r.value(1));
    const double bruto = tres(r.value(3));
    const double porUnidade = bruto * tres(r.value(4)) / 100 + tres(r.value(5));
    return {qtde, r.value(2).toDouble() * qtde, bruto * qtde, porUnidade * qtde};
}

// Adds the lines of d1..d2 to the four fields named.
void acumula(DataSet& t, const QDate& d1, const QDate& d2, const char* const campos[4])
{
    // The dates are bound in the order of the two placeholders, and giving the same date twice
    // selects a single day.
    const RowSet rs = dm().dbdados.Select(QLatin1String(kLinhasPeriodo), {d1, d2});
    for (const Row& r : rs.rows) {
        const int codigo = r.value(0).toInt();
        const ValoresLinha v = valoresLinha(r);
        const double valores[4] = {v.qtde, v.custo, v.venda, v.desconto};
        // Keeps one row per product: the first line sold creates it and later ones add to it.
        // Since rows are found by code, the second pass for the last day lands on the rows that
        // the pass for the period made.
        if (t.Locate(QStringLiteral("codigo"), codigo)) {
            t.Edit();
        } else {
            t.Append();
            t.FieldByName(QStringLiteral("codigo")).SetAsInteger(codigo);
        }
        // campos and valores run in parallel: quantity, cost, gross sale, discount. The caller's
        // four names must keep that order.
        for (int i = 0; i < 4; ++i) {
            Field& f = t.FieldByName(QLatin1String(campos[i]));
            f.SetAsFloat(f.AsFloat() + valores[i]);
        }
        t.Post();
    }
}

// Reads the rows that acumula filled and appends one line per product. Figures that are not above
// zero are left blank instead of showing 0,00.
void secaoProdutos(QString& h)
{
    h += QStringLiteral("<table border>"
                        "<tr><th colspan=7><font color=black size=6>RESUMO DE PRODUTOS VENDIDOS</font></th></tr>"
                        "<tr><th align=\"center\">Descri&atilde;o do produto</th><th>UN</th><th>Qtde.</th>"
                        "<th>Custo R$</th><th>Venda R$</th><th>Lucro R$</th><th>Qtde.Dia</th></tr>");
    DataSet& t = tblbalanco();
    for (t.First(); !t.Eof(); t.Next()) {
        // Reads a field of the row the loop stands on, so the values are taken anew at every step.
        auto f = [&t](const char* n) { return t.FieldByName(QLatin1String(n)).AsFloat(); };
        // The plain "qtde" holds the last day's quantity, shown under Qtde.Dia; the names ending
        // in _periodo hold the whole period.
        const double qtdePeriodo = f("qtde_periodo"), custo = f("custo_periodo"), venda = f("venda_periodo"),
                     desconto = f("desconto_periodo"), qtdeDia = f("qtde");
        // venda is gross, so the discount comes off both the sale and the profit: 20.00 sold, 1.20
        // off and a cost of 12.00 show 18.80 and 6.80. A loss is shown as a negative profit,
        // because the condition looks at the sale and not at the result.
        h += QStringLiteral("<tr>") + td(kTdEsq, esc(t.FieldByName(QStringLiteral("descricao")).AsString()))
             + td(QStringLiteral("<td>"), esc(t.FieldByName(QStringLiteral("un")).AsString()))
             + td(kTdDir, se(qtdePeriodo > 0, FormataQtde(qtdePeriodo).trimmed()))
             + td(kTdDir, se(custo > 0, FormataValor(custo).trimmed()))
             + td(kTdDir, se(venda > 0, FormataValor(venda - desconto).trimmed()))
             + td(kTdDir, se(venda > 0, FormataValor(venda - custo - desconto).trimmed()))
             + td(kTdDir, se(qtdeDia > 0, FormataQtde(qtdeDia).trimmed())) + QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");
}

// An empty value gets no percent sign, so a ratio that could not be computed leaves the cell
// blank.
QString linhaTotalGrupo(const QString& rotulo, const QString& valor, bool percentual)
{
    return QStringLiteral("<tr><th colspan=7 align=\"left\">") + rotulo + QStringLiteral("</th><th aligh=\"right\">")
           + valor + (percentual && !valor.isEmpty() ? QStringLiteral("%</th></tr>") : QStringLiteral("</th></tr>"));
}

// Sums the sale lines by the product's `linha`. The query already takes percentage and rounding
// off the total, so `total` is net and `descontos` is what was taken off.
void secaoGrupos(QString& h, const QDate& d1, const QDate& d2)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral(
            "select sum(cupom1.qtde) qtde,sum(((cupom1.valor_bruto_unitario-(cupom1.valor_bruto_unitario*"
            "(desconto_percentual/100)))-valor_arredondamento_unitario)*cupom1.qtde) total,"
            "sum((cupom1.valor_bruto_unitario*(desconto_percentual/100)+valor_arredondamento_unitario)*cupom1.qtde) "
            "descontos,sum(cupom1.qtde*cupom1.custo) custo,produtos.linha from cupom1 inner join produtos on "
            "produtos.codigo=cupom1.codigo inner join cupom on cupom.numero=cupom1.numero where cupom.data>=? and "
            "cupom.data<=? group by produtos.linha order by produtos.linha"),
        {d1, d2});
    if (rs.rows.empty())
        return;
    h += QStringLiteral(
        "<hr><table border><tr><th colspan=8><font color=black size=5>RESUMO DE VENDA POR GRUPO</font></th></tr>"
        "<tr><th align=\"center\">Grupo/Linha</th><th>Qtde</th><th>Total R$</th><th>Descontos R$</th>"
        "<th>L&iacute;quido R$</th><th>Custo R$</th><th>Lucro R$</th><th>Lucratividade %</th></tr>");
    // Each group's sums in cents, once; the totals are the sums of the rows.
    Currency somaT, somaD, somaC;
    const Currency zero;
    for (const Row& r : rs.rows) {
        // T is net, D the discounts and C the cost; the gross amount is T + D. For 2 units at
        // 50.00 less 20 %, costing 25.00 each: T 80, D 20, C 50, so the gross is 100, the profit
        // 30 and the Lucratividade 37,5 %.
        const Currency T = CentavosDaColuna(r.value(1)), D = CentavosDaColuna(r.value(2)),
                       C = CentavosDaColuna(r.value(3));
        // Taken from the amounts already in cents, so the profit shown is exactly the difference
        // of the two amounts beside it.
        const Currency P = T - C;
        somaT += T;
        somaD += D;
        somaC += C;
        h += QStringLiteral("<tr>") + td(kTdEsq, esc(r.value(4))) + td(kTdDir, quantidade(r.value(0)))
             + td(kTdDir, se(T + D > zero, FormataValor(T + D))) + td(kTdDir, se(D > zero, FormataValor(D)))
             + td(kTdDir, se(T > zero, FormataValor(T))) + td(kTdDir, se(C > zero, FormataValor(C)))
             + td(kTdDir, se(P > zero, FormataValor(P)))
             + td(kTdDir, se(T != P && !T.isZero(), FormataValor(percentual(P, T)))) + QStringLiteral("</tr>");
    }
    // Margem divides the profit by the cost and Lucratividade divides it by the net sale: a profit
    // of 30 on a cost of 50 and a sale of 80 gives 60 % and 37,5 %.
    const Currency somaP = somaT - somaC;
    const auto pct = [](std::optional<double> q) { return q ? FormataValor(*q * 100) : QString(); };
    h += linhaTotalGrupo(QStringLiteral("Custo R$"), FormataValor(somaC), false)
         + linhaTotalGrupo(QStringLiteral("Margem %"), pct(divide(somaP, somaC)), true)
         + linhaTotalGrupo(QStringLiteral("Venda bruta R$"), FormataValor(somaT + somaD), false)
         + linhaTotalGrupo(QStringLiteral("Descontos R$"), FormataValor(somaD), false)
         + linhaTotalGrupo(QStringLiteral("Venda l&iacute;quida R$"), FormataValor(somaT), false)
         + linhaTotalGrupo(QStringLiteral("Lucro R$"), FormataValor(somaP), false)
         + linhaTotalGrupo(QStringLiteral("Lucratividade %"), pct(divide(somaP, somaT)), true)
         + QStringLiteral("</table>");
}

// Counts each sold product under the base product that `prod1` links it to; products without such
// a link do not appear. One linked to two base products is counted under both. Quantities are
// added as sold, without conversion: 2 of one package and 3 of another give 5.
void secaoEmbalagens(QString& h, const QDate& d1, const QDate& d2)
{
    // Grouped by the base product, whose code names its text columns.
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select sum(cupom1.qtde) qtde,sum(cupom1.qtde*cupom1.custo) custo,sum(cupom1.qtde*"
                       "(cupom1.valor_bruto_unitario-(cupom1.valor_bruto_unitario*(desconto_percentual/100)))) venda,"
                       "prod1.codigo_da_composicao codigo_embalagem,produtos.descricao from cupom1 inner join prod1 on "
                       "prod1.codigo=cupom1.codigo inner join produtos on produtos.codigo=prod1.codigo_da_composicao "
                       "inner join cupom on cupom.numero=cupom1.numero where cupom.data>=? and cupom.data<=? and "
                       "venda_estornada<>true group by prod1.codigo_da_composicao,produtos.descricao "
                       "order by prod1.codigo_da_composicao"),
        {d1, d2});
    if (rs.rows.empty())
        return;
    h += QStringLiteral(
        "<hr><table border><tr><th colspan=7><font color=black size=5>***  RESUMO DE VENDAS POR EMBALAGEM / "
        "COMPOSI&Ccedil;&Atilde;O  ***</font></th></tr><tr><th align=\"center\">Produto</th><th align=\"center\">"
        "Qtde</th><th align=\"center\">Custo R$</th><th align=\"center\">Margem %</th><th align=\"center\">Venda R$"
        "</th><th>Lucro R$</th><th align=\"center\">Lucratividade %</th></tr>");
    for (const Row& r : rs.rows) {
        const double custo = r.value(1).toDouble(), venda = r.value(2).toDouble();
        // A zero cost gives a margin of 0, not a blank, and so does a zero sale for the
        // Lucratividade below; the tests also keep both divisions away from zero.
        const double margem = custo > 0 ? (venda - custo) / custo * 100 : 0;
        const double lucratividade = venda > 0 ? (venda - custo) / venda * 100 : 0;
        h += QStringLiteral("<tr>") + td(kTdCentro, esc(r.value(4))) + td(kTdCentro, FormataQtde(r.value(0)))
             + td(kTdCentro, FormataValor(custo)) + td(kTdCentro, FormataValor(margem))
             + td(kTdCentro, FormataValor(venda)) + td(kTdCentro, FormataValor(venda - custo))
             + td(kTdCentro, FormataValor(lucratividade)) + QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");
}

// Adds up the expenses of the period by group, both dates included. The total is the sum of the
// amounts in cents, so it agrees with the rows above it.
void secaoDespesas(QString& h, const QDate& d1, const QDate& d2)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select grupo,sum(valor) valor from despesas where data>=? and data<=? group by grupo "
                       "order by grupo"),
        {d1, d2});
    if (rs.rows.empty())
        return;
    h += QStringLiteral("<hr><table border><tr><th colspan=2><font color=black size=5>***  RESUMO DE DESPESAS POR "
                        "GRUPO  ***</font></th></tr><tr><th>Grupo/Centro de Custo</th><th>Valor R$</th></tr>");
    Currency soma;
    for (const Row& r : rs.rows) {
        const Currency valor = CentavosDaColuna(r.value(1));
        soma += valor;
        h += QStringLiteral("<tr>") + td(kTdEsq, esc(r.value(0))) + td(kTdDir, dinheiro(r.value(1)))
             + QStringLiteral("</tr>");
    }
    h += QStringLiteral("<tr><th align=\"left\">Total R$</th><th align=\"right\">") + FormataValor(soma)
         + QStringLiteral("</th></tr></table>");
}

// Lists what is still unpaid by due date, whatever the period of the report, so overdue and future
// bills both appear.
void secaoContasPagar(QString& h)
{
    const RowSet rs = dm().dbdados.Select(QStringLiteral(
        "select vencimento,sum(valor) total from cp where baixado<>true group by vencimento order by vencimento"));
    if (rs.rows.empty())
        return;
    h += QStringLiteral(
        "<hr><table border><tr><th colspan=3><font color=black size=5>***   RESUMO DI&Aacute;RIO DE CONTAS A PAGAR"
        "   ***</font></th></tr><tr><th align=\"center\">Vencimento</th><th>Valor R$</th><th align=\"center\">"
        "Acumulado R$</th></tr>");
    Currency acumulado;
    for (const Row& r : rs.rows) {
        const QDate venc = r.value(0).toDate();
        const QString dia = venc.toString(QStringLiteral("dd/MM/yyyy"));
        // The weekday is worked out from the formatted date, so the text must stay dd/MM/yyyy. A
        // null due date gives an empty label.
        const QString rotulo = r.value(0).isNull() ? QString() : dia + QStringLiteral(" - ") + DiaDaSemana(dia);
        const Currency valor = CentavosDaColuna(r.value(1));
        // Runs down the rows in order of due date: bills of 100 and then 50 show 100 and 150. The
        // last value is also the total below, so the query's order must be kept.
        acumulado += valor;
        h += QStringLiteral("<tr>") + td(kTdEsq, rotulo) + td(kTdDir, dinheiro(r.value(1)))
             + td(kTdDir, FormataValor(acumulado)) + QStringLiteral("</tr>");
    }
    h += QStringLiteral("<tr><th colspan=2 align=\"left\">Total R$</th><th align=\"right\">") + FormataValor(acumulado)
         + QStringLiteral("</th></tr></table>");
}

// Shows the open balance of each customer, independent of the period. Entries already settled are
// left out by the query.
void secaoDevedores(QString& h)
{
    const RowSet rs = dm().dbdados.Select(QStringLiteral(
        "select ficha.codigo,cliente.nome,sum(debito) debito,sum(credito) credito,sum(debito*(desconto/100)) "
        "desconto from ficha inner join cliente on cliente.codigo=ficha.codigo where tipo_lancamento<>6 and "
        "baixado<>true group by ficha.codigo,cliente.nome order by ficha.codigo"));
    if (rs.rows.empty())
        return;
    h += QStringLiteral(
        "<hr><table border><tr><th colspan=2><font color=black size=5>***   RESUMO DE DEVEDORES DO CONV&Ecirc;NIO"
        "   ***</font></th></tr><tr><th align=\"center\">Cliente</th><th>Valor R$</th></tr>");
    Currency soma;
    for (const Row& r : rs.rows) {
        // The discount is a percentage of each debit, already summed by the query. Debits of 200
        // at 10 % with a credit of 50 leave 200 - 50 - 20 = 130. Rounding comes once, after the
        // subtraction, and the total adds the rounded balances, so it matches the rows. A customer
        // in credit has a negative balance, which lowers the total.
        const Currency saldo = Centavos(r.value(2).toDouble() - r.value(3).toDouble() - r.value(4).toDouble());
        soma += saldo;
        h += QStringLiteral("<tr><td align=\"left\">") + QString::number(r.value(0).toLongLong())
             + QStringLiteral(" - ") + esc(r.value(1)) + QStringLiteral("</td><td align=\"right\">")
             + FormataValor(saldo) + QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("<tr><th align=\"left\">Total</th><th align=\"right\">") + FormataValor(soma)
         + QStringLiteral("</th></tr></table>");
}

// Spans the first five of the table's six columns with the label and leaves the last one for the
// value. The label goes in as HTML, unescaped.
QString linhaTotalEstoque(const QString& rotulo, const QString& valor)
{
    return QStringLiteral("<tr><th colspan=5 align=\"left\"><font color=black size=4>") + rotulo
           + QStringLiteral("</font></th><th align=\"right\">") + valor + QStringLiteral("</th></tr>");
}

// Values the stock as it stands now, by group, at cost and at selling price. Products with zero or
// negative stock are filtered out, so they do not pull a group's value down.
void secaoEstoque(QString& h)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select linha,sum(qtde) qtde,sum(qtde*custo) custo,sum(qtde*venda) venda from produtos "
                       "where qtde>0 and qtde<>null group by linha order by linha"));
    if (rs.rows.empty())
        return;
    h += QStringLiteral(
        "<hr><table border><tr><th colspan=6><font color=black size=5>***   RELA&Ccedil;&Atilde;O DO ESTOQUE   ***"
        "</font></th></tr><tr><th align=\"center\">Grupo / Linha</th><th>Custo R$</th><th>Margem %</th><th>Venda "
        "R$</th><th>Lucro R$</th><th>Lucratividade %</th></tr>");
    // Each group's values in cents, once; the totals are the sums of the rows.
    Currency somaC, somaV;
    double somaQ = 0;
    const Currency zero;
    for (const Row& r : rs.rows) {
        // P depends on C and V being set earlier in the same declaration, so their order must
        // stay. With C 100 and V 150, P is 50: a margin of 50 % over the cost and 33,33 % of the
        // selling price.
        const Currency C = CentavosDaColuna(r.value(2)), V = CentavosDaColuna(r.value(3)), P = V - C;
        somaC += C;
        somaV += V;
        somaQ += r.value(1).toDouble();
        h += QStringLiteral("<tr>") + td(kTdCentro, esc(r.value(0))) + td(kTdDir, FormataValor(C))
             + td(kTdDir, se(C > zero, FormataValor(percentual(P, C)) + QLatin1Char('%'))) + td(kTdDir, FormataValor(V))
             + td(kTdDir, FormataValor(P)) + td(kTdDir, se(V > zero, FormataValor(percentual(P, V)) + QLatin1Char('%')))
             + QStringLiteral("</tr>");
    }
    // The percentages here are worked out again from the summed amounts. Averaging the rows'
    // percentages would give a small group the same weight as a large one.
    h += linhaTotalEstoque(QStringLiteral("Custo do estoque R$"), FormataValor(somaC))
         + linhaTotalEstoque(QStringLiteral("Margem aplicada sobre o custo do estoque %"),
                             se(somaC > zero, FormataValor(percentual(somaV - somaC, somaC))))
         + linhaTotalEstoque(QStringLiteral("Valor de venda do estoque R$"), FormataValor(somaV))
         + linhaTotalEstoque(QStringLiteral("Lucro estimada para o estoque R$"), FormataValor(somaV - somaC))
         + linhaTotalEstoque(QStringLiteral("Lucratividade estimada do estoque %"),
                             se(somaV > zero, FormataValor(percentual(somaV - somaC, somaV))))
         + linhaTotalEstoque(QStringLiteral("Quantidade de itens no estoque"), FormataValor(somaQ))
         + QStringLiteral("</table>");
}

// Sums the payments received in the period by form, keeping only the entries with tipo_lancamento
// 0. It is the last section and has no total row.
void secaoFormas(QString& h, const QDate& d1, const QDate& d2)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select forma_pagamernto forma,sum(valor_entrada) total from pdv1 where tipo_lancamento=0 and "
                       "data>=? and data<=? group by forma_pagamernto order by forma_pagamernto"),
        {d1, d2});
    if (rs.rows.empty())
        return;
    h += QStringLiteral("<hr><table border><tr><th colspan=2><font color=black size=5>***   RELA&Ccedil;&Atilde;O DE "
                        "FORMAS DE PAGAMENTO DA VENDA   ***</font></th></tr><tr><th align=\"center\">Forma/Moeda</th>"
                        "<th>Valor R$</th></tr>");
    for (const Row& r : rs.rows)
        h += QStringLiteral("<tr><td align=\"left\">") + esc(r.value(0)) + QStringLiteral("</td><td align=\"right\">")
             + FormataValor(r.value(1).toDouble()) + QStringLiteral("</td></tr>");
    h += QStringLiteral("</table>");
}

} // namespace

// One work table shared by every caller in the process, built at the first call. Its contents last
// until the next report, which empties it, so two reports must not be filled at the same time.
DataSet& tblbalanco()
{
    // Lives as long as the process, as the data module's tables did.
    static DataSet* t = [] {
        auto* d = new DataSet(QStringLiteral("tblbalanco"));
        d->AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
        d->AddFieldDef(QStringLiteral("descricao"), FieldType::String, 60);
        d->AddFieldDef(QStringLiteral("un"), FieldType::String, 2);
        // The first four numbers are for the last day, the four ending in _periodo for the whole
        // period. These names must match the two lists in ResumoProdutosVendidosHTML.
        for (const char* n : {"qtde", "custo", "venda", "descontos", "qtde_periodo", "custo_periodo", "venda_periodo",
                              "desconto_periodo"})
            d->AddFieldDef(QLatin1String(n), FieldType::Float);
        d->CreateTable();
        return d;
    }();
    return *t;
}

// Fills the work table, adds names and units, then joins the sections in the order in which they
// appear. `texto` is assigned only at the end, so a query that raises leaves the caller's text as
// it was.
void ResumoProdutosVendidosHTML(QString& texto, const QDate& d1, QDate d2)
{
    // Read once, so the limit on d2 and the time printed in the heading come from the same moment.
    const QDateTime agora = Clock::now();
    // A future end date is brought back to today, which also decides the day of the Qtde.Dia
    // column and the period printed in the heading. d2 is a copy, so the caller's date does not
    // change.
    if (d2 > agora.date())
        d2 = agora.date();

    DataSet& t = tblbalanco();
    // Rows of an earlier report would otherwise be added to, since acumula sums onto whatever it
    // finds.
    t.Close();
    t.Open();
    t.First();
    while (!t.IsEmpty())
        t.Delete();
    static const char* const periodo[4] = {"qtde_periodo", "custo_periodo", "venda_periodo", "desconto_periodo"};
    static const char* const dia[4] = {"qtde", "custo", "venda", "descontos"};
    // The second pass covers d2 alone: for 1 to 5 March, Qtde.Dia holds the sales of the 5th,
    // which are part of the period's figures as well.
    acumula(t, d1, d2, periodo);
    acumula(t, d2, d2, dia);
    for (t.First(); !t.Eof(); t.Next()) {
        const RowSet p =
            dm().dbdados.Select(QStringLiteral("select descricao,un from produtos where codigo=? and apagado<>true"),
                                {t.FieldByName(QStringLiteral("codigo")).AsInteger()});
        // A product that was erased, or is marked apagado, keeps its figures in the report but has
        // no description or unit.
        if (p.rows.empty())
            continue;
        t.Edit();
        t.FieldByName(QStringLiteral("descricao")).SetValue(p.rows.front().value(0));
        t.FieldByName(QStringLiteral("un")).SetValue(p.rows.front().value(1));
        t.Post();
    }

    QString h = QStringLiteral(
        "<html><head><style>table { border: 1px dashed cyan; padding: 5px; }th { background-color: Silver; color: "
        "black; padding: 5; }tr { border: 1px solid red; padding: 5px; }td { border: 1px solid black; padding: 5px; "
        "color: blue; }</style></head><body text=blue><font color=black size=6>RESUMO DE MOVIMENTO</font><hr><font "
        "color=blue size=5>Relat&oacute;rio Gerado em ");
    h += agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral("</font><br>")
         + QStringLiteral("<font color=blue size=5>Do per&iacute;odo de ") + d1.toString(QStringLiteral("dd/MM/yyyy"))
         + QStringLiteral(" a ") + d2.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("</font><br><hr>");
    // From here on each call only appends to `h`, so the order of the calls is the order on the
    // page. This one needs the descriptions filled in just above.
    secaoProdutos(h);
    secaoGrupos(h, d1, d2);
    secaoEmbalagens(h, d1, d2);
    secaoDespesas(h, d1, d2);
    secaoContasPagar(h);
    secaoDevedores(h);
    secaoEstoque(h);
    secaoFormas(h, d1, d2);
    h += QStringLiteral("</body></html>");
    texto = h;
}
