#pragma once
// Tfrmcomplprod ("Editor de complementos"): which add-ons of the catalogue
// `complementos` the product the list's `tblprod` stands on offers (its
// `prod3` links): linked from the catalogue grid, unlinked from the product's.
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

class Tfrmcomplprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcomplprod(QWidget* parent = nullptr);

    QLabel* lbproduto; // the product's reference, description and price
    QTableView* dbgridcadcomplemento; // the catalogue
    QTableView* dbgridprod; // the product's add-ons
    QPushButton *btcolocar, *bttirar, *btcancelar;

    // Activation: the links and the catalogue read again.
    void FormActivate();
    void btcolocarClick(); // links the catalogue's current add-on
    void bttirarClick(); // unlinks the product's current add-on

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ativado_ = false;
};

// The add-on editor for the product the list stands on, modally.
void EditarComplementos();
