#pragma once
// Tfrmpix ("Comunicação com PAYER"): the full-screen form of one PIX charge
// or refund. A charge: its first activation shows the QR code (on the form,
// the pin pad or the receipt printer), then `Timer` counts the seconds up to
// the charge's expiry and `Timer1` polls the charge every 2 s (at most 36
// polls before a retry is offered) until it is paid (the `pix` row written,
// "APPROVED"), removed or expired. A refund (`cancelamento`): its first
// activation asks the provider to return the payment and `Timercancelar`
// polls the refund every second until it is returned or refused. ENTER
// retries, ESC cancels the charge (after asking) or leaves.
#include "core/SharedRecords.h"
#include "payments/PaineisPagamento.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>

class QLabel;
class QTimer;
class Tdmfiscal;
class Tfrmpix_tela2;

class Tfrmpix : public QDialog, public PaineisComBotoes {
    Q_OBJECT
public:
    explicit Tfrmpix(Tdmfiscal& modulo, QWidget* parent = nullptr);
    ~Tfrmpix() override;

    QLabel* qrcode;
    QTimer* Timer; // 1000 ms: the expiry count
    QTimer* Timer1; // 2000 ms: the charge's polling
    QTimer* Timercancelar; // 1000 ms: the refund's polling

    bool primeira_abertura = true;
    TPIX_Req pagamento_PIX;
    TPIX_Resp pagamento_PIX_resposta; // its E2E is the payment a refund returns
    int tempo = 0;
    bool cancelamento = false;
    // The amount a refund returns (the undone line's).
    double valor_devolucao = 0;
    // The QR code painted on the form (one pixel per module; null when none).
    QImage imagemQRCode;
    QPointer<Tfrmpix_tela2> tela2;

    void FormActivate();
    void TimerTimer();
    void Timer1Timer();
    void TimercancelarTimer();
    void ConsultarCobranca();
    void ConsultarDevolucao();
    void AtualizarStatus(TQvPIXStatusCobranca aStatus, TQvPIXStatusDevolucao aStatusDevolucao);
    void btokClick();
    void bttentarClick();

    // The waits of a second between a request and its first query (tests
    // make them none).
    static std::function<void(int ms)>& Espera();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int resultado) override;

private:
    // The answer this form fills: the charge's, or the refund's.
    TPIX_Resp& resposta() { return cancelamento ? pagamento_PIX_resposta : pagamento_PIX.Retorno_PIX; }
    // A text on this form's message panel and on the second screen's.
    void mensagem(const QString& texto);
    void mostrarQRCode();
    // Asks for the refund; true when the provider took it.
    bool SolicitarDevolucao();
    void GravarLogPix();
    void fecharTela2();

    Tdmfiscal& modulo_;
    bool encerrado_ = false;
};
