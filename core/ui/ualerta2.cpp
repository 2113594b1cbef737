/*
 * Shows two alert lines above a read-only list of details and leaves the answer in confirmar.
 * Texts and tipo are to be set before showing, when FormActivate divides the room between the
 * lines and the list. The form itself keeps one size. Buttons and keys meet in btokClick and
 * btcancelaClick.
 */
#include "core/ui/ualerta2.h"

#include "core/ui/AlertStyle.h"
#include "core/ui/ModalDialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

Tfrmalerta2::Tfrmalerta2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmalerta2"));
    setWindowTitle(QStringLiteral("Atenção"));
    setFixedSize(990, 647);

    fundo = AlertStyle::background(this);
    Shape1 = AlertStyle::panel(this, QStringLiteral("Shape1"), QRect(19, 12, 952, 104));
    alerta1 = AlertStyle::line(this, QStringLiteral("alerta1"), QRect(26, 20, 937, 38));
    alerta2 = AlertStyle::line(this, QStringLiteral("alerta2"), QRect(26, 68, 937, 38));

    obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setGeometry(19, 126, 952, 443);
    obs->setReadOnly(true); // not disabled: disabled text is grey on grey
    // Without the focus the list cannot swallow keys, so they reach the dialog's keyPressEvent.
    obs->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(16);
    f.setBold(true);
    obs->setFont(f);

    btok = AlertStyle::button(this, QStringLiteral("btok"), QStringLiteral("Enter - Ok"), QRect(561, 587, 200, 45));
    btcancela =
        AlertStyle::button(this, QStringLiteral("btcancela"), QStringLiteral("ESC - Voltar"), QRect(771, 587, 200, 45));
    connect(btok, &QPushButton::clicked, this, &Tfrmalerta2::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmalerta2::btcancelaClick);
}

void Tfrmalerta2::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmalerta2::FormActivate()
{
    // A line too long for the box wraps; the list gives up the room.
    const int acrescimo = AlertStyle::fitLines(alerta1, alerta2, 38, 48);
    Shape1->resize(Shape1->width(), 104 + acrescimo);
    // The top moves down by what the height loses, so the lower edge stays at 569, clear of the
    // buttons at 587. With 24 extra the list starts at 150 and is 419 high.
    obs->setGeometry(obs->x(), 126 + acrescimo, obs->width(), 443 - acrescimo);
    fundo->setGeometry(rect());
    // Kind 0 has nothing to confirm and keeps "ESC - Voltar" as its one button.
    btok->setVisible(tipo != 0);
}

void Tfrmalerta2::keyPressEvent(QKeyEvent* event)
{
    AlertStyle::pressKey(
        event, tipo, false, [this] { btokClick(); }, [this] { btcancelaClick(); });
}

void Tfrmalerta2::btokClick()
{
    // Set before accept(), which ends the dialog and signals it, so whoever reacts already finds
    // the answer.
    confirmar = true;
    accept();
}

void Tfrmalerta2::btcancelaClick()
{
    confirmar = false;
    reject();
}
