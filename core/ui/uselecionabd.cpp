/*
 * Lets the user choose one line of a list and leaves its text in servidor. The Ok button, the
 * Enter key and activating a line lead to btokClick, while the Cancel button and Escape lead to
 * btcancelarClick. Both store the answer before closing the dialog, so servidor is already settled
 * when the caller regains control.
 */
#include "core/ui/uselecionabd.h"

#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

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

    QLabel* titulo = ui::label(this, QStringLiteral("Seleção do SERVIDOR"));
    titulo->setFont(ui::pixelFont(18, true));
    titulo->setGeometry(15, 10, 430, 28);

    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setGeometry(15, 45, 430, 260);

    const OkCancelButtons botoes = addOkCancelButtons(
        *this, 145, 320, [this] { btokClick(); }, [this] { btcancelarClick(); });
    btok = botoes.ok;
    btcancelar = botoes.cancel;
    connect(lista, &QListWidget::itemActivated, this, &Tfrmselecionabd::btokClick);
}

void Tfrmselecionabd::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    lista->setFocus();
    QDialog::showEvent(event);
}

void Tfrmselecionabd::keyPressEvent(QKeyEvent* event)
{
    // Keys the helper does not take go to the base class, which keeps the usual dialog keys
    // working.
    if (!pressOkCancelKey(
            *event, [this] { btokClick(); }, [this] { btcancelarClick(); }))
        QDialog::keyPressEvent(event);
}

void Tfrmselecionabd::btokClick()
{
    // Without a chosen line there is nothing to answer: stay open.
    QListWidgetItem* item = lista->currentItem();
    // The current line can exist without being selected, so both are tested.
    if (!item || !item->isSelected())
        return;
    servidor = item->text();
    accept();
}

void Tfrmselecionabd::btcancelarClick()
{
    // Drops the answer of an earlier use, so a cancelled dialog leaves an empty text.
    servidor.clear();
    reject();
}
