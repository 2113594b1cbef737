/*
 * Two client lists on one base: TListaClientes holds the grid, the contact and address tabs, the
 * keys, the editing and the result, Tfrmbuscacli adds the upkeep of the registry, and Tfrmconscli
 * adds past sales. They work on shared tables, so the current row of tblcli is the selection. The
 * caller sets filtro, codigo and ordenacao before FormShow, which opens the list from them. Typing
 * builds busca_, BuscaMudou turns it into a jump or a filter, and Resultado reads the chosen row
 * after the dialog closes.
 */
#include "clients/ui/ubuscacli.h"

#include "clients/ClientRecord.h"
#include "clients/ClientSearch.h"
#include "clients/ClientTables.h"
#include "clients/ui/CamposCliente.h"
#include "core/ui/GradeColunas.h"
#include "clients/ui/ucadcli.h"
#include "clients/ui/ucontato.h"
#include "clients/ui/uendereco.h"
#include "clients/ui/ufiltro.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "platform/desktop/Desktop.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

namespace {

// Both dialogs read and write these two files in the program folder, so a column moved in one
// shows up moved in the other.
const QString kLayoutClientes = QStringLiteral("gridbuscacli.cnf");
const QString kLayoutEnderecos = QStringLiteral("gridbuscaclienderecos.cnf");

// A static inside a function exists from its first use, whatever the order in which the program's
// other statics are built. It is empty until a report is installed, so it is tested before being
// called.
std::function<void()>& cartoes()
{
    static std::function<void()> f;
    return f;
}

// The same kind of holder for redoing a sale: the callback takes the sale's number and answers
// whether it worked.
std::function<bool(int)>& refazerVenda()
{
    static std::function<bool(int)> f;
    return f;
}

// The common test for a usable row: a closed table, an empty one and a record number of 0 or less
// all fail it.
bool linhaAtual(DataSet& t) { return t.Active() && !t.IsEmpty() && t.RecNo() > 0; }

QString texto(DataSet& t, const char* coluna) { return t.FieldByName(QLatin1String(coluna)).AsString(); }

// Opens a small editor modally, after `novo` is set. Its saves leave the
// client table on the client saved alone (a keyed read): the list then shows
// its own rows again (its filter and order), on that client.
template <class Form> void abreEditor(QWidget* parent, bool novo)
{
    DataSet& t = tblcli();
    // The list's state is taken before the editor runs, to be compared and put back afterwards.
    const bool filtrada = t.Filtered();
    const QString filtro = t.Filter();
    const QVariantList valores = t.FilterValues();
    const QString indice = t.IndexName();
    {
        // The inner block destroys the editor before the table is examined and perhaps reopened.
        Form f(parent);
        f.novo = novo;
        f.FormShow();
        ModalDialogs::exec(f, {f.windowTitle()});
    }
    // If the editor left filter, values and order as they were, the table is not read again and
    // keeps its position.
    if (t.Active() && t.Filtered() == filtrada && t.Filter() == filtro && t.FilterValues() == valores
        && t.IndexName() == indice)
        return;
    // The row the editor left current, such as a client just created. It has to be taken before
    // Close, which loses the row.
    const QVariant cliente = linhaAtual(t) ? t.FieldByName(QStringLiteral("codigo")).Value() : QVariant();
    t.Close();
    t.SetFilter(filtro, valores);
    t.SetFiltered(filtrada);
    t.SetIndexName(indice);
    t.Open();
    // Returns to that client in the restored list; when the old filter excludes it, nothing is
    // found.
    if (!cliente.isNull())
        t.Locate(QStringLiteral("codigo"), cliente);
}

// Index names by the value of ordenacao. The positions match the items of rgordenacao, and the
// function keys pass the same numbers: F9 sends 2, which is cnpj.
const char* const kIndices[] = {"", "nome", "cnpj", "endereco"};

} // namespace

void TListaClientes::InstalarCartoesConvenio(std::function<void()> report) { cartoes() = std::move(report); }
void Tfrmconscli::InstalarRefazerVenda(std::function<bool(int)> refazer) { refazerVenda() = std::move(refazer); }

