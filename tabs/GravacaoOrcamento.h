#pragma once
// Saving the sale in progress as a quote: the data side of GerarOrcamento.
// One transaction of the shop's database writes the `pre` row (kind 0, open,
// its number from the record counter ProximaPre so that a quote never shares
// a number with a tab, pre-sale or order; `id1` "57000" + the number in 7
// figures + check figure) and one `pre1` item per line of `vendanfce` in
// table order, numbered 1, 2, 3 … (no add-ons, printer or back-links). Every
// value is bound. A failure rolls everything back (the number taken too)
// and reaches the caller.
#include "core/SharedRecords.h"

struct OrcamentoGravado {
    qint64 numero = 0;
    QString id1;
};

// Uses id2 (the identifier typed; may be empty), codigo and nome (the sale's
// client), produtos and descontos (the sale's), terminal and
// obs1_venda..obs4_venda; `liquido` = produtos − descontos.
OrcamentoGravado GravarItensOrcamento(const TPre& orcamento);
