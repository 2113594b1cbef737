/*
 * Runs the manifest picker: a list of manifests beside tabs that show what belongs to the current
 * one. Scrolling the list or changing the tab leads to MostrarAba, which loads the balance, sales
 * and note lists on demand, while items and attached notes follow the list through master links.
 * The actions take their manifest from atual(), and adding or removing a note reloads its list.
 * Selecting stores the number in escolha_ and cancelling clears it, both before the dialog closes,
 * and SelecionarRomaneio returns what is there.
 */
#include "nfe55/ui/ubuscaromaneio.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/NumberText.h"
#include "core/DisplayDataSet.h"
#include "core/ProcessMemory.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Widgets.h"
#include "nfe55/RomaneioNFe.h"
#include "nfe55/Romaneios.h"
#include "nfe55/ui/ubuscanfce.h"
#include "nfe55/ui/ubuscanfe.h"
#include "nfe55/ui/ugerenciador.h"
#include "nfe55/ui/uqrlistavendasromaneio.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The data set belongs to `dono` and comes back closed, so the caller can still set its index or
// master before opening it.
DataSet* tabela(QObject* dono, const char* nome, const char* tabela)
{
    auto* d = new DataSet(QLatin1String(nome), dono);
    d->SetDatabase(&dm().dbdados);
    d->SetTableName(QLatin1String(tabela));
    return d;
}

// The grid shows those columns of the data set, at those widths.
void mostra(DataSet* dados, QTableView* g, GradeColunas::Colunas colunas, std::function<void(QTableView&)> larguras)
{
    // The model is a child of the grid and goes away with it. The width callback is assigned
    // before mostraEm, so it is in place when the columns are set up.
    auto* m = new GradeColunas(dados, std::move(colunas), g);
    m->aoTerColunas = std::move(larguras);
    m->mostraEm(*g);
}

// Quantities with three decimals and values as money text.
void formata(DataSet& d, std::initializer_list<const char*> quantidades, std::initializer_list<const char*> valores)
{
    // The handlers are attached to the fields themselves, so the fields must exist first: the
    // balance calls this after CreateTable, the sales query after each Open.
    for (const char* n : quantidades)
        d.FieldByName(QLatin1String(n)).OnGetText = [](const Field& f) { return FormataNumero(f.AsFloat(), 3); };
    for (const char* n : valores)
        d.FieldByName(QLatin1String(n)).OnGetText = [](const Field& f) { return FormataValor(f.AsFloat()).trimmed(); };
}

// A tab: its grid over the buttons of its own keys.
QWidget* aba(QTabWidget* abas, const QString& titulo, QTableView* g, std::initializer_list<QPushButton*> botoes = {})
{
    auto* pagina = new QWidget(abas);
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(g, 1);
    // A page without keys gets no button row. Buttons were created as children of the dialog and
    // move to the page here, so they show and hide with their tab.
    if (botoes.size() > 0) {
        auto* linha = new QHBoxLayout;
        for (QPushButton* b : botoes) {
            b->setParent(pagina);
            linha->addWidget(b);
        }
        linha->addStretch(1);
        l->addLayout(linha);
    }
    abas->addTab(pagina, titulo);
    return pagina;
}

} // namespace

Tfrmbuscaromaneio::Tfrmbuscaromaneio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscaromaneio"));
    setWindowTitle(QStringLiteral("Selecionar romaneio"));
    placa_titulo = ui::titleBar(this, QStringLiteral("Controle de Romaneio"), ui::TitleSize::Large, "placa_titulo");
    placa_titulo->setAlignment(Qt::AlignCenter);
    barra_andamento = new QProgressBar(this);
    barra_andamento->setObjectName(QStringLiteral("barra_andamento"));
    // The bar is in no layout: btencerrarClick lays it over the title while a manifest is being
    // closed.
    barra_andamento->hide();
    // This order is needed: the grids take the data sets created first, and ligaSinais runs last
    // so that presetting the radio group and the tab during construction triggers no handler on
    // tables that are still closed.
    abreTabelas();
    criaSaldo();
    criaRomaneios();
    criaPaginas();
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(dbgridromaneio, 1);
    esquerda->addWidget(rgsituacao);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 2);
    meio->addWidget(pgromaneio, 5);
    auto* rodape = new QHBoxLayout;
    for (QPushButton* b : {btselecionar, btencerrar, btclonar})
        rodape->addWidget(b);
    rodape->addStretch(1);
    rodape->addWidget(btcancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(placa_titulo);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
    resize(1280, 680);
    ligaSinais();
}

