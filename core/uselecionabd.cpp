/*
 * Shows a list of servers and hands back the text of the chosen line in servidor. Buttons, keys
 * and line activation all end in btokClick or btcancelarClick, which set servidor first and close
 * the dialog afterwards. The lines of the list are not filled in here.
 */
#include "core/uselecionabd.h"

#include "core/ModalDialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

Tfrmselecionabd::Tfrmselecionabd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmselecionabd"));
    setWindowTitle(QStringLiteral("Selecionar servidor de Banco de dados"));
    setFixedSize(460, 380);

    auto* titulo = new QLabel(QStringLiteral("Seleção do SERVIDOR"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPixelSize(18);
    titulo->setFont(f);
    titulo->setGeometry(15, 10, 430, 28);

    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setGeometry(15, 45, 430, 260);

    btok = new QPushButton(QStringLiteral("ENTER - Ok"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btok->setGeometry(145, 320, 145, 42);
    btcancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancelar->setObjectName(QStringLiteral("btcancelar"));
    btcancelar->setGeometry(300, 320, 145, 42);
    // An auto-default button clicks itself on Enter, so Enter with the focus on btcancelar would
    // cancel. Switched off, the key reaches keyPressEvent and means Ok.
    for (QPushButton* b : {btok, btcancelar})
        b->setAutoDefault(false);

    connect(btok, &QPushButton::clicked, this, &Tfrmselecionabd::btokClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmselecionabd::btcancelarClick);
    connect(lista, &QListWidget::itemActivated, this, &Tfrmselecionabd::btokClick);
}

void Tfrmselecionabd::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    lista->setFocus();
    QDialog::showEvent(event);
}

// Escape is handled here because the base class would reject without clearing servidor. Other keys
// return early, leaving the base class to decide whether the event is accepted.
void Tfrmselecionabd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); break;
    case Qt::Key_Escape: btcancelarClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

void Tfrmselecionabd::btokClick()
{
    // Without a chosen line there is nothing to answer: stay open.
    QListWidgetItem* item = lista->currentItem();
    // A line may be current yet not selected, and that does not count as a choice.
    if (!item || !item->isSelected())
        return;
    servidor = item->text();
    accept();
}

void Tfrmselecionabd::btcancelarClick()
{
    servidor.clear();
    reject();
}
