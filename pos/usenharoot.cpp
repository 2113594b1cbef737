/*
 * Adds two further ways of authorising a protected operation to the login dialog: a support login
 * checked against the local settings, and a remote approval exchanged as files over FTP. OK tries
 * the support login first and then the ordinary user login of the base class. A remote request
 * uploads the justification with a fresh nonce, after which a timer looks for the answer until one
 * arrives, the time runs out or the user gives up. The outcome is kept in `autorizacaoroot`, which
 * AutorizacaoServico returns once the modal form has closed.
 */
#include "pos/usenharoot.h"

#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/AprovacaoRemota.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString cnpjDaLoja() { return SistemaSettings(dm().dbdados).get(SistemaField::cnpj); }

// The maker's support login: only when a user and a hashed password are
// configured; the user name is compared without regard to case.
bool loginDeServico(const QString& usuario, const QString& senha)
{
    PathSettings path(dm().dblocal);
    const QString servico = path.get(PathField::SERVICO_Usuario).trimmed();
    const QString hash = path.get(PathField::SERVICO_Senha_Hash);
    // A blank user name, or a stored value that is not in hashed form, switches this login off
    // before any password is compared.
    if (servico.isEmpty() || !SenhaEmHash(hash))
        return false;
    // The user name is trimmed on both sides, but the password is checked exactly as typed.
    return usuario.trimmed().compare(servico, Qt::CaseInsensitive) == 0 && ConfereSenha(senha, hash).confere;
}

} // namespace

Tfrmsenharoot::Tfrmsenharoot(QWidget* parent) : Tfrmsenha(parent)
{
    setObjectName(QStringLiteral("frmsenharoot"));
    lbjustificativa = new QLabel(QString::fromUtf8("Requisição - Justificativa"), this);
    lbjustificativa->setToolTip(QString::fromUtf8("Requisição de acesso para a Varnolt"));
    edtjustificativa = new QLineEdit(this);
    edtjustificativa->setObjectName(QStringLiteral("edtjustificativa"));
    btnenviareq = new QPushButton(QString::fromUtf8("Envia Requisição"), this);
    btnenviareq->setObjectName(QStringLiteral("btnenviareq"));
    btnenviareq->setAutoDefault(false);
    btnparaedesistir = new QPushButton(QStringLiteral("Parar e desistir"), this);
    btnparaedesistir->setObjectName(QStringLiteral("btnparaedesistir"));
    btnparaedesistir->setAutoDefault(false);
    timerResposta = new QTimer(this);
    timerResposta->setObjectName(QStringLiteral("timerResposta"));
    timerResposta->setInterval(kIntervaloMs);

    // Below OK, above the on-screen keyboard.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
        // The base layout holds title, fields, OK and keyboard at indexes 0 to 3, so the four new
        // widgets take 3 to 6 and push the keyboard to 7.
        const int antesDoTeclado = layout->indexOf(teclado);
        int i = antesDoTeclado;
        for (QWidget* w : {static_cast<QWidget*>(lbjustificativa), static_cast<QWidget*>(edtjustificativa),
                           static_cast<QWidget*>(btnenviareq), static_cast<QWidget*>(btnparaedesistir)})
            layout->insertWidget(i++, w);
    }
    // Without the keyboard the form grows from 216 to 332 pixels to fit the new widgets; the touch
    // size is kept.
    if (teclado->isHidden())
        setFixedSize(253, 332);

    connect(btnenviareq, &QPushButton::clicked, this, &Tfrmsenharoot::btnenviareqClick);
    connect(btnparaedesistir, &QPushButton::clicked, this, &Tfrmsenharoot::btnparaedesistirClick);
    connect(timerResposta, &QTimer::timeout, this, &Tfrmsenharoot::timerRespostaTimer);
    // The base constructor centred the form at its old size, so it is centred again.
    ModalDialogs::centreOnMainWindow(*this);
}

// Being virtual, this also runs for the base class's button connection and for ENTER or a badge in
// the edits. A support login closes the form without touching `login`.
void Tfrmsenharoot::btokClick()
{
    if (!edtuser->text().isEmpty() && !edtsenha->text().isEmpty()
        && loginDeServico(edtuser->text(), edtsenha->text())) {
        autorizacaoroot = true;
        accept();
        return;
    }
    Tfrmsenha::btokClick();
    // The base call has already accepted the form, but the modal loop returns only after this
    // handler ends, so the caller still sees the value set here.
    autorizacaoroot = login.Usuario_secundario_logado;
}

