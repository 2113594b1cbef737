#pragma once
// "Departamentos" of "Tabelas auxiliares": one-letter keys of the sales
// screen, each bound to a product (`dep`), a list and its editor in `pgcdep`.
// A key is unique among departments; picking the product saves at once.
#include "settings/SettingsPage.h"

class DataSet;
class QTabWidget;

class PaginaDepartamentos : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaDepartamentos(Tfrmconfigdados& form);

    static DataSet& tabela(); // tbldep, with the product's look-ups

    void Carregar() override;
    void Novo();
    void Alterar();
    void Apagar();
    bool SalvarDepartamento();
    void CancelarEdicao();
    // ENTER in "Produto" (or in the reference): the typed text searched as
    // barcode, reference or scale code, or the product picker when empty; a
    // product found is shown and the department saved.
    void BuscarProduto(const QString& texto);
    // "...": the product picker; a picked product is shown and saved.
    void EscolherProduto();

    QTabWidget* pgcdep;
    QTableView* dbgriddep;
    QPushButton *btnovo_dep, *btaltera_dep, *btapaga_dep, *btsalva_dep, *btcancela_dep, *btproduto_dep;
    QLineEdit *edtnrodep, *edtatalhodep, *edtcodigodep, *edtrefdep, *edtdescdep, *edtundep, *edtvalordep;

private:
    // Shows the product `tblprod` stands on and saves.
    void usarProduto();
};
