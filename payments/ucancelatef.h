#pragma once
// Tfrmcancelatef ("Cancelamento de transação TEF"): cancels one approved
// Payer payment. The transaction is shown read-only; F2, ENTER or the button
// posts the cancellation and the timer asks the agent for the state every
// two seconds until it is no longer pending. ESC leaves.
#include "core/SharedRecords.h"
#include "payments/ProtocoloPayer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Tfrmcancelatef : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcancelatef(QWidget* parent = nullptr);

    QLineEdit* edtdata;
    QLineEdit* edthora;
    QLineEdit* edtforma;
    QLineEdit* edtvalor;
    QLabel* pnstatus;
    QPushButton* btok; // "F2 - Cancelar pagamento"
    QPushButton* btvolta; // "ESC - Voltar"
    QTimer* Timer; // 2000 ms, off until the agent took the cancellation

    QString idPayer;
    QString authorizerId;
    bool executado = false;
    int tempo = 0;
    TTEF_PAYER_Resp Cancelamento;

    void FormActivate();
    void btokClick();
    void btvoltaClick();
    void TimerTimer();

    ClientePayer cliente;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
