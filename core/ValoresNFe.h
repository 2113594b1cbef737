#pragma once
// The values an NF-e (model 55) document shows and the note builder reads
// from its stored columns, one routine each so that the grids and the
// builder never differ: the item's gross, discount, net and approximate-tax
// values, and the integer codes of the header (purpose, effect, freight,
// other place) and of the referenced documents. A Null operand counts as 0.
#include <QVariant>

// nfe1.valor_bruto_total: qtde x valor, rounded to 2 decimals.
double ValorBrutoTotalItemNFe(double qtde, double valor);
// nfe1.valor_desconto_total: the gross value (at 2 decimals) x the discount
// rate (at the 3 decimals the item form shows) / 100, rounded to 2 decimals:
// the item form, the grids and the note take the same cents.
double ValorDescontoTotalItemNFe(double qtde, double valor, double desconto);
// nfe1.vl_liquido_total: the gross less the discount, rounded to 2 decimals.
double ValorLiquidoTotalItemNFe(double qtde, double valor, double desconto);
// nfe1.IBPT_Total_Tributos: qtde x valor x ibpt_aliq_tributos / 100.
double TotalTributosItemNFe(double qtde, double valor, double ibpt_aliq_tributos);

// An integer code column (finNFe, tpNF, freteporcontade, tipoentrega,
// nfe4.tipo, ...): Null, an empty text, -1 and a text that is not a number
// all read as 0.
int CodigoNFe(const QVariant& valor);
