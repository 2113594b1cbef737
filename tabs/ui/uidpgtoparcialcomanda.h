#pragma once
// Tfrmidpgtoparcialcomanda ("Identificação de pagamento parcial em
// comanda"): the payer's name or a free description, written as the
// observation of every line of the sale in progress that came from a tab or
// pre-sale, so the paid items carry who paid them.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TecladoAlfanumerico;

class Tfrmidpgtoparcialcomanda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmidpgtoparcialcomanda(QWidget* parent = nullptr);

    QLineEdit* edtnomepagante;
    QPushButton *btconfirmar, *btcancelar;
    TecladoAlfanumerico* teclado;

    // ENTER: nothing with an empty field; otherwise the lines' observation and close.
    void btconfirmarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
