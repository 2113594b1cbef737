#pragma once
// The item line of the sale in progress. An item is sold in three moves:
// CarregarProdutoItem fills terminal().Venda_Produto from the product (values
// typed before the code - quantity, price, discount, amount - are consumed),
// IncluirItemVenda makes it a row of `vendanfce` (kit components in
// `vendanfce3`, the pending add-on in `vendanfce2`, the promotion in
// `vendanfce5`), and LimparItem/PrepararProximoItem reset the entry. Nothing
// is written to the shop's database while items are entered.
#include "core/Money.h"

#include <QString>
#include <QVariant>
#include <optional>

class DataSet;

// Fills Venda_Produto from the product `codigo`; `preco` > 0 is the unit
// price unless the operator defined one. False, with nothing changed, when
// the product does not exist.
bool CarregarProdutoItem(const QString& codigo, double preco);
// Appends Venda_Produto to the sale (in kit-components mode its components
// instead, and the mode goes off). False when the net unit value is below
// the product's minimum ("Valor definido para venda do produto abaixo do
// mínimo !!"): no line.
bool IncluirItemVenda();
// Appends each component of the kit as a line of its own.
void IncluirComponentesKit(const QString& codigo, double qtde);
// The current line of `venda` with an add-on of `valor` on its unit price:
// discount, net unit, totals and tax value follow.
void AcrescentarComplementoNaLinha(DataSet& venda, double valor);
// The rows that hang on a line (add-ons in `vendanfce2.item`, kit components
// and promotions in `item_na_venda` of `vendanfce3`/`vendanfce5`) name it by
// its own number, `vendanfce.item_na_venda`: never by its place in the list,
// which changes when a line before it is deleted. The recording maps the
// number to the place (`cupom1.item`, `cupom3.ITEM`, `cupom4.item_na_venda`).
// `atalho` is the add-on's shortcut (the add-on chooser keeps it).
void IncluirComplementoDaLinha(int itemNaVenda, int codigo, const QString& descricao, double valor,
                               const QString& atalho = QString());
// Deletes the add-ons, kit components and promotion of the line
// `itemNaVenda`, and nothing of any other line.
void ApagarDependentesDaLinha(const QVariant& itemNaVenda);
// Resets the item being entered and shows the sale total and quantity;
// returns that total. `semLinhas`: the caller has just deleted the sale's
// lines, so the totals are those of none (not read again).
Currency LimparItem(bool semLinhas = false);
// Empties the entry fields for the next item and shows the sale total:
// `total` when the caller has just worked it out (LimparItem's, with nothing
// written since), else worked out here.
void PrepararProximoItem(std::optional<Currency> total = std::nullopt);
// The price form with the item being entered.
void ConsultarPrecoItem();
// `tblprodutos` opened on only the products with this barcode, else this
// reference (exact keys, deleted ones too), on the first.
bool LocalizarProdutoBarraRef(const QString& codigo);
// `tblprodutos` opened on only the product `codigo` (one keyed select).
bool LocalizarProdutoCodigo(const QString& codigo);
