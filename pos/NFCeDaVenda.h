#pragma once
// The NFC-e of a recorded sale as the undoing of the sale sees it: whether
// the note stands at the tax authority, and the mark that leaves it to the
// pending-note sweep to cancel.
#include <QVariant>

// True while the NFC-e `nfce_numero` issued for the recorded sale `venda`
// stands at the tax authority: transmitted, and neither cancelled nor its
// number voided. Clearing the sale's link or undoing the sale then would
// leave goods declared sold that the shop has back.
bool NFCeDaVendaEmVigor(int venda, const QVariant& nfce_numero);

// The note joins the cancellations the pending-note sweep settles
// (`NFCe_Nota_Para_Estornar`), in a transaction of its own.
void DeixarNFCeParaCancelar(int venda, const QVariant& nfce_numero);
