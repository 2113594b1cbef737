#pragma once
// "Comunicação com PAYER": the full-screen progress form of one PayGo
// operation (tipo 0 payment, 1 administrative menu, 2 cancellation). Its
// first activation starts the operation on the card client; the client's
// events (handled by the fiscal data module) write its messages and QR code
// here; the 1 s timer counts the seconds and closes the form once the
// operation is over. ENTER retries a refused payment, ESC leaves.
#include "core/SharedRecords.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class Tdmfiscal;

class Tfrmtefpaygo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtefpaygo(Tdmfiscal& modulo, QWidget* parent = nullptr);
    ~Tfrmtefpaygo() override;

    QLabel* pntitulo;
    QLabel* pnmensagem;
    QLabel* pnforma;
    QLabel* pnvalor;
    QWidget* pnok;
    QPushButton* btok;
    QPushButton* bttentar;
    QLabel* lb_tempo;
    QLabel* qrcode;
    QTimer* Timer;

    TTEF_PAYGO_Req pagamento_TEF;
    TTEF_PAYGO_Resp pagamento_TEF_resposta; // the transaction a cancellation undoes
    int tempo = 0;
    int tipo = 0;
    // The QR code shown, one pixel per module (null when hidden).
    QImage imagemQRCode;

    // Runs once, on the first activation.
    void FormActivate();
    // Asks the card client for the payment of `pagamento_TEF`.
    void EfetuarPagamento();
    void TimerTimer();
    void btokClick();
    void bttentarClick();
    void MostrarQRCode(const QImage& imagem);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int resultado) override;

private:
    // The `tef` row of an approved payment.
    void GravarLogTEF();

    Tdmfiscal& modulo_;
    bool ativado_ = false;
};
