#pragma once
// The sales screen's side of loading a tab, pre-sale or order into the sale
// in progress and of forgetting it. Numbers are the records' `pre.numero` as
// text (the item field's and the utilities' callers hand them so); a number
// that matches no open record loads nothing and leaves the screen as it was.
// The loaders do not compute the sale's total: their callers do.
#include <QString>

// The loaded-record panel `pncomanda` (number, table, net total as shown,
// barcode), the record in terminal().comanda_geral_sistema /
// prevenda_geral_sistema / pedido_geral_sistema with `carregada`, its
// observation lines as the sale's, no freight and the delivery moment now,
// its client as the sale's ("Cliente : " + CNPJ + " - " + name on the
// client label when registered), and its items as lines
// (tabs/CarregamentoPre.h): the active ones, only the marked ones when this
// workstation marked some.
void CarregarComanda(const QString& numero);
void CarregarPreVenda(const QString& numero);
// `edicao`: the order is being edited (finishing saves it back) and every
// active item loads, whatever is marked.
void CarregarPedido(const QString& numero, bool edicao);
// A new sale made from an order, open or closed: its client, delivery
// address and fee, and its items not deleted with their add-ons, without
// back-links (the order itself is not loaded and nothing of it is paid).
void RefazerPedido(const QString& numero);

// A quote copied into a new sale (the sale restarted first; nothing when
// the restart is refused): its observation lines, its client, and every
// item (deleted ones too) as a line without back-links, so the quote stays
// open and unchanged and can be loaded again. Any kind of record is copied
// so; the callers choose quotes.
void CarregarOrcamento(const QString& numero);

// Forget the loaded record: the panel hidden and emptied, the kind's record
// reset (an order's delivery moment to this time yesterday).
void LimparComandaCarregada();
void LimparPreVendaCarregada();
void LimparPedidoCarregado();