// The order of the steps matters: montaDetalhes creates grids and buttons that montaColunas and
// ligaBotoes use, and the confirm and edit buttons must exist before they are connected. No table
// is opened here; that waits for FormShow, when the caller has set its fields.
TListaClientes::TListaClientes(const QString& objeto, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(objeto);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    lbtitulo = new QLabel(titulo, this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    ui::setRole(*lbtitulo, ui::Role::TitleBar);
    lbtitulo->setFixedHeight(34);
    edtbusca = new QLineEdit(this);
    edtbusca->setObjectName(QStringLiteral("edtbusca"));
    // The box merely displays busca_. Keys reach the search through the grid's event filter, so
    // the box takes neither typing nor focus.
    edtbusca->setReadOnly(true);
    edtbusca->setFocusPolicy(Qt::NoFocus);
    QFont negrito = edtbusca->font();
    negrito.setBold(true);
    edtbusca->setFont(negrito);
    ui::setTone(*edtbusca, ui::Tone::Navy);
    rgordenacao = new QComboBox(this);
    rgordenacao->setObjectName(QStringLiteral("rgordenacao"));
    rgordenacao->addItems({QString::fromUtf8("F7 - Código"), QStringLiteral("F8 - Nome"),
                           QStringLiteral("F9 - CPF / CNPJ"), QString::fromUtf8("F6 - Endereço")});
    // Without focus on the order box, typing and the function keys keep going to the grid.
    rgordenacao->setFocusPolicy(Qt::NoFocus);
    dbgrid = ui::grid(this, "dbgrid");
    montaDetalhes();

    btok = ui::button(this, "btok", QStringLiteral("ENTER - Ok"));
    btvolta = ui::button(this, "btvolta", QStringLiteral("ESC - Voltar"));
    btnovo = ui::button(this, "btnovo", QStringLiteral("INS - Novo"));
    btaltera = ui::button(this, "btaltera", QStringLiteral("F2 - Alterar"));
    btfiltro = ui::button(this, "btfiltro", QStringLiteral("F10 - Filtragem"));
    btdesfiltra = ui::button(this, "btdesfiltra", QStringLiteral("F11 - Desfiltrar"));
    btmaps = ui::button(this, "btmaps", QStringLiteral("Ver no MAPS"));

    montaColunas();

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisa:"), this));
    topo->addWidget(edtbusca, 1);
    topo->addWidget(new QLabel(QString::fromUtf8("Ordenação"), this));
    topo->addWidget(rgordenacao);
    auto* botoes = new QHBoxLayout;
    // Tfrmbuscacli inserts its delete button at index 4, right after btaltera, so changing this
    // order moves that button too.
    for (QPushButton* b : {btvolta, btok, btnovo, btaltera, btfiltro, btdesfiltra, btmaps})
        botoes->addWidget(b);
    // Kept so that a derived form can add its own buttons once this constructor has finished.
    barraBotoes_ = botoes;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(topo);
    layout->addWidget(dbgrid, 3);
    layout->addWidget(pgdetalhes, 2);
    layout->addLayout(botoes);
    resize(1100, 680);

    ligaBotoes();
    ModalDialogs::centreOnMainWindow(*this);
}

void TListaClientes::montaDetalhes()
{
    pgdetalhes = new QTabWidget(this);
    pgdetalhes->setObjectName(QStringLiteral("pgdetalhes"));
    pgdetalhes->setFocusPolicy(Qt::NoFocus);
    // Builds one tab with the grid on the left and its buttons stacked at the top right. The grid
    // and buttons passed in start as children of the dialog and are taken over by the page through
    // its layout.
    auto pagina = [this](const char* nome, const QString& titulo, QTableView* g, const QList<QPushButton*>& bts) {
        auto* w = new QWidget(pgdetalhes);
        w->setObjectName(QLatin1String(nome));
        auto* l = new QHBoxLayout(w);
        l->addWidget(g, 1);
        auto* col = new QVBoxLayout;
        for (QPushButton* b : bts)
            col->addWidget(b);
        col->addStretch();
        l->addLayout(col);
        pgdetalhes->addTab(w, titulo);
    };
    dbgridcontatos = ui::grid(this, "dbgridcontatos");
    btnovocontato = ui::button(this, "btnovocontato", QStringLiteral("Novo"));
    btalteracontato = ui::button(this, "btalteracontato", QStringLiteral("Alterar"));
    btapagacontato = ui::button(this, "btapagacontato", QStringLiteral("Apagar"));
    pagina("tscontatos", QStringLiteral("Contatos"), dbgridcontatos, {btnovocontato, btalteracontato, btapagacontato});
    dbgridenderecos = ui::grid(this, "dbgridenderecos");
    btnovoendereco = ui::button(this, "btnovoendereco", QStringLiteral("Novo"));
    btalteraendereco = ui::button(this, "btalteraendereco", QStringLiteral("Alterar"));
    btapagaendereco = ui::button(this, "btapagaendereco", QStringLiteral("Apagar"));
    // Created here for both dialogs; the FormShow of the derived form decides whether it is shown.
    btselecionar = ui::button(this, "btselecionar", QStringLiteral("Selecionar"));
    pagina("tsenderecos", QString::fromUtf8("Endereços"), dbgridenderecos,
           {btnovoendereco, btalteraendereco, btapagaendereco, btselecionar});
}

void TListaClientes::montaColunas()
{
    modeloClientes_ = new GradeColunas(&tblcli(),
                                       {{"codigo", "Código"},
                                        {"nome", "Nome / Razão Social"},
                                        {"endereco", "Endereço"},
                                        {"numero", "Número"},
                                        {"complemento", "Complemento"},
                                        {"bairro", "Bairro"},
                                        {"cep", "CEP"},
                                        {"cidade", "Cidade"},
                                        {"uf", "UF"},
                                        {"fone", "Fone"},
                                        {"email", "Email"},
                                        {"cnpj", "CPF / CNPJ"},
                                        {"ie", "Ins.Estadual"},
                                        {"referencia", "Referência do endereço"},
                                        {"fantasia", "Apelido / Nome Fantasia"},
                                        {"email_nfe", "Email p/NFCe"}},
                                       this);
    // The designed widths; a saved layout replaces them.
    modeloClientes_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Código", 70);
        GradeColunas::largura(g, "Nome / Razão Social", 260);
        GradeColunas::largura(g, "Endereço", 220);
        GradeColunas::largura(g, "UF", 40);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutClientes)));
    };
    modeloClientes_->mostraEm(*dbgrid);
    auto* contatos =
        new GradeColunas(&tblcli1(), {{"nome", "Nome / Descrição"}, {"fone", "Telefone"}, {"email", "Email"}}, this);
    contatos->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Nome / Descrição", 260);
        GradeColunas::largura(g, "Telefone", 160);
    };
    contatos->mostraEm(*dbgridcontatos);
    auto* enderecos = ColunasEnderecos(this);
    enderecos->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Endereco", 240);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutEnderecos)));
    };
    enderecos->mostraEm(*dbgridenderecos);
}