// The manifests with their items and notes, and the notes that may join one.
void Tfrmbuscaromaneio::abreTabelas()
{
    // Nothing is opened at this point. rgsituacaoClick opens the manifests with their items and
    // notes, and MostrarAba opens the rest when their tab is shown.
    romaneio_ = tabela(this, "tblromaneio", "romaneio");
    romaneio_->SetIndexFieldNames(QStringLiteral("numero"));
    itens_ = tabela(this, "tblromaneio1", "romaneio1");
    // The master link on `numero` limits the items to the current manifest, so scrolling the list
    // needs no reload for them; the notes below work the same way.
    itens_->SetMaster(romaneio_, QStringLiteral("numero"));
    notas_ = tabela(this, "tblromaneio2", "romaneio2");
    notas_->SetMaster(romaneio_, QStringLiteral("numero"));
    nfce_ = tabela(this, "tblnfce_romaneio", "nfce");
    nfce_->SetIndexFieldNames(QStringLiteral("numero"));
    nfe_ = tabela(this, "tblnfe_romaneio", "nfe");
    nfe_->SetIndexFieldNames(QStringLiteral("numero"));
    // This one is a query and has no table name; MostrarAba gives it its SQL and the manifest
    // number.
    vendas_ = new DataSet(QStringLiteral("qrvendasromaneio"), this);
    vendas_->SetDatabase(&dm().dbdados);
}

// The fiscal balance of the current manifest's products, worked out here.
void Tfrmbuscaromaneio::criaSaldo()
{
    // No database is set for this table: its rows are written by MostrarAba. The field names here
    // must match both the ones written there and the grid's columns in criaPaginas.
    saldo_ = new DataSet(QStringLiteral("tblmanifesto"), this);
    saldo_->AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
    saldo_->AddFieldDef(QStringLiteral("ref"), FieldType::String, 20);
    saldo_->AddFieldDef(QStringLiteral("descricao"), FieldType::String, 60);
    saldo_->AddFieldDef(QStringLiteral("un"), FieldType::String, 2);
    saldo_->AddFieldDef(QStringLiteral("barra"), FieldType::String, 20);
    saldo_->AddFieldDef(QStringLiteral("marca"), FieldType::String, 30);
    for (const char* n : {"qtde", "valor", "vendas", "saldo_fiscal"})
        saldo_->AddFieldDef(QLatin1String(n), FieldType::Float);
    saldo_->CreateTable();
    formata(*saldo_, {"qtde", "vendas", "saldo_fiscal"}, {"valor"});
}

// The manifest list, its situation and the buttons under it.
void Tfrmbuscaromaneio::criaRomaneios()
{
    dbgridromaneio = ui::grid(this, "dbgridromaneio");
    mostra(romaneio_, dbgridromaneio, {{"numero", "Número"}, {"data", "Data"}, {"hora", "Hora"}, {"total", "Total R$"}},
           [](QTableView& g) {
               GradeColunas::larguras(g, {{"Número", 64}, {"Data", 84}, {"Hora", 70}, {"Total R$", 90}});
           });
    rgsituacao =
        new RadioGroup(QString::fromUtf8("Situação do romaneio"),
                       {QStringLiteral("Abertos"), QStringLiteral("Encerrados"), QStringLiteral("Todos")}, this, 3);
    rgsituacao->setObjectName(QStringLiteral("rgsituacao"));
    rgsituacao->setItemIndex(0);
    btselecionar = ui::button(this, "btselecionar", QStringLiteral("ENTER - Selecionar"), ui::Focus::Kept, 30);
    btencerrar = ui::button(this, "btencerrar", QStringLiteral("F6 - Encerrar"), ui::Focus::Kept, 30);
    btclonar = ui::button(this, "btclonar", QStringLiteral("F2 - Clonar / Refazer"), ui::Focus::Kept, 30);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 30);
}

