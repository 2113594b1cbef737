/*
 * Sends one card payment to the payment agent and asks for its answer every second until it is
 * approved or refused. The caller fills the payment record before showing the dialog; activation
 * completes its codes, logs in if needed and posts. Before posting, the id the agent already shows
 * is noted, so that the polling can tell an old approval from this payment's. The last id seen
 * outlives the dialog, for when the agent does not reply at that moment.
 */
#include "payments/utef.h"

#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "payments/PagamentoPayer.h"
#include "payments/PaineisPagamento.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// An integer column of `formas` as the old field text reads it: empty or
// not a number is 0.
int codigo(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The last idPayer the agent showed in this run.
QString& ultimoIdPayer()
{
    static QString id;
    return id;
}

void lembrarIdPayer(const QString& id)
{
    // An answer without an id must not erase the last one known, which the next payment may need
    // for comparison.
    if (!id.isEmpty())
        ultimoIdPayer() = id;
}

} // namespace

Tfrmtef::Tfrmtef(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmtef"));
    setWindowTitle(QStringLiteral("Comunicação com PAYER"));

    CriarPaineisPagamento(this, *this, {"TEF - Comunicando", 40, 56, 28, 18});

    CriarBotoesPagamento(this, *this);
    pnok->hide();
    connect(btok, &QPushButton::clicked, this, &Tfrmtef::btokClick);
    connect(bttentar, &QPushButton::clicked, this, &Tfrmtef::bttentarClick);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 24);
    coluna->addWidget(pntitulo);
    coluna->addStretch();
    coluna->addWidget(pnforma);
    coluna->addWidget(pnvalor);
    coluna->addSpacing(24);
    coluna->addWidget(pnmensagem);
    coluna->addStretch();
    coluna->addWidget(pnok);
    coluna->addWidget(lb_tempo);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &Tfrmtef::TimerTimer);
    // Closing only hides the dialog, so the timer is stopped on any result; otherwise it would go
    // on asking the agent.
    connect(this, &QDialog::finished, Timer, &QTimer::stop);
}

void Tfrmtef::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!ativado_)
        QTimer::singleShot(0, this, &Tfrmtef::FormActivate);
}

void Tfrmtef::FormActivate()
{
    // Later activations (a notice over the form closing) change nothing.
    if (ativado_)
        return;
    ativado_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    pnforma->setText(pagamento_TEF.Forma_Pagamento);
    pnvalor->setText(QStringLiteral("R$ ") + FormataValor(pagamento_TEF.Requisicao_valor).trimmed());
    tempo = 0;
    LerCodigosDaForma();
    // Tried again with each new dialog until a login succeeds; the result is kept in the
    // terminal's state.
    if (HasTerminalState() && !terminal().TEF_Payer_Login)
        terminal().TEF_Payer_Login = LoginPayer(); // a failed login does not stop the payment
    Postar();
}

// Finds the form of payment by its description. Without a connection or a matching row, the codes
// already in the record stay as they are.
void Tfrmtef::LerCodigosDaForma()
{
    if (!HasDm() || !dm().dbdados.Connected())
        return;
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select TEF_PAYER_paymentMethod,TEF_PAYER_paymentType,TEF_PAYER_paymentMethodSubType "
                       "from formas where descricao=?"),
        {pagamento_TEF.Forma_Pagamento});
    if (rs.rows.empty())
        return;
    const Row& r = rs.rows.front();
    pagamento_TEF.Requisicao_paymentMethod = codigo(r.value(0));
    pagamento_TEF.Requisicao_paymentType = codigo(r.value(1));
    pagamento_TEF.Requisicao_paymentMethodSubType = codigo(r.value(2));
}