void TListaClientes::ligaBotoes()
{
    // One filter serves the three grids and tells them apart by the watched object.
    for (QTableView* g : {dbgrid, dbgridcontatos, dbgridenderecos})
        g->installEventFilter(this);
    connect(btok, &QPushButton::clicked, this, &TListaClientes::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &TListaClientes::btvoltaClick);
    connect(btnovo, &QPushButton::clicked, this, &TListaClientes::btnovoClick);
    connect(btaltera, &QPushButton::clicked, this, &TListaClientes::btalteraClick);
    connect(btfiltro, &QPushButton::clicked, this, &TListaClientes::btfiltroClick);
    connect(btdesfiltra, &QPushButton::clicked, this, &TListaClientes::btdesfiltraClick);
    connect(btmaps, &QPushButton::clicked, this, &TListaClientes::btmapsClick);
    connect(btnovocontato, &QPushButton::clicked, this, &TListaClientes::NovoContato);
    connect(btalteracontato, &QPushButton::clicked, this, &TListaClientes::AlteraContato);
    connect(btapagacontato, &QPushButton::clicked, this, &TListaClientes::ApagaContatoClick);
    connect(btnovoendereco, &QPushButton::clicked, this, &TListaClientes::NovoEndereco);
    connect(btalteraendereco, &QPushButton::clicked, this, &TListaClientes::AlteraEndereco);
    connect(btapagaendereco, &QPushButton::clicked, this, &TListaClientes::ApagaEnderecoClick);
    connect(btselecionar, &QPushButton::clicked, this, &TListaClientes::SelecionaEndereco);
    connect(dbgrid, &QTableView::doubleClicked, this, &TListaClientes::btokClick);
    connect(dbgridcontatos, &QTableView::doubleClicked, this, &TListaClientes::AlteraContato);
    // When picking, a double click takes the address; in upkeep it opens the address for editing.
    // The test is made at the click because modoEscolha_ is set in FormShow, after this
    // connection.
    connect(dbgridenderecos, &QTableView::doubleClicked, this, [this] {
        if (modoEscolha_)
            SelecionaEndereco();
        else
            AlteraEndereco();
    });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // DefineOrdem can set the box without being called again.
    connect(rgordenacao, &QComboBox::activated, this, &TListaClientes::DefineOrdem);
}

void TListaClientes::abreLista(const QString& filtroDaLista)
{
    // Clears a delivery choice left by an earlier opening of the same form, so that it cannot
    // reach the next result.
    Venda_Endereco_entrega = 0;
    Venda_Taxa_entrega = 0;
    DataSet& t = tblcli();
    // Filter and order are set while the table is closed, so that one read on Open brings the
    // list.
    t.Close();
    t.SetFilter(filtroDaLista);
    t.SetFiltered(!filtroDaLista.isEmpty());
    t.SetIndexName(QStringLiteral("nome"));
    t.Open();
    // A code of 0 means no preset client. One that the filter excludes is not found, and the list
    // opens without it.
    if (codigo > 0)
        t.Locate(QStringLiteral("codigo"), codigo);
    rgordenacao->setCurrentIndex(ordenacao);
    // The table was opened by name; this switches to the order asked for when it is a different
    // one.
    aplicaOrdem();
    // The contact and address tables are shared and may still be open from another form: an open
    // one is read again, a closed one is opened.
    for (DataSet* d : {&tblcli1(), &tblcli2()})
        d->Active() ? d->Refresh() : d->Open();
    dbgrid->setFocus();
}

// Changes the filter without closing the table, unlike abreLista, and opens the table if it was
// closed. An empty text turns the filtering off.
void TListaClientes::aplicaFiltro(const QString& f)
{
    DataSet& t = tblcli();
    t.SetFilter(f);
    t.SetFiltered(!f.isEmpty());
    if (!t.Active())
        t.Open();
}

// Moves to the lowest code that begins with the digits typed. The database is asked because a
// prefix match needs the number as text, while the ordering stays numeric. With codes 7, 12 and
// 120, typing 1 or 12 finds 12, and typing 120 finds 120. The answer is false when no code
// matches, or when the table, under its present filter, does not find the one that does.
bool TListaClientes::localizaCodigoPorPrefixo(const QString& texto)
{
    const QVariant c = dm().dbdados.SelectValue(
        QStringLiteral("select codigo from cliente where cast(codigo as varchar(20)) like ? order by codigo limit 1"),
        {texto + u'%'});
    return !c.isNull() && LocalizaNaTabela(tblcli(), QStringLiteral("codigo"), c);
}

