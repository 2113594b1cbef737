#pragma once
// Tfrmmanufatura ("Manufatura de produtos"): the items rung up in the sale
// in progress (`vendanfce`) become one product in stock ("Manufaturar"), or
// that product becomes them again ("Desmontar KIT/Embalagem"). The run is
// kept in `manufatura` and `manufatura1`, and the sale is cleared.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

// Runs a manufacture (tipo 0: the product `produto` enters the stock by
// `qtde`, the sale's items leave it) or a dismantling (tipo 1: the reverse).
// Packages move their contained product by the quantity times their
// content; kits are not opened. The next movement number is taken first;
// then the stock statements, the `manufatura` row and one `manufatura1` row
// per item (its own code and quantity) run in one transaction of the shared
// database, and the sale is cleared. A failing statement raises, with
// nothing written (the movement number stays taken) and the sale kept.
// Returns the run's number.
int ExecutaManufatura(int tipo, int produto, double qtde);

class Tfrmmanufatura : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmmanufatura(QWidget* parent = nullptr);

    QString codigo_produto; // the resulting product's code, empty until one is chosen

    QTableView* dbgridprod; // the sale's items
    QLineEdit *edtref, *edtdescricao, *edtun, *edtqtde;
    QPushButton *btok, *btdesmontar, *btcancelar, *btbuscaprod;

    void edtrefEnter(); // Enter in "Produto"
    void btbuscaprodClick(); // "...": the product picker
    void btokClick(); // "Manufaturar"
    void btdesmontarClick(); // "Desmontar KIT/Embalagem"
    void btcancelarClick();
    // The run with the screen's product and quantity; false when it failed
    // (the operator was told).
    bool ExecutaManufatura(int tipo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirma(int tipo, const QString& pergunta);
    void mostraProduto();
};

// The screen over the sale in progress, modally (the sales screen's
// manufacturing button).
void ManufaturarProdutos();
