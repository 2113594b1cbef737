#pragma once
// The payment record and the payment screen's grid (`dmfiscal().tblpgto`):
// one row per payment line, the record's totals computed from the rows.
#include "core/SharedRecords.h"

// The money text as the payment screens show it (without the padding).
QString TextoDinheiro(double valor);
QString TextoDinheiro(Currency valor);

// Grid to record: `pagamentos` rebuilt from the rows in table order, the
// totals from the rows; balance and change exact.
TPagamento MontarPagamentosDaGrade(const TPagamento& entrada);
// Record to grid: the rows replaced by the record's lines; the totals from
// the lines.
TPagamento CarregarPagamentosNaGrade(const TPagamento& entrada);
// Appends a line to the grid (the fields AdicionarPagamento copies).
void AcrescentarLinhaNaGrade(const TPgto& pgto);
