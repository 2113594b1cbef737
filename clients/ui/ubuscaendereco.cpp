/*
 * Shows the current client's data above the grid of its additional addresses and turns the chosen
 * row into the delivery address and fee of the sale at this terminal. EscolherEnderecoEntrega
 * positions the client, fills the dialog through FormActivate and runs it. Button clicks and keys
 * end in the same handlers, which work on the current row of the shared dataset tblcli2. Adding,
 * editing and deleting finish with FormActivate, so the list is read again afterwards. Leaving
 * with ESC writes nothing to the terminal state.
 */
#include "clients/ui/ubuscaendereco.h"

#include "clients/ClientRecord.h"
#include "clients/ClientTables.h"
#include "clients/ui/CamposCliente.h"
#include "clients/ui/uendereco.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrmbuscaendereco::Tfrmbuscaendereco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscaendereco"));
    setWindowTitle(QStringLiteral("Selecionar endereço"));
    lbtitulo = ui::titleBar(this, QStringLiteral("Endereços adicionais do Cliente"), ui::TitleSize::Normal, "lbtitulo");
    lbtitulo->setFont(ui::pointFont(14, true));
    lbtitulo->setAlignment(Qt::AlignCenter);

    auto* g = new QGridLayout;
    // One form row takes two grid rows, the label above its field: edtfone, with linha 3, has its
    // label in grid row 6 and its box in row 7. The spans of each form row add up to 6 columns, 1
    // + 3 + 2 in the first. The pointer comes by reference because the member gets its value here.
    auto campo = [this, g](QLineEdit*& e, const char* nome, const QString& rotulo, int linha, int coluna, int span) {
        e = ui::textField(this, nome, {.access = ui::Access::Shown});
        g->addWidget(ui::label(this, rotulo), linha * 2, coluna, 1, span);
        g->addWidget(e, linha * 2 + 1, coluna, 1, span);
    };
    campo(edtcodigo, "edtcodigo", QStringLiteral("Código"), 0, 0, 1);
    campo(edtnome, "edtnome", QStringLiteral("Nome do Cliente"), 0, 1, 3);
    campo(edtfantasia, "edtfantasia", QStringLiteral("Nome fantasia / Apelido"), 0, 4, 2);
    campo(edtendereco, "edtendereco", QStringLiteral("Endereço"), 1, 0, 3);
    campo(edtnumero, "edtnumero", QStringLiteral("Nro."), 1, 3, 1);
    campo(edtcomplemento, "edtcomplemento", QStringLiteral("Complemento"), 1, 4, 2);
    campo(edtbairro, "edtbairro", QStringLiteral("Bairro"), 2, 0, 2);
    campo(edtcep, "edtcep", QStringLiteral("CEP"), 2, 2, 1);
    campo(edtcidade, "edtcidade", QStringLiteral("Cidade"), 2, 3, 2);
    campo(edtuf, "edtuf", QStringLiteral("UF"), 2, 5, 1);
    campo(edtfone, "edtfone", QStringLiteral("Telefone ( s )"), 3, 0, 2);
    campo(edtcnpj, "edtcnpj", QStringLiteral("CPF / CNPJ"), 3, 2, 2);
    campo(edtie, "edtie", QStringLiteral("RG / Insc.Estadual"), 3, 4, 2);

    DBGridendereco = ui::grid(this, "DBGridendereco");
    DBGridendereco->installEventFilter(this);
    // The captions name the keys that tecla handles, so a key changed there must change here too.
    // The map button has no key.
    QHBoxLayout* botoes = keyButtonRow(*this,
                                       {{btcancela, "btcancela", QStringLiteral("ESC - Cancelar")},
                                        {btnovo, "btnovo", QStringLiteral("INS - Novo")},
                                        {btaltera, "btaltera", QStringLiteral("F2 - Alterar")},
                                        {btapaga, "btapaga", QStringLiteral("DEL - Apagar")},
                                        {btmaps, "btmaps", QStringLiteral("Ver no MAPS")},
                                        {btselecionar, "btselecionar", QStringLiteral("ENTER - Selecionar")}},
                                       {.inFocusChain = false, .minimumHeight = 36, .stretchAt = 5});
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbtitulo);
    v->addLayout(g);
    v->addWidget(DBGridendereco, 1);
    v->addLayout(botoes);
    resize(980, 600);

    connect(btselecionar, &QPushButton::clicked, this, &Tfrmbuscaendereco::btselecionarClick);
    connect(btcancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnovo, &QPushButton::clicked, this, &Tfrmbuscaendereco::btnovoClick);
    connect(btaltera, &QPushButton::clicked, this, &Tfrmbuscaendereco::btalteraClick);
    connect(btapaga, &QPushButton::clicked, this, &Tfrmbuscaendereco::btapagaClick);
    connect(btmaps, &QPushButton::clicked, this, &Tfrmbuscaendereco::btmapsClick);
    // The signal carries the clicked index, which Qt drops because the slot takes no argument; the
    // handler reads the dataset's current row instead.
    connect(DBGridendereco, &QTableView::doubleClicked, this, &Tfrmbuscaendereco::btselecionarClick);

    enderecos_ = ColunasEnderecos(this);
    // The callback is set before the grid is attached, so it is already in place when the columns
    // appear.
    enderecos_->aoTerColunas = [](QTableView& t) { GradeColunas::largura(t, "Endereco", 300); };
    enderecos_->mostraEm(*DBGridendereco);
    ModalDialogs::centreOnMainWindow(*this);
}

