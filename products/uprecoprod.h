#pragma once
// Tfrmprecoprod ("Edição do preço do produto"): the price of a product sold
// without one, for the sales screen. Shown with the sale's product cursor
// `tblprodvenda` on the product; an accepted price goes to the terminal's
// `preco_digitado` and, unless the workstation keeps typed prices out of
// the catalogue, to `produtos.venda`.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrmprecoprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmprecoprod(QWidget* parent = nullptr);
    QLineEdit *edtcodigo, *edtdescricao, *edtun, *edtbarra, *edtvenda;
    QPushButton *btok, *btvoltar;

    void FormActivate();
    // Accepts the price; false (the form stays open) when refused.
    bool btokClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The price form for the product `tblprodvenda` stands on; the price typed (0
// when none was accepted).
double PedePrecoProduto();