// Used by the first attempt and by retries. The old id has to be read before the request goes out,
// since afterwards the agent may already show this payment's own answer.
void Tfrmtef::Postar()
{
    pnok->hide();
    bttentar->hide();
    // What the agent shows before the post belongs to an earlier payment
    // (when it does not answer now, the last idPayer this run saw).
    if (const auto antes = cliente.resposta(ClientePayer::kTempoCurto)) {
        idPayer_anterior = LerRespostaPayer(*antes).idPayer;
        lembrarIdPayer(idPayer_anterior);
    } else {
        idPayer_anterior = ultimoIdPayer();
    }
    if (cliente.requisicao(CorpoPagamentoPayer(pagamento_TEF))) {
        pagamento_TEF.executado = true;
        // Clears the connection error an earlier attempt may have left in the record.
        pagamento_TEF.Resposta.clear();
        Timer->start();
        return;
    }
    pagamento_TEF.executado = false;
    pagamento_TEF.Resposta = kPayerSemConexao;
    currentSound().beep();
    MostraAlerta(kPayerSemConexao, 0);
    pnok->show();
    reject();
}

bool Tfrmtef::aprovacaoDestePagamento(const TTEF_PAYER_Resp& r) const
{
    if (r.idPayer.isEmpty() || r.idPayer == idPayer_anterior)
        return false;
    if (!r.documentNumber.isEmpty() && r.documentNumber != pagamento_TEF.Requisicao_documentNumber)
        return false;
    return !r.valor_numerico || std::abs(*r.valor_numerico - pagamento_TEF.Requisicao_valor) < 0.005;
}

void Tfrmtef::TimerTimer()
{
    // Stopped while the agent is asked, so that a slow reply cannot let ticks overlap; only the
    // waiting branch starts it again.
    Timer->stop();
    ++tempo;
    lb_tempo->setText(QString::number(tempo));
    QCoreApplication::processEvents();
    if (!pagamento_TEF.executado) {
        reject();
        return;
    }
    const std::optional<QByteArray> corpo = cliente.resposta(ClientePayer::kTempoCurto);
    // Checked after both processEvents and the request, since the operator may have closed the
    // dialog during either; an answer arriving then is dropped.
    if (!isVisible()) // left while the agent was asked
        return;
    if (corpo && !corpo->isEmpty()) {
        const TTEF_PAYER_Resp r = LerRespostaPayer(*corpo);
        lembrarIdPayer(r.idPayer);
        // An earlier payment's approval is still what the agent shows: wait.
        if (r.statusTransaction != QLatin1String("APPROVED") || aprovacaoDestePagamento(r))
            pagamento_TEF.Retorno_TEF = r;
    }
    const QString estado = pagamento_TEF.Retorno_TEF.statusTransaction;
    // The test on approval is repeated because the record may hold one that was not stored just
    // above, when the agent gave no answer or an earlier payment's.
    if (estado.isEmpty() || estado == QLatin1String("PENDING")
        || (estado == QLatin1String("APPROVED") && !aprovacaoDestePagamento(pagamento_TEF.Retorno_TEF))) {
        pnmensagem->setText(kPayerAguardando);
        pnok->hide();
        Timer->start();
        return;
    }
    if (estado == QLatin1String("APPROVED")) {
        // Recorded before the dialog closes with success.
        GravarTefPayer(pagamento_TEF.Retorno_TEF);
        accept();
        return;
    }
    const QString motivo = pagamento_TEF.Retorno_TEF.rejectionInfo;
    // The reason may arrive as the literal text "null", which is not worth an alert. The timer
    // stays stopped from here until a retry.
    if (!motivo.isEmpty() && motivo != QLatin1String("null")) {
        currentSound().beep();
        MostraAlerta(motivo, 0);
    }
    pnok->show();
    bttentar->show();
}

void Tfrmtef::btokClick() { reject(); }

void Tfrmtef::bttentarClick()
{
    if (!bttentar->isVisible())
        return;
    // Otherwise the old refusal would be taken as the answer to the new request on a tick when the
    // agent does not reply.
    pagamento_TEF.Retorno_TEF = {};
    Postar();
}

void Tfrmtef::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // ESC and ENTER follow the buttons' own paths; ENTER does nothing while the retry button is
    // hidden.
    case Qt::Key_Escape: btokClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: bttentarClick(); break;
    default: QDialog::keyPressEvent(event);
    }
}
