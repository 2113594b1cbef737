/*
 * Takes a payment form and an amount and records them as one advance on an open order. The form
 * field is filled through EscolherForma, which then moves the focus to the amount; btlancarClick
 * checks the operator's right, the amount and the form in that order and closes the dialog only
 * when LancarAdiantamento reports success. eventFilter steers the keyboard: it catches F3 in both
 * fields and turns ENTER or a letter in the form field into the next step.
 */
#include "tabs/ui/upagped.h"

#include "core/NumberText.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "tabs/ui/AdiantamentoPedido.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Tfrmpagped::Tfrmpagped(qint64 numero, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setObjectName(QStringLiteral("frmpagped"));
    setWindowTitle(QStringLiteral("Operações com valores"));
    edtforma = ui::textField(this, "edtforma", {.access = ui::Access::Typed, .width = 480, .points = 12});
    edtforma->setMaxLength(40);
    edtforma->setReadOnly(true); // only the picker fills it
    edtvalor = ui::textField(this, "edtvalor", {.access = ui::Access::Typed, .width = 200, .points = 12});
    edtvalor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SoDinheiro(edtvalor);
    btlancar = ui::button(this, "btlancar", QStringLiteral("F3 - Lançar Adiantamento"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    connect(btlancar, &QPushButton::clicked, this, &Tfrmpagped::btlancarClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    EditKeys::install(edtvalor, btvoltar);
    for (QLineEdit* e : {edtforma, edtvalor})
        e->installEventFilter(this); // after EditKeys: F3, ESC and the picker are seen here first

    auto* campos = new QGridLayout;
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Forma de pagamento")), 0, 0);
    campos->addWidget(edtforma, 1, 0);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Valor R$")), 0, 1);
    campos->addWidget(edtvalor, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btlancar);
    botoes->addWidget(btvoltar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TituloComanda(this, QStringLiteral("OPERAÇÕES COM VALORES")));
    l->addLayout(campos);
    l->addStretch();
    l->addLayout(botoes);
    setFixedSize(838, 287);
    edtforma->setFocus();
}

void Tfrmpagped::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtforma->setFocus();
}

void Tfrmpagped::EscolherForma()
{
    // An empty answer means nothing was chosen: the form already shown and the focus stay as they
    // are.
    const QString forma = paymentServices().FindPaymentForm();
    if (forma.isEmpty())
        return;
    edtforma->setText(forma.left(40));
    edtvalor->setFocus();
    edtvalor->selectAll();
}

bool Tfrmpagped::btlancarClick()
{
    btlancar->setEnabled(false);
    btvoltar->setEnabled(false);
    // The buttons are off while the checks, their messages and the recording run; the guard turns
    // them on again on whichever return is taken.
    const auto reabilita = qScopeGuard([this] {
        btlancar->setEnabled(true);
        btvoltar->setEnabled(true);
    });
    if (!AcessoOuRecusa(10, QStringLiteral("Usuário não autorizado a efetuar a operação (10) !")))
        return false;
    // The advance is the amount the field shows, in cents.
    const Currency valor = Centavos(TextoParaValor(edtvalor->text()));
    // The amount read is written back, so the operator sees exactly the value that will be
    // recorded. Zero and negative amounts are refused next.
    edtvalor->setText(DinheiroComanda(valor));
    if (valor <= Currency()) {
        AvisoComanda(QStringLiteral("Não foi especificado valor para o adiantamento !"));
        return false;
    }
    if (edtforma->text().trimmed().isEmpty()) {
        AvisoComanda(QStringLiteral("Não foi especificado valor ou forma de pagamento para o adiantamento !"));
        return false;
    }
    // On any result but Gravado the dialog stays open with the form and amount still filled in,
    // ready for another try.
    if (LancarAdiantamento(numero_, edtforma->text(), valor) != ResultadoAdiantamento::Gravado)
        return false;
    accept();
    return true;
}

bool Tfrmpagped::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, because a mouse click that brings the focus places the cursor after FocusIn and
    // would undo a selection made at once.
    if (event->type() == QEvent::FocusIn && watched == edtvalor)
        QMetaObject::invokeMethod(edtvalor, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() != QEvent::KeyPress || (watched != edtforma && watched != edtvalor))
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F3) {
        btlancarClick();
        return true;
    }
    // Other keys in the amount go on to the filter EditKeys installed, which is why ESC is handled
    // below only for the form field.
    if (watched == edtvalor)
        return QDialog::eventFilter(watched, event);
    // The form field takes nothing typed: ENTER, Backspace, space and letters open the picker.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // ENTER has two meanings here: with a form already chosen it moves on to the amount, with none
    // it opens the picker. Tab, arrows and digits match no case and pass through.
    if (k->key() == Qt::Key_Escape)
        reject();
    else if (enter && !edtforma->text().isEmpty())
        edtvalor->setFocus();
    else if (enter || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Space
             || (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z))
        EscolherForma();
    else
        return QDialog::eventFilter(watched, event);
    // The key has been used up; letting it through would hand it to the read-only field or the
    // dialog as well.
    return true;
}
