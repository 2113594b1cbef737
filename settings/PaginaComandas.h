#pragma once
// "Comandas e Orçamentos" of "Configurações gerais": this workstation's five
// rules for tabs and tables, the number of the shop's tables, and the shop's
// two lines printed on quotes.
#include "settings/SettingsPage.h"

class QCheckBox;
class QSpinBox;

class PaginaComandas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaComandas(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;

    QCheckBox *cbcomanda_Aglutinar_Comandas, *cbcomanda_comandas_por_mesa, *cbcomanda_obrigatorio_mesa,
        *cbcomanda_pode_trocar_mesa, *cbcomanda_usar_digito_comanda;
    // The shop's tables, 1 to the number (`locais`); tables in use stay.
    QSpinBox* edtqtde_mesas;
    QLineEdit *edtobs1_orcamento, *edtobs2_orcamento;
};
