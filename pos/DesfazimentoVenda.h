#pragma once
// Taking a recorded sale back, putting one back on the screen, and the
// corrections of the sale still being entered.
//
// DesfazerVenda undoes the recorded sale `numero` through one journal
// ("canc_cupom<numero>_<stamp>.txt", kept in temp after it ran):
//  - reversal (`apagar` false): the sale stays, marked venda_estornada; its
//    card, Payer and PIX payments are cancelled at the provider first (a
//    cancellation not confirmed stops everything, nothing is written); each
//    payment gets a cash line taking the money out of the current shift
//    (type 6, or 8 for a sale of another shift), and change that left the
//    drawer with the sale comes back in; the stock comes back and its
//    client-account lines go.
//  - deletion (`apagar` true, a sale whose NFC-e was not issued): every row
//    of the sale goes, with its cash and account lines; the stock comes back.
//    No payment is cancelled.
// Either way the drawer gives back only what the sale took: an order's
// advance among its payments stays with the order, uncancelled and in the
// drawer, to be offered again or refunded once. The tab, pre-sale and order
// items the sale paid open again in the same journal, with their records
// (pos/ItensPagosDaVenda.h), checked again inside the journal's transaction
// under the records' keys; when they cannot open again nothing is undone
// and the operator is told why. A sale already reversed is refused.
// A sale whose NFC-e stands authorized leaves its note to the pending-note
// sweep's cancellations, and the operator is told and offered the
// cancellation at once.
#include "core/RowSet.h"

#include <QString>

// Before the journal runs the operator is asked whether to print the
// cancellation voucher, unless `perguntarComprovante` is false (a caller
// that asked already, or whose key must not ask).
void DesfazerVenda(int numero, bool apagar, bool perguntarComprovante = true);
// Whether the tab, pre-sale and order items the recorded sale `numero` paid
// can be opened again by undoing it; when not, the operator is told why
// ("A venda não pode ser desfeita !").
bool ItensPagosReabriveis(int numero);
// An approved electronic payment cancelled at its provider, from a row of
// (evento, NSU, cAut, forma, vl_pgto, valor, rede, E2E): Payer (5) by NSU and
// authorization with vl_pgto and the sale's date ("dd/MM/yyyy") and time,
// PayGo (7) with valor and the network, PIX (8) by E2E with valor. True when
// the provider confirmed it; other events need nothing.
bool CancelarPagamentoEletronico(const Row& p, const QString& data, const QString& hora);
// Appends the items of the recorded sale `numero` (with their kit use) to
// the sale in progress.
void RefazerVenda(int numero);
// The operator's "Refazer a venda": the recorded sale's items and client
// into an empty sale. With a sale on the screen, a beep and the refusal,
// and nothing changes (never merged into another sale). True when redone.
bool RefazerVendaNaTela(int numero);
// Appends the payment lines of the recorded sale `numero` that were settled
// by an integrated card or PIX transaction (tpIntegra 1), with their NSU, so
// that the next recording does not charge them again. Only for a sale that
// is deleted right after.
void RecarregarPagamentosIntegrados(int numero);

// btcancelamentoClick: the operator's reversal of a recorded sale, by the
// number typed in the item field or through the sale search.
void CancelarVendaGravada(const QString& campo);
// btcancelavendaClick (F12): the sale in progress is abandoned, after a
// question and right 4.
void CancelarVendaEmAndamento();
// btapagaitemClick: deletes the line tblvenda stands on (the sales window
// puts it on the line its grid highlights), after right 5 and a question
// that names the line.
void ApagarItemVenda();
// EditarItemVenda: the item editor of the line tblvenda stands on, then the
// total shown again.
void EditarItemVenda();
