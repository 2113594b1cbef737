#pragma once
// Finishing the sale in progress: by the terminal's movement type the items
// go to a quote, pre-sale, tab, stock write-off or order, or, for a sale,
// through the payment screen to the recording (GravarVenda).
#include "core/Money.h"

#include <QList>

struct TPgto;

// The finishing routine; `imprimir` offers the non-fiscal receipt. True when
// the sale's journal was executed.
bool FinalizarVenda(bool imprimir);
// The per-line check of the payment lines (every line is accepted).
bool ValidarPagamentos();
bool ValidarLinhaPagamento();
// The payment screen's lines as vendanfce1 rows. Each declares what it pays
// of the sale, its surcharge included (valor_pgto_nfe): the first cash line
// (evento 0, forma_nfe 0) worth more than the change what it brought less
// the change, the others what they brought.
void GravarLinhasPagamento(const QList<TPgto>& pagamentos, Currency troco);

// btfimClick (F5 / F6): guarded by the busy flag, the zero-value items, the
// delivery client, the sale limit (right 632) and the delivery manifest.
void FinalizarPeloBotao();
// btfimnfceClick (CTRL+N): finish without printing and issue the NFC-e of
// the new sale at once; a note not issued puts the sale back on the screen.
void FinalizarEEmitirNFCe();
// The NFC-e of the sale `venda` just recorded: issued (or in contingency),
// the sale in progress is emptied (true); not issued, the recorded sale is
// deleted and its items and already-paid card and PIX lines come back to the
// sale in progress for another attempt (false).
bool EmitirNFCeDaVendaGravada(int venda);
// A recorded sale that got no document: back on the screen for another
// attempt (its items and its paid card and PIX lines), the recorded one
// deleted.
void DevolverVendaGravada(int venda);
// btnfceClick: the NFC-e of the last sale recorded since the start.
void EmitirNFCeUltimaVenda();
// A note can only be signed with the shop's certificate: without one in the
// settings (confignf.serie) the operator is told what is missing and where it
// is set, and false comes back before anything is recorded.
bool CertificadoParaNFCe();
