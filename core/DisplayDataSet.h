#pragma once
// The display vocabulary hooked into a data set, so that grids (through
// DataSetModel) and reports show what DisplayColumns says:
//
//   tbl.Open();
//   LigaExibicao(tbl, "cupom1");   // once; the hooks stay across reopens
//
// Fields with a number format or a computed display get an OnGetText; the
// computed display columns, the code texts the source shows
// ("valor_liquido_total", "desc_evento", ...) and the columns it shows from
// other tables (LookupColumns.h: "nome_func", "estoque_atual", ...) are
// added as calculated fields when the data set does not have them yet. The
// other tables are read through dm(), once per key until the data set reads
// its rows again.
#include "core/DisplayColumns.h"

#include <QString>

class DataSet;

// The current row of a data set as a DisplayRow (its fields by name and the
// row's position under kDisplayRecNo). `extra` answers the names the data
// set does not have (kDisplayAmountBeingPaid, kDisplayAdvancesTotal).
DisplayRow LinhaDoDataSet(DataSet& ds, DisplayRow extra = {});

void LigaExibicao(DataSet& ds, const QString& source, DisplayRow extra = {});
