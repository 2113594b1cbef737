/*
 * Shows a small menu that acts on one tab, whose number is fixed when the dialog is made. Buttons
 * and keys 1 to 4 end in the same methods, and each of these first stops if the number is 0.
 * Changing the table, merging and transferring open a further dialog, and the menu closes when
 * that dialog is accepted. Printing the statement leaves the menu open.
 */
#include "tabs/ui/uutilitarioscomanda.h"

#include "core/ui/ModalDialogs.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tabs/ExtratoComanda.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/utransfconsumocomanda.h"
#include "tabs/ui/utrocamesacomanda.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmutilitarioscomanda::Tfrmutilitarioscomanda(qint64 numero, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setObjectName(QStringLiteral("frmutilitarioscomanda"));
    setWindowTitle(QStringLiteral("Utilitários para manipular comandas"));
    bt1 = ui::button(this, "bt1", QStringLiteral("1 - Alterar a mesa"), ui::Focus::Kept, 34);
    bt2 = ui::button(this, "bt2", QStringLiteral("2 - Juntar consumo de duas comandas"), ui::Focus::Kept, 34);
    bt3 = ui::button(this, "bt3", QStringLiteral("3 - Transferir consumo para outra comanda"), ui::Focus::Kept, 34);
    bt4 = ui::button(this, "bt4", QStringLiteral("4 - Imprimir extrato de consumo"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    // This replaces the focus policy the button was made with, so it can hold the focus. The event
    // filter then passes its key presses to the menu.
    btvoltar->setFocusPolicy(Qt::StrongFocus);
    btvoltar->installEventFilter(this);
    connect(bt1, &QPushButton::clicked, this, &Tfrmutilitarioscomanda::bt1Click);
    connect(bt2, &QPushButton::clicked, this, &Tfrmutilitarioscomanda::bt2Click);
    connect(bt3, &QPushButton::clicked, this, &Tfrmutilitarioscomanda::bt3Click);
    connect(bt4, &QPushButton::clicked, this, &Tfrmutilitarioscomanda::bt4Click);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TituloComanda(this, QStringLiteral("AJUSTE EM COMANDAS")));
    for (QPushButton* b : {bt1, bt2, bt3, bt4, btvoltar}) {
        b->setMinimumHeight(52);
        QFont f = b->font();
        f.setPointSize(13);
        f.setBold(true);
        b->setFont(f);
        l->addWidget(b);
    }
    btvoltar->setStyleSheet(QStringLiteral("background: red; color: yellow"));
    resize(520, 380);
    btvoltar->setFocus();
}

// True means the dialog was opened without a tab and the user has been warned.
bool Tfrmutilitarioscomanda::semComanda()
{
    if (numero_ != 0)
        return false;
    AvisoComanda(QStringLiteral("Não existe comanda para operar !"));
    return true;
}

void Tfrmutilitarioscomanda::bt1Click()
{
    if (semComanda())
        return;
    Tfrmtrocamesacomanda form(numero_, this);
    if (ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted)
        accept();
}

// With juntar true the form merges, with false it transfers the marked items. A cancelled form
// leaves the menu open for another choice.
void Tfrmutilitarioscomanda::transferir(bool juntar)
{
    Tfrmtransfconsumocomanda form(numero_, juntar, this);
    if (ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted)
        accept();
}

void Tfrmutilitarioscomanda::bt2Click()
{
    if (!semComanda())
        transferir(true);
}

void Tfrmutilitarioscomanda::bt3Click()
{
    if (semComanda())
        return;
    // The transfer works on marked items, so with none marked it stops here. Merging has no such
    // test because it takes the whole consumption.
    if (QtdeItensMarcadosTerminal(numero_) == 0) {
        AvisoComanda(QStringLiteral("Não foi selecionado consumo para realizar a transferência !"));
        return;
    }
    transferir(false);
}

void Tfrmutilitarioscomanda::bt4Click()
{
    if (semComanda())
        return;
    // The lines are laid out for the printer's width. An empty statement sends nothing to the
    // printer.
    const QStringList linhas = LinhasExtratoComanda(numero_, LarguraImpressora());
    if (!linhas.isEmpty())
        ImprimirTextoComCabecalho(linhas, true);
}

void Tfrmutilitarioscomanda::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_1: bt1Click(); return;
    case Qt::Key_2: bt2Click(); return;
    case Qt::Key_3: bt3Click(); return;
    case Qt::Key_4: bt4Click(); return;
    case Qt::Key_Escape: reject(); return;
    // Other keys keep the usual dialog behaviour.
    default: QDialog::keyPressEvent(event);
    }
}

// Key presses reach the focused button first. They are handled here as menu keys, and returning
// true keeps the button from handling the same press itself.
bool Tfrmutilitarioscomanda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btvoltar && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MostrarUtilitariosComanda(qint64 numero, QWidget* parent)
{
    Tfrmutilitarioscomanda menu(numero, parent);
    ModalDialogs::exec(menu, {menu.windowTitle()});
}