// Has to be called before the dialog runs, since the constructor leaves the fields blank. The
// header comes from tblcli and the list from tblcli2; if tblcli is closed or empty, the boxes are
// cleared so that no earlier client's data stays on screen.
void Tfrmbuscaendereco::FormActivate()
{
    DataSet& c = tblcli();
    const std::pair<QLineEdit*, const char*> campos[] = {{edtcodigo, "codigo"},
                                                         {edtnome, "nome"},
                                                         {edtendereco, "endereco"},
                                                         {edtnumero, "numero"},
                                                         {edtcomplemento, "complemento"},
                                                         {edtbairro, "bairro"},
                                                         {edtcep, "cep"},
                                                         {edtcidade, "cidade"},
                                                         {edtuf, "uf"},
                                                         {edtfone, "fone"},
                                                         {edtcnpj, "cnpj"},
                                                         {edtie, "ie"},
                                                         {edtfantasia, "fantasia"}};
    for (const auto& [e, coluna] : campos)
        e->setText(c.Active() && !c.IsEmpty() ? c.FieldByName(QLatin1String(coluna)).AsString() : QString());
    DataSet& e = tblcli2();
    // An open dataset is refreshed to pick up rows just added, changed or deleted; a closed one is
    // opened.
    if (e.Active())
        e.Refresh();
    else
        e.Open();
    DBGridendereco->setFocus();
}

void Tfrmbuscaendereco::btselecionarClick()
{
    DataSet& e = tblcli2();
    if (!e.Active() || e.IsEmpty()) {
        AvisoCliente(QStringLiteral("Não foi selecionado endereço para entrega !"));
        return;
    }
    TerminalState& s = terminal();
    // Address and fee are stored before the movement type is shown and the total worked out again,
    // so both steps run with the new choice already in the terminal state.
    s.Venda_Endereco_entrega = e.FieldByName(QStringLiteral("indice")).AsInteger();
    s.Terminal_Vl_Frete = e.FieldByName(QStringLiteral("taxa")).AsFloat();
    MostrarTipoMovimento();
    MostraNaTela(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
    accept();
}

// The mode is set before FormShow so that the editor knows it when it prepares its fields. The
// result of the dialog is not looked at: the list is read again after a cancel too.
void Tfrmbuscaendereco::editarEndereco(bool novo)
{
    Tfrmendereco f(this);
    f.novo = novo;
    f.FormShow();
    ModalDialogs::exec(f, {f.windowTitle()});
    FormActivate();
}

void Tfrmbuscaendereco::btnovoClick() { editarEndereco(true); }

void Tfrmbuscaendereco::btalteraClick()
{
    DataSet& e = tblcli2();
    if (!e.Active() || e.IsEmpty()) {
        AvisoCliente(QStringLiteral("Não existe endereço para alterar !"));
        return;
    }
    editarEndereco(false);
}

// The access right is tested first, then the row, and the question comes last, so a user without
// the right is never asked to confirm. Answering no leaves everything as it was.
void Tfrmbuscaendereco::btapagaClick()
{
    if (!saleScreens().CheckAccess(200)) {
        AvisoCliente(QStringLiteral("Usuário não autorizado a executar a operação !"));
        return;
    }
    DataSet& e = tblcli2();
    if (!e.Active() || e.IsEmpty()) {
        AvisoCliente(QStringLiteral("Não foi selecionado endereço para excluir !"));
        return;
    }
    if (!PerguntaCliente(QStringLiteral("O endereço selecionado será excluído ?!")))
        return;
    // The client code is taken from the box that FormActivate filled, not from tblcli; a blank box
    // would give 0.
    ApagaEndereco(edtcodigo->text().toInt(), edtnome->text(), e.FieldByName(QStringLiteral("indice")).AsInteger());
    FormActivate();
}

void Tfrmbuscaendereco::btmapsClick()
{
    DataSet& e = tblcli2();
    // Without a current row each part becomes an empty string, so the call below needs no check of
    // its own and hands over the message for an empty address.
    auto parte = [&e](const char* coluna) {
        return e.Active() && !e.IsEmpty() ? e.FieldByName(QLatin1String(coluna)).AsString() : QString();
    };
    MostraNoMapa(
        {parte("endereco"), parte("numero"), parte("complemento"), parte("bairro"), parte("cep"), parte("cidade")},
        parte("uf"), QStringLiteral("O endereço está vazio e não pode ser visualizado no MAPS !"));
}

// Returns true when the key was used up, which tells both callers below not to pass it on.
bool Tfrmbuscaendereco::tecla(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btselecionarClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_F2: btalteraClick(); return true;
    case Qt::Key_Delete: btapagaClick(); return true;
    default: return false;
    }
}

// The grid has the focus after FormActivate and would handle keys such as Enter or F2 itself, so
// they are taken here before it sees them.
bool Tfrmbuscaendereco::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridendereco && event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves keys pressed while the focus is outside the grid, once the focused widget has ignored
// them.
void Tfrmbuscaendereco::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key()))
        QDialog::keyPressEvent(event);
}

// Nothing opens when the client is not found. The lookup must come first because FormActivate
// reads whatever client tblcli stands on.
void EscolherEnderecoEntrega(int cliente)
{
    if (!LocalizaCliente(cliente))
        return;
    Tfrmbuscaendereco f(ModalDialogs::mainWindow());
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
}
