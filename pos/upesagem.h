#pragma once
// "Pesagem": weighs one product on the checkout scale. The weight is taken
// when two readings in a row agree (to 3 decimals, as the labels show them);
// ESC leaves with 0.
#include "platform/scale/Scale.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

class Tfrmpesagem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpesagem(QWidget* parent = nullptr);
    ~Tfrmpesagem() override;

    QLabel* lbtitulo;
    QLabel* lbpeso; // the current reading
    QLabel* lbpeso1; // first of the pair
    QLabel* lbpeso2; // second of the pair
    QLabel* aviso; // status line
    QPushButton* btcancelar;
    QTimer* Timerbalanca;
    std::unique_ptr<Scale> balanca;

    // The last reading (negative ones too); the accepted weight at full
    // precision, 0 when cancelled.
    double peso_lido_da_balanca = 0;
    bool pesagem1 = false;
    bool pesagem2 = false;

    // Switches the scale on (the first show does this).
    void FormActivate();
    // The scale's reading event.
    void balancaLePeso(double peso);
    // Asks for a reading and weighs the pair; errors are swallowed.
    void TimerbalancaTimer();
    // ESC - Cancelar: 0 and closed.
    void btcancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int resultado) override;

private:
    bool ativado_ = false;
    bool leituraNova_ = false; // a reading arrived since the tick asked
};
