#pragma once
// Tfrmpagped ("Operações com valores"): one advance on the open order
// `numero` — a payment form chosen only through the payment-form picker and
// an amount; F3 records it (tabs/ui/AdiantamentoPedido.h), ESC closes.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrmpagped : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpagped(qint64 numero, QWidget* parent = nullptr);

    QLineEdit *edtforma, *edtvalor;
    QPushButton *btlancar, *btvoltar;

    // The payment-form picker; a chosen form fills the field and the focus
    // moves to the amount.
    void EscolherForma();
    // F3: right 10, the amount and form checks, then the advance; true
    // when it was recorded (the dialog closes).
    bool btlancarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 numero_;
};