void TListaClientes::aplicaOrdem()
{
    DataSet& t = tblcli();
    // ordenacao is a public field, so it is clamped before indexing the array: 7 becomes 3 and -1
    // becomes 0.
    const QString indice = QLatin1String(kIndices[qBound(0, ordenacao, 3)]);
    if (t.IndexName() != indice)
        t.SetIndexName(indice);
}

void TListaClientes::Digita(QChar c)
{
    // AcrescentaBusca works out the new text and is told whether the order is by code. An
    // unchanged text means the key had no effect, so no search is run for it.
    const QString nova = AcrescentaBusca(busca_, c, ordenacao == 0);
    if (nova != busca_)
        DefineBusca(nova);
}

void TListaClientes::DefineBusca(const QString& texto)
{
    // busca_ has to be set first, because BuscaMudou reads it and not the box.
    busca_ = texto;
    edtbusca->setText(texto);
    BuscaMudou();
}

QString TListaClientes::Busca() const { return busca_; }

void TListaClientes::DefineOrdem(int ordem)
{
    ordenacao = qBound(0, ordem, 3);
    rgordenacao->setCurrentIndex(ordenacao);
    aplicaOrdem();
    // A text typed for one order makes no sense in another, so it is dropped. Clearing does not go
    // through BuscaMudou, so the table keeps the filter it has until the next search, tick or
    // filter key.
    busca_.clear();
    edtbusca->clear();
    dbgrid->setFocus();
}

void TListaClientes::btokClick() { Escolhe(); }

void TListaClientes::Escolhe()
{
    DataSet& t = tblcli();
    // Without a delivery address chosen, the fee is the client's own. When an address was chosen,
    // SelecionaEndereco has already set its index and fee, and the test leaves both alone.
    if (Venda_Endereco_entrega < 1 && linhaAtual(t))
        Venda_Taxa_entrega = t.FieldByName(QStringLiteral("vl_frete")).AsFloat();
    accept();
}

void TListaClientes::btvoltaClick()
{
    // Leaves the shared client table without rows after a cancel, so that code reading its current
    // row afterwards finds no client.
    aplicaFiltro(QStringLiteral("codigo<0"));
    reject();
}

bool TListaClientes::recusaAlteracao() const
{
    DataSet& t = tblcli();
    // The entry with code 1 is protected: it is refused here for editing and in btapagaClick for
    // deletion. Having no current row is refused too.
    return !linhaAtual(t) || texto(t, "codigo") == QLatin1String("1");
}

void TListaClientes::btnovoClick()
{
    abreEditor<Tfrmcadcli>(this, true);
    dbgrid->setFocus();
}

void TListaClientes::btalteraClick()
{
    if (recusaAlteracao()) {
        AvisoCliente(QString::fromUtf8("O cadastro selecionado não pode ser alterado !"));
        return;
    }
    abreEditor<Tfrmcadcli>(this, false);
    dbgrid->setFocus();
}

void TListaClientes::btfiltroClick()
{
    Tfrmfiltro f(this);
    ModalDialogs::exec(f, {f.windowTitle()});
    // Nothing is read back from the filter form here; the focus returns to the grid so that typing
    // searches again.
    dbgrid->setFocus();
}

void TListaClientes::btdesfiltraClick()
{
    // Takes away the whole filter, the caller's part included. The typed text and the tick boxes
    // are not reset, so they count again at the next change.
    aplicaFiltro(QString());
    dbgrid->setFocus();
}

void TListaClientes::btmapsClick()
{
    // The map shows the address from the grid that last had the focus. eventFilter keeps the flag,
    // which still holds when the button itself is clicked.
    DataSet& t = enderecoComFoco_ ? tblcli2() : tblcli();
    QString textoMapa;
    if (linhaAtual(t))
        textoMapa = TextoDoMapa({texto(t, "endereco"), texto(t, "numero"), texto(t, "complemento"), texto(t, "bairro"),
                                 texto(t, "cep"), texto(t, "cidade")},
                                texto(t, "uf"));
    // Covers both a table without a current row and a row from which TextoDoMapa makes no text.
    if (textoMapa.isEmpty()) {
        AvisoCliente(QString::fromUtf8("O endereço está vazio e não pode ser visualizado no MAPS !"));
        return;
    }
    // fromEncoded takes its input as already percent-encoded, so EnderecoDoMapa has to deliver it
    // in that form.
    currentDesktop().openUrl(QUrl::fromEncoded(EnderecoDoMapa(textoMapa).toLatin1()));
}

void TListaClientes::NovoContato() { abreEditor<Tfrmcontato>(this, true); }

void TListaClientes::AlteraContato()
{
    if (!linhaAtual(tblcli1())) {
        AvisoCliente(QString::fromUtf8("Não existe contato para alterar !"));
        return;
    }
    abreEditor<Tfrmcontato>(this, false);
}

