#pragma once
// The totals of a tab, pre-sale or order (`pre`) from its items (`pre1`):
// `produtos`, `descontos`, `encargos` and `liquido` of the active ones
// (Status_item empty or 0), `produtos_cancelados` of the deleted ones (1). An
// order's `liquido` keeps its delivery fee (`pre8`), as its save wrote it,
// until a sale charges it: loading the order charges the fee with what is
// still active, once.
#include <QString>

class Database;

// "update pre set ... where numero=?;": its one parameter is the record's
// number. Run by everything that changes a record's items, under the
// record's key (core/ChavesPre.h), after the sales that paid them were
// written or deleted.
QString SqlTotaisPre();
// The same for the record `numero`, written in (for a journal's text).
QString SqlTotaisPre(qint64 numero);

// The condition "a sale standing (recorded, not reversed) that paid items of
// the order `numero` charged a delivery fee": `numero` is the SQL
// expression of the order's number ("?", "pre.numero"). An order delivered
// in parts pays its fee with the first part that charges one; deleting
// that sale makes the fee owed again.
QString SqlTaxaEntregaCobrada(const QString& numero);
// The same, asked of `banco` for the order `numero`.
bool TaxaEntregaCobrada(Database& banco, qint64 numero);
