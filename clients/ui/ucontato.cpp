/*
 * Edits the name, phone and e-mail of one contact in a small dialog. The caller sets `novo` and
 * calls FormShow, which fills the edits from the current row of `tblcli1` or empties them;
 * btsalvaClick then gathers them into a ContatoCliente and passes it to SalvaDetalhe. The hidden
 * edtindice carries the row's index from loading to saving.
 */
#include "clients/ui/ucontato.h"

#include "clients/ClientRecord.h"
#include "clients/ClientTables.h"
#include "clients/ui/CamposCliente.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmcontato::Tfrmcontato(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcontato"));
    setWindowTitle(QString::fromUtf8("Edição de Contato"));
    lbtitulo = new QLabel(QString::fromUtf8("Edição de contato de cliente"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    ui::setRole(*lbtitulo, ui::Role::TitleBar);
    lbtitulo->setFixedHeight(34);
    edtindice = CampoCliente(this, "edtindice", 0, Caixa::Livre);
    edtindice->hide();
    edtnome = CampoCliente(this, "edtnome", 40, Caixa::Maiusculas);
    edtfone = CampoCliente(this, "edtfone", 40, Caixa::Maiusculas);
    edtemail = CampoCliente(this, "edtemail", 40, Caixa::Minusculas);
    btsalva = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalva->setObjectName(QStringLiteral("btsalva"));
    btcancela = new QPushButton(QStringLiteral("Cancelar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QString::fromUtf8("Nome / Descrição"), edtnome);
    form->addRow(QStringLiteral("Telefone"), edtfone);
    form->addRow(QStringLiteral("Email"), edtemail);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcancela);
    botoes->addStretch();
    botoes->addWidget(btsalva);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(form);
    layout->addLayout(botoes);
    resize(460, 200);
    for (QLineEdit* e : {edtnome, edtfone, edtemail})
        EditKeys::install(e, btcancela, EditKeys::Options{true, QStringLiteral("\"'"), true});
    // Qt calls the filter installed last first, so this one, added after EditKeys, is the first to
    // see Enter in the e-mail field.
    edtemail->installEventFilter(this);
    // Otherwise Enter in an edit could press one of these buttons through QDialog's default-button
    // handling.
    for (QPushButton* b : {btsalva, btcancela})
        b->setAutoDefault(false);
    LigaSalvarCancelar(*this, btsalva, btcancela, [this] { return btsalvaClick(); });
}

bool Tfrmcontato::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtemail && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in the last field goes through the button, so it takes the same path as a
            // mouse click, including what LigaSalvarCancelar connected.
            btsalva->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmcontato::FormShow()
{
    DataSet& c = tblcli1();
    // A closed or empty table is treated like a new contact, since there is no row to read.
    if (novo || !c.Active() || c.IsEmpty()) {
        for (QLineEdit* e : {edtindice, edtnome, edtfone, edtemail})
            e->clear();
    } else {
        edtindice->setText(c.FieldByName(QStringLiteral("indice")).AsString());
        edtnome->setText(c.FieldByName(QStringLiteral("nome")).AsString());
        edtfone->setText(c.FieldByName(QStringLiteral("fone")).AsString());
        edtemail->setText(c.FieldByName(QStringLiteral("email")).AsString());
    }
    edtnome->setFocus();
}

bool Tfrmcontato::btsalvaClick()
{
    ContatoCliente c;
    // The index is set just when a row was loaded: "17" becomes 17. For a new contact, or when
    // FormShow found no row, the record keeps its default index.
    if (!novo && !edtindice->text().isEmpty())
        c.indice = edtindice->text().toInt();
    c.nome = edtnome->text();
    c.fone = edtfone->text();
    c.email = edtemail->text();
    return SalvaDetalhe(tblcli1(), edtnome, [&c](int codigo) { return SalvaContato(codigo, c); });
}
