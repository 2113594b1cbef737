#pragma once
// Tfrmtef ("Comunicação com PAYER"): the full-screen progress form of one
// payment through the Payer Checkout agent. Its first activation posts the
// payment; its timer asks the agent for the state once a second until the
// answer is an approval (logged, form closed) or a refusal (retry offered).
// ESC leaves. The caller reads `pagamento_TEF` afterwards.
#include "core/SharedRecords.h"
#include "payments/PaineisPagamento.h"
#include "payments/ProtocoloPayer.h"

#include <QDialog>

class QTimer;

class Tfrmtef : public QDialog, public PaineisComBotoes {
    Q_OBJECT
public:
    explicit Tfrmtef(QWidget* parent = nullptr);

    QTimer* Timer; // 1000 ms, off until the agent took the payment

    TTEF_PAYER_Req pagamento_TEF;
    int tempo = 0;
    // The agent's `idPayer` before this payment was posted: an approval that
    // still carries it belongs to an earlier payment.
    QString idPayer_anterior;

    // First activation only: the form's codes, the login, the post.
    void FormActivate();
    void TimerTimer();
    void btokClick();
    void bttentarClick();

    // The agent at its configured address (tests point it at a fake).
    ClientePayer cliente;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Postar();
    void LerCodigosDaForma();
    // "APPROVED" for this payment: a new idPayer and, when the agent echoes
    // them, the same document number and amount.
    bool aprovacaoDestePagamento(const TTEF_PAYER_Resp& r) const;

    bool ativado_ = false;
};