void Tfrmsenharoot::btnenviareqClick()
{
    if (Aguardando())
        return;
    if (edtjustificativa->text().trimmed().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Necessário escrever uma justificativa!"), 0);
        edtjustificativa->setFocus();
        return;
    }
    const std::optional<qvftp::FtpAccount> conta = AprovacaoRemota::Conta();
    if (!conta) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Aprovação remota não configurada !"), 0);
        return;
    }
    const QString cnpj = cnpjDaLoja();
    // Kept in nonce_ because procura_resp needs it to tell this request's answer from another's.
    nonce_ = AprovacaoRemota::NovoNonce();
    const QByteArray requisicao = AprovacaoRemota::Requisicao(operacao, edtjustificativa->text(), nonce_);
    qvftp::FtpClient ftp(*conta);
    try {
        ftp.Connect();
        // An answer left from an earlier request must not be read as this one's.
        try {
            // Delete throws when there is no file; the inner catch keeps that ordinary case from
            // skipping the upload.
            ftp.Delete(AprovacaoRemota::ArquivoResposta(cnpj).toStdString());
        } catch (const qvftp::FtpError&) {
            // None was there.
        }
        // Uploaded only after the old answer is removed; the other way round, a quick reply to
        // this request could be deleted unread.
        ftp.Put(requisicao.toStdString(), AprovacaoRemota::ArquivoRequisicao(cnpj).toStdString());
    } catch (const qvftp::FtpError&) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não foi possível conectar ao servidor/site! Upload Falhou"), 0);
    }
    ftp.Disconnect();
    MostraAlerta(QStringLiteral("Clique em cancelar nesse aviso e Aguarde!"), 0);
    EsperarResposta();
}

bool Tfrmsenharoot::procura_resp()
{
    const std::optional<qvftp::FtpAccount> conta = AprovacaoRemota::Conta();
    // The account is looked up again on each call; without one this counts as no answer yet, and
    // the wait goes on to its limit.
    if (!conta)
        return false;
    const std::string arquivo = AprovacaoRemota::ArquivoResposta(cnpjDaLoja()).toStdString();
    qvftp::FtpClient ftp(*conta);
    AprovacaoRemota::Resposta resposta = AprovacaoRemota::Resposta::Nenhuma;
    try {
        ftp.Connect();
        const std::string bytes = ftp.Get(arquivo);
        // Removed before it is interpreted, so an answer is used once. If the deletion throws,
        // `resposta` stays Nenhuma and the next tick fetches the file again.
        ftp.Delete(arquivo);
        resposta = AprovacaoRemota::LerResposta(QByteArray::fromStdString(bytes), nonce_);
    } catch (const qvftp::FtpError&) {
        // No answer yet.
    }
    ftp.Disconnect();
    if (resposta == AprovacaoRemota::Resposta::Nenhuma)
        return false;
    // Any answer to this request other than Confirmada counts as a refusal.
    autorizacaoroot = resposta == AprovacaoRemota::Resposta::Confirmada;
    return true;
}

void Tfrmsenharoot::EsperarResposta()
{
    inicio_ = Clock::now();
    // Forgets an earlier click on "Parar e desistir", which would otherwise cancel the new wait on
    // its first tick.
    desistir = false;
    // Started before the first look, because that look may already find the answer and has to be
    // able to stop the timer.
    timerResposta->start();
    btnenviareq->setEnabled(false);
    olhaResposta();
}

// The running timer is itself the waiting state; there is no separate flag to keep in step.
bool Tfrmsenharoot::Aguardando() const { return timerResposta->isActive(); }

void Tfrmsenharoot::terminaEspera()
{
    timerResposta->stop();
    btnenviareq->setEnabled(true);
}

void Tfrmsenharoot::timerRespostaTimer()
{
    if (!Aguardando())
        return;
    // The comparison is strict and in whole seconds: at 120 elapsed the form still looks for an
    // answer, at 121 it gives up.
    if (inicio_.secsTo(Clock::now()) > kLimiteSegundos) {
        terminaEspera();
        autorizacaoroot = false;
        MostraAlerta(QStringLiteral("Tempo limite atingido! Nenhuma resposta recebida."), 0);
        accept();
        return;
    }
    // The click only sets the flag, so giving up takes effect on the next tick, up to 2 s later.
    // The request file is then withdrawn from the server.
    if (desistir) {
        terminaEspera();
        autorizacaoroot = false;
        if (const std::optional<qvftp::FtpAccount> conta = AprovacaoRemota::Conta()) {
            qvftp::FtpClient ftp(*conta);
            try {
                ftp.Connect();
                ftp.Delete(AprovacaoRemota::ArquivoRequisicao(cnpjDaLoja()).toStdString());
            } catch (const qvftp::FtpError&) {
                // Nothing left to withdraw.
            }
            ftp.Disconnect();
        }
        accept();
        return;
    }
    olhaResposta();
}

void Tfrmsenharoot::olhaResposta()
{
    if (!procura_resp())
        return;
    // The timer is stopped before the message so that no further tick looks for an answer while it
    // is shown.
    terminaEspera();
    MostraAlerta(autorizacaoroot ? QStringLiteral("Requisição CONFIRMADA!") : QStringLiteral("Requisição NEGADA!"), 0);
    // A refusal also closes the form as accepted; only `autorizacaoroot` tells the two apart.
    accept();
}

// `login` is copied in and back out whatever the outcome. Leaving with ESC returns false unless
// something had already authorised.
bool AutorizacaoServico(int codigo_acesso, const QString& operacao, TLogin& login)
{
    Tfrmsenharoot form(ModalDialogs::mainWindow());
    form.acesso = codigo_acesso;
    form.operacao = operacao;
    form.login = login;
    ModalDialogs::exec(form, {form.windowTitle(), operacao});
    login = form.login;
    return form.autorizacaoroot;
}
