/*
 * Edits one client or supplier record: the fields are loaded from a FichaCliente by Mostra,
 * gathered again by Ficha and handed to SalvaCliente. The caller sets `novo` and calls FormShow,
 * which starts a blank form or loads the current client; BuscaDocumento can switch a blank form to
 * a client already registered. A shared event filter reacts when a field is left, to tidy its
 * content, and when Enter is pressed, to run the lookups by document, postal code and city. The
 * two company queries fill the same fields through MostraEmpresa. Nothing is stored before
 * btsalvaClick.
 */
#include "clients/ui/ucadcli.h"

#include "clients/ui/CamposCliente.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/SqlLiteral.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// One picker serves every instance of the form. It is created empty on the first call, so code
// that uses it tests it before calling.
Tfrmcadcli::MunicipioPicker& municipioPicker()
{
    static Tfrmcadcli::MunicipioPicker picker;
    return picker;
}

// The document's digits written as a CPF (11) or CNPJ (14); empty otherwise.
QString documentoFormatado(const QString& digitos)
{
    // The argument must hold digits alone, as punctuation would change the length. Eleven digits
    // are written as a CPF and 14 as a CNPJ; 9 digits give an empty string, which callers treat as
    // not a document. Check digits are not tested here.
    if (digitos.size() == 11)
        return FormataCPF(digitos);
    if (digitos.size() == 14)
        return FormataCNPJ(digitos);
    return QString();
}

} // namespace

void Tfrmcadcli::InstalarBuscaMunicipio(MunicipioPicker picker) { municipioPicker() = std::move(picker); }

Tfrmcadcli::Tfrmcadcli(QWidget* parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmcadcli"));
    setWindowTitle(QStringLiteral("Cadastro de Agentes"));
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    lbtitulo = headline(QStringLiteral("Cadastro de Agentes"));

    // Built in the order of the fields, which is the order of the focus.
    auto* g = new QGridLayout;
    // Each part receives the row counter by reference and continues where the one before stopped,
    // so the order of the calls decides the layout as well.
    int linha = 0;
    montaIdentificacao(g, linha);
    montaEndereco(g, linha);
    montaContato(g, linha);
    montaCredito(g, linha);
    montaObservacoes(g, linha);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);
    for (QLineEdit* e : {edtcomplemento, edtlimite, edtdiafechamentoconvenio, edtnumero, edtuf, edtdtcad})
        e->setMinimumWidth(110);
    body()->addLayout(g);
    footer(
        {{btcancela, "btcancela", QStringLiteral("ESC - Cancelar")}, {btsalva, "btsalva", QStringLiteral("&Salvar")}},
        {.stretchAt = 1});
    setTabOrder(edtobs, btsalva);
    resize(900, 640);
    // Comes last because it looks up the line edits that exist by now and uses btcancela and
    // btsalva, which the footer has just created.
    ligaTeclas();
}

// The label takes column `coluna` and the field starts in the next one: edtnome, with column 0 and
// span 5, fills columns 1 to 5.
void Tfrmcadcli::par(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* campo, int span)
{
    g->addWidget(new QLabel(rotulo, this), linha, coluna);
    g->addWidget(campo, linha, coluna + 1, 1, span);
}

