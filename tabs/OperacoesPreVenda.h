#pragma once
// What the pre-sales utility changes in an open pre-sale besides its items
// (tabs/OperacoesComanda.h marks and deactivates items of any record).
#include <QtGlobal>

// Deletes the pre-sale with its items, add-ons and marks, and frees the
// pre-sale card whose barcode it carried, in one transaction under the
// record key.
void ApagarPreVenda(qint64 numero);
