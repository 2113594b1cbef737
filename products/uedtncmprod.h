#pragma once
// Tfrmedtncmprod ("Edição de NCM do produto"): corrects the NCM of the
// product `codigo` from the sales screen. Afterwards `tblprod` (filtered
// "apagado<>true") stands on the product, whose `ncm` the sales screen copies
// into the sale line. Only the NCM is written; the CEST on screen is a help.
#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class Tfrmedtncmprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtncmprod(QWidget* parent = nullptr);
    QString codigo;
    QLineEdit *edtncm, *edtcest;
    QPushButton *bthistncm, *btcest, *btsalvar, *btvoltar;

    void FormActivate();
    void btsalvarClick();
    void edtncmEnter();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the long-lived form for the product `codigo` (a new one when the
// program has none); the NCM now stored.
QString EditaNCMProduto(const QString& codigo);
// Where the long-lived form comes from (the start-up block keeps it and
// makes it on the first correction); empty, each correction makes its own.
void InstalarFormularioNCM(std::function<Tfrmedtncmprod*()> form);
