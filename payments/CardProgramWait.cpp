/*
 * Polls an answer file from a modal dialog and turns what it finds into accepted or rejected.
 * esperar() sets the deadline, starts the timer and takes a first look at once; each later look
 * comes from the timer while the dialog's event loop runs. Two looks are tied together by vista_,
 * the content seen last time, and by prazo_, so both belong to the wait in progress.
 */
#include "payments/CardProgramWait.h"

#include "core/Clock.h"
#include "core/ui/ModalDialogs.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CardProgramWait::CardProgramWait(QString arquivo, int segundos, QWidget* parent, Completa completa)
    : QDialog(parent), arquivo_(std::move(arquivo)), segundos_(segundos), completa_(std::move(completa))
{
    setObjectName(QStringLiteral("frmesperatef"));
    setWindowTitle(QStringLiteral("TEF"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    lbmensagem = new QLabel(QStringLiteral("Aguardando resposta do programa de TEF..."), this);
    lbmensagem->setObjectName(QStringLiteral("lbmensagem"));
    lbmensagem->setAlignment(Qt::AlignCenter);
    lbtempo = new QLabel(this);
    lbtempo->setObjectName(QStringLiteral("lbtempo"));
    lbtempo->setAlignment(Qt::AlignCenter);
    btcancela = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    // Without focus on the button, key presses reach keyPressEvent of the dialog.
    btcancela->setFocusPolicy(Qt::NoFocus);
    // An auto-default button would be pressed by Enter, which would cancel the wait.
    btcancela->setAutoDefault(false);
    btcancela->setMinimumHeight(44);
    connect(btcancela, &QPushButton::clicked, this, &QDialog::reject);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(lbmensagem);
    coluna->addWidget(lbtempo);
    coluna->addWidget(btcancela);
    setMinimumWidth(480);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &CardProgramWait::TimerTimer);
    // However the dialog closes, no further look can change the result afterwards.
    connect(this, &QDialog::finished, Timer, &QTimer::stop);
}

bool CardProgramWait::esperar()
{
    // The limit is read on the program's clock, which tests set.
    prazo_ = Clock::now().addSecs(segundos_);
    Timer->start();
    TimerTimer();
    // The look just taken may have accepted already, and then no window is opened.
    if (result() == QDialog::Accepted)
        return true;
    return ModalDialogs::exec(*this, {lbmensagem->text()}) == QDialog::Accepted;
}

void CardProgramWait::TimerTimer()
{
    const std::optional<QByteArray> agora = ler();
    // A missing, oversized or empty file never counts as settled, and a missing or oversized one
    // also clears vista_, so two equal looks are needed again.
    const bool parada = agora && !agora->isEmpty() && agora == vista_;
    vista_ = agora;
    if (parada && (!completa_ || completa_(*agora))) {
        accept();
        return;
    }
    const qint64 resta = Clock::now().msecsTo(prazo_);
    if (resta <= 0) {
        // What the program left by then is its answer, whole or not: the
        // caller reads whether it approved.
        if (agora && !agora->isEmpty())
            accept();
        else
            reject();
        return;
    }
    // Rounded up: 4500 ms left shows 5 s and 1 ms shows 1 s, so 0 s is never shown.
    lbtempo->setText(QString::number((resta + 999) / 1000) + QStringLiteral(" s"));
}

std::optional<QByteArray> CardProgramWait::ler() const
{
    // An answer is a few hundred bytes: a file far larger is no answer.
    constexpr qint64 kMaiorResposta = qint64{64} * 1024;
    QFile f(arquivo_);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaiorResposta)
        return std::nullopt;
    return f.readAll();
}

void CardProgramWait::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}
