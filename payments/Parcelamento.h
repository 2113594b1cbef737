#pragma once
// Installment plans (`desdobra`): one amount turned into a schedule of
// receivables with due dates, an equal split and optional simple interest.
// The schedule is built in `dmfiscal().tblvenda1` and copied as payment
// lines into `dmfiscal().tblpgto`.
#include "core/PlanoParcelas.h"
#include "payments/GanchosDosPagamentos.h"
#include "core/SharedRecords.h"

#include <QDate>
#include <QString>

// The payment indicator of an installment due on `vencimento`: 1 (a prazo)
// when it falls after `hoje`, else 0 (à vista).
int IndicadorPagamentoParcela(const QDate& vencimento, const QDate& hoje);
// GerarParcelamento: the installments of plan `codigo` of `valor` as lines
// of the payment grid (a monthly plan with a down payment opens the store
// credit screen, which adds its own). False when the plan does not exist.
bool GerarParcelamento(const QString& codigo, const QString& forma, Currency valor);
// GerarParcelasMensais: the monthly plan's schedule in `tblvenda1`; `forma`
// returns the plan's form description.
void GerarParcelasMensais(const QString& codigo, QString& forma, Currency valor);
// SelecionarParcelamento: the sale's client (the picker for the consumer),
// the plan (the picker when `codigo` is empty) and the installments of
// `pgto.valor`. False, after "Seleção cancelada pelo operador !", when no
// client or no plan was chosen; true when GerarParcelamento ran.
bool SelecionarParcelamento(QString codigo, const TPgto& pgto);
