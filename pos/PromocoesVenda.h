#pragma once
// Quantity promotions of the sale in progress (`prod7` in the shop's
// database). The promotion valid when an item enters the sale is recorded
// beside it in `vendanfce5`: a fixed price changes the item at once, a
// wholesale price is applied to all items of the product each time the
// total is computed, by the quantity reached. Items whose unit price the
// operator typed (valor_unitario differs from preco_cadastro) take no part.

// Records the promotion of the item `item_na_venda` (0: the current line of
// tblvenda). Of several valid promotions the one with the lowest `numero`.
void RegistrarPromocaoItem(int item);
// Prices every product with a wholesale promotion by its summed quantity.
void AplicarPromocoesAtacado();
