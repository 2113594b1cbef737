#pragma once
// Tfrmmargem ("Margem para preço de venda dos produtos"): sets the sale
// price of every item with a product of the current purchase by one of four
// rules (Compras.h, RegraMargem).
#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmmargem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmmargem(int numero, QWidget* parent = nullptr);

    QButtonGroup* rgforma; // "Forma de ajuste de preços", ids in RegraMargem order
    QLabel* lbmargem;
    QLineEdit* edtmargem;
    QPushButton *btexecutar, *btcancelar;

    // Shows or hides the margin with the rule chosen.
    void rgformaClick();
    // "&Executar": false when the margin is refused.
    bool btexecutarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numero_;
};

// The margin dialog on the purchase `numero`, modally.
void AjustarPrecosDaCompra(int numero);
