#pragma once
// The cash shift's place in the program, filled at start-up: the sales
// screen's and the utilities menu's shift summary, cash count, expense and
// reports entries (CashServices of pos/NeighbourServices.h).
#include "pos/NeighbourServices.h"

// The cash screens behind the sales screen; each override opens one form.
class ServicosCaixa : public CashServices {
public:
    // Tfrmturno on the terminal's shift; a close there ends the program
    // through the sales window's closing steps.
    void ShowShiftSummary() override;
    void ShowCashCount() override;
    bool ShowExpense(double valor, const QString& forma) override;
    // Tfrmresumocaixa ("Relatórios"): true when a sale was redone there.
    bool ShowReports() override;
};

void InstalarCaixa();
