#pragma once
// "Comandas e Orçamentos" of "Configurações gerais": this workstation's five
// rules for tabs and tables, and the shop's two lines printed on quotes.
#include "settings/SettingsPage.h"

class QCheckBox;

class PaginaComandas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaComandas(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;

    QCheckBox *cbcomanda_Aglutinar_Comandas, *cbcomanda_comandas_por_mesa, *cbcomanda_obrigatorio_mesa,
        *cbcomanda_pode_trocar_mesa, *cbcomanda_usar_digito_comanda;
    QLineEdit *edtobs1_orcamento, *edtobs2_orcamento;
};
