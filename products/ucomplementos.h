#pragma once
// Tfrmcomplementos ("Complementos para o produto"): the add-ons of the sale
// line `tblvenda` stands on. The operator picks them from those the product
// offers (`qrprod3_geral`) or types one (registered for the product, or for
// this line alone); "F2 - Confirmar" replaces the line's `vendanfce2` rows
// (keyed by the line's item_na_venda, as every reader of the table joins
// them) and prices the line: unit price = original price + the add-ons.
#include "core/DataSet.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmcomplementos : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcomplementos(QWidget* parent = nullptr);

    int Produto_para_complementar = 0; // set by the caller
    bool complemento_cadastrado = false; // the typed shortcut is one the product offers

    QLineEdit *edtitem, *edtrefprod, *edtdescprod, *edtprecoprod; // the line, read-only
    QTableView* dbgridprod; // the working list
    QTableView* dbgridcadcomplemento; // the product's offered add-ons
    QLineEdit *edtref, *edtdescricao, *edtvalor; // a typed add-on: shortcut, description, value
    QLabel* lbeditar; // "F9 - Editar"
    QPushButton *btok, *btconfirmar, *btreiniciar, *btcancelar;

    DataSet qrprod3_geral; // the offered add-ons
    DataSet lista; // the working list (codigo, atalho, descricao, valor)

    // Activation: the offered add-ons, the line's data and its add-ons so far.
    void FormActivate();
    void dbgridcadcomplementoClick(); // adds the current offered add-on
    void dbgridprodClick(); // removes the working list's current row
    void edtrefEnter(); // the shortcut looked up
    void btokClick(); // "&Ok": the typed add-on
    void btreiniciarClick(); // "F7 - Reiniciar"
    void btcancelarClick(); // "ESC - Cancelar"
    void btconfirmarClick(); // "F2 - Confirmar"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void abreOferecidos();
    void acrescenta(int codigo, const QString& atalho, const QString& descricao, double valor);
    void limpaCampos();
    int itemNaVenda_ = 0;
    bool ativado_ = false;
};

// The chooser for the product of the sale line `tblvenda` stands on,
// modally (the sales screen's add-on keys and a product that requires them).
void EscolherComplementos(int Produto_para_complementar);