void Tfrmcadcli::montaIdentificacao(QGridLayout* g, int& linha)
{
    using enum Caixa;
    edtbuscacnpj = CampoCliente(this, "edtbuscacnpj", 20, Digitos);
    btbuscacli = ui::button(this, "btbuscacli", QStringLiteral("..."), ui::Focus::Taken);
    btbuscacli->setToolTip(QStringLiteral("Procurar cadastro"));
    edtcodigo = CampoCliente(this, "edtcodigo", 0, Livre);
    edtcodigo->setReadOnly(true);
    edtcodigo->setFocusPolicy(Qt::NoFocus);
    // Hidden, but needed: it carries the record's id from Mostra to Ficha, so the id survives the
    // editing and reaches SalvaCliente.
    edtidcli = CampoCliente(this, "edtidcli", 13, Livre);
    edtidcli->hide();
    edtnome = CampoCliente(this, "edtnome", 80, Maiusculas);
    edtfantasia = CampoCliente(this, "edtfantasia", 40, Maiusculas);
    edtcnpj = CampoCliente(this, "edtcnpj", 20, Maiusculas);
    btbuscacnpj = ui::button(this, "btbuscacnpj", QStringLiteral("Consultar CNPJ SEFAZ"), ui::Focus::Taken);
    btbuscacnpjrfb = ui::button(this, "btbuscacnpjrfb", QStringLiteral("Consultar CNPJ RFB"), ui::Focus::Taken);
    edtie = CampoCliente(this, "edtie", 20, Maiusculas);

    g->addWidget(new QLabel(QStringLiteral("Procurar CNPJ / CPF"), this), linha, 0);
    g->addWidget(edtbuscacnpj, linha, 1, 1, 2);
    g->addWidget(btbuscacli, linha, 3);
    par(g, linha, 4, QString::fromUtf8("Código"), edtcodigo);
    ++linha;
    par(g, linha, 0, QStringLiteral("Nome"), edtnome, 5);
    ++linha;
    par(g, linha, 0, QStringLiteral("Nome fantasia / Apelido"), edtfantasia, 5);
    ++linha;
    par(g, linha, 0, QStringLiteral("CPF/CNPJ"), edtcnpj, 2);
    g->addWidget(btbuscacnpj, linha, 3);
    g->addWidget(btbuscacnpjrfb, linha, 4, 1, 2);
    ++linha;
    // The registration shares its row with the postal code, which opens the address.
    par(g, linha, 0, QStringLiteral("RG/Insc.Estadual"), edtie, 2);
}

void Tfrmcadcli::montaEndereco(QGridLayout* g, int& linha)
{
    using enum Caixa;
    edtcep = CampoCliente(this, "edtcep", 9, Digitos);
    btbuscacep = ui::button(this, "btbuscacep", QStringLiteral("..."), ui::Focus::Taken);
    btbuscacep->setToolTip(QStringLiteral("Pesquisar o CEP no site de CEP LIVRE"));
    edtendereco = CampoCliente(this, "edtendereco", 50, Maiusculas);
    edtnumero = CampoCliente(this, "edtnumero", 8, Digitos);
    edtcomplemento = CampoCliente(this, "edtcomplemento", 10, Maiusculas);
    edtbairro = CampoCliente(this, "edtbairro", 30, Maiusculas);
    edtcidade = CampoCliente(this, "edtcidade", 30, Maiusculas);
    btbuscacidade = ui::button(this, "btbuscacidade", QStringLiteral("..."), ui::Focus::Taken);
    btbuscacidade->setToolTip(QStringLiteral("Consulta cidade na base de dado local"));
    edtuf = CampoCliente(this, "edtuf", 2, Maiusculas);
    edtreferencia = CampoCliente(this, "edtreferencia", 40, Maiusculas);

    // The counter still points at the row of edtie, which fills columns 0 to 2, so the postal code
    // begins at column 3 and its button goes in column 5.
    par(g, linha, 3, QStringLiteral("CEP"), edtcep);
    g->addWidget(btbuscacep, linha, 5);
    ++linha;
    par(g, linha, 0, QString::fromUtf8("Endereço"), edtendereco, 3);
    par(g, linha, 4, QString::fromUtf8("Número"), edtnumero);
    ++linha;
    par(g, linha, 0, QStringLiteral("Complemento"), edtcomplemento);
    par(g, linha, 2, QStringLiteral("Bairro"), edtbairro, 3);
    ++linha;
    par(g, linha, 0, QStringLiteral("Cidade"), edtcidade, 2);
    g->addWidget(btbuscacidade, linha, 3);
    par(g, linha, 4, QStringLiteral("UF"), edtuf);
    ++linha;
    par(g, linha, 0, QString::fromUtf8("Referência  do endereço"), edtreferencia, 5);
    ++linha;
}

