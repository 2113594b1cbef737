/*
 * Fills payment lines from the register of payment forms and spreads a form's discount over the
 * items of the sale in vendanfce. The resolving functions reopen the table without a filter, move
 * it by Locate or a picker, and copy whatever row it then stands on, so the table's cursor is what
 * links the steps. In discount mode the items are rewritten before the line is filled. The
 * snapshot and restore functions undo such a rewrite, and both writers of vendanfce end by
 * refreshing the item table and the sale's total.
 */
#include "payments/FormasPagamento.h"

#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/DisplayColumns.h"
#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "payments/ubuscaforma.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "core/Utf8.h"

namespace {

// The display column reads this each time it is asked for a value, so it has to be set before the
// discount picker opens.
double valorOriginal = 0;

// The sales screen's item table follows what the statements wrote.
void itensAlterados()
{
    DataSet& v = tblvenda();
    if (v.Active())
        v.Refresh();
    CalcularTotalVenda(0);
}

// Events whose forms the program integrates when resolved by description.
bool integradoPorDescricao(int evento) { return evento == 4 || evento == 5 || evento == 7 || evento == 8; }

// The line from the current row of `formas`.
void preencher(TPgto& p, DataSet& f, bool integrado)
{
    p.ok = true;
    p.forma = f.FieldByName(S("descricao")).AsString();
    p.forma_nfe = f.FieldByName(S("forma_nfce")).AsInteger();
    p.evento = f.FieldByName(S("evento")).AsInteger();
    p.tpIntegra = integrado ? 1 : 0;
    p.CNPJ = f.FieldByName(S("cnpj")).AsString();
    p.indPag = p.evento == 4 ? 1 : 0;
    p.tBand = f.FieldByName(S("bandeira_cartao")).AsInteger();
}

// A filter left on the table would hide forms from Locate and from the picker.
DataSet& reabrirSemFiltro()
{
    DataSet& f = TabelaFormas();
    f.Close();
    f.SetFilter(QString());
    f.SetFiltered(false);
    f.Open();
    return f;
}

// A current row with an empty codigo counts as no choice.
bool linhaEscolhida(DataSet& f) { return !f.IsEmpty() && !f.FieldByName(S("codigo")).AsString().isEmpty(); }

// The chosen form's discount on the items, then the line pays the typed
// amount and carries the discount.
void descontoDaForma(TPgto& saida, const TPgto& entrada, DataSet& f, const std::function<void()>& antes)
{
    const double p = f.FieldByName(S("percentual_desconto_forma")).AsFloat();
    // With no percentage or no amount the callback does not run, and the line keeps its own
    // desconto and liquido.
    if (p / 100 * entrada.valor_bruto.toDouble() <= 0)
        return;
    // Has to come first: AplicarDescontoForma reads the items' stored totals, and whatever the
    // callback puts back must be there by then.
    if (antes)
        antes();
    saida.desconto = AplicarDescontoForma(p, entrada.valor_bruto);
    saida.liquido = entrada.saida;
}

} // namespace

DataSet& TabelaFormas()
{
    DataSet& f = tblforma();
    if (!f.Active())
        AbreTabela(f, QString(), QString());
    // The display columns are linked only while the data set lacks this one, so repeated calls do
    // not link them again.
    if (!f.FindField(S("valor_com_desconto_forma")))
        LigaExibicao(f, S("formas"), [](const QString& coluna) -> QVariant {
            return coluna == kDisplayAmountBeingPaid ? QVariant(valorOriginal) : QVariant();
        });
    return f;
}

void DefineValorOriginalDaForma(double valor) { valorOriginal = valor; }

TPgto ResolverFormaPagamento(const TPgto& entrada, bool modo, const std::function<void()>& antesDoDesconto)
{
    TPgto saida = entrada;
    // Each early return below hands back the entry's own values with ok false; only preencher sets
    // it.
    saida.ok = false;
    DataSet& f = reabrirSemFiltro();
    if (!entrada.forma.isEmpty()) {
        if (!f.Locate(S("descricao"), entrada.forma))
            return saida;
        const int evento = f.FieldByName(S("evento")).AsInteger();
        // The mode also changes which events count as integrated: 4 alone with the discount, but
        // 4, 5, 7 and 8 without it.
        if (modo) {
            descontoDaForma(saida, entrada, f, antesDoDesconto);
            preencher(saida, f, evento == 4);
        } else {
            preencher(saida, f, integradoPorDescricao(evento));
        }
        return saida;
    }
    if (modo) {
        DefineValorOriginalDaForma(entrada.valor_bruto.toDouble());
        if (!EscolherFormaComDesconto(QString(), entrada.valor_bruto.toDouble()))
            return saida;
        descontoDaForma(saida, entrada, f, antesDoDesconto);
    } else if (!EscolherForma(QString())) {
        return saida;
    }
    // Both pickers end here, and the row copied is the one the table stands on after the choice.
    preencher(saida, f, f.FieldByName(S("evento")).AsInteger() == 4);
    return saida;
}

