#pragma once
// The small counts of one record of the `pre` family, each one bound
// statement on the shop's database (inside the caller's transaction when
// there is one).
#include <QtGlobal>

// The highest batch number (`pre1.pedido_numero`) of the record; 0 when it
// has no items. The next batch is this plus 1.
int UltimoPedidoNumero(qint64 numero);
// The record's items in every state.
int QtdeItensPre(qint64 numero);
// Whether this workstation (NomeDoComputador) has marked items of the
// record in `pre11`.
bool TemItensMarcadosNoTerminal(qint64 numero);