void TListaClientes::ApagaContatoClick()
{
    // Deleting asks for right 200, whereas adding and editing a contact are not checked in this
    // class.
    if (!VerificarAcesso(200)) {
        AvisoCliente(QString::fromUtf8("Usuário não autorizado a executar a operação !"));
        return;
    }
    DataSet& c = tblcli1();
    // The row is tested before the question, so with no contact current the method ends silently
    // instead of asking.
    if (!linhaAtual(c) || !PerguntaCliente(QString::fromUtf8("O contato selecionado será excluído ?!")))
        return;
    DataSet& t = tblcli();
    ApagaContato(t.FieldByName(QStringLiteral("codigo")).AsInteger(), texto(t, "nome"),
                 c.FieldByName(QStringLiteral("indice")).AsInteger());
    // The deletion goes through ApagaContato and not through this table, so the grid would keep
    // showing the contact without a new read.
    c.Refresh();
}

void TListaClientes::NovoEndereco()
{
    // An address belongs to a client, so without a current client no editor opens.
    if (!linhaAtual(tblcli()))
        return;
    abreEditor<Tfrmendereco>(this, true);
}

void TListaClientes::AlteraEndereco()
{
    if (!linhaAtual(tblcli2())) {
        AvisoCliente(QString::fromUtf8("Não existe endereço para alterar !"));
        return;
    }
    abreEditor<Tfrmendereco>(this, false);
}

void TListaClientes::ApagaEnderecoClick()
{
    if (!VerificarAcesso(200)) {
        AvisoCliente(QString::fromUtf8("Usuário não autorizado a executar a operação !"));
        return;
    }
    DataSet& e = tblcli2();
    if (!linhaAtual(e)) {
        AvisoCliente(QString::fromUtf8("Não foi selecionado endereço para excluir !"));
        return;
    }
    // Asked after the right and the row have been checked, so the user is not asked to confirm
    // something that would then be refused.
    if (!PerguntaCliente(QString::fromUtf8("O endereço selecionado será excluído ?!")))
        return;
    DataSet& t = tblcli();
    ApagaEndereco(t.FieldByName(QStringLiteral("codigo")).AsInteger(), texto(t, "nome"),
                  e.FieldByName(QStringLiteral("indice")).AsInteger());
    e.Refresh();
}

void TListaClientes::SelecionaEndereco()
{
    DataSet& e = tblcli2();
    if (!linhaAtual(e))
        return;
    // Index and fee are set before Escolhe, which takes an index below 1 as no address chosen and
    // would put the client's own fee in place of this one.
    Venda_Endereco_entrega = e.FieldByName(QStringLiteral("indice")).AsInteger();
    Venda_Taxa_entrega = e.FieldByName(QStringLiteral("taxa")).AsFloat();
    Escolhe();
}

// To be called after the dialog has closed, since it depends on the dialog's result. A cancel, or
// an acceptance without a current row, gives a default ClienteEscolhido. Otherwise the whole row
// is copied by field name, so the caller keeps the client's data even when the shared table moves
// on.
ClienteEscolhido TListaClientes::Resultado() const
{
    ClienteEscolhido r;
    DataSet& t = tblcli();
    if (result() == QDialog::Accepted && linhaAtual(t)) {
        r.codigo = t.FieldByName(QStringLiteral("codigo")).AsInteger();
        QVariantMap linha;
        for (const QString& nome : t.FieldNames())
            linha.insert(nome, t.FieldByName(nome).Value());
        r.cliente = linha;
        r.Venda_Endereco_entrega = Venda_Endereco_entrega;
        r.Venda_Taxa_entrega = Venda_Taxa_entrega;
    }
    return r;
}

void TListaClientes::done(int r)
{
    // accept and reject both end in done, so the column layouts are saved after a choice and after
    // a cancel alike.
    GridLayoutFile::write(ProgramFolder::file(kLayoutClientes), GridLayoutFile::capture(*dbgrid));
    GridLayoutFile::write(ProgramFolder::file(kLayoutEnderecos), GridLayoutFile::capture(*dbgridenderecos));
    QDialog::done(r);
    LiberaMemoria();
}

// Keys of the client grid; true tells eventFilter that the key is used up.
bool TListaClientes::teclaDaLista(int tecla)
{
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return true;
    case Qt::Key_Escape: btvoltaClick(); return true;
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_F2:
        // In upkeep btaltera is hidden, yet F2 still edits. When picking, F2 works just while the
        // button can be seen. In both cases the key is swallowed.
        if (btaltera->isVisible() || !modoEscolha_)
            btalteraClick();
        return true;
    // The argument is the position in the order box, which does not follow the order of the
    // function keys.
    case Qt::Key_F6: DefineOrdem(3); return true;
    case Qt::Key_F7: DefineOrdem(0); return true;
    case Qt::Key_F8: DefineOrdem(1); return true;
    case Qt::Key_F9: DefineOrdem(2); return true;
    case Qt::Key_F10: btfiltroClick(); return true;
    case Qt::Key_F11: btdesfiltraClick(); return true;
    default: return false;
    }
}