void Tfrmcadcli::montaContato(QGridLayout* g, int& linha)
{
    using enum Caixa;
    edtfone = CampoCliente(this, "edtfone", 0, Maiusculas);
    edtemail = CampoCliente(this, "edtemail", 60, Minusculas);
    edtemailnfe = CampoCliente(this, "edtemailnfe", 60, Minusculas);

    par(g, linha, 0, QStringLiteral("Telefone"), edtfone, 2);
    par(g, linha, 3, QStringLiteral("E-mail"), edtemail, 2);
    ++linha;
    par(g, linha, 0, QStringLiteral("E-mail para receber XML da NFE"), edtemailnfe, 5);
    ++linha;
}

void Tfrmcadcli::montaCredito(QGridLayout* g, int& linha)
{
    using enum Caixa;
    edtlimite = CampoCliente(this, "edtlimite", 20, Livre);
    edtfrete = CampoCliente(this, "edtfrete", 20, Livre);
    edtdtcad = CampoCliente(this, "edtdtcad", 10, Livre);
    // With this mask an emptied date reads as "//" and not as an empty string, so testing the text
    // with isEmpty would not detect a missing date.
    edtdtcad->setInputMask(QStringLiteral("99/99/9999"));
    edtdiafechamentoconvenio = CampoCliente(this, "edtdiafechamentoconvenio", 20, Livre);
    edtdiavencimentoconvenio = CampoCliente(this, "edtdiavencimentoconvenio", 20, Livre);
    cbcliente = new QCheckBox(QStringLiteral("Cliente"), this);
    cbcliente->setObjectName(QStringLiteral("cbcliente"));
    cbfornece = new QCheckBox(QStringLiteral("Fornecedor"), this);
    cbfornece->setObjectName(QStringLiteral("cbfornece"));

    par(g, linha, 0, QString::fromUtf8("Limite de crédito R$"), edtlimite);
    par(g, linha, 2, QStringLiteral("Taxa de entrega R$"), edtfrete);
    par(g, linha, 4, QStringLiteral("Dt. Cadastro"), edtdtcad);
    ++linha;
    par(g, linha, 0, QString::fromUtf8("Dia para fechamento do convênio"), edtdiafechamentoconvenio);
    par(g, linha, 2, QString::fromUtf8("Dia para vencimento do convênio"), edtdiavencimentoconvenio);
    g->addWidget(cbcliente, linha, 4);
    g->addWidget(cbfornece, linha, 5);
    ++linha;
    auto* aviso =
        new QLabel(QString::fromUtf8("LIMITE DE CRÉDITO - Para não controlar o limite, quando desnecessário, o valor "
                                     "0 (Zero) indicará que não será observado"),
                   this);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: maroon"));
    g->addWidget(aviso, linha, 0, 1, 6);
    ++linha;
}

void Tfrmcadcli::montaObservacoes(QGridLayout* g, int& linha)
{
    edtobs = new QPlainTextEdit(this);
    edtobs->setObjectName(QStringLiteral("edtobs"));
    // Otherwise Tab would be typed into the notes and the keyboard could not move on to btsalva.
    edtobs->setTabChangesFocus(true);
    g->addWidget(new QLabel(QString::fromUtf8("F2 - Observações e informações complementares"), this), linha, 0, 1, 6);
    ++linha;
    g->addWidget(edtobs, linha, 0, 1, 6);
}

// Covers the line edits found at this moment, including the hidden and read-only ones; a field
// created later would have neither key handling nor checks on leaving.
void Tfrmcadcli::ligaTeclas()
{
    const EditKeys::Options teclas{true, QStringLiteral("\""), true};
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        EditKeys::install(e, btcancela, teclas);
        // Qt calls the filter installed last first, so this form sees a key before any filter that
        // EditKeys put on the field.
        e->installEventFilter(this);
    }
    edtobs->installEventFilter(this);
    connect(btbuscacli, &QPushButton::clicked, this, &Tfrmcadcli::BuscaDocumento);
    connect(btbuscacep, &QPushButton::clicked, this, &Tfrmcadcli::ConsultaCEPClick);
    // With no picker installed, or when the choice is cancelled, city and UF keep their content.
    connect(btbuscacidade, &QPushButton::clicked, this, [this] {
        if (municipioPicker())
            if (const auto escolhido = municipioPicker()(QString())) {
                edtcidade->setText(escolhido->first);
                edtuf->setText(escolhido->second);
            }
    });
    connect(btbuscacnpj, &QPushButton::clicked, this, &Tfrmcadcli::btbuscacnpjClick);
    connect(btbuscacnpjrfb, &QPushButton::clicked, this, &Tfrmcadcli::btbuscacnpjrfbClick);
    LigaSalvarCancelar(*this, btsalva, btcancela, [this] { return btsalvaClick(); });
}

