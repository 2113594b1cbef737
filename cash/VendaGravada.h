#pragma once
// What the reports screen checks of a recorded sale before it changes it.
#include <QVariant>

// True while the NFC-e `nfce_numero` issued for the recorded sale `venda`
// stands at the tax authority: transmitted, and neither cancelled nor its
// number voided. Clearing the sale's link then would let a second note be
// issued for the same goods.
bool NFCeDaVendaEmVigor(int venda, const QVariant& nfce_numero);
