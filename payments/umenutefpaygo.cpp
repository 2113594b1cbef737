/*
 * Shows a list of options in a modal dialog and leaves the chosen row in item_selecionado. Enter,
 * a double click and the OK button end in btokClick, and a digit gets there through TeclaNumero;
 * ESC and the cancel button end in btcancelaClick. Key presses are caught by an event filter on
 * the list, so FormShow gives the list the focus on each show. The options and the side text must
 * be filled in before that, as FormShow decides from them what to display.
 */
#include "payments/umenutefpaygo.h"

#include "core/ui/Alerts.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

Tfrmmenutefpaygo::Tfrmmenutefpaygo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmmenutefpaygo"));
    setWindowTitle(QStringLiteral("Selecione uma opção"));
    resize(620, 420);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(16);
    fonte.setBold(true);

    lbtitulo = ui::label(this, QString(), "lbtitulo");
    lbtitulo->setFont(fonte);
    lbtitulo->setWordWrap(true);
    lbtitulo->setAlignment(Qt::AlignCenter);
    Splitter1 = new QSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    lbOpcoes = new QListWidget(Splitter1);
    lbOpcoes->setObjectName(QStringLiteral("lbOpcoes"));
    lbOpcoes->setFont(fonte);
    lbOpcoes->installEventFilter(this);
    connect(lbOpcoes, &QListWidget::itemDoubleClicked, this, &Tfrmmenutefpaygo::btokClick);
    mOpcao = new QPlainTextEdit(Splitter1);
    mOpcao->setObjectName(QStringLiteral("mOpcao"));
    mOpcao->setReadOnly(true);
    mOpcao->hide();

    QHBoxLayout* botoes = keyButtonRow(
        *this,
        {{btok, "btok", QStringLiteral("ENTER - Ok")}, {btcancela, "btcancela", QStringLiteral("ESC - Cancelar")}},
        {.inFocusChain = false, .minimumHeight = 40});
    connect(btok, &QPushButton::clicked, this, &Tfrmmenutefpaygo::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmmenutefpaygo::btcancelaClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(botoes);
}

void Tfrmmenutefpaygo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tfrmmenutefpaygo::FormShow()
{
    // The side text appears only when it has content; at the initial width of 620 it gets 620 / 2
    // - 10 = 300 pixels.
    if (mOpcao->blockCount() > 0 && !mOpcao->toPlainText().isEmpty()) {
        mOpcao->setFixedWidth(width() / 2 - 10);
        mOpcao->show();
    }
    lbOpcoes->setFocus();
    if (lbOpcoes->count() > 0)
        lbOpcoes->setCurrentRow(0);
}

void Tfrmmenutefpaygo::btokClick()
{
    // With an empty list currentRow() is -1, so the dialog is accepted with the same index a
    // cancel leaves.
    item_selecionado = lbOpcoes->currentRow();
    accept();
}

void Tfrmmenutefpaygo::btcancelaClick()
{
    item_selecionado = -1;
    reject();
}

void Tfrmmenutefpaygo::TeclaNumero(int numero)
{
    // Options count from 1 and rows from 0, so 3 selects row 2. Zero or a number past the last
    // option warns and keeps the dialog open.
    if (numero < 1 || numero > lbOpcoes->count()) {
        MostraAlerta(QStringLiteral("Não existe opção para o número digitado!"), 0);
        return;
    }
    lbOpcoes->setCurrentRow(numero - 1);
    btokClick();
}

bool Tfrmmenutefpaygo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lbOpcoes || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        btokClick();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        btcancelaClick();
        return true;
    }
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
        TeclaNumero(key->key() - Qt::Key_0);
        return true;
    }
    // Other keys, such as the arrows, go on to the list, which is how options past the ninth are
    // reached by keyboard.
    return false;
}