// Returning true swallows the key, false lets the field go on with it. Leaving a field returns
// false, since the widget must still handle its own loss of focus.
bool Tfrmcadcli::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* campo = qobject_cast<QLineEdit*>(watched))
            SaiDoCampo(campo);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    // In the notes Enter has to stay a line break, so ESC is the one key taken here and the rest
    // goes to the editor.
    if (watched == edtobs) {
        if (tecla == Qt::Key_Escape) {
            btcancela->click();
            return true;
        }
        return false;
    }
    if (tecla == Qt::Key_F2) {
        edtobs->setFocus();
        return true;
    }
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (!enter)
        return false;
    // The search places the focus itself, according to its result, so Enter must not move it a
    // second time.
    if (watched == edtbuscacnpj) {
        BuscaDocumento();
        return true;
    }
    if (watched == edtcep) {
        ConsultaCEPClick();
        edtendereco->setFocus();
        return true;
    }
    if (watched == edtcidade && !edtcidade->text().isEmpty()) {
        LocalizaCidade();
        return false; // Enter still moves on unless the city moved the focus
    }
    return false;
}

// `novo` must be set before this call. A new record begins at the document search, to find a
// client who is already registered; an existing one begins at the name. The notes do not come with
// FichaDoCliente here and are read separately by client code.
void Tfrmcadcli::FormShow()
{
    if (novo) {
        Mostra(FichaCliente{});
        edtcodigo->clear();
        edtbuscacnpj->setFocus();
        return;
    }
    FichaCliente f = FichaDoCliente();
    f.obs = LeObservacoesCliente(f.codigo.toInt());
    Mostra(f);
    edtnome->selectAll();
    edtnome->setFocus();
}

// The counterpart of Mostra: a field added to one must be added to the other, or its content is
// lost when the record is saved and shown again. Texts are taken as typed, without conversion.
FichaCliente Tfrmcadcli::Ficha() const
{
    FichaCliente f;
    f.id = edtidcli->text();
    f.codigo = edtcodigo->text();
    f.nome = edtnome->text();
    f.fantasia = edtfantasia->text();
    f.endereco = edtendereco->text();
    f.numero = edtnumero->text();
    f.complemento = edtcomplemento->text();
    f.bairro = edtbairro->text();
    f.referencia = edtreferencia->text();
    f.cep = edtcep->text();
    f.cidade = edtcidade->text();
    f.uf = edtuf->text();
    f.cnpj = edtcnpj->text();
    f.ie = edtie->text();
    f.fone = edtfone->text();
    f.email = edtemail->text();
    f.email_nfe = edtemailnfe->text();
    f.limite = edtlimite->text();
    f.frete = edtfrete->text();
    f.datacadastro = edtdtcad->text();
    f.dia_fechamento = edtdiafechamentoconvenio->text();
    f.dia_vencimento = edtdiavencimentoconvenio->text();
    f.cliente = cbcliente->isChecked();
    f.fornecedor = cbfornece->isChecked();
    f.obs = edtobs->toPlainText();
    return f;
}

