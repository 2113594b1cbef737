#pragma once
// The sales screen's side of saving the sale in progress as an order (the
// finishing of movement type 11) or over the order loaded for editing.
#include <QString>

// The identification dialog Tfrmid ("Identificação") with `inicial` in its
// field, which takes as many characters as the column of `pre` that keeps
// it; what the field holds when it closes (ESC empties it).
QString PedirIdentificador(const QString& inicial, const char* coluna);

// Pickup-ticket numbers for the sale's lines; a new order asks for its
// identifier until no open order has it (an empty one is accepted); the
// order identification (nothing is saved when declined); the save
// (tabs/GravacaoPedido.h) under "Encerrando Movimento...", the daily-log
// line, the order voucher, a new sale with the loaded order forgotten, and
// the order's production guides with `path.imprimir_guia_producao_pedido`.
// An edited order that has a paid item is refused with "Pedido com ítens já
// pagos não pode ser editado !". A refusal or a failure leaves the sale on
// the screen (false).
bool GravarPedido();