TPgto FormaPagamentoPorAtalho(const TPgto& entrada)
{
    TPgto saida = entrada;
    saida.ok = false;
    // Cleared before the search, so an unknown shortcut does not return the form of an earlier
    // choice.
    saida.forma.clear();
    saida.CNPJ.clear();
    saida.tpIntegra = 0;
    saida.indPag = 0;
    saida.tBand = 9;
    DataSet& f = reabrirSemFiltro();
    // An empty shortcut is refused before the search, as it could match a form that has none.
    if (entrada.atalho.isEmpty() || !f.Locate(S("atalho"), entrada.atalho))
        return saida;
    preencher(saida, f, f.FieldByName(S("evento")).AsInteger() == 4);
    return saida;
}

void BuscarFormaPagamento(QString& descricao)
{
    descricao.clear();
    DataSet& f = TabelaFormas();
    EscolherForma(QString());
    if (linhaEscolhida(f))
        descricao = f.FieldByName(S("descricao")).AsString();
    // The filter is dropped only after the description was read, since changing it may move the
    // current row.
    f.SetFilter(QString());
    f.SetFiltered(false);
}

Currency AplicarDescontoForma(double percentual, Currency valor_bruto)
{
    // Rounded to cents before it is shared: 5 % of 10.05 is 0.5025, so 0.50 is what the items
    // receive.
    const Currency d = Centavos(percentual / 100 * valor_bruto.toDouble());
    if (d <= Currency())
        return {};
    Database& local = dm().dblocal;
    const RowSet itens = local.Select(
        S("select item_na_venda,total_bruto,total_liquido,valor_unitario,qtde from vendanfce order by item_na_venda"));
    // Each line in cents as the sale's total sums it (TotaisDasLinhas): its
    // value and its own discount.
    struct Linha {
        double bruto; // as stored, more than cents
        Currency valor, desconto;
    };
    std::vector<Linha> linhas;
    // The net total in cents is the divisor of the shares; at zero or less nothing is written.
    Currency base;
    for (const Row& r : itens.rows) {
        const double bruto = r.value(1).toDouble();
        const Currency desconto = Centavos(bruto - r.value(2).toDouble());
        linhas.push_back({bruto, CentavosDaColuna(r.value(1)), desconto});
        base += linhas.back().valor - desconto;
    }
    if (base <= Currency())
        return {};
    // The discount in cents shared by the lines' net values, the cents left
    // by the shares' rounding on the last, so the lines' discounts add up to
    // it exactly; each line keeps its own discount (a quantity price too).
    Transaction tr(local);
    Currency repartido;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        // With 1.00 over three lines of 10.00 net, the first two get 0.33 each and the last gets
        // 1.00 - 0.66 = 0.34.
        const Currency parte = i + 1 == linhas.size()
                                   ? d - repartido
                                   : Centavos(d.toDouble() * (l.valor - l.desconto).toDouble() / base.toDouble());
        repartido += parte;
        const double qtde = itens.rows[i].value(4).toDouble();
        const double unitario = itens.rows[i].value(3).toDouble();
        // Both are divisors below.
        if (qtde == 0 || unitario == 0)
            continue;
        // Example: gross 20.00, quantity 2, unit price 10.00, own discount 1.00 and share 0.50
        // give a line total of 18.50, a net unit price of 9.25, 0.75 off each unit and 7.5 %.
        const double liquidoTotal = l.bruto - (l.desconto + parte).toDouble();
        const double liquido = liquidoTotal / qtde;
        local.Exec(
            S("update vendanfce set desconto_percentual=?,deconto_valor=?,valor_liq_unitario=?,"
              "total_liquido=? where item_na_venda=?"),
            {(unitario - liquido) / unitario * 100, unitario - liquido, liquido, liquidoTotal, itens.rows[i].value(0)});
    }
    tr.commit();
    // After the commit, so the item table and the total are read from the finished rows.
    itensAlterados();
    return d;
}

// The order of the columns is a contract with RestaurarPrecosItens, which picks them by position:
// the item number first, then the four price columns.
PrecosItens GuardarPrecosItens()
{
    PrecosItens p;
    const RowSet rs = dm().dblocal.Select(S("select item_na_venda,desconto_percentual,deconto_valor,valor_liq_unitario,"
                                            "total_liquido from vendanfce"));
    for (const Row& r : rs.rows)
        p.linhas.push_back(QVariantList(r.begin(), r.end()));
    return p;
}

// Rows are matched by item number: an item added since the snapshot keeps its prices, and one
// deleted since matches no row.
void RestaurarPrecosItens(const PrecosItens& precos)
{
    Database& local = dm().dblocal;
    Transaction tr(local);
    for (const QVariantList& l : precos.linhas)
        local.Exec(S("update vendanfce set desconto_percentual=?,deconto_valor=?,valor_liq_unitario=?,total_liquido=? "
                     "where item_na_venda=?"),
                   {l[1], l[2], l[3], l[4], l[0]});
    tr.commit();
    itensAlterados();
}
