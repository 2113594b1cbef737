#pragma once
// Saving the sale in progress as an order for later delivery or pickup, or
// over the order loaded for editing: the data side of GravarPedido.
//
// The statements go to a journal in temp ("insercao_nova_pre…" for a new
// order, "edicao_pre…" for an edit; every value through SqlLiteral) that
// runs as one transaction of the shop's database: the header (a new `pre`
// row of kind 3, or the edited row's client, totals, delivery moment and
// observation lines), the delivery address and fee (`pre8`, only when an
// address field is filled or there is a fee), one `pre1` item per line of
// `vendanfce` in table order numbered 1, 2, 3 …, the add-ons of each line
// (`vendanfce2.item` = the line's `item_na_venda`) linked to their item
// inside the transaction, and a `pre10` ticket for each line with a
// production printer. An edit first drops the order's items, add-ons and
// address; its tickets and advances stay.
//
// The order's totals come from the sale: `liquido` = gross − discounts +
// the delivery fee. A failure rolls the journal back and reaches the
// caller; the journal stays in temp and the sale's tables are untouched.
#include "core/SharedRecords.h"

#include <QString>

struct PedidoAGravar {
    // pedido_geral_sistema as the order identification left it: `edicao`
    // and `numero` of an edited order, the delivery moment, observation
    // lines, address and fee.
    TPedido pedido;
    // A new order's identifier (`id_pre`); empty: the order's code.
    QString identificador;
    int cliente = 0; // the sale's client (0 counts as 1)
    Currency produtos; // the sale's gross total
    Currency descontos; // the sale's discounts
    QString terminal; // this workstation
};

struct GravacaoPedidoResultado {
    qint64 numero = 0;
    QString id1;
    Currency liquido;
    QString jornal; // the journal's name in temp
    // An edit refused because an item of the order was paid meanwhile:
    // nothing was written.
    bool itensPagos = false;
};

GravacaoPedidoResultado GravarItensPedido(const PedidoAGravar& p);

// Whether an open order has `identificador` as its `id_pre`.
bool PedidoAbertoComIdentificador(const QString& identificador);
// Whether an item of the order has been paid (Status_item 2).
bool PedidoTemItensPagos(qint64 numero);
// A new order's code: "572" + the order counter (`sistema.contadorpedidos`,
// taken and advanced in a small transaction of its own, so that two
// workstations never draw the same value) in 9 figures + check figure. A
// value whose code an open order holds is passed over for the counter's
// next one.
QString ProximoCodigoPedido();

// The order record carries delivery data: an address text or a fee above 0.
bool PedidoTemEntrega(const TPedido& p);