// The pages of the current manifest: items, balance, sales, notes, NFC-e and NF-e lists.
void Tfrmbuscaromaneio::criaPaginas()
{
    pgromaneio = new QTabWidget(this);
    pgromaneio->setObjectName(QStringLiteral("pgromaneio"));
    dbgriditens = ui::grid(this, "dbgriditens");
    mostra(itens_, dbgriditens,
           {{"ref", "Referência"},
            {"descricao", "Descrição do produto"},
            {"un", "UN"},
            {"qtde", "Qtde"},
            {"valor", "Valor R$"},
            {"barra", "Cod.Barras"},
            {"marca", "Marca / Fábrica"},
            {"codigo", "Código"}},
           [](QTableView& g) {
               GradeColunas::larguras(g, {{"Referência", 90},
                                          {"Descrição do produto", 280},
                                          {"UN", 36},
                                          {"Qtde", 80},
                                          {"Valor R$", 80},
                                          {"Cod.Barras", 110},
                                          {"Marca / Fábrica", 120},
                                          {"Código", 60}});
           });
    dbgridsaldo = ui::grid(this, "dbgridsaldo");
    mostra(saldo_, dbgridsaldo,
           {{"ref", "Referência"},
            {"descricao", "Descrição"},
            {"un", "UN"},
            {"saldo_fiscal", "Saldo Qtd."},
            {"qtde", "Qtde."},
            {"vendas", "Vendas Qtd."},
            {"barra", "Cod.Barras"},
            {"marca", "Marca / Fábrica"},
            {"valor", "Valor R$"},
            {"codigo", "Código"}},
           [](QTableView& g) {
               GradeColunas::larguras(g, {{"Referência", 90},
                                          {"Descrição", 220},
                                          {"UN", 36},
                                          {"Saldo Qtd.", 80},
                                          {"Qtde.", 80},
                                          {"Vendas Qtd.", 80},
                                          {"Cod.Barras", 100},
                                          {"Marca / Fábrica", 100},
                                          {"Valor R$", 80},
                                          {"Código", 60}});
           });
    dbgridvendas = ui::grid(this, "dbgridvendas");
    mostra(vendas_, dbgridvendas,
           {{"ref", "Referência"},
            {"descricao", "Descrição"},
            {"un", "UN"},
            {"qtde", "Qtde"},
            {"barra", "Cod.Barra"},
            {"marca", "Marca / Fábrica"},
            {"codigo", "Código"}},
           [](QTableView& g) {
               GradeColunas::larguras(g, {{"Referência", 90},
                                          {"Descrição", 300},
                                          {"UN", 36},
                                          {"Qtde", 80},
                                          {"Cod.Barra", 110},
                                          {"Marca / Fábrica", 120},
                                          {"Código", 60}});
           });
    dbgridnotas = ui::grid(this, "dbgridnotas");
    mostra(notas_, dbgridnotas,
           {{"numero_nf", "Seq."}, {"nNf", "NF.Número"}, {"tipo", "Tipo"}, {"desctipo", "Descrição do Tipo"}},
           [](QTableView& g) {
               GradeColunas::larguras(g, {{"Descrição do Tipo", 220}});
           });
    dbgridnfce = ui::grid(this, "dbgridnfce");
    // The column and width functions are the ones the NFC-e selection screen uses, so a change to
    // them shows in both places. The NF-e grid below shares its functions with the other selection
    // screen likewise.
    mostra(nfce_, dbgridnfce, ColunasDaListaNFCe(), LargurasDaListaNFCe);
    dbgridnfe = ui::grid(this, "dbgridnfe");
    mostra(nfe_, dbgridnfe, ColunasDaListaNFe(), LargurasDaListaNFe);
    btlistagem = ui::button(this, "btlistagem", QStringLiteral("F5 - Listagem"), ui::Focus::Kept, 30);
    btaddnfce = ui::button(this, "btaddnfce", QStringLiteral("INS - Adicionar NFC-e"), ui::Focus::Kept, 30);
    btretirarnfce =
        ui::button(this, "btretirarnfce", QStringLiteral("DEL - Retirar NFCe do manifesto"), ui::Focus::Kept, 30);
    btaddnfe = ui::button(this, "btaddnfe", QStringLiteral("INS - Adicionar NF-e"), ui::Focus::Kept, 30);
    btretirarnfe =
        ui::button(this, "btretirarnfe", QStringLiteral("DEL - Retirar NF-e do manifesto"), ui::Focus::Kept, 30);
    // The tabs must be added in the order of the Aba constants, because MostrarAba receives the
    // plain tab index and compares it with them.
    aba(pgromaneio, QStringLiteral("Itens do romaneio"), dbgriditens);
    aba(pgromaneio, QStringLiteral("Saldo fiscal"), dbgridsaldo);
    aba(pgromaneio, QStringLiteral("Vendas"), dbgridvendas, {btlistagem});
    aba(pgromaneio, QStringLiteral("Notas do manifesto"), dbgridnotas);
    aba(pgromaneio, QStringLiteral("Lista de NFC-e"), dbgridnfce, {btaddnfce, btretirarnfce});
    aba(pgromaneio, QStringLiteral("Lista de NFe"), dbgridnfe, {btaddnfe, btretirarnfe});
    pgromaneio->setCurrentIndex(AbaItens);
}

