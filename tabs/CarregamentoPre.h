#pragma once
// Loading a record of the `pre` family into the sale in progress: the data
// side of CarregarComanda, CarregarPreVenda, CarregarPedido and
// RefazerPedido. The headers are read into the sales screen's records, the
// items become lines of `vendanfce` with their add-ons in `vendanfce2`; the
// screen's side (the loaded record, the client, the panel) is tabs/ui's.
#include "core/SharedRecords.h"

#include <optional>

// Kinds of record (`pre.tipo_movimento`).
enum class TipoPre { Orcamento = 0, PreVenda = 1, Comanda = 2, Pedido = 3 };

// The header of record `numero`, whatever its kind or state, as the loaders
// fill it (`carregada` true); none when there is no such row. An order also
// gets its delivery address and fee (`pre8`) and whether it has an advance
// that was not reversed (`pre2`).
std::optional<TComanda> LerComanda(qint64 numero);
std::optional<TPre> LerPreVenda(qint64 numero);
std::optional<TPedido> LerPedido(qint64 numero);

// Which items of the record become lines.
enum class ItensACarregar {
    // The active ones (Status_item empty or 0); when this workstation has
    // marked items of the record (pre11), only the marked ones (a mark made
    // at another workstation counts too).
    AtivosOuMarcados,
    // Every active item, whatever is marked (an order loaded for editing).
    Ativos,
    // Every item not deleted (Status_item not 1), without back-links: a
    // closed order made again as a new sale.
    NaoCancelados,
    // Every item, deleted ones too, without back-links: a quote copied into
    // a new sale.
    Todos,
};

// Writes the chosen items of record `numero` (kind `tipo`) into the sale, in
// item order, in one transaction of the workstation's database. A line
// already loaded from an item (`PRE_Numero` and `PRE_Item`) is updated in
// place and its add-ons replaced; any other item gets a new line numbered
// one past the sale's last (`item_na_venda` stays unique, and its add-ons'
// `vendanfce2.item` is that number). Returns the number of items loaded.
//   price: valor_unitario = valor_bruto_unitario, deconto_valor =
//   desconto_percentual / 100 x valor_unitario, valor_liq_unitario,
//   total_liquido and total_bruto from them and qtde;
//   back-links PRE_Numero, PRE_ID1..3, PRE_Item, PRE_Obs (not for
//   NaoCancelados); an order's lines keep their production printer, a
//   pre-sale's take valor_original = the item's unit price and the product's
//   cost.
int CarregarItensPre(qint64 numero, TipoPre tipo, ItensACarregar quais);
