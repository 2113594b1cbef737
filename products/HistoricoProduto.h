#pragma once
#include <QDate>

// The movement history of one product, gathered into the workstation's
// table `historico` for the history screen: its finished purchases, its
// sales, its stock counts and its losses. Dates and times that are not
// valid stay empty.
void PreencheHistorico(int codigo);
// The same over the days from `inicio` to `fim`, both included (a start
// after the end leaves the table empty), with the product named in the
// daily log.
void PreencheHistorico(int codigo, const QDate& inicio, const QDate& fim);