void Tfrmbuscaromaneio::ligaSinais()
{
    // Key presses go to whichever grid has the focus, so each one is watched, and eventFilter
    // tells by the grid which keys apply.
    for (QTableView* g : {dbgridromaneio, dbgriditens, dbgridsaldo, dbgridvendas, dbgridnotas, dbgridnfce, dbgridnfe})
        g->installEventFilter(this);
    // A double click selects on the same three grids where ENTER does in eventFilter.
    for (QTableView* g : {dbgridromaneio, dbgriditens, dbgridnotas})
        connect(g, &QTableView::doubleClicked, this, [this] { btselecionarClick(); });
    connect(rgsituacao, &RadioGroup::itemIndexChanged, this, [this] { rgsituacaoClick(); });
    connect(pgromaneio, &QTabWidget::currentChanged, this, &Tfrmbuscaromaneio::MostrarAba);
    // When another manifest becomes current, the visible page is loaded again for it; pages not on
    // view wait until their tab is chosen.
    connect(romaneio_, &DataSet::scrolled, this, [this] { MostrarAba(pgromaneio->currentIndex()); });
    connect(btselecionar, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btselecionarClick);
    connect(btencerrar, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btencerrarClick);
    connect(btclonar, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btclonarClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btcancelarClick);
    connect(btlistagem, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btlistagemClick);
    connect(btaddnfce, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btaddnfceClick);
    connect(btretirarnfce, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btretirarnfceClick);
    connect(btaddnfe, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btaddnfeClick);
    connect(btretirarnfe, &QPushButton::clicked, this, &Tfrmbuscaromaneio::btretirarnfeClick);
    connect(this, &QDialog::finished, this, [] { LiberaMemoria(); });
}

void Tfrmbuscaromaneio::showEvent(QShowEvent* event)
{
    // The list is loaded before the base handler, so the dialog appears already filled.
    FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
}

void Tfrmbuscaromaneio::FormActivate()
{
    // In query mode the closing button is hidden. F6 still arrives through eventFilter, which is
    // why btencerrarClick tests the flag again.
    btencerrar->setVisible(!consulta);
    rgsituacaoClick();
    dbgridromaneio->setFocus();
}

