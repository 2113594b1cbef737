/*
 * Shows a notice or a question in two lines and leaves the answer in escolha. The texts and tipo
 * must be set before it is shown, because showEvent runs FormActivate, which fits the box to them,
 * decides whether btok appears and clears the last answer. Buttons and keys end in the same two
 * slots.
 */
#include "core/ui/ualerta.h"

#include "core/ui/AlertStyle.h"
#include "core/ui/ModalDialogs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Tfrmalerta::Tfrmalerta(QWidget* parent, int screenWidth) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmalerta"));
    setWindowTitle(QStringLiteral("Atenção"));
    setFixedSize(kDesignWidth, kDesignHeight);

    fundo = AlertStyle::background(this);
    painel = AlertStyle::panel(this, QStringLiteral("painel"), QRect(19, 12, 1209, kPanelHeight));
    alerta1 = AlertStyle::line(this, QStringLiteral("alerta1"), QRect(26, 20, 1195, kLineHeight));
    alerta2 = AlertStyle::line(this, QStringLiteral("alerta2"), QRect(26, 20 + kLineSpacing, 1195, kLineHeight));
    btok =
        AlertStyle::button(this, QStringLiteral("btok"), QStringLiteral("ENTER - OK"), QRect(818, kButtonTop, 200, 45));
    btcancela = AlertStyle::button(this, QStringLiteral("btcancela"), QStringLiteral("ESC - Voltar"),
                                   QRect(1028, kButtonTop, 200, 45));
    connect(btok, &QPushButton::clicked, this, &Tfrmalerta::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmalerta::btcancelaClick);

    if (screenWidth < 0)
        screenWidth = AlertStyle::screenWidth();
    // A screen of 1365 takes the narrow layout, 1366 the full one. All parts lose the same 263:
    // the panel goes from 1209 to 946 and btcancela from x 1028 to 765, so both still end at 965.
    if (screenWidth <= kSmallScreenWidth) {
        for (QLabel* l : {alerta1, alerta2}) {
            QFont f = l->font();
            f.setPointSize(12);
            l->setFont(f);
            l->resize(l->width() - kNarrowing, l->height());
        }
        painel->resize(painel->width() - kNarrowing, painel->height());
        for (QPushButton* b : {btok, btcancela})
            b->move(b->x() - kNarrowing, b->y());
        setFixedSize(kNarrowWidth, kDesignHeight);
    }
}

void Tfrmalerta::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmalerta::FormActivate()
{
    // A text wider than the box wraps, and the box grows to show it whole.
    const int acrescimo = AlertStyle::fitLines(alerta1, alerta2, kLineHeight, kLineSpacing);
    // Sizes start from the design constants, not from the current ones, so growth does not pile up
    // between showings. With 24 extra the panel is 128 high, the buttons sit at 166 and the form
    // is 228; a later short text brings back 104, 142 and 204.
    painel->resize(painel->width(), kPanelHeight + acrescimo);
    for (QPushButton* b : {btok, btcancela})
        b->move(b->x(), kButtonTop + acrescimo);
    setFixedSize(width(), kDesignHeight + acrescimo);
    // Must follow setFixedSize: rect() then has the new size and the background covers the grown
    // form.
    fundo->setGeometry(rect());
    btok->setVisible(tipo == 1);
    escolha = 0;
}

void Tfrmalerta::keyPressEvent(QKeyEvent* event)
{
    AlertStyle::pressKey(
        event, tipo, true, [this] { btokClick(); }, [this] { btcancelaClick(); });
}

void Tfrmalerta::btokClick()
{
    // The guard sits in the slot itself, so kinds 2 and up stay open whoever calls it. A notice of
    // kind 0 closed here also leaves escolha at 1.
    if (tipo >= 2)
        return;
    escolha = 1;
    accept();
}

void Tfrmalerta::btcancelaClick()
{
    escolha = 0;
    reject();
}