bool TListaClientes::eventFilter(QObject* watched, QEvent* event)
{
    // The focus is noted here but the event is not used up; it goes on to the base class below,
    // and the grid still receives it.
    if (event->type() == QEvent::FocusIn && (watched == dbgrid || watched == dbgridcontatos))
        enderecoComFoco_ = false;
    if (event->type() == QEvent::FocusIn && watched == dbgridenderecos)
        enderecoComFoco_ = true;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    if (watched == dbgrid) {
        if (tecla == Qt::Key_Delete) {
            // Deleting a client exists in the registry form alone. In the inquiry the cast gives
            // null and the key is swallowed without effect.
            if (auto* self = qobject_cast<Tfrmbuscacli*>(this))
                self->btapagaClick();
            return true;
        }
        // Comes before the test for printable text, because keys such as Enter, Escape and
        // Backspace can also carry a text, made of a control character.
        if (teclaDaLista(tecla))
            return true;
        if (tecla == Qt::Key_Backspace) {
            // Sent on as a control character, so erasing takes the same way through
            // AcrescentaBusca as typing does.
            Digita(u'\b');
            return true;
        }
        // Codes from 32 up are text, the blank included. Lower ones are control characters, such
        // as Ctrl with a letter gives, and are left to the grid along with the arrows.
        if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32) {
            Digita(k->text().at(0));
            return true;
        }
        return false;
    }
    // Past this point the key comes from the contact or the address grid, and one flag picks the
    // matching action for both.
    const bool contatos = watched == dbgridcontatos;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: contatos ? AlteraContato() : AlteraEndereco(); return true;
    case Qt::Key_Insert: contatos ? NovoContato() : NovoEndereco(); return true;
    case Qt::Key_Delete: contatos ? ApagaContatoClick() : ApagaEnderecoClick(); return true;
    // Goes back to the client list instead of closing the dialog; a second Escape, now on that
    // list, cancels.
    case Qt::Key_Escape: dbgrid->setFocus(); return true;
    default: return false;
    }
}

// --- Tfrmbuscacli -------------------------------------------------------------

Tfrmbuscacli::Tfrmbuscacli(QWidget* parent)
    : TListaClientes(QStringLiteral("frmbuscacli"), QStringLiteral("Cadastro de Agentes"), parent)
{
    setWindowTitle(QStringLiteral("Pesquisa no Cadastro de Clientes"));
    cbcliente = new QCheckBox(QStringLiteral("Cliente"), this);
    cbcliente->setObjectName(QStringLiteral("cbcliente"));
    cbfornece = new QCheckBox(QStringLiteral("Fornecedor"), this);
    cbfornece->setObjectName(QStringLiteral("cbfornece"));
    // As with the order box, the ticks must not take the focus from the grid, where typing is
    // picked up.
    for (QCheckBox* c : {cbcliente, cbfornece})
        c->setFocusPolicy(Qt::NoFocus);
    btapaga = ui::button(this, "btapaga", QStringLiteral("DEL - Apagar"));
    btcartao = ui::button(this, "btcartao", QString::fromUtf8("Cartão Convênio"));
    btexportar = ui::button(this, "btexportar", QStringLiteral("Exportar CSV"));
    // The base constructor created this layout as a QHBoxLayout, which is what makes the static
    // cast valid.
    auto* barra = static_cast<QHBoxLayout*>(barraBotoes_);
    barra->insertWidget(4, btapaga);
    barra->addWidget(btcartao);
    barra->addWidget(btexportar);
    barra->addStretch();
    barra->addWidget(cbcliente);
    barra->addWidget(cbfornece);
    // Suppliers in bold.
    modeloClientes_->negrito = [](DataSet& t, int linha) {
        // The position is looked up by name for the row being drawn; when the table has no such
        // field, -1 gives the normal weight.
        const int coluna = t.FieldNames().indexOf(QStringLiteral("fornecedor"));
        return coluna >= 0 && t.ValueAt(linha, coluna).toBool();
    };
    dbgrid->setStyleSheet(QStringLiteral("QTableView::item:selected { background: #000080; color: white; }"));
    connect(btapaga, &QPushButton::clicked, this, &Tfrmbuscacli::btapagaClick);
    connect(btexportar, &QPushButton::clicked, this, &Tfrmbuscacli::btexportarClick);
    connect(btcartao, &QPushButton::clicked, this, [this] {
        // The installed report is called with the table on the first row of the list; without a
        // report the click merely moves there.
        tblcli().First();
        if (cartoes())
            cartoes()();
        dbgrid->setFocus();
    });
    // The clicked signal comes from the user and not from setChecked, so presetting a box before
    // FormShow does not open the table early.
    for (QCheckBox* c : {cbcliente, cbfornece})
        connect(c, &QCheckBox::clicked, this, [this] { aplicaFiltro(FiltroDaLista()); });
}

QString Tfrmbuscacli::FiltroDaLista() const
{
    // Put together afresh from the caller's filter, the two boxes and the typed text, so that
    // changing one of them keeps the others in force.
    return FiltroListaClientes(filtro, cbcliente->isChecked(), cbfornece->isChecked(), busca_);
}