// Overwrites each field of the record, also with empty values, so nothing of the previous client
// remains. The search box edtbuscacnpj is left alone.
void Tfrmcadcli::Mostra(const FichaCliente& f)
{
    edtidcli->setText(f.id);
    edtcodigo->setText(f.codigo);
    edtnome->setText(f.nome);
    edtfantasia->setText(f.fantasia);
    edtendereco->setText(f.endereco);
    edtnumero->setText(f.numero);
    edtcomplemento->setText(f.complemento);
    edtbairro->setText(f.bairro);
    edtreferencia->setText(f.referencia);
    edtcep->setText(f.cep);
    edtcidade->setText(f.cidade);
    edtuf->setText(f.uf);
    edtcnpj->setText(f.cnpj);
    edtie->setText(f.ie);
    edtfone->setText(f.fone);
    edtemail->setText(f.email);
    edtemailnfe->setText(f.email_nfe);
    edtlimite->setText(f.limite);
    edtfrete->setText(f.frete);
    edtdtcad->setText(f.datacadastro);
    edtdiafechamentoconvenio->setText(f.dia_fechamento);
    edtdiavencimentoconvenio->setText(f.dia_vencimento);
    cbcliente->setChecked(f.cliente);
    cbfornece->setChecked(f.fornecedor);
    edtobs->setPlainText(f.obs);
}

// An empty search goes straight to the name. Otherwise a text with 11 or 14 digits is looked up
// first and its validity tested afterwards, so a registered client is shown even if the warning
// follows. Other lengths, such as 9 digits, skip the query and end in the warning.
void Tfrmcadcli::BuscaDocumento()
{
    const QString digitos = SomenteNumeros(edtbuscacnpj->text());
    if (digitos.isEmpty()) {
        edtnome->setFocus();
        return;
    }
    const QString formatado = documentoFormatado(digitos);
    if (!formatado.isEmpty()) {
        QVariant codigo;
        // The document may be stored with or without punctuation, so both spellings are tried, the
        // formatted one first, stopping at the first match.
        for (const QString& doc : {formatado, digitos}) {
            codigo = dm().dbdados.SelectValue(QStringLiteral("select codigo from cliente where cnpj=? limit 1"), {doc});
            if (!codigo.isNull())
                break;
        }
        // From here on the form holds an existing record, so `novo` is dropped. If no client
        // matches, the mode and the other fields stay as they are.
        if (!codigo.isNull() && LocalizaCliente(codigo.toInt())) {
            novo = false;
            FichaCliente f = FichaDoCliente();
            f.obs = LeObservacoesCliente(codigo.toInt());
            Mostra(f);
        }
    }
    if (!formatado.isEmpty() && DocumentoValido(digitos)) {
        edtbuscacnpj->setText(formatado);
        edtcnpj->setText(formatado);
        edtnome->setFocus();
        return;
    }
    AvisoCliente(QString::fromUtf8("O conteúdo digitado não é um CNPJ ou CPF válido !"));
    edtbuscacnpj->clear();
    edtbuscacnpj->setFocus();
}

void Tfrmcadcli::SaiDoCampo(QLineEdit* campo)
{
    // Runs whichever field was left: a date that is missing or invalid becomes today's.
    if (!DataValida(edtdtcad->text()))
        edtdtcad->setText(FormataDataCurta(Clock::today()));
    // Leaving one of these five fields formats both amounts and checks the document, even when a
    // different one of them was changed.
    if (campo == edtcnpj || campo == edtlimite || campo == edtfrete || campo == edtdiafechamentoconvenio
        || campo == edtdiavencimentoconvenio) {
        edtlimite->setText(FormataTextoValor(edtlimite->text()).trimmed());
        edtfrete->setText(FormataTextoValor(edtfrete->text()).trimmed());
        if (!edtcnpj->text().isEmpty()) {
            const QString digitos = SomenteNumeros(edtcnpj->text());
            const QString formatado = documentoFormatado(digitos);
            if (!formatado.isEmpty() && DocumentoValido(digitos)) {
                edtcnpj->setText(formatado);
            } else {
                // The box is emptied before the warning, so if the warning itself causes another
                // loss of focus, the check finds nothing and does not warn twice.
                edtcnpj->clear();
                AvisoCliente(QString::fromUtf8("CNPJ / CPF inválido !!"));
            }
        }
    }
    // The address for the NF-e is suggested just while it is empty, so one that was typed is not
    // replaced.
    if (campo == edtemail && !edtemail->text().isEmpty() && edtemailnfe->text().isEmpty())
        edtemailnfe->setText(edtemail->text());
}

