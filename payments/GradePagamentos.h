#pragma once
// The payment record and the payment screen's grid (`dmfiscal().tblpgto`):
// one row per payment line, the record's totals computed from the rows.
#include "core/SharedRecords.h"

// The money text as the payment screens show it (without the padding).
QString TextoDinheiro(double valor);
QString TextoDinheiro(Currency valor);

// Grid to record: `pagamentos` rebuilt from the rows in table order, the
// totals from the rows (the charges: the sale's own, `encargo_venda`, and the
// lines' surcharges); balance and change exact.
TPagamento MontarPagamentosDaGrade(const TPagamento& entrada);
// Record to grid: the rows replaced by the record's lines; the totals from
// the lines.
TPagamento CarregarPagamentosNaGrade(const TPagamento& entrada);
// Appends a line to the grid (the fields AdicionarPagamento copies).
void AcrescentarLinhaNaGrade(const TPgto& pgto);

// The pending surcharge of `percentual` % on a line that brings `liquido`
// (the amount typed) while `saldo` is left to pay: the surcharge, in cents,
// falls on the part of the balance the line pays and never on change. A line
// paying part of the balance brings that part and its surcharge; a line
// paying it all brings at least the balance and its surcharge, and what was
// handed over beyond that is change. `valor` is the line less its surcharge.
void AcrescimoNaLinha(TPgto& linha, double percentual, Currency saldo);
// The sale's own charges taken by the lines that pay them, in their order:
// each line's amount less its surcharge becomes surcharge (what the line
// brings does not change), so that the lines' surcharges are the sale's
// charges.
TPagamento EncargoDaVendaNasLinhas(const TPagamento& entrada);
