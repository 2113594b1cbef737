/*
 * Shows one client's account entries, filtered by dates, status and type, with sums per due date,
 * and starts their editing, deletion, payment, settlement and printing. btokClick is the hub: it
 * turns the filter fields into a SelecaoFicha, loads the entries, hands them to the two table
 * models and has soma compute the totals. Changes made here run through `grava`, which reports
 * errors, and are followed by a reload. btokClick drops the marks and goes to the first row, while
 * releLista keeps both marks and position, so the choice between them matters.
 */
#include "clients/ui/uconvenio.h"

#include "clients/ui/CamposCliente.h"
#include "clients/ui/ModelosFicha.h"
#include "clients/ui/uedtitem.h"
#include "clients/ui/udev.h"
#include "clients/ui/uqrlistaficha.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ClienteDoCampo.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GridExport.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/ureceita.h"
#include "printing/TextPrinting.h"
#include "core/MoneyText.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const QString kSemCliente = QStringLiteral("Selecione o cliente para realizar a operação !");
const QString kFormaDeSelecao = QStringLiteral("Não é possível efetuar essa operação nessa forma de seleção !");
const QString kDataInicial = QStringLiteral("01/01/2000");
const QString kDataFinal = QStringLiteral("31/12/2099");

// Holds the payment callback shared by all instances of the form. As a local static it is built at
// first use, so it can be installed whatever the order of static initialisation; until then it is
// empty.
Tfrmconvenio::AberturaPagamento& aberturaPagamento()
{
    static Tfrmconvenio::AberturaPagamento abrir;
    return abrir;
}

// Appends the buttons to `botoes` in the order of `itens`; the position in that list is what
// StatusIndex and TipoIndex return. `itens` must not be empty, because the first button is ticked
// at the end.
QGroupBox* grupoDeOpcoes(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                         QList<QRadioButton*>& botoes)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 2, 6, 2);
    l->setSpacing(0);
    for (const QString& item : itens) {
        auto* b = new QRadioButton(item, g);
        // Clicking an option leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
        botoes << b;
    }
    botoes.front()->setChecked(true);
    return g;
}

// Text that is no valid date becomes a null QDate, so a blank filter field reaches the selection
// as "no date".
QDate dataDoTexto(const QLineEdit* e) { return DataValida(e->text()) ? TextoParaData(e->text()) : QDate(); }

using textomoeda::dinheiro;

int indiceMarcado(const QList<QRadioButton*>& botoes)
{
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked())
            return i;
    return 0;
}

} // namespace

// Replaces the callback installed before. While none is installed, btpagamentoClick ends without
// opening anything.
void Tfrmconvenio::InstalarPagamentoConvenio(AberturaPagamento abrir) { aberturaPagamento() = std::move(abrir); }

Tfrmconvenio::Tfrmconvenio(QWidget* parent)
    : QDialog(parent), modelo_(new ModeloLancamentos(this)), resumo_(new ModeloVencimentos(this))
{
    setObjectName(QStringLiteral("frmconvenio"));
    setWindowTitle(QStringLiteral("Ficha financeira"));
    titulo = ui::titleBar(this, QStringLiteral("Controle de créditos (Convênio)"), ui::TitleSize::Normal, "titulo");
    titulo->setFont(ui::pointFont(14, true));
    titulo->setAlignment(Qt::AlignCenter);

    // The order counts: montaListas creates pndevedores, which montaTotais and montaAcoes use as
    // parent, and montaAcoes creates btvoltar for the footer below.
    QHBoxLayout* filtros = montaFiltros();
    QHBoxLayout* grades = montaListas();
    QGridLayout* totais = montaTotais();
    QHBoxLayout* acoes = montaAcoes();

    auto* painel = new QVBoxLayout(pndevedores);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addLayout(grades, 1);
    painel->addLayout(totais);
    painel->addLayout(acoes);
    // Hidden until btokClick has loaded a client's entries. btvoltar is a child of the dialog and
    // not of this panel, so it stays visible meanwhile.
    pndevedores->hide();

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btvoltar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(titulo);
    layout->addLayout(filtros);
    layout->addWidget(pndevedores, 1);
    // Until a client's entries are shown, the room below the filters stays
    // empty: the filters keep their place under the title.
    layout->addStretch(0);
    layout->addLayout(rodape);
    resize(1340, 700); // with its frame, inside a 1366 x 768 screen

    ligaTeclas();
    ligaBotoes();
    ModalDialogs::centreOnMainWindow(*this);
}