// The fields are handed over for the query to work on. The button leaves the focus to the query,
// while Enter in edtcep moves on to edtendereco afterwards.
void Tfrmcadcli::ConsultaCEPClick()
{
    ConsultaCEPNosCampos({edtcep, edtendereco, edtnumero, edtcomplemento, edtbairro, edtcidade, edtuf});
}

void Tfrmcadcli::LocalizaCidade()
{
    const QString nome = edtcidade->text();
    if (nome.isEmpty())
        return;
    // A name found in more than one place cannot decide the UF, so the user chooses from a list
    // limited to that name. SqlLiteral::text quotes it because it becomes part of a condition,
    // where an apostrophe in a city name would end the text early.
    if (CidadeRepetida(nome)) {
        if (!municipioPicker())
            return;
        if (const auto escolhido = municipioPicker()(QStringLiteral("cidade=") + SqlLiteral::text(nome))) {
            edtcidade->setText(escolhido->first);
            edtuf->setText(escolhido->second);
        }
        return;
    }
    DataSet& cidades = tblcidades();
    if (cidades.IsEmpty())
        return;
    cidades.First();
    edtcidade->setText(cidades.FieldByName(QStringLiteral("cidade")).AsString());
    edtuf->setText(cidades.FieldByName(QStringLiteral("uf")).AsString());
    // City and UF are both settled here, so the focus skips edtuf.
    edtreferencia->setFocus();
}

// Holds what both queries have in common. State registration, telephone and e-mail are left
// untouched, because each caller sets just those its own source delivers.
void Tfrmcadcli::MostraEmpresa(const TCadastro_cliente& c)
{
    edtnome->setText(c.nome);
    edtfantasia->setText(c.fantasia);
    edtcep->setText(c.cep);
    edtendereco->setText(c.endereco);
    edtnumero->setText(c.numero);
    edtcomplemento->setText(c.complemento);
    edtbairro->setText(c.bairro);
    edtcidade->setText(c.cidade);
    edtuf->setText(c.uf);
    edtcnpj->setText(c.cnpj);
}

void Tfrmcadcli::btbuscacnpjClick()
{
    // The UF goes along because the query is made to one state's authority. An empty name means no
    // result, and the form then keeps what was typed.
    const TCadastro_cliente c = ConsultaCNPJSefaz(edtcnpj->text(), edtuf->text());
    if (c.nome.isEmpty())
        return;
    MostraEmpresa(c);
    edtie->setText(FormataIE(c.ie, c.uf));
}

void Tfrmcadcli::btbuscacnpjrfbClick()
{
    const TCadastro_cliente c = ConsultaCNPJReceita(edtcnpj->text());
    if (c.nome.isEmpty())
        return;
    MostraEmpresa(c);
    edtfone->setText(c.fone);
    edtemail->setText(c.email);
}

// Returns true when the record was saved. On an exception the message is shown and the fields stay
// as typed, so the user can correct them and try again.
bool Tfrmcadcli::btsalvaClick()
{
    FichaCliente f = Ficha();
    std::optional<int> codigo;
    try {
        codigo = SalvaCliente(
            f, [] { return PerguntaCliente(QString::fromUtf8("Cliente já cadastrado. Atualizar dados ?!")); });
    } catch (const std::exception& e) {
        AvisoCliente(QString::fromUtf8(e.what()));
        return false;
    }
    // The record is shown again before the result is tested, so the form matches `f` as it stands
    // after the call, also when no code came back.
    Mostra(f);
    if (!codigo) {
        edtnome->setFocus();
        return false;
    }
    // The partner registry hears of it once the form is closed; its answer
    // changes nothing.
    const int salvo = *codigo;
    // The code is captured by value and the timer belongs to qApp, not to this form, because the
    // form may already be destroyed when the event loop runs the call.
    QTimer::singleShot(0, qApp, [salvo] { EnviaParceiro(salvo); });
    return true;
}
