#pragma once
// The values an NF-e (model 55) document shows and the note builder reads
// from its stored columns, one routine each so that the grids and the
// builder never differ: the item's gross, discount, net and approximate-tax
// values, and the integer codes of the header (purpose, effect, freight,
// other place) and of the referenced documents. A Null operand counts as 0.
#include "core/Money.h"

#include <QVariant>

// nfe1.valor_bruto_total: qtde x valor in cents (the unit price may hold
// five decimals).
Currency ValorBrutoTotalItemNFe(double qtde, double valor);
// nfe1.valor_desconto_total: the gross value (in cents) x the discount rate
// (at the 3 decimals the item form shows) / 100, in cents: the item form,
// the grids and the note take the same cents.
Currency ValorDescontoTotalItemNFe(double qtde, double valor, double desconto);
// nfe1.vl_liquido_total: the gross less the discount.
Currency ValorLiquidoTotalItemNFe(double qtde, double valor, double desconto);
// nfe1.IBPT_Total_Tributos: qtde x valor x ibpt_aliq_tributos / 100.
double TotalTributosItemNFe(double qtde, double valor, double ibpt_aliq_tributos);

// An integer code column (finNFe, tpNF, freteporcontade, tipoentrega,
// nfe4.tipo, ...): Null, an empty text, -1 and a text that is not a number
// all read as 0.
int CodigoNFe(const QVariant& valor);
