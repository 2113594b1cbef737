#pragma once
// Counts and totals of the open tabs, pre-sales and orders (table `pre`:
// `tipo_movimento` 1 pre-sale, 2 tab, 3 order; `status` true = open). Each
// runs on `qru` and leaves it open on its rows.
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
double TotalComandasAbertas(int tipo);
double TotalPreVendasAbertas(int tipo);
double TotalPedidosAbertos(int tipo);
double TotalPreFiltradas(int tipo);
// The same for a screen's own view of `pre`: what its filter (with its
// bound values) shows. These run on the shop's database directly.
int QtdePreFiltradas(DataSet& pre);
double TotalPreFiltradas(DataSet& pre, int tipo);