void Tfrmbuscaromaneio::rgsituacaoClick()
{
    // An empty filter stands for all manifests, and filtering is then switched off instead of
    // being applied with no condition.
    const QString filtro = FiltroSituacaoRomaneio(rgsituacao->itemIndex());
    romaneio_->Close();
    romaneio_->SetFilter(filtro);
    romaneio_->SetFiltered(!filtro.isEmpty());
    romaneio_->Open();
    // Display settings are applied again after each Open, here and in mostrarNotas.
    LigaExibicao(*romaneio_, QStringLiteral("romaneio"));
    romaneio_->First();
    itens_->Close();
    itens_->Open();
    LigaExibicao(*itens_, QStringLiteral("romaneio1"));
    notas_->Close();
    notas_->Open();
    LigaExibicao(*notas_, QStringLiteral("romaneio2"));
    // setCurrentIndex emits currentChanged only when the index really changes, so with the items
    // page already in front MostrarAba is called directly.
    if (pgromaneio->currentIndex() == AbaItens)
        MostrarAba(AbaItens);
    else
        pgromaneio->setCurrentIndex(AbaItens);
}

std::optional<int> Tfrmbuscaromaneio::atual() const
{
    // A closed table or a situation with no manifest gives no number. The actions rely on this to
    // do nothing when the list is empty.
    if (!romaneio_->Active() || romaneio_->IsEmpty())
        return std::nullopt;
    return romaneio_->FieldByName(QStringLiteral("numero")).AsInteger();
}

void Tfrmbuscaromaneio::MostrarAba(int aba)
{
    const std::optional<int> numero = atual();
    switch (aba) {
    case AbaSaldo: {
        // The old rows go before the number is tested, so that an empty manifest list leaves an
        // empty balance and not the one of the previous manifest. Deleting the first row until
        // none is left takes three passes for three rows.
        while (!saldo_->IsEmpty()) {
            saldo_->First();
            saldo_->Delete();
        }
        if (!numero)
            return;
        for (const LinhaManifesto& s : SaldoFiscalRomaneio(*numero)) {
            saldo_->Append();
            saldo_->FieldByName(QStringLiteral("codigo")).SetValue(s.codigo);
            saldo_->FieldByName(QStringLiteral("ref")).SetValue(s.ref);
            saldo_->FieldByName(QStringLiteral("descricao")).SetValue(s.descricao);
            saldo_->FieldByName(QStringLiteral("un")).SetValue(s.un);
            saldo_->FieldByName(QStringLiteral("barra")).SetValue(s.barra);
            saldo_->FieldByName(QStringLiteral("marca")).SetValue(s.marca);
            saldo_->FieldByName(QStringLiteral("qtde")).SetValue(s.qtde);
            saldo_->FieldByName(QStringLiteral("valor")).SetValue(s.valor);
            saldo_->FieldByName(QStringLiteral("vendas")).SetValue(s.vendas);
            saldo_->FieldByName(QStringLiteral("saldo_fiscal")).SetValue(s.saldo_fiscal);
            saldo_->Post();
        }
        saldo_->First();
        return;
    }
    case AbaVendas:
        // Closed before the test for the same reason. With no manifest the query stays closed, and
        // btlistagemClick, which checks for that, prints nothing.
        vendas_->Close();
        if (!numero)
            return;
        vendas_->SetSQL(ConsultaVendasRomaneio());
        vendas_->SetParam(QStringLiteral("romaneio"), *numero);
        vendas_->Open();
        // The format is attached after every Open because it hangs on the fields of the opened
        // result.
        formata(*vendas_, {"qtde"}, {});
        return;
    case AbaNFCe: mostrarNotas(false); return;
    case AbaNFe: mostrarNotas(true); return;
    // The items and attached notes need no work here, as their master links already keep them on
    // the current manifest.
    default: return;
    }
}

void Tfrmbuscaromaneio::mostrarNotas(bool nfe)
{
    DataSet& d = nfe ? *nfe_ : *nfce_;
    d.Close();
    // The two tables name their manifest column differently. Without a current manifest the number
    // -1 is used, so the filter stays on and the list does not open with the notes of every
    // manifest.
    d.SetFilter(nfe ? QStringLiteral("numero_romaneio=?") : QStringLiteral("numero_romaneio_manifesto=?"),
                {atual().value_or(-1)});
    d.SetFiltered(true);
    d.Open();
    LigaExibicao(d, nfe ? QStringLiteral("nfe") : QStringLiteral("nfce"));
    d.First();
    // The first load happens before the dialog is visible, when FormActivate still has to place
    // the focus. Later the note grid takes it, because INS and DEL act only while that grid has
    // it.
    if (isVisible())
        (nfe ? dbgridnfe : dbgridnfce)->setFocus();
}

