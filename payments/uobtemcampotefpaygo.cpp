/*
 * Asks for one typed value in a modal dialog, leaving the rules about its content to campo.
 * FormShow hands Resposta to campo and shows the initial text it returns; typed characters are
 * then offered to AceitaTecla and edits are passed through AoMudar. OK turns the text into an
 * answer and closes only if ErroDeTamanho reports nothing, while ESC empties the answer. Resposta,
 * Ocultar and campo have to be set before the dialog is shown.
 */
#include "payments/uobtemcampotefpaygo.h"

#include "core/ui/Alerts.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmobtemcampotefpaygo::Tfrmobtemcampotefpaygo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmobtemcampotefpaygo"));
    setWindowTitle(QStringLiteral("Forneça a informação"));
    resize(560, 190);
    QFont grande(QStringLiteral("Arial"));
    grande.setPixelSize(18);
    grande.setBold(true);

    lbtitulo = ui::label(this, QString(), "lbtitulo");
    lbtitulo->setFont(grande);
    lbtitulo->setWordWrap(true);
    lbtitulo->setAlignment(Qt::AlignCenter);
    edtResposta = ui::textField(this, "edtResposta");
    edtResposta->setFont(grande);
    edtResposta->installEventFilter(this);
    connect(edtResposta, &QLineEdit::textEdited, this, &Tfrmobtemcampotefpaygo::edtRespostaChange);

    QHBoxLayout* botoes = keyButtonRow(
        *this,
        {{btok, "btok", QStringLiteral("ENTER - Ok")}, {btcancela, "btcancela", QStringLiteral("ESC - Cancelar")}},
        {.inFocusChain = false, .minimumHeight = 40});
    connect(btok, &QPushButton::clicked, this, &Tfrmobtemcampotefpaygo::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmobtemcampotefpaygo::btcancelaClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(edtResposta);
    layout->addLayout(botoes);
}

void Tfrmobtemcampotefpaygo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tfrmobtemcampotefpaygo::FormShow()
{
    // Resposta works both ways: the initial answer goes in through it here and btokClick puts the
    // final one there.
    campo.Resposta = Resposta;
    const QString inicial = campo.AoMostrar();
    mudando_ = true;
    edtResposta->setText(inicial);
    mudando_ = false;
    edtResposta->setEchoMode(Ocultar ? QLineEdit::Password : QLineEdit::Normal);
    if (campo.Monetario())
        edtResposta->deselect();
    edtResposta->setCursorPosition(static_cast<int>(edtResposta->text().size()));
    edtResposta->setFocus();
}

void Tfrmobtemcampotefpaygo::edtRespostaChange()
{
    if (mudando_)
        return;
    // AoMudar may return text of another length, so the cursor is put at the end after the
    // rewrite. The flag makes a nested call return at once.
    mudando_ = true;
    edtResposta->setText(campo.AoMudar(edtResposta->text()));
    edtResposta->setCursorPosition(static_cast<int>(edtResposta->text().size()));
    mudando_ = false;
}

bool Tfrmobtemcampotefpaygo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtResposta || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return true;
    case Qt::Key_Escape: btcancelaClick(); return true;
    // Let through before the character tests, so AceitaTecla is not asked about it.
    case Qt::Key_Backspace: return false;
    default: break;
    }
    // Arrows and other keys without one printable character are left to the field.
    if (key->text().size() != 1 || !key->text().at(0).isPrint())
        return false;
    QChar tecla = key->text().at(0);
    if (!campo.AceitaTecla(tecla))
        return true;
    // AceitaTecla can change the character it is given. The changed one is inserted and the event
    // consumed, or the field would add the typed one too.
    if (tecla != key->text().at(0)) {
        edtResposta->insert(QString(tecla));
        edtRespostaChange();
        return true;
    }
    return false;
}

void Tfrmobtemcampotefpaygo::btokClick()
{
    const QString resposta = campo.RespostaDe(edtResposta->text());
    const QString erro = campo.ErroDeTamanho(resposta);
    // A length error keeps the dialog open, with Resposta and cancelar as they were.
    if (!erro.isEmpty()) {
        MostraAlerta(erro, 0);
        edtResposta->setFocus();
        return;
    }
    Resposta = resposta;
    cancelar = false;
    accept();
}

void Tfrmobtemcampotefpaygo::btcancelaClick()
{
    Resposta.clear();
    cancelar = true;
    reject();
}
