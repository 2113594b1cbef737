#include "payments/CardProgramWait.h"

#include "core/Clock.h"
#include "core/ui/ModalDialogs.h"

#include <QFile>
#include <QFileInfo>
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
    btcancela->setFocusPolicy(Qt::NoFocus);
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
    connect(this, &QDialog::finished, Timer, &QTimer::stop);
}

bool CardProgramWait::esperar()
{
    // The limit is read on the program's clock, which tests set.
    prazo_ = Clock::now().addSecs(segundos_);
    Timer->start();
    TimerTimer();
    if (result() == QDialog::Accepted)
        return true;
    return ModalDialogs::exec(*this, {lbmensagem->text()}) == QDialog::Accepted;
}

void CardProgramWait::TimerTimer()
{
    const QFileInfo resposta(arquivo_);
    if (resposta.exists() && resposta.size() > 0) {
        if (resposta.size() == tamanhoVisto_ && resposta.lastModified() == modificacaoVista_ && inteira()) {
            accept();
            return;
        }
        tamanhoVisto_ = resposta.size();
        modificacaoVista_ = resposta.lastModified();
    } else {
        tamanhoVisto_ = -1;
    }
    const qint64 resta = Clock::now().msecsTo(prazo_);
    if (resta <= 0) {
        reject();
        return;
    }
    lbtempo->setText(QString::number((resta + 999) / 1000) + QStringLiteral(" s"));
}

bool CardProgramWait::inteira() const
{
    if (!completa_)
        return true;
    // An answer is a few hundred bytes: a file far larger is no answer.
    constexpr qint64 kMaiorResposta = 64 * 1024;
    QFile f(arquivo_);
    return f.open(QIODevice::ReadOnly) && f.size() <= kMaiorResposta && completa_(f.readAll());
}

void CardProgramWait::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}
