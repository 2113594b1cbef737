/*
 * Posts the cancellation of one Payer payment and polls for its outcome. btokClick sends the
 * request built from `idPayer` and `authorizerId`, which must be set beforehand, and starts the
 * timer; each TimerTimer then asks for the state and either restarts the timer or closes the
 * dialog. It ends accepted only for the state CANCELLED, and rejected for a failure, a refusal or
 * the operator leaving.
 */
#include "payments/ucancelatef.h"

#include "core/ui/Alerts.h"
#include "payments/PagamentoPayer.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrmcancelatef::Tfrmcancelatef(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcancelatef"));
    setWindowTitle(QStringLiteral("Cancelamento de transação TEF"));
    QFont f = font();
    f.setPointSize(13);
    setFont(f);

    auto* titulo = ui::label(this, QStringLiteral("CANCELAMENTO DE TEF"), "lbtitulo"); // maroon: payments.qss
    titulo->setAlignment(Qt::AlignCenter);

    edtdata = ui::textField(this, "edtdata", {.access = ui::Access::Shown});
    edthora = ui::textField(this, "edthora", {.access = ui::Access::Shown});
    edtforma = ui::textField(this, "edtforma", {.access = ui::Access::Shown});
    edtvalor = ui::textField(this, "edtvalor", {.access = ui::Access::Shown, .alignRight = true});

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Pagamento recebido em"), this), 0, 0, 1, 2);
    grade->addWidget(edtdata, 1, 0);
    grade->addWidget(edthora, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Forma de pagamento"), this), 2, 0);
    grade->addWidget(new QLabel(QStringLiteral("Valor R$"), this), 2, 1);
    grade->addWidget(edtforma, 3, 0);
    grade->addWidget(edtvalor, 3, 1);

    pnstatus = new QLabel(this);
    pnstatus->setObjectName(QStringLiteral("pnstatus"));
    pnstatus->setAlignment(Qt::AlignCenter);
    pnstatus->setMinimumHeight(40);

    btok = ui::keyButton(this, "btok", QStringLiteral("F2"), QStringLiteral("Cancelar pagamento"), ui::Focus::Kept, 48);
    btvolta = ui::keyButton(this, "btvolta", QStringLiteral("ESC"), QStringLiteral("Voltar"), ui::Focus::Kept, 48);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btok, btvolta})
        botoes->addWidget(b);
    connect(btok, &QPushButton::clicked, this, &Tfrmcancelatef::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &Tfrmcancelatef::btvoltaClick);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(titulo);
    coluna->addLayout(grade);
    coluna->addWidget(pnstatus);
    coluna->addLayout(botoes);
    setMinimumWidth(560);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(2000);
    connect(Timer, &QTimer::timeout, this, &Tfrmcancelatef::TimerTimer);
    // Stops the polling on either way out, accept or reject, so a closed dialog gets no further
    // tick.
    connect(this, &QDialog::finished, Timer, &QTimer::stop);
}

void Tfrmcancelatef::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// `tempo` restarts at each showing, so the count on the status line begins at 1 again.
void Tfrmcancelatef::FormActivate() { tempo = 0; }

void Tfrmcancelatef::btokClick()
{
    // Both tests are needed. TimerTimer stops the timer while it works and lets events through, so
    // a second F2 can arrive with the timer inactive; `executado` then keeps the cancellation from
    // being posted twice.
    if (Timer->isActive() || executado)
        return; // already posted: the timer follows it
    if (cliente.requisicao(CorpoCancelamentoPayer(idPayer, authorizerId))) {
        executado = true;
        Timer->start();
        return;
    }
    // The request was not taken, so there is nothing to poll: the operator is told and the dialog
    // closes as rejected.
    executado = false;
    currentSound().beep();
    MostraAlerta(kPayerSemConexao, 0);
    reject();
}

// Only closes the dialog; no message goes to the agent, even if the cancellation was already
// posted.
void Tfrmcancelatef::btvoltaClick() { reject(); }

void Tfrmcancelatef::TimerTimer()
{
    // Stopped first so that no other tick comes in during processEvents, the request or the alert.
    // Only the pending branch starts it again.
    Timer->stop();
    ++tempo;
    // The number counts polls, not seconds: with the 2000 ms interval, "-> 3" appears after at
    // least six seconds.
    pnstatus->setText(QStringLiteral("Processando - Aguarde... -> ") + QString::number(tempo));
    QCoreApplication::processEvents();
    if (!executado) {
        reject();
        return;
    }
    const std::optional<QByteArray> corpo = cliente.resposta(ClientePayer::kTempoCancelamento);
    // Closing the dialog has already stopped the timer. Going on from here could start it again
    // behind a hidden dialog or call accept() after the operator left.
    if (!isVisible()) // left while the agent was asked
        return;
    // A poll with no reply or an empty one leaves `Cancelamento` as it was, so the last state read
    // still decides below.
    if (corpo && !corpo->isEmpty())
        Cancelamento = LerRespostaPayer(*corpo);
    const QString estado = Cancelamento.statusTransaction;
    if (estado.isEmpty() || estado == QLatin1String("PENDING")) {
        Timer->start();
        return;
    }
    if (estado == QLatin1String("CANCELLED")) {
        accept();
        return;
    }
    const QString motivo = Cancelamento.rejectionInfo;
    // The literal text "null" counts as no reason given; the dialog then closes without an alert.
    if (!motivo.isEmpty() && motivo != QLatin1String("null")) {
        currentSound().beep();
        MostraAlerta(motivo, 0);
    }
    reject();
}

// Enter and ESC are dealt with here and not passed on, since QDialog would use Enter to click its
// default button.
void Tfrmcancelatef::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); break;
    case Qt::Key_Escape: btvoltaClick(); break;
    default: QDialog::keyPressEvent(event);
    }
}
