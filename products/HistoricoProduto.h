#pragma once
// The movement history of one product, gathered into the workstation's
// table `historico` for the history screen: its finished purchases, its
// sales, its stock counts and its losses. Dates and times that are not
// valid stay empty.
void PreencheHistorico(int codigo);