void Tfrmbuscaromaneio::btselecionarClick()
{
    // A finished manifest is refused and the dialog stays open. atual() comes first in the test so
    // that the field is not read when there is no row.
    if (atual() && romaneio_->FieldByName(QStringLiteral("finalizado")).AsBoolean()) {
        AlertaComBipe(QStringLiteral("Este romaneio não pode ser selecionado !"));
        return;
    }
    // With an empty list this accepts with no number, which the caller sees as no choice.
    escolha_ = atual();
    accept();
}

void Tfrmbuscaromaneio::btcancelarClick()
{
    // Closing and cloning a manifest also end through here, so after either the caller of
    // SelecionarRomaneio receives no number.
    escolha_.reset();
    reject();
}

void Tfrmbuscaromaneio::btencerrarClick()
{
    if (consulta)
        return;
    // EncerrarRomaneio reports its progress through these three callbacks and so needs no
    // knowledge of the widget. They capture the dialog, which outlives the call.
    AndamentoRomaneio andamento;
    andamento.mostrar = [this] {
        barra_andamento->setGeometry(placa_titulo->geometry());
        barra_andamento->show();
        barra_andamento->raise();
    };
    andamento.reiniciar = [this](int maximo) {
        barra_andamento->setMaximum(maximo);
        barra_andamento->setValue(0);
    };
    andamento.avancar = [this] {
        barra_andamento->setValue(barra_andamento->value() + 1);
        // repaint draws the new step at once, without waiting for control to return to the event
        // loop.
        barra_andamento->repaint();
    };
    const bool encerrado = EncerrarRomaneio(atual(), andamento);
    // The bar goes away on success and on failure alike, but the dialog closes only when the
    // manifest was really closed.
    barra_andamento->hide();
    if (encerrado)
        btcancelarClick();
}

void Tfrmbuscaromaneio::btclonarClick()
{
    const std::optional<int> numero = atual();
    // A manifest without items is not cloned, and the operator is not even asked.
    if (!numero || itens_->IsEmpty())
        return;
    if (!PerguntaComBipe(QStringLiteral("O Romaneio selecionado será clonado ?!")))
        return;
    ClonarRomaneio(*numero);
    btcancelarClick();
}

void Tfrmbuscaromaneio::btlistagemClick()
{
    const std::optional<int> numero = atual();
    // The listing prints the rows of the query already open on the sales page, so that page must
    // have been loaded for the current manifest.
    if (!numero || !vendas_->Active())
        return;
    Tqrlistavendasromaneio(*numero, *vendas_).Visualizar();
}

void Tfrmbuscaromaneio::adicionar(bool nfe)
{
    const std::optional<int> numero = atual();
    if (!numero)
        return;
    // The manifest's date goes to the selection screen, which offers notes issued on that day or
    // later.
    const QDate data = romaneio_->FieldByName(QStringLiteral("data")).Value().toDate();
    std::unique_ptr<SelecaoNotasRomaneio> tela;
    if (nfe)
        tela = std::make_unique<Tfrmbuscanfe>(data, this);
    else
        tela = std::make_unique<Tfrmbuscanfce>(data, this);
    // The selection is prepared before it is shown: this clears the marks and loads the offered
    // notes.
    tela->FormActivate();
    ModalDialogs::exec(*tela, {tela->windowTitle()});
    const NotaRomaneio tipo = nfe ? NotaRomaneio::NFe : NotaRomaneio::NFCe;
    // How the dialog ended is not looked at, since the marks left among the offered notes decide:
    // ESC clears them, so nothing is attached after it. The returned list holds the notes another
    // manifest already has.
    const QList<int> tomadas = AnexarMarcadas(tipo, *numero, tela->Oferecidas());
    if (!tomadas.isEmpty()) {
        QStringList numeros;
        // The returned values are internal `numero` keys, while the operator knows the printed
        // number, so each is looked up in the screen's own table. This is possible because `tela`
        // lives until the end of the method. Two notes numbered 120 and 125 are shown as "120,
        // 125".
        DataSet& notas = tela->tblnotas();
        for (const int n : tomadas)
            numeros << notas
                           .Lookup(QStringLiteral("numero"), {n},
                                   nfe ? QStringLiteral("nNF") : QStringLiteral("nfce_numero"))
                           .toString();
        AlertaComBipe((nfe ? QStringLiteral("NFe já incluída em outro romaneio: ")
                           : QStringLiteral("NFCe já incluída em outro romaneio: "))
                      + numeros.join(QStringLiteral(", ")) + QStringLiteral(" !"));
    }
    mostrarNotas(nfe);
}

