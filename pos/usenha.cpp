/*
 * Collects a user name and password, or a badge read into the user field, and passes them to the
 * login functions together with the right in `acesso`. The event filter on both edits sends ENTER
 * to edtKeyEnter, which tries the two badge formats before it moves the focus or runs btokClick.
 * btokClick logs in by badge code or by password and closes the form. The caller sets `acesso` and
 * `login` beforehand and must judge the outcome by `login`, because the form closes as accepted
 * even after a refusal.
 */
#include "pos/usenha.h"

#include "core/DocumentChecks.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "core/ui/kit/Widgets.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool modoTouch()
{
    try {
        // HasDm() is tested first so that dm() is not reached without a data module; an exception
        // while reading also falls back to the small layout, so the login still opens.
        return HasDm() && PathSettings(dm().dblocal).get(PathField::NFCE_Modo_operacao) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

Tfrmsenha::Tfrmsenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmsenha"));
    setWindowTitle(QString::fromUtf8("Segurança"));
    QFont grande = font();
    grande.setPointSize(12);
    setFont(grande);

    titulo = ui::titleBar(this, QString::fromUtf8("Usuário"), ui::TitleSize::Normal, "titulo");
    titulo->setAlignment(Qt::AlignCenter);
    lbusuario = new QLabel(QString::fromUtf8("Usuário"), this);
    lbsenha = new QLabel(QStringLiteral("Senha"), this);
    edtuser = new QLineEdit(this);
    edtuser->setObjectName(QStringLiteral("edtuser"));
    edtsenha = new QLineEdit(this);
    edtsenha->setObjectName(QStringLiteral("edtsenha"));
    edtsenha->setEchoMode(QLineEdit::Password);
    btok = new QPushButton(QStringLiteral("ENTER - Ok"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btok->setAutoDefault(false);
    teclado = new QWidget(this);
    teclado->setObjectName(QStringLiteral("teclado"));

    auto* campos = new QGridLayout;
    campos->addWidget(lbusuario, 0, 0);
    campos->addWidget(edtuser, 0, 1);
    campos->addWidget(lbsenha, 1, 0);
    campos->addWidget(edtsenha, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(campos);
    layout->addWidget(btok);
    layout->addWidget(teclado);

    if (modoTouch()) {
        setFixedSize(1012, 600);
        teclado->setMinimumHeight(300);
    } else {
        setFixedSize(253, 216);
        // Tfrmsenharoot tests this hidden state to decide whether to set its own height.
        teclado->hide();
    }
    // Grey (pos.qss), white while typed in.
    for (QLineEdit* edit : {edtuser, edtsenha}) {
        edit->installEventFilter(this);
        ui::setRole(*edit, ui::Role::ReadOnlyField);
    }
    connect(btok, &QPushButton::clicked, this, &Tfrmsenha::btokClick);
    ModalDialogs::centreOnMainWindow(*this);
    edtuser->setFocus();
}

bool Tfrmsenha::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        ui::setRole(*edit, event->type() == QEvent::FocusIn ? ui::Role::None : ui::Role::ReadOnlyField);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: edtKeyEnter(edit); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Up: edtuser->setFocus(); return true;
    case Qt::Key_Down: (edit == edtuser ? static_cast<QWidget*>(edtsenha) : btok)->setFocus(); return true;
    // A typed double quote is swallowed; other keys return false and reach the edit as usual.
    default: return key->text() == QStringLiteral("\"");
    }
}

// The badge tests read edtuser whichever edit had the focus. Text that is no badge falls through
// to the plain steps: from the user field to the password, from the password to OK.
void Tfrmsenha::edtKeyEnter(QLineEdit* edit)
{
    const QString texto = edtuser->text();
    if (!texto.isEmpty()) {
        // Both conditions are needed: a user name that merely starts with "56" but fails the
        // barcode check is treated as typed text.
        if (texto.startsWith(QStringLiteral("56")) && CodigoBarrasValido(texto)) {
            const UsuarioCracha usuario = UsuarioDoCracha(texto);
            // Code 0 means that no user has this badge; the form stays open with both edits
            // cleared for another try.
            if (usuario.codigo == 0) {
                currentSound().beep();
                MostraAlerta(QString::fromUtf8("Usuário não encontrado !"), 0);
                edtuser->clear();
                edtsenha->clear();
                return;
            }
            // The badge stands for the password: the stored one is a hash.
            codigoCracha_ = usuario.codigo;
            // The name is only shown here: the badge login works from codigoCracha_, which has to
            // be set before btokClick picks its branch.
            edtuser->setText(usuario.usuario);
            btokClick();
            return;
        }
        QString usuario;
        QString senha;
        // This badge carries both credentials, so it follows the same password login as typed
        // text.
        if (LerCrachaCredenciais(texto, usuario, senha)) {
            edtuser->setText(usuario);
            edtsenha->setText(senha);
            btokClick();
            return;
        }
    }
    if (edit == edtuser)
        edtsenha->setFocus();
    else
        btokClick();
}

// A badge code wins over whatever the edits hold. Without a badge, an empty user or password means
// that no login is tried and `login` keeps what the caller put in it.
void Tfrmsenha::btokClick()
{
    if (codigoCracha_ != 0)
        EntrarComCracha(acesso, codigoCracha_, login);
    else if (!edtuser->text().isEmpty() && !edtsenha->text().isEmpty())
        EntrarComSenha(acesso, edtuser->text(), edtsenha->text(), login);
    // Cleared so that a later OK on the same form cannot reuse the badge.
    codigoCracha_ = 0;
    accept();
}
