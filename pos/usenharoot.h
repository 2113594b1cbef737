#pragma once
#include "pos/usenha.h"

#include <QDateTime>
#include <QString>

class QPushButton;
class QTimer;

// "Segurança" for the protected operations (exports, rights 2100 and 2200):
// the login dialog's user, password and badges, where the maker's support
// login counts too (only when its hashed credential is configured), plus a
// remote approval: a justified request uploaded by FTP and an answer polled
// every 2 s for up to 120 s. The result is `autorizacaoroot`.
class Tfrmsenharoot : public Tfrmsenha {
    Q_OBJECT
public:
    explicit Tfrmsenharoot(QWidget* parent = nullptr);

    bool admin = false; // set by the caller
    bool autorizacaoroot = false; // the result
    bool desistir = false; // "Parar e desistir" was clicked
    QString operacao; // what is asked for, sent with the request

    QLabel* lbjustificativa;
    QLineEdit* edtjustificativa;
    QPushButton* btnenviareq;
    QPushButton* btnparaedesistir;
    QTimer* timerResposta; // the 2 s poll

    void btokClick() override;
    // Sends the request and starts waiting for the answer (needs a
    // justification and a configured FTP host).
    void btnenviareqClick();
    void btnparaedesistirClick() { desistir = true; }
    // Downloads, deletes and reads the answer file: true when it answered
    // this request (autorizacaoroot then says how).
    bool procura_resp();
    // Looks at once, then on every tick of timerResposta.
    void EsperarResposta();
    // One tick of the wait: the time limit, giving up, then a look.
    void timerRespostaTimer();
    bool Aguardando() const;

    static constexpr int kIntervaloMs = 2000;
    static constexpr int kLimiteSegundos = 120;

private:
    void terminaEspera();
    // An answer ends the wait with its message.
    void olhaResposta();

    QString nonce_;
    QDateTime inicio_;
};

// AutorizarOperacao's service authorisation: the form shown modally for
// `operacao`; true when it authorised.
bool AutorizacaoServico(int codigo_acesso, const QString& operacao, TLogin& login);
