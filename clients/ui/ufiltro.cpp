/*
 * Builds a filter for the client register and leaves it switched on in the shared tblcli table.
 * Campos takes a snapshot of the form, FiltroDoFormulario turns it into a filter expression, and
 * btaplicarClick sets it and closes. btlimparClick removes the filter in the same way. Both end
 * with accept(), while ESC rejects and leaves the table's filter as it was.
 */
#include "clients/ui/ufiltro.h"

#include "clients/ui/CamposCliente.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmfiltro::Tfrmfiltro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfiltro"));
    setWindowTitle(QStringLiteral("Filtragem de Cadastros"));
    lbtitulo = new QLabel(QStringLiteral("Filtragem no cadastro de clientes"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    ui::setRole(*lbtitulo, ui::Role::TitleBar);
    lbtitulo->setFixedHeight(34);
    using enum Caixa;
    edtnome = CampoCliente(this, "edtnome", 0, Maiusculas);
    edtfantasia = CampoCliente(this, "edtfantasia", 0, Maiusculas);
    edtbairro = CampoCliente(this, "edtbairro", 0, Maiusculas);
    edtcidade = CampoCliente(this, "edtcidade", 0, Maiusculas);
    edtuf = CampoCliente(this, "edtuf", 2, Maiusculas);
    // The e-mail is the one field set to lower case; the other texts here are set to upper case.
    edtemail = CampoCliente(this, "edtemail", 0, Minusculas);
    edtfone = CampoCliente(this, "edtfone", 0, Maiusculas);
    cbcliente = new QCheckBox(QStringLiteral("Clientes"), this);
    cbcliente->setObjectName(QStringLiteral("cbcliente"));
    cbfornece = new QCheckBox(QStringLiteral("Fornecedores"), this);
    cbfornece->setObjectName(QStringLiteral("cbfornece"));
    edtbusca = CampoCliente(this, "edtbusca", 0, Maiusculas);
    btaplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    btaplicar->setObjectName(QStringLiteral("btaplicar"));
    btlimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btlimpar->setObjectName(QStringLiteral("btlimpar"));
    btvolta = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QString::fromUtf8("Nome/Razão Social"), edtnome);
    form->addRow(QStringLiteral("Nome Fantasia"), edtfantasia);
    form->addRow(QStringLiteral("Bairro"), edtbairro);
    form->addRow(QStringLiteral("Cidade"), edtcidade);
    form->addRow(QStringLiteral("UF"), edtuf);
    form->addRow(QStringLiteral("E-mail"), edtemail);
    form->addRow(QStringLiteral("Telefone"), edtfone);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(cbcliente);
    marcas->addWidget(cbfornece);
    form->addRow(QString(), marcas);
    form->addRow(new QLabel(QString::fromUtf8("Expressão contida em um ou mais campos do cadastro"), this));
    form->addRow(edtbusca);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btvolta);
    botoes->addStretch();
    botoes->addWidget(btlimpar);
    botoes->addWidget(btaplicar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(form);
    layout->addLayout(botoes);
    resize(560, 400);
    const EditKeys::Options teclas{true, QStringLiteral("\""), true};
    // The last option is true for line edits and false for the two check boxes, which the cast
    // tells apart. The double quote is refused in each of them.
    for (QWidget* w : std::initializer_list<QWidget*>{edtnome, edtfantasia, edtbairro, edtcidade, edtuf, edtemail,
                                                      edtfone, cbcliente, cbfornece, edtbusca})
        EditKeys::install(w, btvolta, EditKeys::Options{true, teclas.dropped, qobject_cast<QLineEdit*>(w) != nullptr});
    for (QPushButton* b : {btaplicar, btlimpar, btvolta})
        b->setAutoDefault(false);
    connect(btaplicar, &QPushButton::clicked, this, &Tfrmfiltro::btaplicarClick);
    connect(btlimpar, &QPushButton::clicked, this, &Tfrmfiltro::btlimparClick);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    ModalDialogs::centreOnMainWindow(*this);
}

// Copies the fields as they stand, so an unfilled one arrives as an empty string and both boxes
// may be unchecked. Leaving a field out of the filter is up to FiltroDoFormulario.
FiltroCadastro Tfrmfiltro::Campos() const
{
    FiltroCadastro f;
    f.nome = edtnome->text();
    f.fantasia = edtfantasia->text();
    f.bairro = edtbairro->text();
    f.cidade = edtcidade->text();
    f.uf = edtuf->text();
    f.email = edtemail->text();
    f.fone = edtfone->text();
    f.clientes = cbcliente->isChecked();
    f.fornecedores = cbfornece->isChecked();
    f.expressao = edtbusca->text();
    return f;
}

void Tfrmfiltro::btaplicarClick()
{
    DataSet& t = tblcli();
    // The expression is set before filtering is switched on, so the table is not filtered by the
    // previous one in between. tblcli is shared, so the filter stays in force after this form is
    // gone.
    t.SetFilter(FiltroDoFormulario(Campos()));
    t.SetFiltered(true);
    // A closed table is opened with the filter already in place.
    if (!t.Active())
        t.Open();
    accept();
}

void Tfrmfiltro::btlimparClick()
{
    DataSet& t = tblcli();
    // The reverse order of btaplicarClick: filtering goes off first and then the expression is
    // emptied, so an empty expression is not in force along the way.
    t.SetFiltered(false);
    t.SetFilter(QString());
    // The table ends up open here too, so the caller finds it ready whichever of the two buttons
    // closed the form.
    if (!t.Active())
        t.Open();
    accept();
}
