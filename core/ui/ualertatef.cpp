/*
 * Shows one block of text that closes by button, by key or, with fTempoEspera above zero, by
 * itself after that many milliseconds. setTexto sizes the form to the text and places the buttons;
 * each showing clears escolha and starts or cancels the countdown. The tEspera ticks refresh the
 * caption, while fFinalEspera holds the real end. Running out of time accepts the dialog but
 * leaves escolha at 0, so it can be told from a press of btok.
 */
#include "core/ui/ualertatef.h"

#include "core/ui/AlertStyle.h"
#include "core/ui/ModalDialogs.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kLabelHeight = 60;
constexpr int kFormWidth = 640;
constexpr int kFormHeight = 170;
} // namespace

Tfrmalertatef::Tfrmalertatef(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmalertatef"));
    setWindowTitle(QStringLiteral("Atenção"));

    alerta1 = new QLabel(this);
    alerta1->setObjectName(QStringLiteral("alerta1"));
    alerta1->setAlignment(Qt::AlignCenter);
    alerta1->setWordWrap(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    alerta1->setFont(f);
    alerta1->setGeometry(16, 16, kFormWidth - 32, kLabelHeight);

    QFont bf(QStringLiteral("Arial"));
    bf.setPixelSize(16);
    bf.setBold(true);
    btok = new QPushButton(QStringLiteral("ENTER - OK"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btcancela = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    for (QPushButton* b : {btok, btcancela}) {
        b->setFont(bf);
        // With no focus and no auto-default the buttons leave ENTER to keyPressEvent, where tipo
        // is taken into account.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(btok, &QPushButton::clicked, this, &Tfrmalertatef::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmalertatef::btcancelaClick);

    tEspera = new QTimer(this);
    tEspera->setObjectName(QStringLiteral("tEspera"));
    tEspera->setInterval(1000);
    connect(tEspera, &QTimer::timeout, this, &Tfrmalertatef::tEsperaTimer);

    // Lays the form out at its base size of 640 x 170, so it has a valid geometry even if no text
    // is ever set.
    setTexto(QString());
}

void Tfrmalertatef::setTexto(const QString& texto)
{
    QString shown = texto;
    // The pairs go first; replacing the single "\r" first would turn each "\r\n" into two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    alerta1->setText(shown);
    // Counted in the text as passed, since shown has no "\r" left. "A\r\nB\rC" gives 2; at a line
    // height of 22 the label grows from 60 to 104 and the form from 170 to 214.
    const int extraLines = static_cast<int>(texto.count(QLatin1Char('\r')));
    const int lineHeight = QFontMetrics(alerta1->font()).boundingRect(QStringLiteral("H")).height();
    alerta1->resize(alerta1->width(), kLabelHeight + extraLines * lineHeight);
    const int formHeight = kFormHeight + extraLines * lineHeight;
    setFixedSize(kFormWidth, formHeight);
    // btcancela is placed first, from the right edge: x is 640 - 16 - 180 = 444. btok is measured
    // from it and lands at 254.
    btcancela->setGeometry(kFormWidth - 16 - 180, formHeight - 16 - 45, 180, 45);
    btok->setGeometry(btcancela->x() - 10 - 180, btcancela->y(), 180, 45);
}

void Tfrmalertatef::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnScreen(*this);
    FormActivate();
    FormShow();
    QDialog::showEvent(event);
}

void Tfrmalertatef::FormActivate()
{
    escolha = 0;
    // Only the button is hidden for kind 0; a countdown still runs and closes the notice.
    btok->setVisible(tipo != 0);
}

void Tfrmalertatef::FormShow()
{
    if (fTempoEspera > 0) {
        fFinalEspera.setRemainingTime(fTempoEspera);
        btok->setText(QStringLiteral("OK (%1)").arg((fTempoEspera + 500) / 1000));
        tEspera->start();
    } else {
        // A deadline that never comes makes tEsperaTimer return at once, so an earlier showing's
        // wait cannot close this one.
        fFinalEspera = QDeadlineTimer(QDeadlineTimer::Forever);
        tEspera->stop();
    }
}

void Tfrmalertatef::tEsperaTimer()
{
    if (fFinalEspera.isForever())
        return;
    const qint64 left = fFinalEspera.remainingTime();
    // Rounded to the nearest second: 3980 or 4020 ms left both show 4. A last tick that comes 12
    // ms early gives 0 and closes, without waiting one more second.
    const qint64 seconds = left <= 0 ? 0 : (left + 500) / 1000; // ticks drift a little either way
    btok->setText(QStringLiteral("OK (%1)").arg(seconds));
    if (seconds == 0) {
        tEspera->stop();
        accept();
    }
}

void Tfrmalertatef::keyPressEvent(QKeyEvent* event)
{
    AlertStyle::pressKey(
        event, tipo, false, [this] { btokClick(); }, [this] { btcancelaClick(); });
}

void Tfrmalertatef::btokClick()
{
    // Stopped before closing, so that no later tick accepts a dialog already answered.
    tEspera->stop();
    escolha = 1;
    accept();
}

void Tfrmalertatef::btcancelaClick()
{
    tEspera->stop();
    escolha = 0;
    reject();
}
