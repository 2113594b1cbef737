#pragma once
// Counts and totals of the open tabs, pre-sales and orders (table `pre`:
// `tipo_movimento` 1 pre-sale, 2 tab, 3 order; `status` true = open). Each
// runs on `qru` and leaves it open on its rows.
#include "core/Money.h"

#include <QString>

class DataSet;

int QtdeComandasAbertas();
int QtdePreVendasAbertas();
int QtdePedidosAbertos();
// Tables with at least one open tab (one row per `id3`).
int QtdeMesasOcupadas();
// The rows `tblpre` shows under its current filter.
int QtdePreFiltradas();

// Sums of `produtos` and `produtos_cancelados` (NULL: 0), by `tipo`:
// 0 total minus cancellations, 1 cancellations, 2 total, any other 0.
Currency TotalComandasAbertas(int tipo);
Currency TotalPreVendasAbertas(int tipo);
Currency TotalPedidosAbertos(int tipo);
Currency TotalPreFiltradas(int tipo);
// The same for a screen's own view of `pre`: what its filter (with its
// bound values) shows. These run on the shop's database directly.
int QtdePreFiltradas(DataSet& pre);
Currency TotalPreFiltradas(DataSet& pre, int tipo);