void Tfrmbuscacli::FormShow()
{
    // consulta splits the form in two: when true a client is picked, when false the registry is
    // maintained. It has to be set before this call, which also decides what a double click on an
    // address does.
    modoEscolha_ = consulta;
    btselecionar->setVisible(consulta);
    if (consulta) {
        // Picking starts by name, whatever order the request carried.
        ordenacao = 1;
    } else {
        // In upkeep the confirm button edits, so the separate edit button would do the same and is
        // hidden.
        btok->setText(QStringLiteral("ENTER - Alterar"));
        btaltera->hide();
    }
    abreLista(FiltroDaLista());
}

void Tfrmbuscacli::btokClick()
{
    // Upkeep has nothing to hand back, so confirming opens the client for editing and the list
    // stays open.
    if (consulta)
        Escolhe();
    else
        btalteraClick();
}

// Prefers a jump to a filter: on a match the rows stay listed and just the current one changes,
// and the filter with the typed text comes in when the jump fails. An emptied text brings back the
// list as the caller's filter and the boxes define it.
void Tfrmbuscacli::BuscaMudou()
{
    if (busca_.isEmpty()) {
        aplicaFiltro(FiltroDaLista());
        return;
    }
    if (ordenacao == 0) {
        // The filter is taken off first, so that a code is also found when the boxes or the
        // caller's filter would hide that client. If no code begins with the digits, the usual
        // filter returns.
        aplicaFiltro(QString());
        if (!localizaCodigoPorPrefixo(busca_))
            aplicaFiltro(FiltroDaLista());
        return;
    }
    DataSet& t = tblcli();
    // The name is what is searched here even when the list is ordered by cnpj or address. A text
    // not found there goes into the filter built by FiltroDaLista.
    if (!t.Locate(QStringLiteral("nome"), busca_, LocateOptions{true, true}))
        aplicaFiltro(FiltroDaLista());
}

void Tfrmbuscacli::btapagaClick()
{
    if (!VerificarAcesso(200)) {
        AvisoCliente(QString::fromUtf8("Usuário não autorizado a executar a operação !"));
        return;
    }
    DataSet& t = tblcli();
    if (!linhaAtual(t))
        return;
    // The same protected entry that recusaAlteracao keeps from being edited.
    if (texto(t, "codigo") == QLatin1String("1")) {
        AvisoCliente(QString::fromUtf8("O cadastro selecionado não pode ser excluído !"));
        return;
    }
    if (!PerguntaCliente(QString::fromUtf8("O cadastro selecionado será excluído ?!")))
        return;
    // ApagaCliente can refuse by throwing. The exception's text is then shown as the notice, and
    // the method leaves before the refresh with the list unchanged.
    try {
        ApagaCliente(t.FieldByName(QStringLiteral("codigo")).AsInteger(), texto(t, "nome"));
    } catch (const std::exception& e) {
        AvisoCliente(QString::fromUtf8(e.what()));
        return;
    }
    // The row was removed outside this table, so it disappears from the grid with this new read.
    t.Refresh();
}

void Tfrmbuscacli::btexportarClick()
{
    if (!AutorizacaoSuperusuario(2100, QString::fromUtf8("Exportação de Clientes para CSV")))
        return;
    // Written before the export starts, so the log has the entry even if the export does not
    // finish.
    GravaLogDiario(QString::fromUtf8("EXPORTAÇÃO DO CADASTRO DE CLIENTES PARA CSV"));
    ExportaExcel(*dbgrid);
}

// --- Tfrmconscli --------------------------------------------------------------

Tfrmconscli::Tfrmconscli(QWidget* parent)
    : TListaClientes(QStringLiteral("frmconscli"), QStringLiteral("Consulta no cadastro de clientes"), parent)
{
    setWindowTitle(QStringLiteral("Consulta no cadastro de clientes"));
    // Unlike the client tables these two queries belong to the form and are destroyed with it, so
    // two open inquiries would not disturb each other's sales.
    vendas_ = new DataSet(QStringLiteral("qrvendas"), this);
    vendas_->SetDatabase(&dm().dbdados);
    itens_ = new DataSet(QStringLiteral("qritens"), this);
    itens_->SetDatabase(&dm().dbdados);
    dbgridvendas = ui::grid(this, "dbgridvendas");
    dbgriditens = ui::grid(this, "dbgriditens");
    btrefazer = ui::button(this, "btrefazer", QStringLiteral("Refazer esta venda"));
    auto* w = new QWidget(pgdetalhes);
    w->setObjectName(QStringLiteral("tsvendas"));
    auto* l = new QHBoxLayout(w);
    l->addWidget(dbgridvendas, 1);
    l->addWidget(dbgriditens, 2);
    l->addWidget(btrefazer, 0, Qt::AlignTop);
    pgdetalhes->addTab(w, QStringLiteral("Vendas"));
    (new GradeColunas(vendas_, {{"data", "Data"}, {"hora", "Hora"}, {"total", "Total R$"}}, this))
        ->mostraEm(*dbgridvendas);
    (new GradeColunas(itens_,
                      {{"descricao", "Descrição do Produto"},
                       {"qtde", "Qtde."},
                       {"unitario", "Vl.Líq.Unit.R$"},
                       {"total", "Total R$"}},
                      this))
        ->mostraEm(*dbgriditens);
    // The sales are read when their tab comes to the front, so paging through clients on the other
    // tabs costs no query on sales.
    connect(pgdetalhes, &QTabWidget::currentChanged, this, [this, w](int) {
        if (pgdetalhes->currentWidget() == w)
            AbreVendas();
    });
    // Keeps the items in step with the sale: moving in the sales grid closes the item query, gives
    // it the new number and opens it again. Without a current sale the items are left as
    // AbreVendas set them.
    connect(vendas_, &DataSet::scrolled, this, [this] {
        if (linhaAtual(*vendas_)) {
            itens_->Close();
            itens_->SetParam(QStringLiteral("numero"), vendas_->FieldByName(QStringLiteral("numero")).AsInteger());
            itens_->Open();
        }
    });
    connect(btrefazer, &QPushButton::clicked, this, &Tfrmconscli::btrefazerClick);
}

