/*
 * Composes an e-mail, sends it and, if asked, keeps the address in the client's record. The first
 * show copies the caller's public fields into the widgets and looks up the client; from then on
 * the widgets hold the data, and Enviar() reads the recipient, subject, body and attachments from
 * them. clienteMostrado_ links the two ends: mostraCliente() sets it and Enviar() uses it to
 * decide whether there is a record to update. The public fields must be filled before the dialog
 * is shown, apart from texto_oculto, which is read only on sending.
 */
#include "core/ui/uemailnfce.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/EnviaEmail.h"
#include "core/LookupTables.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uaviso.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Puts a widget at `caixa`, its text bold if asked.
template <class W> W* colocar(W* w, const QRect& caixa, bool negrito = false)
{
    // The widget is returned so that creating, placing and storing it fit in one expression.
    w->setGeometry(caixa);
    if (negrito) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    return w;
}

// A header line break in the recipient or the subject would let the text
// add headers of its own to the message.
bool temQuebraDeLinha(const QString& texto) { return texto.contains(u'\r') || texto.contains(u'\n'); }

void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

} // namespace

Tfrmemailnfce::Tfrmemailnfce(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmemailnfce"));
    setWindowTitle(QStringLiteral("Envio de email"));
    setFixedSize(640, 560);

    fundo = new QFrame(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    // Its colour, and the navy of the panel that covers the client: core.qss.
    fundo->lower();

    // The client the recipient comes from; the panel covers it when the
    // composer was opened for no client.
    auto* quadro = new QFrame(this);
    quadro->setObjectName(QStringLiteral("quadrocliente"));
    quadro->setGeometry(10, 10, 620, 70);
    quadro->setFrameShape(QFrame::StyledPanel);
    colocar(ui::label(quadro, QStringLiteral("Cliente"), "lbtitulocliente"), {8, 4, 200, 18}, true);
    lbcodigo = colocar(ui::label(quadro, QString(), "lbcodigo"), {8, 24, 80, 18});
    lbnome = colocar(ui::label(quadro, QString(), "lbnome"), {92, 24, 520, 18}, true);
    lbfantasia = colocar(ui::label(quadro, QString(), "lbfantasia"), {92, 44, 520, 18});
    // It has the same rectangle as the client frame and is created after it, so it lies on top and
    // hides the frame whole when visible.
    painel = colocar(ui::label(this, QString(), "painel"), {10, 10, 620, 70}, true);
    painel->setAlignment(Qt::AlignCenter);
    painel->hide();

    colocar(ui::label(this, QStringLiteral("Email do destinatário"), "lbemail"), {10, 90, 300, 18});
    edtemail = new QLineEdit(this);
    edtemail->setObjectName(QStringLiteral("edtemail"));
    edtemail->setGeometry(10, 110, 620, 26);
    edtemail->setMaxLength(60);
    // textEdited fires for the operator's edits but not for setText(), so changing the text here
    // does not call this again. setText() also moves the cursor to the end; without restoring it,
    // a letter typed in the middle of the address would send the next one to the end.
    connect(edtemail, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edtemail->cursorPosition();
        edtemail->setText(texto.toLower());
        edtemail->setCursorPosition(cursor);
    });
    cbsalvar = new QCheckBox(QStringLiteral("F2 - Salvar email no cadastro ( Somente para cliente cadastrado )"), this);
    cbsalvar->setObjectName(QStringLiteral("cbsalvar"));
    cbsalvar->setGeometry(10, 140, 620, 22);
    // Without focus of its own the box is left out of the tab order, and a click on it leaves the
    // cursor in the edit, where F2 works.
    cbsalvar->setFocusPolicy(Qt::NoFocus);

    colocar(ui::label(this, QStringLiteral("Assunto"), "lbassunto"), {10, 168, 300, 18});
    edtassunto = new QLineEdit(this);
    edtassunto->setObjectName(QStringLiteral("edtassunto"));
    edtassunto->setGeometry(10, 188, 620, 26);

    colocar(ui::label(this, QStringLiteral("Mensagem"), "lbcorpo"), {10, 220, 300, 18});
    edtcorpo = new QPlainTextEdit(this);
    edtcorpo->setObjectName(QStringLiteral("edtcorpo"));
    edtcorpo->setGeometry(10, 240, 620, 140);

    colocar(ui::label(this, QStringLiteral("Anexos"), "lbanexos"), {10, 386, 300, 18});
    anexos = new QListWidget(this);
    anexos->setObjectName(QStringLiteral("anexos"));
    anexos->setGeometry(10, 406, 510, 90);
    btadicionar = colocar(ui::button(this, "btadicionar", QStringLiteral("Adicionar")), {530, 406, 100, 40});
    btremover = colocar(ui::button(this, "btremover", QStringLiteral("Remover")), {530, 456, 100, 40});

    btenviar = colocar(ui::button(this, "btenviar", QStringLiteral("&Enviar")), {330, 508, 145, 42});
    btcancelar = colocar(ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar")), {485, 508, 145, 42});

    connect(btadicionar, &QPushButton::clicked, this, &Tfrmemailnfce::Adicionar);
    connect(btremover, &QPushButton::clicked, this, &Tfrmemailnfce::Remover);
    connect(btenviar, &QPushButton::clicked, this, &Tfrmemailnfce::Enviar);
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The edits' colours; the keys of both are the form's own (below), read
    // before EditKeys sees them.
    for (QLineEdit* e : {edtemail, edtassunto}) {
        // The order matters: Qt calls the event filter installed last first, so this form's filter
        // has to follow EditKeys to get the keys before it.
        EditKeys::install(e, btcancelar);
        e->installEventFilter(this);
    }
    setTabOrder(edtemail, edtassunto);
    setTabOrder(edtassunto, edtcorpo);
}

void Tfrmemailnfce::showEvent(QShowEvent* event)
{
    fundo->setGeometry(rect());
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmemailnfce::FormActivate()
{
    // Only the first show fills the form. Nothing resets the flag, so showing the same composer
    // again keeps what the operator typed, and new values in the caller's fields are not picked
    // up.
    if (ativado_)
        return;
    ativado_ = true;
    setWindowTitle(QStringLiteral("Envio de Email"));
    anexos->clear();
    anexos->addItems(arquivos_anexo);
    edtassunto->setText(assunto);
    DataSet& t = tblcli();
    bool ok = false;
    // Blanks around the code are allowed, so " 12 " gives 12. An empty or non-numeric text clears
    // ok, and no client is looked up.
    const int codigo = cliente.trimmed().toInt(&ok);
    if (ok && LocalizaCliente(codigo)) {
        painel->hide();
        mostraCliente(codigo, t.FieldByName(QStringLiteral("nome")).AsString(),
                      t.FieldByName(QStringLiteral("fantasia")).AsString());
        // The address in email_nfe wins, and email is used only when that one is blank. It is
        // lowered here because setText() does not trigger the lowering done while typing.
        const QString email_nfe = t.FieldByName(QStringLiteral("email_nfe")).AsString().trimmed();
        edtemail->setText(
            (email_nfe.isEmpty() ? t.FieldByName(QStringLiteral("email")).AsString().trimmed() : email_nfe).toLower());
    } else {
        // Nobody to keep the address for: the panel says what is sent.
        mostraCliente(0, QString(), QString());
        // The panel covers the frame only when no client was asked for. A code that was given but
        // not found leaves the empty client frame in view.
        painel->setVisible(cliente.trimmed().isEmpty());
    }
    edtemail->setFocus();
}

void Tfrmemailnfce::mostraCliente(int codigo, const QString& nome, const QString& fantasia)
{
    // Enviar() relies on this code when it stores the address, so it must change together with the
    // labels. Code 0 means no client and leaves the code label blank.
    clienteMostrado_ = codigo;
    lbcodigo->setText(codigo > 0 ? QString::number(codigo) : QString());
    lbnome->setText(nome);
    lbfantasia->setText(fantasia);
}

// Checks the fields, sends behind a wait notice, then stores the address and closes. A failed
// check or send returns false with the composer still open and its contents untouched, so the
// operator can correct them and try again.
bool Tfrmemailnfce::Enviar()
{
    const QString destinatario = edtemail->text().trimmed();
    if (destinatario.isEmpty()) {
        aviso(QStringLiteral("Não foi informado email do destinatário !!"));
        edtemail->setFocus();
        return false;
    }
    if (temQuebraDeLinha(destinatario) || temQuebraDeLinha(edtassunto->text())) {
        aviso(QStringLiteral("O email do destinatário e o assunto não podem ter quebra de linha !!"));
        edtemail->setFocus();
        return false;
    }
    QStringList lista;
    for (int i = 0; i < anexos->count(); ++i)
        lista << anexos->item(i)->text();

    // The notice is not deleted here because it deletes itself on close(). It has to be painted by
    // mostrar() before EnviaEmail is called, as this thread does not get back to the event loop
    // while that call runs.
    auto* notificacao = new Tfrmaviso(this);
    notificacao->Aviso->setText(QStringLiteral("TRANSMITINDO EMAIL..."));
    notificacao->avisar->setText(destinatario);
    notificacao->avisar1->setText(QStringLiteral("Aguarde !!"));
    notificacao->mostrar();

    // One list entry per line, blank ones included: "a", an empty line and "b" give three entries.
    // The hidden text is added after the split, so it is always the last entry.
    QStringList corpo = edtcorpo->toPlainText().split(u'\n');
    if (!texto_oculto.isEmpty())
        corpo << texto_oculto;
    bool enviado = false;
    // An exception counts as a plain failure, which makes sure the notice below is closed and the
    // operator gets the same message.
    try {
        enviado = EnviaEmail(edtassunto->text(), destinatario, lista, corpo);
    } catch (const std::exception&) {
        enviado = false;
    }
    notificacao->close();

    if (!enviado) {
        aviso(QStringLiteral("Não foi possível enviar o email !!!"));
        return false;
    }
    // Code 0 is no client, and code 1 is left out as well: the address is kept only for codes from
    // 2 up, even with the box ticked.
    if (cbsalvar->isChecked() && clienteMostrado_ > 1)
        salvaEmailCliente(destinatario);
    accept();
    return true;
}

void Tfrmemailnfce::salvaEmailCliente(const QString& email)
{
    // The first update fills email only where it is empty, so an existing address there survives.
    // The second always replaces email_nfe, the one FormActivate() prefers next time. They share a
    // transaction, and commit is reached only when both have run. The message has already gone by
    // now, so an error is shown but not passed on, and Enviar() still reports success.
    try {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        banco.Exec(QStringLiteral("update cliente set email=? where codigo=? and (email is null or email='')"),
                   {email, clienteMostrado_});
        banco.Exec(QStringLiteral("update cliente set email_nfe=? where codigo=?"), {email, clienteMostrado_});
        tx.commit();
    } catch (const std::exception& e) {
        MostraAlerta2(QStringLiteral("O email foi enviado, mas não foi gravado no cadastro do cliente !"), QString(),
                      QStringList{QString::fromUtf8(e.what())}, 0);
    }
}

void Tfrmemailnfce::Adicionar()
{
    const QString arquivo = AbreArquivo();
    if (!arquivo.isEmpty())
        anexos->addItem(arquivo);
}

void Tfrmemailnfce::Remover()
{
    currentSound().beep();
    if (anexos->count() == 0) {
        MostraAlerta(QStringLiteral("A lista de anexos está vazia!"), 0);
        return;
    }
    if (!MostraAlerta(QStringLiteral("O ítem do anexo será excluído ?!"), 1))
        return;
    // With no current row this is -1 and nothing is removed, even after a yes.
    const int linha = anexos->currentRow();
    // takeItem() gives up ownership of the item, so it has to be deleted here.
    if (linha >= 0)
        delete anexos->takeItem(linha);
}

// Handles the form's keys for the recipient and subject edits only; in the message body Enter
// stays a line break. Returning true ends the handling of the key, so neither EditKeys nor the
// dialog's own Enter and Escape act on it a second time.
bool Tfrmemailnfce::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != edtemail && watched != edtassunto))
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    switch (tecla) {
    case Qt::Key_F2: cbsalvar->toggle(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == edtassunto)
            Enviar();
        else
            EditKeys::moveFocus(edtemail, true);
        return true;
    default: return QDialog::eventFilter(watched, event);
    }
}
