#pragma once
// "Complementos" of "Tabelas auxiliares": named extras with a price and a
// short code (`complementos`), a list ("Relação de Complementos") and its
// editor ("Edição de complementos") in `pgccomplemento`.
#include "settings/SettingsPage.h"

class DataSet;
class QTabWidget;

class PaginaComplementos : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaComplementos(Tfrmconfigdados& form);

    static DataSet& tabela(); // tblcomplementos

    void Carregar() override;
    void Novo();
    void Alterar();
    void Apagar();
    bool SalvarComplemento();
    void CancelarEdicao();

    QTabWidget* pgccomplemento;
    QTableView* dbgridcomplementos;
    QPushButton *btnovo_complemento, *btaltera_complemento, *btapaga_complemento, *btsalva_complemento,
        *btcancela_complemento;
    QLineEdit *edtcodigo_complemento, *edtatalho, *edtdesc_complemento, *edtvalor_complemento;

private:
    void mostrarEditor();
};
