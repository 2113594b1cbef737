/*
 * Shows and edits the location of the shared database in a fixed-size dialog that ends the program
 * when left. The two callbacks carry the data: FormActivate() fills the fields from carregar on
 * each show, and btsalvabdClick() hands them to gravar as one LocalizacaoBanco. The save and
 * cancel handlers and closeEvent() each call requestProgramExit() themselves, so a new way out
 * must do so too. Nothing typed here affects the running session directly; it only reaches gravar.
 */
#include "core/ui/ubd.h"

#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramExit.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A wrapped caption at `geometry`; a bold one is a heading of 18 pixels.
void caption(QWidget* parent, const QString& text, const QRect& geometry, bool bold = false)
{
    QLabel* l = ui::label(parent, text);
    l->setGeometry(geometry);
    l->setWordWrap(true);
    if (bold) {
        // The label's own font is copied and changed, so the heading keeps the family of the other
        // captions.
        QFont f = l->font();
        f.setBold(true);
        f.setPixelSize(18);
        l->setFont(f);
    }
}

} // namespace

Tfrmbd::Tfrmbd(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmbd"));
    setWindowTitle(QStringLiteral("Configuração da base de dados"));
    setFixedSize(640, 470);

    caption(this, QStringLiteral("Configuração do banco de dados"), QRect(20, 12, 600, 28), true);
    caption(this,
            QStringLiteral("Esta janela foi acionada porque o endereçamento do banco de dados não está acessível."),
            QRect(20, 44, 600, 22));
    caption(this, QStringLiteral("Informe o caminho onde os arquivos estão gravados ou a configuração do servidor."),
            QRect(20, 66, 600, 22));

    caption(this, QStringLiteral("Pasta do banco de dados e arquivos XML fiscais"), QRect(20, 100, 600, 20));
    edtdados = ui::textField(this, "edtdados", {.maxLength = 0});
    edtdados->setGeometry(QRect(20, 122, 550, 28));
    btbuscabanco = new QPushButton(QStringLiteral("..."), this);
    btbuscabanco->setObjectName(QStringLiteral("btbuscabanco"));
    btbuscabanco->setGeometry(578, 122, 42, 28);

    cblocal = new QCheckBox(QStringLiteral("F3 - Arquitetura Cliente / Servidor"), this);
    cblocal->setObjectName(QStringLiteral("cblocal"));
    cblocal->setGeometry(20, 162, 600, 24);

    auto* grupo = new QGroupBox(QStringLiteral("Configuração do banco de dados CLIENTE-SERVIDOR"), this);
    grupo->setGeometry(20, 194, 600, 200);
    // A server field with its caption above it, at (x, y).
    const auto campo = [grupo](const char* nome, const QString& rotulo, int x, int y, int tamanho) {
        // Here y is the top of the caption; the edit starts 20 pixels lower and is 28 high. The
        // row at 28 therefore ends at 76 and the row at 110 ends at 158, both inside the group's
        // height of 200.
        caption(grupo, rotulo, QRect(x, y, 250, 20));
        auto* e = ui::textField(grupo, nome, {.maxLength = tamanho});
        e->setGeometry(QRect(x, y + 20, 280, 28));
        return e;
    };
    edtipserver = campo("edtipserver", QStringLiteral("Nome do Servidor"), 12, 28, 30);
    edtbancoserver = campo("edtbancoserver", QStringLiteral("Nome do banco de dados"), 306, 28, 30);
    edtusuarioserver = campo("edtusuarioserver", QStringLiteral("Usuário do banco"), 12, 110, 15);
    edtpwserver = campo("edtpwserver", QStringLiteral("Senha do usuário"), 306, 110, 10);
    edtpwserver->setEchoMode(QLineEdit::Password);

    btsalvabd = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalvabd->setObjectName(QStringLiteral("btsalvabd"));
    btsalvabd->setGeometry(320, 410, 140, 40);
    btvolta = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    btvolta->setGeometry(480, 410, 140, 40);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a field would
    // then press one of them. Two of these buttons end the program, so Enter must not reach them
    // that way.
    for (QPushButton* b : {btsalvabd, btvolta, btbuscabanco})
        b->setAutoDefault(false);

    EditKeys::Options keys;
    keys.arrows = true;
    // The quote, carriage return and escape characters, handed to EditKeys as the ones to drop
    // from all five edits.
    keys.dropped = QStringLiteral("\"\r\x1b");
    for (QLineEdit* e : {edtdados, edtipserver, edtbancoserver, edtusuarioserver, edtpwserver})
        EditKeys::install(e, btvolta, keys);

    connect(btbuscabanco, &QPushButton::clicked, this, &Tfrmbd::btbuscabancoClick);
    connect(btsalvabd, &QPushButton::clicked, this, &Tfrmbd::btsalvabdClick);
    connect(btvolta, &QPushButton::clicked, this, &Tfrmbd::btvoltaClick);
}

void Tfrmbd::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

// Runs on every show, so values typed earlier and not saved are replaced by the stored ones. When
// carregar is not set, the fields take the defaults of LocalizacaoBanco.
void Tfrmbd::FormActivate()
{
    const LocalizacaoBanco atual = carregar ? carregar() : LocalizacaoBanco{};
    edtdados->setText(atual.dados);
    cblocal->setChecked(atual.local);
    edtipserver->setText(atual.hostserver);
    edtbancoserver->setText(atual.banco);
    edtusuarioserver->setText(atual.user);
    edtpwserver->setText(atual.pw);
    edtdados->setFocus();
}

// Escape goes through btvoltaClick() because QDialog's own handling would only reject the dialog
// and leave the program running. Other keys go to the base class and return before accept(), so
// the base decides whether they count as handled.
void Tfrmbd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F3: cblocal->toggle(); break;
    case Qt::Key_Escape: btvoltaClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

void Tfrmbd::btbuscabancoClick() { edtdados->setText(SelecionaPasta(edtdados->text())); }

void Tfrmbd::btsalvabdClick()
{
    // The values are stored before the exit is requested. Without gravar nothing is stored, yet
    // the dialog still closes and the program still ends.
    if (gravar) {
        LocalizacaoBanco novo;
        novo.dados = edtdados->text();
        novo.local = cblocal->isChecked();
        novo.hostserver = edtipserver->text();
        novo.banco = edtbancoserver->text();
        novo.user = edtusuarioserver->text();
        novo.pw = edtpwserver->text();
        gravar(novo);
    }
    accept();
    requestProgramExit();
}

void Tfrmbd::btvoltaClick()
{
    reject();
    requestProgramExit();
}

void Tfrmbd::closeEvent(QCloseEvent* event)
{
    // The close box ends the program like "ESC - Cancelar": going on without
    // a shared database would only fail later.
    requestProgramExit();
    QDialog::closeEvent(event);
}
