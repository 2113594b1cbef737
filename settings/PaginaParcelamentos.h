#pragma once
// "Parcelamentos" of "Tabelas auxiliares": the installment plans (`desdobra`)
// offered at payment time. The list hands new and changed plans to the plan
// editor Tfrmcadpgto.
#include "settings/SettingsPage.h"

class DataSet;

class PaginaParcelamentos : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaParcelamentos(Tfrmconfigdados& form);

    // The plan table the plan editor works on (with its display columns
    // desc_tipo, desc_inicio_parcelamento and desc_forma).
    static DataSet& tabela();

    void Carregar() override;
    // "INS - Novo" and "ENTER - Alterar": the plan editor.
    void Novo();
    void Alterar();
    // "DEL - Apagar": asks (without a beep), then deletes the plan.
    void Apagar();

    QTableView* dbgridparcelamentos;
    QPushButton *btnovo_parcelamento, *btaltera_parcelamento, *btapaga_parcelamento;
};
