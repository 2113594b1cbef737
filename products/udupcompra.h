#pragma once
// Tfrmdupcompra ("Parcelamento da compra"): the installments of the open
// purchase current in `tblcompra`: listed, added, changed and deleted; each
// save is one transaction, and an installment typed here is stamped with the
// purchase's movement and one of its own, as an imported one is.
#include <QDialog>

class GradeColunas;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

class Tfrmdupcompra : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdupcompra(QWidget* parent = nullptr);

    bool novo_titulo = false; // the edit page adds a new installment

    QStackedWidget* pgparcelas;
    QWidget *tsparcelas, *tsedicao;
    QTableView* dbgridparcelas;
    QPushButton *btnova, *btalterar, *btapagar, *btvoltar;
    QLineEdit *edtdup, *edtvenc, *edtvalor;
    QPushButton *btsalvar, *btcancelar;

    void FormActivate();
    void btnovaClick(); // INS
    void btalterarClick(); // ENTER, double click
    bool btsalvarClick(); // true when saved
    void btcancelarClick();
    void btapagarClick(); // DEL
    // Leaving a field: an invalid date becomes today, the value money text.
    void validarCampos();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraEdicao();
    int numero_ = 0;
    bool ativado_ = false;
};

// The installments of the current purchase, modally.
void ParcelarCompra();