// Frames two date fields and their period button. The widgets come in as children of the form;
// adding them to the box's layout makes them children of the box.
QGroupBox* Tfrmconvenio::periodo(const char* nome, const char* titulo, QLineEdit* de, QLineEdit* ate, QPushButton* bt)
{
    auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QGridLayout(g);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(new QLabel(QStringLiteral("Data Inicio"), g), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Data Fim"), g), 0, 1);
    l->addWidget(de, 1, 0);
    l->addWidget(ate, 1, 1);
    l->addWidget(bt, 1, 2);
    return g;
}

QHBoxLayout* Tfrmconvenio::montaFiltros()
{
    edtdti = ui::dateField(this, "edtdti", ui::Access::Typed, 96);
    edtdtf = ui::dateField(this, "edtdtf", ui::Access::Typed, 96);
    btdatas = ui::button(this, "btdatas", QStringLiteral("..."), ui::Focus::Taken);
    edtdtivenc = ui::dateField(this, "edtdtivenc", ui::Access::Typed, 96);
    edtdtfvenc = ui::dateField(this, "edtdtfvenc", ui::Access::Typed, 96);
    SpeedButton1 = ui::button(this, "SpeedButton1", QStringLiteral("..."), ui::Focus::Taken);
    for (QPushButton* b : {btdatas, SpeedButton1})
        b->setFixedWidth(30);
    QGroupBox* lancamento = periodo("gblancamento", "Dt.Lançamento", edtdti, edtdtf, btdatas);
    QGroupBox* vencimento = periodo("gbvencimento", "Dt.Vencimento", edtdtivenc, edtdtfvenc, SpeedButton1);

    QGroupBox* gcliente = montaCliente();

    // Selecao casts the position of the ticked button to StatusConta, and below to TipoConta, so
    // the captions must keep the order of those enums. The F7 to F9 keys rely on the same order.
    rgc = grupoDeOpcoes(this, "rgc", QStringLiteral("Status da conta"),
                        {QStringLiteral("F7 - Em aberto"), QStringLiteral("F8 - Quitado"), QStringLiteral("F9 - Tudo")},
                        status_);
    rgt = grupoDeOpcoes(this, "rgt", QStringLiteral("Lançamentos"),
                        {QStringLiteral("Convênio"), QStringLiteral("Títulos a Receber"), QStringLiteral("Tudo")},
                        tipos_);
    btok = ui::button(this, "btok", QStringLiteral("Ok"), ui::Focus::Taken);
    btok->setMinimumHeight(48);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(lancamento);
    filtros->addWidget(vencimento);
    filtros->addWidget(gcliente, 1);
    filtros->addWidget(rgc);
    filtros->addWidget(rgt);
    filtros->addWidget(btok);
    return filtros;
}

QGroupBox* Tfrmconvenio::montaCliente()
{
    edtcodigo = ui::textField(this, "edtcodigo", {.width = 90});
    edtnome = ui::textField(this, "edtnome");
    // The name follows from the client that was looked up and is not typed; without focus, Tab
    // skips it.
    edtnome->setReadOnly(true);
    edtnome->setFocusPolicy(Qt::NoFocus);
    btbuscacli = ui::button(this, "btbuscacli", QStringLiteral("..."), ui::Focus::Taken);
    btbuscacli->setFixedWidth(30);
    btbuscadevedores = ui::button(this, "btbuscadevedores", QStringLiteral("Devedores"), ui::Focus::Taken);
    auto* gcliente = new QGroupBox(QStringLiteral("Cliente"), this);
    gcliente->setObjectName(QStringLiteral("gbcliente"));
    auto* lcliente = new QGridLayout(gcliente);
    lcliente->setContentsMargins(6, 2, 6, 4);
    lcliente->addWidget(new QLabel(QStringLiteral("Código"), gcliente), 0, 0);
    lcliente->addWidget(new QLabel(QStringLiteral("Nome"), gcliente), 0, 2);
    lcliente->addWidget(edtcodigo, 1, 0);
    lcliente->addWidget(btbuscacli, 1, 1);
    lcliente->addWidget(edtnome, 1, 2);
    lcliente->addWidget(btbuscadevedores, 1, 3);
    lcliente->setColumnStretch(2, 1);
    return gcliente;
}

QHBoxLayout* Tfrmconvenio::montaListas()
{
    // The list, the sums per due date, the totals and the actions.
    pndevedores = new QWidget(this);
    pndevedores->setObjectName(QStringLiteral("pndevedores"));
    dbgridficha = ui::readOnlyGrid(pndevedores, "dbgridficha", {.wholeRows = false, .rowHeight = 21});
    dbgridficha->setModel(modelo_);
    // One width per column of the model. The loop runs to columnCount, so a column added to
    // ModeloLancamentos needs a width here as well.
    const int larguras[] = {78, 78, 230, 84, 84, 80, 84, 74, 100, 90, 80, 70, 150};
    for (int c = 0; c < modelo_->columnCount(); ++c)
        dbgridficha->setColumnWidth(c, larguras[c]);
    DBGridvencficha = ui::readOnlyGrid(pndevedores, "DBGridvencficha", {.wholeRows = false, .rowHeight = 21});
    DBGridvencficha->setModel(resumo_);
    DBGridvencficha->setColumnWidth(0, 78);
    for (int c = 1; c < resumo_->columnCount(); ++c)
        DBGridvencficha->setColumnWidth(c, 82);
    // The fixed width leaves extra room in the row to the entry list, which has the stretch.
    DBGridvencficha->setFixedWidth(430);
    auto* grades = new QHBoxLayout;
    grades->addWidget(dbgridficha, 1);
    grades->addWidget(DBGridvencficha);
    return grades;
}

QGridLayout* Tfrmconvenio::montaTotais()
{
    edttotal =
        ui::textField(pndevedores, "edttotal", {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtpgtovenda = ui::textField(pndevedores, "edtpgtovenda",
                                 {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtestornos = ui::textField(pndevedores, "edtestornos",
                                {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtdevolucoes = ui::textField(pndevedores, "edtdevolucoes",
                                  {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtabatimentos = ui::textField(pndevedores, "edtabatimentos",
                                   {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtajustes = ui::textField(pndevedores, "edtajustes",
                               {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtcr = ui::textField(pndevedores, "edtcr", {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtdesconto = ui::textField(pndevedores, "edtdesconto",
                                {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtliquido = ui::textField(pndevedores, "edtliquido",
                               {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtmarcado = ui::textField(pndevedores, "edtmarcado",
                               {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    // The two credit fields and their captions share a widget of their own, so soma can hide them
    // together.
    pncredito = new QWidget(pndevedores);
    pncredito->setObjectName(QStringLiteral("pncredito"));
    edtlimite =
        ui::textField(pncredito, "edtlimite", {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    edtcredito =
        ui::textField(pncredito, "edtcredito", {.access = ui::Access::Shown, .minimumWidth = 110, .alignRight = true});
    {
        auto* l = new QGridLayout(pncredito);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Crédito R$"), pncredito), 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Limite Disponível R$"), pncredito), 0, 1);
        l->addWidget(edtlimite, 1, 0);
        l->addWidget(edtcredito, 1, 1);
    }
    auto* totais = new QGridLayout;
    totais->setVerticalSpacing(1);
    const struct {
        QLineEdit* edit;
        const char* rotulo;
    } campos[] = {{edttotal, "Convênio (Débitos) R$"}, {edtpgtovenda, "Pagamentos a vista R$"},
                  {edtestornos, "Estornos R$"},        {edtdevolucoes, "Devoluções R$"},
                  {edtabatimentos, "Pagamentos R$"},   {edtajustes, "Ajustes R$"},
                  {edtcr, "Títulos a receber R$"},     {edtdesconto, "Desconto R$"},
                  {edtliquido, "Líquido R$"},          {edtmarcado, "Marcado R$"}};
    int n = 0;
    for (const auto& c : campos) {
        // Six fields to a line, each line taking a caption row and a field row. For the eighth
        // field n is 7: 7 / 6 * 2 gives row 2 and 7 % 6 gives column 1, with the edit in row 3.
        // The integer division has to come before the multiplication.
        const int linha = n / 6 * 2, coluna = n % 6;
        totais->addWidget(new QLabel(QString::fromUtf8(c.rotulo), pndevedores), linha, coluna);
        totais->addWidget(c.edit, linha + 1, coluna);
        ++n;
    }
    // The ten fields end at column 3 of the second line, and this panel takes columns 4 and 5. An
    // eleventh field would land on top of it.
    totais->addWidget(pncredito, 2, 4, 2, 2);
    QFont negrito = edtliquido->font();
    negrito.setBold(true);
    edtliquido->setFont(negrito);
    return totais;
}

QHBoxLayout* Tfrmconvenio::montaAcoes()
{
    btnovo = ui::button(pndevedores, "btnovo", QStringLiteral("INS- Novo"), ui::Focus::Taken);
    btaltera = ui::button(pndevedores, "btaltera", QStringLiteral("ENTER - Alterar"), ui::Focus::Taken);
    btestorna = ui::button(pndevedores, "btestorna", QStringLiteral("DEL - Apagar"), ui::Focus::Taken);
    btimpressao_w =
        ui::button(pndevedores, "btimpressao_w", QStringLiteral("F2 - Impressão Gráfica"), ui::Focus::Taken);
    btvenda = ui::button(pndevedores, "btvenda", QStringLiteral("F3 - Ver venda"), ui::Focus::Taken);
    btlista = ui::button(pndevedores, "btlista", QStringLiteral("F5 - Imprimir"), ui::Focus::Taken);
    btpagamento = ui::button(pndevedores, "btpagamento", QStringLiteral("F6 - Pagar"), ui::Focus::Taken);
    btbaixacr = ui::button(pndevedores, "btbaixacr", QStringLiteral("Receber título(s)"), ui::Focus::Taken);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Taken);
    auto* acoes = new QHBoxLayout;
    for (QPushButton* b : {btnovo, btaltera, btestorna, btimpressao_w, btvenda, btlista, btpagamento, btbaixacr}) {
        b->setMinimumHeight(34);
        acoes->addWidget(b);
    }
    btvoltar->setMinimumHeight(34);
    return acoes;
}

void Tfrmconvenio::ligaTeclas()
{
    // The form's own filter is installed after EditKeys, and Qt calls the last one first. So
    // `tecla` decides about a key before EditKeys sees it, for example Enter in the client code,
    // which must start the client search.
    for (QLineEdit* e : {edtdti, edtdtf, edtdtivenc, edtdtfvenc, edtcodigo}) {
        EditKeys::install(e, btvoltar, EditKeys::Options{true, QStringLiteral("\""), true});
        e->installEventFilter(this);
    }
    for (QTableView* g : {dbgridficha, DBGridvencficha})
        g->installEventFilter(this);
    setTabOrder(edtdti, edtdtf);
    setTabOrder(edtdtf, edtdtivenc);
    setTabOrder(edtdtivenc, edtdtfvenc);
    setTabOrder(edtdtfvenc, edtcodigo);
    setTabOrder(edtcodigo, dbgridficha);
    setTabOrder(dbgridficha, DBGridvencficha);
}

void Tfrmconvenio::ligaBotoes()
{
    // Fills the two entry dates when a period was chosen; a dismissed dialog leaves them alone.
    // Nothing is reloaded here: the new dates take effect with the next btokClick.
    connect(btdatas, &QPushButton::clicked, this, [this] {
        TSelecaoPeriodo p;
        SelecionarPeriodo(p);
        if (p.definido) {
            edtdti->setText(FormataDataCurta(p.inicial));
            edtdtf->setText(FormataDataCurta(p.final));
        }
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        TSelecaoPeriodo p;
        SelecionarPeriodo(p);
        if (p.definido) {
            edtdtivenc->setText(FormataDataCurta(p.inicial));
            edtdtfvenc->setText(FormataDataCurta(p.final));
        }
    });
    connect(btbuscacli, &QPushButton::clicked, this, &Tfrmconvenio::btbuscacliClick);
    connect(btbuscadevedores, &QPushButton::clicked, this, &Tfrmconvenio::btbuscadevedoresClick);
    connect(btok, &QPushButton::clicked, this, &Tfrmconvenio::btokClick);
    // `clicked` comes from the user and not from setChecked, so SetStatusIndex and SetTipoIndex
    // change the option without a reload. Clicking an option that is already ticked refreshes the
    // list too.
    for (QRadioButton* b : status_ + tipos_)
        connect(b, &QRadioButton::clicked, this, &Tfrmconvenio::btokClick);
    connect(btnovo, &QPushButton::clicked, this, &Tfrmconvenio::btnovoClick);
    connect(btaltera, &QPushButton::clicked, this, &Tfrmconvenio::btalteraClick);
    connect(btestorna, &QPushButton::clicked, this, &Tfrmconvenio::btestornaClick);
    connect(btimpressao_w, &QPushButton::clicked, this, &Tfrmconvenio::btimpressao_wClick);
    connect(btvenda, &QPushButton::clicked, this, &Tfrmconvenio::btvendaClick);
    connect(btlista, &QPushButton::clicked, this, &Tfrmconvenio::btlistaClick);
    connect(btpagamento, &QPushButton::clicked, this, &Tfrmconvenio::btpagamentoClick);
    connect(btbaixacr, &QPushButton::clicked, this, &Tfrmconvenio::btbaixacrClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgridficha, &QTableView::doubleClicked, this, &Tfrmconvenio::btalteraClick);
    connect(DBGridvencficha, &QTableView::doubleClicked, this, &Tfrmconvenio::DetalharVencimento);
}

Tfrmconvenio::~Tfrmconvenio() = default;

const std::vector<LancamentoFicha>& Tfrmconvenio::lancamentos() const { return modelo_->lancamentos(); }

// Points into the model's own list, so it must not be used after a reload: callers copy the number
// or the whole entry first. Null when no row is current (row -1) or the list is empty.
const LancamentoFicha* Tfrmconvenio::LancamentoAtual() const
{
    const int linha = dbgridficha->currentIndex().row();
    if (linha < 0 || linha >= static_cast<int>(lancamentos().size()))
        return nullptr;
    return &lancamentos()[static_cast<size_t>(linha)];
}

// Moves to the nearest existing row and keeps the column: row 12 in a list of 5 entries becomes
// row 4. The empty list is left out first because clamp would get an upper limit of -1, below its
// lower one.
void Tfrmconvenio::IrParaLinha(int linha)
{
    const int n = modelo_->rowCount();
    if (n == 0)
        return;
    const int coluna = std::max(dbgridficha->currentIndex().column(), 0);
    dbgridficha->setCurrentIndex(modelo_->index(std::clamp(linha, 0, n - 1), coluna));
}

int Tfrmconvenio::StatusIndex() const { return indiceMarcado(status_); }
int Tfrmconvenio::TipoIndex() const { return indiceMarcado(tipos_); }
// An index outside the group ticks the first option.
void Tfrmconvenio::SetStatusIndex(int indice) { status_.value(indice, status_.front())->setChecked(true); }
void Tfrmconvenio::SetTipoIndex(int indice) { tipos_.value(indice, tipos_.front())->setChecked(true); }

// Reads the fields as they stand at the moment of the call, which may differ from the filters the
// shown list was loaded with.
SelecaoFicha Tfrmconvenio::Selecao() const
{
    SelecaoFicha s;
    s.dti = dataDoTexto(edtdti);
    s.dtf = dataDoTexto(edtdtf);
    s.dtivenc = dataDoTexto(edtdtivenc);
    s.dtfvenc = dataDoTexto(edtdtfvenc);
    s.status = static_cast<StatusConta>(StatusIndex());
    s.tipo = static_cast<TipoConta>(TipoIndex());
    return s;
}

int Tfrmconvenio::codigoCliente() const { return static_cast<int>(CodigoDoTexto(edtcodigo->text())); }

void Tfrmconvenio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!entrou)
        FormActivate();
}

// Prepares the form once; `entrou` makes a later call do nothing. MostraFichaFinanceira calls it
// before showing the form, and showEvent covers the case where nobody did, without loading twice
// or wiping the client.
void Tfrmconvenio::FormActivate()
{
    if (entrou)
        return;
    entrou = true;
    edtdti->setText(kDataInicial);
    edtdtf->setText(kDataFinal);
    edtcodigo->clear();
    edtnome->clear();
    // LocalizaCliente makes the client the current row of `tblcli`, from which code and name are
    // read. With no preset client, or one that isn't found, the form opens empty at the first
    // date.
    if (!cliente.isEmpty() && LocalizaCliente(static_cast<int>(CodigoDoTexto(cliente)))) {
        edtcodigo->setText(tblcli().FieldByName(QStringLiteral("codigo")).AsString());
        edtnome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
        btokClick();
        return;
    }
    edtdti->setFocus();
}

void Tfrmconvenio::LocalizarCliente()
{
    if (EscolheClienteDoCampo(edtcodigo, edtnome, true))
        btokClick();
}

// The old code is removed first so that the search doesn't take it as its input.
void Tfrmconvenio::btbuscacliClick()
{
    edtcodigo->clear();
    LocalizarCliente();
}

// Runs a database step and turns a std::exception into a notice. True means the step finished;
// callers go on to reload or log on true alone, so a failure leaves the shown list in place.
// Despite its name it wraps the reading of entries too.
bool Tfrmconvenio::grava(const std::function<void()>& escrita)
{
    try {
        escrita();
        return true;
    } catch (const std::exception& e) {
        AvisoCliente(QString::fromUtf8(e.what()));
        return false;
    }
}

void Tfrmconvenio::mostraLista(std::vector<LancamentoFicha> l)
{
    // The sums per due date must be built before the move below, which takes the entries out of
    // `l`.
    resumo_->mostrar(ResumoPorVencimento(l));
    modelo_->mostrar(std::move(l));
}

// Loads the client's entries anew with the current filters and returns to the first row. When
// loading fails, the former list stays on screen.
void Tfrmconvenio::btokClick()
{
    if (edtcodigo->text().trimmed().isEmpty()) {
        AvisoCliente(QStringLiteral("Não foi definido cliente !"));
        return;
    }
    const int codigo = codigoCliente();
    // Brings `tblcli` to the client typed or chosen, so the current row matches the entries loaded
    // next.
    LocalizaCliente(codigo);
    std::vector<LancamentoFicha> l;
    if (!grava([&] {
            // Every refresh starts without this workstation's marks.
            LimparMarcas();
            l = LerLancamentos(codigo, Selecao());
        }))
        return;
    mostraLista(std::move(l));
    // Has to follow mostraLista, because soma adds up what the model holds.
    soma();
    pndevedores->show();
    IrParaLinha(0);
    dbgridficha->setFocus();
}

// Reloads without clearing the marks and keeps the cursor on the same entry. Number and row are
// taken before loading, since the reload replaces the list. If entry 57 stood in row 3 and a new
// one comes in above it, the cursor follows it to row 4; if it is gone, the cursor stays at the
// old row number, limited by IrParaLinha.
void Tfrmconvenio::releLista()
{
    const int linha = std::max(dbgridficha->currentIndex().row(), 0);
    const LancamentoFicha* atual = LancamentoAtual();
    const int nro = atual ? atual->nro : 0;
    std::vector<LancamentoFicha> l;
    if (!grava([&] { l = LerLancamentos(codigoCliente(), Selecao()); }))
        return;
    mostraLista(std::move(l));
    soma();
    const auto& lista = lancamentos();
    const auto mesmo =
        std::find_if(lista.begin(), lista.end(), [nro](const LancamentoFicha& x) { return x.nro == nro; });
    IrParaLinha(mesmo != lista.end() ? static_cast<int>(mesmo - lista.begin()) : linha);
}

// Empties the entry list alone; the sums per due date and the totals keep their values until the
// next load.
void Tfrmconvenio::fechaLista() { modelo_->mostrar({}); }

void Tfrmconvenio::soma()
{
    totais_ = SomaFicha(lancamentos());
    edttotal->setText(dinheiro(totais_.total));
    edtpgtovenda->setText(dinheiro(totais_.pgtovenda));
    edtestornos->setText(dinheiro(totais_.estornos));
    edtdevolucoes->setText(dinheiro(totais_.devolucoes));
    edtabatimentos->setText(dinheiro(totais_.abatimentos));
    edtajustes->setText(dinheiro(totais_.ajustes));
    edtcr->setText(dinheiro(totais_.cr));
    edtdesconto->setText(dinheiro(totais_.desconto));
    edtliquido->setText(dinheiro(totais_.liquido));
    edtmarcado->setText(dinheiro(totais_.marcado));
    const Currency limite = LimiteDeCredito(codigoCliente());
    edtlimite->setText(dinheiro(limite));
    edtcredito->setText(dinheiro(limite - totais_.liquido));
    pncredito->setVisible(limite > Currency());
}

// True means stop: the notice has already been shown and the caller just returns. recusaSelecao
// below works the same way.
bool Tfrmconvenio::semCliente()
{
    if (!edtcodigo->text().trimmed().isEmpty())
        return false;
    AvisoCliente(kSemCliente);
    return true;
}

// Lets an operation go on just while the status option is "Em aberto".
bool Tfrmconvenio::recusaSelecao()
{
    if (StatusIndex() == static_cast<int>(StatusConta::EmAberto))
        return false;
    AvisoCliente(kFormaDeSelecao);
    return true;
}

void Tfrmconvenio::AlternarMarca()
{
    const LancamentoFicha* l = LancamentoAtual();
    if (!l)
        return;
    // Number and new state are copied before releLista replaces the list that `l` points into. The
    // reload can't be btokClick, which would clear the mark just set.
    const int nro = l->nro;
    const bool marcar = !l->marcado;
    if (grava([&] { MarcarLancamento(nro, marcar); }))
        releLista();
}

// Passes on the entries that are not marked yet, as copies, so entries already marked are not
// written again.
void Tfrmconvenio::MarcarTodos()
{
    std::vector<LancamentoFicha> desmarcados;
    for (const LancamentoFicha& l : lancamentos())
        if (!l.marcado)
            desmarcados.push_back(l);
    if (grava([&] { MarcarLancamentos(desmarcados); }))
        releLista();
}

void Tfrmconvenio::LimparMarcasDaLista()
{
    if (grava([] { LimparMarcas(); }))
        releLista();
}

// After an accepted dialog the list is reloaded and the cursor looks for the new entry by its
// movement number. If the filters hide it, the cursor stays where releLista left it.
void Tfrmconvenio::btnovoClick()
{
    if (semCliente())
        return;
    Tfrmedtitem f(this);
    f.novo = true;
    f.cliente = codigoCliente();
    f.FormActivate();
    if (ModalDialogs::exec(f, {f.windowTitle()}) != QDialog::Accepted)
        return;
    releLista();
    const auto& lista = lancamentos();
    const double movimento = f.movimento;
    const auto novo = std::find_if(lista.begin(), lista.end(), [movimento](const LancamentoFicha& l) {
        // Null is tested first, so that an entry without a movement isn't compared as a number.
        return !l.movimento.isNull() && l.movimento.toDouble() == movimento;
    });
    if (novo != lista.end())
        IrParaLinha(static_cast<int>(novo - lista.begin()));
}

// The checks run from client to permission to status to entry, and the first that fails gives its
// notice. The dialog works on a copy of the entry, independent of the list.
void Tfrmconvenio::btalteraClick()
{
    if (semCliente())
        return;
    if (!saleScreens().CheckAccess(610)) {
        AvisoCliente(QStringLiteral("Usuário não autorizado a efetuar a operação (610) !"));
        return;
    }
    if (recusaSelecao())
        return;
    const LancamentoFicha* atual = LancamentoAtual();
    if (!atual) {
        AvisoCliente(QStringLiteral("Não existe lançamento para alterar !"));
        return;
    }
    Tfrmedtitem f(this);
    f.novo = false;
    f.lancamento = *atual;
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
    // The list is reloaded whether or not the dialog was accepted. btokClick goes to the first
    // row, so the entry is found again by its number; if the change took it out of the filters,
    // the cursor stays on the first row.
    const int nro = f.lancamento.nro;
    btokClick();
    const auto& lista = lancamentos();
    const auto mesmo =
        std::find_if(lista.begin(), lista.end(), [nro](const LancamentoFicha& l) { return l.nro == nro; });
    if (mesmo != lista.end())
        IrParaLinha(static_cast<int>(mesmo - lista.begin()));
}

void Tfrmconvenio::btestornaClick()
{
    if (semCliente())
        return;
    if (!saleScreens().CheckAccess(620)) {
        AvisoCliente(QStringLiteral("Usuário não autorizado a efetuar a operação (620) !"));
        return;
    }
    if (recusaSelecao())
        return;
    const LancamentoFicha* atual = LancamentoAtual();
    if (!atual)
        return;
    // Copied because the question and the deletion come before the log line, which still needs the
    // entry's fields.
    const LancamentoFicha l = *atual;
    if (!PerguntaCliente(QStringLiteral("O lançamento selecionado será excluído ?!")))
        return;
    if (!grava([&] { ApagarLancamento(l.nro); }))
        return;
    // Logged once the row is gone.
    GravaLogDiario(QStringLiteral("EXCLUSÃO DE ÍTEM DE CONVÊNIO ") + edtcodigo->text() + u' ' + edtnome->text() + u' '
                   + l.descricao + u' ' + FormataDataCurta(l.data) + u' ' + l.documento);
    btokClick();
}

// Hands the listed net amount and the filters to the installed payment callback, then reloads.
void Tfrmconvenio::btpagamentoClick()
{
    if (semCliente())
        return;
    // The amount owed is the net of what is listed: closed rows are not owed.
    if (recusaSelecao())
        return;
    PagamentoConvenio p;
    p.codigo = edtcodigo->text();
    p.nome = edtnome->text();
    p.valor = edtliquido->text();
    // The due date passed on depends on the due-date filter. With both ends valid it is the final
    // one; with just the initial one it is that of the current entry, or blank if there is none;
    // otherwise it is today.
    if (DataValida(edtdtivenc->text()) && DataValida(edtdtfvenc->text())) {
        p.vencimento = edtdtfvenc->text();
    } else if (DataValida(edtdtivenc->text())) {
        const LancamentoFicha* atual = LancamentoAtual();
        p.vencimento = atual && atual->vencimento.isValid() ? FormataDataCurta(atual->vencimento) : QString();
    } else {
        p.vencimento = FormataDataCurta(Clock::today());
    }
    p.selecao = CondicaoDaSelecao(Selecao());
    if (!aberturaPagamento())
        return;
    aberturaPagamento()(p);
    btokClick();
}

void Tfrmconvenio::btbaixacrClick()
{
    // Remembered because btokClick returns to the first row. IrParaLinha at the end limits it when
    // settled titles have left the list.
    const int linha = dbgridficha->currentIndex().row();
    const QDate hoje = Clock::today();
    // Turns an entry into the form SettleTitles takes. A missing entry or due date is replaced by
    // today, read once so that the titles share the same day.
    auto titulo = [&hoje](const LancamentoFicha& l) {
        TituloReceber t;
        t.nro = l.nro;
        t.data = ToModelDate(l.data.isValid() ? l.data : hoje);
        t.valor = l.valores.titulo.toDouble();
        t.vencimento = ToModelDate(l.vencimento.isValid() ? l.vencimento : hoje);
        t.documento = l.documento;
        return t;
    };
    QList<TituloReceber> tblcr;
    if (!totais_.marcado.isZero()) {
        Currency soma;
        for (const LancamentoFicha& l : lancamentos())
            if (l.marcado && l.tipo() == 6) {
                tblcr << titulo(l);
                soma += l.valores.titulo;
            }
        // Marks on other types alone add nothing to `soma`, so there is nothing to settle.
        if (!(soma > Currency()))
            return;
    } else {
        const LancamentoFicha* atual = LancamentoAtual();
        if (!atual || atual->tipo() != 6) {
            AvisoCliente(QStringLiteral("O item selecionado não é título a receber !"));
            return;
        }
        tblcr << titulo(*atual);
    }
    clientServices().SettleTitles(tblcr);
    btokClick();
    IrParaLinha(linha);
}

// Needs an entry with a movement; the status and the permissions are not asked here.
void Tfrmconvenio::btvendaClick()
{
    const LancamentoFicha* atual = LancamentoAtual();
    if (!atual || atual->movimento.isNull()) {
        AvisoCliente(QStringLiteral("Não existe movimento vinculado a este lançamento !"));
        return;
    }
    AbrirVendaDoMovimento(atual->movimento.toDouble());
}

// Narrows the due-date filter to the single day of the chosen row and reloads; the entry dates,
// status and type stay as set. A row without a valid due date can't be turned into a filter and is
// refused.
void Tfrmconvenio::DetalharVencimento()
{
    const int linha = DBGridvencficha->currentIndex().row();
    const auto& resumo = resumo_->resumo();
    if (linha < 0 || linha >= static_cast<int>(resumo.size())
        || !resumo[static_cast<size_t>(linha)].vencimento.isValid()) {
        AvisoCliente(QStringLiteral("O fechamento selecionado não pode ser detalhado !"));
        return;
    }
    const QString dia = FormataDataCurta(resumo[static_cast<size_t>(linha)].vencimento);
    edtdtivenc->setText(dia);
    edtdtfvenc->setText(dia);
    btokClick();
}

// Takes over the chosen debtor and empties both due dates, so that a range left from another
// client doesn't hide entries. The entry dates and the options still apply.
void Tfrmconvenio::btbuscadevedoresClick()
{
    const std::optional<Devedor> d = EscolherDevedor();
    if (!d)
        return;
    edtcodigo->setText(QString::number(d->codigo));
    edtnome->setText(d->nome);
    edtdtivenc->clear();
    edtdtfvenc->clear();
    btokClick();
}

CabecalhoFicha Tfrmconvenio::cabecalho() const
{
    return CabecalhoFicha{edtdti->text(), edtdtf->text(), edtcodigo->text(), edtnome->text(), Clock::now()};
}

QStringList Tfrmconvenio::LinhasResumo() const
{
    CabecalhoResumoConvenio c;
    c.dti = edtdti->text();
    c.dtf = edtdtf->text();
    c.codigo = edtcodigo->text();
    c.nome = edtnome->text();
    c.emissao = Clock::now();
    c.comLimite = PathSettings(dm().dblocal).get(PathField::CONVENIO_Imprimir_Resumo);
    // The limit is read back from the field soma filled, so the printout carries the figure on
    // screen.
    c.limite = Centavos(TextoParaValor(edtlimite->text()));
    return LinhasResumoConvenio(c, lancamentos(), totais_);
}

// The local setting chooses the printout: 0 and 2 print the text lines, 1 the A4 report, and other
// values print nothing.
void Tfrmconvenio::btlistaClick()
{
    if (semCliente())
        return;
    switch (PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo)) {
    case 0:
    case 2: ImprimirTextoComCabecalho(LinhasResumo(), true); break;
    case 1: imprimeA4(); break;
    default: break;
    }
}

void Tfrmconvenio::btimpressao_wClick()
{
    if (semCliente())
        return;
    imprimeA4();
}

// The report follows from type and status: "Convênio" has one for any status, while titles have
// one for open and another for settled. The remaining combinations end without a report.
void Tfrmconvenio::imprimeA4()
{
    const auto tipo = static_cast<TipoConta>(TipoIndex());
    const auto status = static_cast<StatusConta>(StatusIndex());
    if (tipo == TipoConta::Convenio)
        VisualizarRelatorioLista(Tqrlistaficha(cabecalho(), lancamentos(), totais_).relatorio());
    else if (tipo == TipoConta::Titulos && status == StatusConta::EmAberto)
        VisualizarRelatorioLista(Tqrcr(cabecalho(), lancamentos()).relatorio());
    else if (tipo == TipoConta::Titulos && status == StatusConta::Quitado)
        VisualizarRelatorioLista(Tqrcrb(cabecalho(), lancamentos()).relatorio());
}

void Tfrmconvenio::ExportarLista() { ExportaExcel(*dbgridficha); }

// Repairs a date field when it is left. An invalid entry date becomes the outer limit of its side,
// so that range stays complete, while an invalid due date is emptied, which means no limit. An
// emptied initial date thus reaches back to 1800, further than the 2000 the form opens with.
void Tfrmconvenio::corrigeDatas(QLineEdit* e)
{
    if (DataValida(e->text()))
        return;
    if (e == edtdti)
        e->setText(QStringLiteral("01/01/1800"));
    else if (e == edtdtf)
        e->setText(kDataFinal);
    else
        e->clear();
}

// Runs the action of a key for the widget that has the focus and returns true when the key is used
// up. F3 has two meanings: in the date fields it looks for debtors, elsewhere it opens the sale.
bool Tfrmconvenio::tecla(QWidget* onde, int key, Qt::KeyboardModifiers modificadores)
{
    const bool ctrl = modificadores & Qt::ControlModifier;
    const bool data = onde == edtdti || onde == edtdtf || onde == edtdtivenc || onde == edtdtfvenc;
    if (data) {
        if (key == Qt::Key_F3) {
            btbuscadevedoresClick();
            return true;
        }
        return false;
    }
    if (onde == edtcodigo) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: LocalizarCliente(); return true;
        case Qt::Key_F3: btvendaClick(); return true;
        default: return false;
        }
    }
    // Marking and export belong to the entry list, while the other keys work in both grids. Even
    // from the grid of due dates they act on the current row of dbgridficha, as that is where
    // LancamentoAtual looks.
    const bool lista = onde == dbgridficha;
    if (onde != dbgridficha && onde != DBGridvencficha)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btalteraClick(); return true;
    // Moving to the first date also empties the entry list, through the FocusIn branch of
    // eventFilter.
    case Qt::Key_Escape: edtdti->setFocus(); return true;
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_Delete: btestornaClick(); return true;
    case Qt::Key_F2: btimpressao_wClick(); return true;
    case Qt::Key_F3: btvendaClick(); return true;
    case Qt::Key_F5: btlistaClick(); return true;
    case Qt::Key_F6: btpagamentoClick(); return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
        // Qt numbers the function keys in sequence, so F8 - F7 gives 1, "Quitado". Ticking by code
        // emits no `clicked`, hence the explicit reload.
        SetStatusIndex(key - Qt::Key_F7);
        btokClick();
        return true;
    case Qt::Key_Space:
        if (!lista)
            return false;
        AlternarMarca();
        return true;
    case Qt::Key_A:
        // Without Ctrl the letter goes on to the grid, which uses typed letters to search its
        // rows.
        if (!lista || !ctrl)
            return false;
        MarcarTodos();
        return true;
    case Qt::Key_U:
        if (!lista || !ctrl)
            return false;
        LimparMarcasDaLista();
        return true;
    case Qt::Key_E:
        if (!lista || !ctrl)
            return false;
        ExportarLista();
        return true;
    default: return false;
    }
}

// Entering a date field empties the entry list and leaving one repairs its text. Both focus events
// are still passed on, as the edit needs them for its cursor and selection; a key ends here when
// `tecla` has used it.
bool Tfrmconvenio::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const bool filtro = w == edtdti || w == edtdtf || w == edtdtivenc || w == edtdtfvenc;
    if (filtro && event->type() == QEvent::FocusIn)
        fechaLista();
    if (filtro && event->type() == QEvent::FocusOut)
        corrigeDatas(static_cast<QLineEdit*>(w));
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (tecla(w, k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MostraFichaFinanceira(const QString& cliente)
{
    Tfrmconvenio f(ModalDialogs::mainWindow());
    f.cliente = cliente;
    // `cliente` must be set before this call, which loads the entries while the form is still
    // hidden.
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle(), cliente});
}
