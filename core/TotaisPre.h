#pragma once
// The totals of a tab, pre-sale or order (`pre`) from its items (`pre1`):
// `produtos`, `descontos`, `encargos` and `liquido` of the active ones
// (Status_item empty or 0), `produtos_cancelados` of the deleted ones (1). An
// order's `liquido` keeps its delivery fee (`pre8`), as its save wrote it:
// loading the order charges the fee with what is still active.
#include <QString>

// "update pre set ... where numero=?;": its one parameter is the record's
// number. Run by everything that changes a record's items, under the
// record's key (core/ChavesPre.h).
QString SqlTotaisPre();
// The same for the record `numero`, written in (for a journal's text).
QString SqlTotaisPre(qint64 numero);
