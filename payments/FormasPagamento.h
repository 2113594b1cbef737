#pragma once
// Completing a payment line from the payment-form register `formas`: by
// description, by shortcut letter or through a picker; the discount mode
// also gives the chosen form's discount to every item of the sale.
#include "core/SharedRecords.h"

#include <QString>

#include <QVariantList>

#include <functional>
#include <vector>

class DataSet;

// `tblforma()` with the picker's display columns (desc_evento and the
// discounted value of ValorOriginalDaForma()).
DataSet& TabelaFormas();
// The amount the discount picker shows each form's discounted value of.
void DefineValorOriginalDaForma(double valor);

// `modo` true: the discount mode (the picker shows discounted values and
// the chosen form's discount goes to the items). `antesDoDesconto` runs just
// before a form discount is written (the payment screen puts the items back
// as they were, so discounts never compound). The line is `ok` when a form
// was found or chosen.
TPgto ResolverFormaPagamento(const TPgto& entrada, bool modo, const std::function<void()>& antesDoDesconto = {});
// By the shortcut letter `entrada.atalho` (compared exactly).
TPgto FormaPagamentoPorAtalho(const TPgto& entrada);
// The description of a form the operator picks; empty when none was chosen.
void BuscarFormaPagamento(QString& descricao);

// The form discount of `percentual` % on the sale whose net total is
// `valor_bruto`, in cents: every item of `vendanfce` gets its share by its
// net value (on top of its own discount, as one combined percent), the
// shares adding up to the discount, in one transaction; the totals are
// computed again. Returns the discount value (0: nothing was done).
Currency AplicarDescontoForma(double percentual, Currency valor_bruto);

// The items' price and discount columns as they stand, to put back when a
// form discount is cancelled or replaced.
struct PrecosItens {
    std::vector<QVariantList> linhas; // item_na_venda, desconto_percentual, deconto_valor,
                                      // valor_liq_unitario, total_liquido
};
PrecosItens GuardarPrecosItens();
// Puts the columns back (one transaction) and computes the totals again.
void RestaurarPrecosItens(const PrecosItens& precos);
