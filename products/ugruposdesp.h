#pragma once
// Tfrmgruposdesp ("Grupos de despesas"): picks one of the groups already
// used, with how many rows use it. `tipo` 0 lists the expense groups of
// `despesas`, 1 the exit types of the loose stock exits (`perdas`). The
// choice is `grupo` and the current row of the data module's group query
// `qrgruposdesp`, which stays open after ENTER and is closed by ESC.
#include "products/PickerFrame.h"

class Tfrmgruposdesp : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmgruposdesp(QWidget* parent = nullptr);
    int tipo = 0;
    QString grupo; // empty after a cancel

    void FormActivate();
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The groups query of the picker.
DataSet& qrgruposdesp();
// The picker of `tipo`: the group chosen, empty when cancelled.
QString EscolherGrupoDespesa(int tipo);