void Tfrmbuscaromaneio::retirar(bool nfe)
{
    DataSet& d = nfe ? *nfe_ : *nfce_;
    if (!d.Active() || d.IsEmpty()) {
        AlertaComBipe(nfe ? QStringLiteral("Sem NFe para retirar !") : QStringLiteral("Sem NFCe para retirar !"));
        return;
    }
    if (!PerguntaComBipe(nfe ? QStringLiteral("Retirar a NFe do manifesto ?!")
                             : QStringLiteral("Retirar a NFCe do manifesto ?!")))
        return;
    // The position is saved first because mostrarNotas reopens the list and goes to its first row.
    const int posicao = d.RecNo();
    RetirarDoRomaneio(nfe ? NotaRomaneio::NFe : NotaRomaneio::NFCe,
                      d.FieldByName(QStringLiteral("numero")).AsInteger());
    mostrarNotas(nfe);
    // Puts the cursor near the removed note. From five notes with position 2 saved, four remain
    // and 2 < 4 returns to 2, now the next note; a saved 4 fails 4 < 4 and goes to the last row.
    if (posicao < d.RecordCount())
        d.SetRecNo(posicao);
    else
        d.Last();
}

// The buttons and the INS and DEL keys end in the same two methods, so both ways follow the same
// rules.
void Tfrmbuscaromaneio::btaddnfeClick() { adicionar(true); }
void Tfrmbuscaromaneio::btretirarnfeClick() { retirar(true); }
void Tfrmbuscaromaneio::btaddnfceClick() { adicionar(false); }
void Tfrmbuscaromaneio::btretirarnfceClick() { retirar(false); }

bool Tfrmbuscaromaneio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    // INS and DEL count only on the two note lists, and the watched grid also tells which kind of
    // note is meant.
    const bool listaDeNotas = watched == dbgridnfe || watched == dbgridnfce;
    const bool nfe = watched == dbgridnfe;
    switch (tecla) {
    // ESC, F6 and F2 work from every watched grid. ESC is taken here, before QDialog's own
    // handling, so that cancelling goes through btcancelarClick.
    case Qt::Key_Escape: btcancelarClick(); return true;
    case Qt::Key_F6: btencerrarClick(); return true;
    case Qt::Key_F2: btclonarClick(); return true;
    case Qt::Key_F5:
        // F5 belongs to the sales grid alone; elsewhere the break passes the key on to the base
        // class.
        if (watched == dbgridvendas) {
            btlistagemClick();
            return true;
        }
        break;
    // Qt reports the main key as Return and the keypad one as Enter, so both are needed. On the
    // balance, sales and note list grids they are left to the base class.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == dbgridromaneio || watched == dbgriditens || watched == dbgridnotas) {
            btselecionarClick();
            return true;
        }
        break;
    case Qt::Key_Insert:
        if (listaDeNotas) {
            adicionar(nfe);
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (listaDeNotas) {
            retirar(nfe);
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<int> SelecionarRomaneio(bool consulta)
{
    Tfrmbuscaromaneio f(ModalDialogs::mainWindow());
    // The mode is set before exec because FormActivate reads it as the dialog is shown. The choice
    // is read afterwards, while the form still exists.
    f.consulta = consulta;
    ModalDialogs::exec(f, {f.windowTitle()});
    return f.Escolha();
}