DataSet& Tfrmconscli::qrvendas() { return *vendas_; }
DataSet& Tfrmconscli::qritens() { return *itens_; }

void Tfrmconscli::FormShow()
{
    // The inquiry is for picking, so an address can be selected by button or double click. The
    // order the caller asked for is kept, where the registry would force the name.
    modoEscolha_ = true;
    btselecionar->show();
    abreLista(FiltroConsultaInicial(filtro));
}

void Tfrmconscli::BuscaMudou()
{
    const bool porCodigo = ordenacao == 0;
    // Here each change of the text goes into the filter straight away, without trying a jump first
    // as the registry does. In code order the current row then also moves to the lowest code with
    // that beginning, if the filtered list has it.
    aplicaFiltro(FiltroConsultaBusca(busca_, porCodigo));
    if (porCodigo && !busca_.isEmpty())
        localizaCodigoPorPrefixo(busca_);
}

bool Tfrmconscli::recusaAlteracao() const
{
    DataSet& t = tblcli();
    // Differs from the base when no row is current: that case is not refused here, just the entry
    // with code 1.
    return linhaAtual(t) && texto(t, "codigo") == QLatin1String("1");
}

// Both queries are closed and given their text and parameters before the sales open. Opening them
// may already signal a scroll, and the handler connected in the constructor then needs the item
// query ready.
void Tfrmconscli::AbreVendas()
{
    DataSet& t = tblcli();
    vendas_->Close();
    itens_->Close();
    vendas_->SetSQL(
        QStringLiteral("select numero,data,hora,total from cupom where codigo=:codigo order by numero desc"));
    vendas_->SetParam(QStringLiteral("codigo"),
                      linhaAtual(t) ? t.FieldByName(QStringLiteral("codigo")).AsInteger() : -1);
    // The net unit price is the gross price less rounding, less the percentage taken on the gross:
    // 10.00 with 0.50 rounding and 10 percent gives 10 - 0.50 - 1.00 = 8.50, and 2 units total
    // 17.00. Without coalesce a missing rounding or discount would make the whole price null. The
    // left join keeps an item whose product is no longer in produtos, with an empty description.
    itens_->SetSQL(QStringLiteral(
        "select p.descricao,i.qtde,"
        "i.valor_bruto_unitario-coalesce(i.valor_arredondamento_unitario,0)-"
        "i.valor_bruto_unitario*coalesce(i.desconto_percentual,0)/100 as unitario,"
        "i.qtde*(i.valor_bruto_unitario-coalesce(i.valor_arredondamento_unitario,0)-"
        "i.valor_bruto_unitario*coalesce(i.desconto_percentual,0)/100) as total "
        "from cupom1 i left join produtos p on p.codigo=i.codigo where i.numero=:numero order by i.item"));
    // Stays in force when the client has no sales, so that the item query opens empty.
    itens_->SetParam(QStringLiteral("numero"), -1);
    vendas_->Open();
    if (linhaAtual(*vendas_)) {
        // Descending order puts the latest sale first, so the items shown belong to the sale with
        // the highest number.
        itens_->SetParam(QStringLiteral("numero"), vendas_->FieldByName(QStringLiteral("numero")).AsInteger());
    }
    itens_->Open();
}

void Tfrmconscli::btrefazerClick()
{
    if (!linhaAtual(*vendas_)) {
        AvisoCliente(QStringLiteral("Sem venda selecionada para refazer !"));
        return;
    }
    const int numero = vendas_->FieldByName(QStringLiteral("numero")).AsInteger();
    // The sale is looked up again because it may have been removed since the list was read.
    const bool existe =
        !dm().dbdados.SelectValue(QStringLiteral("select numero from cupom where numero=?"), {numero}).isNull();
    // The holder is tested before the call, since calling an empty std::function throws. A missing
    // sale, no installed callback and a refusal by the callback end in the same notice, with the
    // dialog still open.
    if (!existe || !refazerVenda() || !refazerVenda()(numero)) {
        AvisoCliente(QString::fromUtf8("Não é possível refazer esta venda !"));
        return;
    }
    // Closed after success alone, so that a refusal leaves the sales on view for another try. The
    // dialog then ends like a normal choice, and the current client is returned with the sale
    // redone.
    vendas_->Close();
    itens_->Close();
    Escolhe();
}
