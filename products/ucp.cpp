/*
 * Runs the accounts payable screen, where titles are filtered, listed, edited, deleted, paid,
 * reversed, exported and printed. The open and the paid page share one dataset, cp_, so it holds
 * the rows of one page at a time and changing page filters and opens it again. The first showing
 * applies the filter and reveals the pages; from then on buttons and grid keys lead to the same
 * click methods. An operation that changes a title checks the operator's access, calls a routine
 * that returns a ResultadoCP or throws, and then reads the list and totals again. FormClose saves
 * the grid layouts and closes the dataset.
 */
#include "products/ucp.h"

#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/FieldText.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "platform/report/PrintJob.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "products/FiltroTeclas.h"
#include "products/ubaixar.h"
#include "products/ubuscagrupocp.h"
#include "products/uqrcp.h"
#include "products/uqrcpb.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace {

// Each name is used both when the columns of its grid appear and when FormClose saves them, so a
// layout is read back only while both sides use the same constant.
const QString kLayoutAbertas = QStringLiteral("gridcp.cnf");
const QString kLayoutPagas = QStringLiteral("gridcpb.cnf");
const QString kNaoAutorizado = QStringLiteral("Usuário não autorizado a efetuar a operação !");
const QString kJaQuitado = QStringLiteral("Este título já foi quitado !");

void avisoCP(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// Passes mode 1 and hands the alert's answer back to the caller, where avisoCP passes 0 and
// ignores it.
bool perguntaCP(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

// What a write that found the title changed elsewhere tells the operator.
void avisoResultado(ResultadoCP r)
{
    // Feito has no case and falls to the default, so callers can pass whatever outcome they got
    // and a success stays silent.
    switch (r) {
    case ResultadoCP::JaQuitado: avisoCP(kJaQuitado); break;
    case ResultadoCP::JaEstornado: avisoCP(QStringLiteral("Este título já foi estornado !")); break;
    case ResultadoCP::NaoEncontrado: avisoCP(QStringLiteral("Título não encontrado !")); break;
    default: break;
    }
}

// A money total: read-only, right-aligned, bold.
constexpr ui::FieldStyle kTotal{.access = ui::Access::Shown, .width = 150, .alignRight = true, .bold = true};

// The totals row of a page: caption and field, right-aligned.
QHBoxLayout* linhaTotais(QWidget* pai, std::initializer_list<std::pair<const char*, QLineEdit*>> totais)
{
    auto* l = new QHBoxLayout;
    // The stretch comes before the pairs and takes the spare width, which pushes captions and
    // fields to the right edge.
    l->addStretch();
    for (const auto& [texto, e] : totais) {
        l->addSpacing(12);
        l->addWidget(ui::boldLabel(pai, QString::fromUtf8(texto)));
        l->addWidget(e);
    }
    return l;
}

// The designed widths of a grid's columns, by caption; a saved layout comes after.
void larguras(QTableView& g, std::initializer_list<std::pair<const char*, int>> colunas)
{
    // Columns are found by caption, so a caption here must match the one given to the grid's model
    // letter by letter. The two lists differ even in case: "Descrição do Tipo de CP" in the open
    // one, "Descrição do tipo de CP" in the paid one.
    for (const auto& [titulo, pixels] : colunas)
        GradeColunas::largura(g, titulo, pixels);
}

// The callers replace invalid dates before reading them through this, so the text is expected to
// be a valid date by then.
QDate dataDe(const QLineEdit* e) { return TextoParaData(e->text()); }

} // namespace

// cp_ is a reference to the dataset returned by tblcp(), not a copy, so filtering, closing or
// moving it here affects whoever else uses that dataset. The pages are built before the grid
// models because the models are attached to grids that criaAbertas and criaPagas create.
Tfrmcp::Tfrmcp(QWidget* parent) : QDialog(parent), cp_(tblcp())
{
    setObjectName(QStringLiteral("frmcp"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    lbtitulo = new QLabel(QStringLiteral("CONTROLE DE CONTAS A PAGAR"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    lbtitulo->setAlignment(Qt::AlignCenter);
    ui::setRole(*lbtitulo, ui::Role::LargeTitleBar);

    criaFiltro();
    pgcontas = new QTabWidget(this);
    pgcontas->setObjectName(QStringLiteral("pgcontas"));
    tsabertas = criaAbertas();
    tspagas = criaPagas();
    pgcontas->addTab(tsabertas, QStringLiteral("Contas a Pagar"));
    pgcontas->addTab(tspagas, QStringLiteral("Contas pagas"));
    pgcontas->hide(); // until the first filtering
    // Connected after both pages are added: the first addTab already changes the current index,
    // and the handler would then open the dataset and focus a grid before the models exist.
    // trocandoPagina_ silences it when the code itself changes the page.
    connect(pgcontas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (trocandoPagina_)
            return;
        pagina == 0 ? MostrarAbertas() : MostrarPagas();
    });

    // Each pair is a dataset field and the caption shown for it. The caption also serves as the
    // key for the widths below, so renaming one means changing both places.
    modeloAbertas_ = new GradeColunas(&cp_,
                                      {{"data", "Data"},
                                       {"documento", "Documento"},
                                       {"valor", "Valor R$"},
                                       {"codigo", "Código"},
                                       {"nome", "Nome do Credor"},
                                       {"descricao", "Descrição"},
                                       {"vencimento", "Vencimento"},
                                       {"tipo", "Tipo"},
                                       {"desc_tipo", "Descrição do Tipo de CP"},
                                       {"grupo", "Grupo"},
                                       {"numero", "Número"}},
                                      this);
    // The order matters: the designed widths come first, the operator's saved layout replaces
    // them, and the money minimum is applied last so that a narrow saved column still has room for
    // an amount.
    modeloAbertas_->aoTerColunas = [](QTableView& g) {
        larguras(g, {{"Data", 80},
                     {"Documento", 100},
                     {"Valor R$", 90},
                     {"Código", 60},
                     {"Nome do Credor", 160},
                     {"Descrição", 160},
                     {"Vencimento", 90},
                     {"Tipo", 40},
                     {"Descrição do Tipo de CP", 165},
                     {"Grupo", 110},
                     {"Número", 60}});
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutAbertas)));
        GradeColunas::larguraMinima(g, "Valor R$", GradeColunas::amostraDinheiro());
    };
    modeloAbertas_->mostraEm(*dbgridcp);
    // This model reads the same cp_ as the open list, with the payment date and amount added. Its
    // rows are paid titles only after MostrarPagas has applied the paid filter.
    modeloPagas_ = new GradeColunas(&cp_,
                                    {{"data", "Data"},
                                     {"documento", "Documento"},
                                     {"valor", "Valor R$"},
                                     {"vencimento", "Vencimento"},
                                     {"dtbaixa", "Dt.Pgto"},
                                     {"vlpgto", "Vl.Pgto. R$"},
                                     {"codigo", "Código"},
                                     {"nome", "Nome do Credor"},
                                     {"descricao", "Descrição"},
                                     {"tipo", "Tipo"},
                                     {"desc_tipo", "Descrição do tipo de CP"},
                                     {"grupo", "Grupo"},
                                     {"numero", "Nro."}},
                                    this);
    modeloPagas_->aoTerColunas = [](QTableView& g) {
        larguras(g, {{"Data", 80},
                     {"Documento", 80},
                     {"Valor R$", 80},
                     {"Vencimento", 90},
                     {"Dt.Pgto", 80},
                     {"Vl.Pgto. R$", 90},
                     {"Código", 60},
                     {"Nome do Credor", 120},
                     {"Descrição", 120},
                     {"Tipo", 40},
                     {"Descrição do tipo de CP", 160},
                     {"Grupo", 90},
                     {"Nro.", 50}});
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutPagas)));
        // Both money columns get the minimum after the saved layout, for the same reason as in the
        // open list.
        for (const char* dinheiro : {"Valor R$", "Vl.Pgto. R$"})
            GradeColunas::larguraMinima(g, dinheiro, GradeColunas::amostraDinheiro());
    };
    modeloPagas_->mostraEm(*DBGridcpb);
    // The filter sends the grids' keys to teclaDaGrade. Several rows can be selected, but
    // deleting, paying, reversing and editing act on the dataset's current record alone.
    for (QTableView* g : {dbgridcp, DBGridcpb}) {
        g->installEventFilter(this);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Only the open list is connected: a double click there does what ENTER does, while a paid
    // title cannot be opened in the editor.
    connect(dbgridcp, &QTableView::doubleClicked, this, &Tfrmcp::btalterarClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(gbfiltro);
    layout->addWidget(pgcontas, 1);
    resize(1320, 700);
}

void Tfrmcp::criaFiltro()
{
    gbfiltro = new QGroupBox(QStringLiteral("Opções de filtragem"), this);
    gbfiltro->setObjectName(QStringLiteral("gbfiltro"));
    edtcodigo = ui::textField(gbfiltro, "edtcodigo", {.maxLength = 10});
    edtcodigo->setFixedWidth(80);
    edtnome = ui::textField(gbfiltro, "edtnome");
    edtnome->setReadOnly(true);
    edtnome->setFocusPolicy(Qt::NoFocus);
    btcodigo = ui::button(gbfiltro, "btcodigo", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtdti = ui::dateField(gbfiltro, "edtdti", ui::Access::Typed, 100);
    edtdtf = ui::dateField(gbfiltro, "edtdtf", ui::Access::Typed, 100);
    edtdtivenc = ui::dateField(gbfiltro, "edtdtivenc", ui::Access::Typed, 100);
    edtdtfvenc = ui::dateField(gbfiltro, "edtdtfvenc", ui::Access::Typed, 100);
    // The wide starting periods let the first filtering bring in practically any title by date. A
    // date later found invalid falls back to the month's limits, not to these.
    edtdti->setText(QStringLiteral("01/01/1800"));
    edtdtf->setText(QStringLiteral("31/12/2099"));
    edtdtivenc->setText(QStringLiteral("01/01/1800"));
    edtdtfvenc->setText(QStringLiteral("31/12/2099"));
    edtgrupo = ui::textField(gbfiltro, "edtgrupo", {.maxLength = 40});
    btgrupo = ui::button(gbfiltro, "btgrupo", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtdoc = ui::textField(gbfiltro, "edtdoc", {.maxLength = 13});
    edtdescricao = ui::textField(gbfiltro, "edtdescricao", {.maxLength = 40});
    // Disabled, so it takes no typing and is left out of the tab order below, but filtro() still
    // reads its text into the filter.
    edtdescricao->setEnabled(false);
    cbtipo = new QComboBox(gbfiltro);
    cbtipo->setObjectName(QStringLiteral("cbtipo"));
    // The loop includes kTodosOsTipos, whose entry stands for no restriction by type. Entries are
    // added in code order from 0, so the combo index is the type code itself and filtro() uses it
    // without a conversion.
    for (int t = 0; t <= kTodosOsTipos; ++t)
        cbtipo->addItem(DescricaoTipoCP(t));
    cbtipo->setCurrentIndex(kTodosOsTipos);
    btfiltrar = ui::button(gbfiltro, "btfiltrar", QStringLiteral("Filtrar"), ui::Focus::Kept, 34);
    btfiltrar->setMinimumWidth(120);
    for (QPushButton* b : {btcodigo, btgrupo})
        b->setFixedWidth(34);

    // The click methods receive the fields to fill, which lets the filter and the editor share
    // them; the editor connects its own pair in criaEditor.
    connect(btcodigo, &QPushButton::clicked, this, [this] { btcodigoClick(edtcodigo, edtnome); });
    connect(btgrupo, &QPushButton::clicked, this, [this] { btgrupoClick(edtgrupo); });
    connect(btfiltrar, &QPushButton::clicked, this, &Tfrmcp::btfiltrarClick);

    // Adding the two dates to this layout makes the inner box their parent. They remain
    // descendants of gbfiltro, which the focus-out test in eventFilter relies on.
    const auto periodo = [this](const QString& titulo, QLineEdit* inicio, QLineEdit* fim) {
        auto* g = new QGroupBox(titulo, gbfiltro);
        auto* l = new QGridLayout(g);
        l->addWidget(new QLabel(QStringLiteral("Data Inicio"), g), 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Data Fim"), g), 0, 1);
        l->addWidget(inicio, 1, 0);
        l->addWidget(fim, 1, 1);
        return g;
    };
    auto* l = new QGridLayout(gbfiltro);
    l->addWidget(ui::boldLabel(gbfiltro, QStringLiteral("Credor")), 0, 0, 1, 3);
    auto* credor = new QHBoxLayout;
    credor->addWidget(edtcodigo);
    credor->addWidget(btcodigo);
    credor->addWidget(edtnome, 1);
    l->addLayout(credor, 1, 0, 1, 3);
    l->addWidget(periodo(QStringLiteral("Dt.Lcto."), edtdti, edtdtf), 0, 3, 2, 1);
    l->addWidget(periodo(QStringLiteral("Vencimento"), edtdtivenc, edtdtfvenc), 0, 4, 2, 1);
    l->addWidget(ui::boldLabel(gbfiltro, QStringLiteral("Grupo")), 2, 0);
    l->addWidget(ui::boldLabel(gbfiltro, QStringLiteral("Documento")), 2, 1);
    l->addWidget(ui::boldLabel(gbfiltro, QStringLiteral("Descrição")), 2, 2);
    l->addWidget(ui::boldLabel(gbfiltro, QStringLiteral("Tipo de conta")), 2, 3);
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(edtgrupo, 1);
    grupo->addWidget(btgrupo);
    l->addLayout(grupo, 3, 0);
    l->addWidget(edtdoc, 3, 1);
    l->addWidget(edtdescricao, 3, 2);
    l->addWidget(cbtipo, 3, 3);
    l->addWidget(btfiltrar, 3, 4);
    l->setColumnStretch(0, 3);
    l->setColumnStretch(1, 2);
    l->setColumnStretch(2, 3);

    EditKeys::Options teclas;
    teclas.arrows = true;
    teclas.dropped = QStringLiteral("\"");
    for (QLineEdit* e : {edtcodigo, edtdti, edtdtf, edtdtivenc, edtdtfvenc, edtgrupo, edtdoc, edtdescricao}) {
        EditKeys::install(e, nullptr, teclas);
        e->installEventFilter(this); // after EditKeys: ENTER and ESC are seen here first
    }
    // The chain goes from edtdoc straight to cbtipo, passing over the disabled description.
    setTabOrder(edtcodigo, edtdti);
    setTabOrder(edtdti, edtdtf);
    setTabOrder(edtdtf, edtdtivenc);
    setTabOrder(edtdtivenc, edtdtfvenc);
    setTabOrder(edtdtfvenc, edtgrupo);
    setTabOrder(edtgrupo, edtdoc);
    setTabOrder(edtdoc, cbtipo);
}

QWidget* Tfrmcp::criaAbertas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsabertas"));
    pgtitulos = new QTabWidget(pagina);
    pgtitulos->setObjectName(QStringLiteral("pgtitulos"));

    tsrelacao = new QWidget;
    tsrelacao->setObjectName(QStringLiteral("tsrelacao"));
    dbgridcp = ui::grid(tsrelacao, "dbgridcp");
    btnova = ui::button(tsrelacao, "btnova", QStringLiteral("INS - Nova"), ui::Focus::Kept, 34);
    btalterar = ui::button(tsrelacao, "btalterar", QStringLiteral("ENTER - Alterar"), ui::Focus::Kept, 34);
    btapagar = ui::button(tsrelacao, "btapagar", QStringLiteral("DEL - Apagar"), ui::Focus::Kept, 34);
    btexportar = ui::button(tsrelacao, "btexportar", QStringLiteral("F2 - Exportar para CSV"), ui::Focus::Kept, 34);
    btlistagem = ui::button(tsrelacao, "btlistagem", QStringLiteral("F5 - Listagem"), ui::Focus::Kept, 34);
    btbaixar = ui::button(tsrelacao, "btbaixar", QStringLiteral("F6 - Baixar"), ui::Focus::Kept, 34);
    btvoltar = ui::button(tsrelacao, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    connect(btnova, &QPushButton::clicked, this, &Tfrmcp::btnovaClick);
    connect(btalterar, &QPushButton::clicked, this, &Tfrmcp::btalterarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmcp::btapagarClick);
    connect(btexportar, &QPushButton::clicked, this, [this] { btexportarClick(false); });
    connect(btlistagem, &QPushButton::clicked, this, [this] { btlistagemClick(false); });
    connect(btbaixar, &QPushButton::clicked, this, &Tfrmcp::btbaixarClick);
    // Leaves through reject(), as ESC does, so no result is reported; the layouts are saved by
    // FormClose.
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btnova, btalterar, btapagar, btexportar, btlistagem, btbaixar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btvoltar);
    auto* relacao = new QHBoxLayout(tsrelacao);
    relacao->addWidget(dbgridcp, 1);
    relacao->addLayout(botoes);

    tsedicao = criaEditor();
    pgtitulos->addTab(tsrelacao, QStringLiteral("Relação de títulos"));
    pgtitulos->addTab(tsedicao, QStringLiteral("Edição de título"));
    pgtitulos->setTabEnabled(1, false); // reached through Nova and Alterar only

    // The totals belong to the outer page and not to the list tab, so they stay in view while a
    // title is edited. That is why opening the editor also recalculates them.
    edttotal = ui::textField(pagina, "edttotal", kTotal);
    edtvencido = ui::textField(pagina, "edtvencido", kTotal);
    edtvencer = ui::textField(pagina, "edtvencer", kTotal);
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(pgtitulos, 1);
    l->addLayout(
        linhaTotais(pagina, {{"Total a pagar R$", edttotal}, {"Vencido R$", edtvencido}, {"A vencer R$", edtvencer}}));
    return pagina;
}

QWidget* Tfrmcp::criaEditor()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsedicao"));
    auto* caixa = new QGroupBox(QStringLiteral("Edição de Contas a Pagar"), pagina);
    edtcodigocp = ui::textField(caixa, "edtcodigocp", {.maxLength = 10});
    edtcodigocp->setFixedWidth(90);
    edtnomecp = ui::textField(caixa, "edtnomecp");
    // The name can be neither typed nor focused; it is filled by the creditor lookup and stored
    // with the title as shown here.
    edtnomecp->setReadOnly(true);
    edtnomecp->setFocusPolicy(Qt::NoFocus);
    btcodigocp = ui::button(caixa, "btcodigocp", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtdoccp = ui::textField(caixa, "edtdoccp", {.maxLength = 13});
    edtgrupocp = ui::textField(caixa, "edtgrupocp", {.maxLength = 40});
    btgrupocp = ui::button(caixa, "btgrupocp", QStringLiteral("..."), ui::Focus::Kept, 34);
    for (QPushButton* b : {btcodigocp, btgrupocp})
        b->setFixedWidth(34);
    edtvenccp = ui::dateField(caixa, "edtvenccp", ui::Access::Typed, 100);
    edtdatacp = ui::dateField(caixa, "edtdatacp", ui::Access::Typed, 100);
    edtdescricaocp = ui::textField(caixa, "edtdescricaocp", {.maxLength = 40});
    edtvlcp = ui::textField(caixa, "edtvlcp", {.maxLength = 16});
    edtvlcp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtvlcp->setFixedWidth(150);
    FiltroTeclas::valor(edtvlcp);
    for (QLineEdit* e : {edtdoccp, edtgrupocp, edtdescricaocp})
        EditKeys::upperCase(e);
    cbtipocp = new QComboBox(caixa);
    cbtipocp->setObjectName(QStringLiteral("cbtipocp"));
    // Stops before kTiposCP, while the filter's combo runs up to kTodosOsTipos inclusive: a title
    // needs a type of its own. The index is again the type code, which btsalvarClick stores
    // directly.
    for (int t = 0; t < kTiposCP; ++t)
        cbtipocp->addItem(DescricaoTipoCP(t));
    btsalvar = ui::button(pagina, "btsalvar", QStringLiteral("&Salvar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(pagina, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);
    for (QPushButton* b : {btsalvar, btcancelar})
        b->setMinimumWidth(150);
    connect(btcodigocp, &QPushButton::clicked, this, [this] { btcodigoClick(edtcodigocp, edtnomecp); });
    connect(btgrupocp, &QPushButton::clicked, this, [this] { btgrupoClick(edtgrupocp); });
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmcp::btcancelarClick);

    auto* l = new QGridLayout(caixa);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Data")), 0, 0);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Vencimento")), 0, 1);
    l->addWidget(edtdatacp, 1, 0);
    l->addWidget(edtvenccp, 1, 1);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Credor")), 2, 0, 1, 3);
    auto* credor = new QHBoxLayout;
    credor->addWidget(edtcodigocp);
    credor->addWidget(btcodigocp);
    credor->addWidget(edtnomecp, 1);
    l->addLayout(credor, 3, 0, 1, 3);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Documento")), 4, 0);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Grupo")), 4, 1, 1, 2);
    l->addWidget(edtdoccp, 5, 0);
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(edtgrupocp, 1);
    grupo->addWidget(btgrupocp);
    l->addLayout(grupo, 5, 1, 1, 2);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Descrição")), 6, 0, 1, 3);
    l->addWidget(edtdescricaocp, 7, 0, 1, 3);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Valor R$")), 8, 0);
    l->addWidget(ui::boldLabel(caixa, QStringLiteral("Tipo de conta")), 8, 1);
    l->addWidget(edtvlcp, 9, 0);
    l->addWidget(cbtipocp, 9, 1);
    l->setColumnStretch(2, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvar);
    botoes->addWidget(btcancelar);
    auto* layout = new QVBoxLayout(pagina);
    auto* centro = new QHBoxLayout;
    centro->addWidget(caixa);
    centro->addStretch();
    layout->addLayout(centro);
    layout->addStretch();
    layout->addLayout(botoes);

    EditKeys::Options teclas;
    teclas.arrows = true;
    teclas.dropped = QStringLiteral("\"");
    for (QLineEdit* e : {edtdatacp, edtvenccp, edtcodigocp, edtdoccp, edtgrupocp, edtdescricaocp, edtvlcp}) {
        EditKeys::install(e, nullptr, teclas);
        // Installed after EditKeys for the same reason as in the filter: Qt calls the filter
        // installed last first, so this class can take ENTER on the creditor code before EditKeys
        // acts on it.
        e->installEventFilter(this);
    }
    setTabOrder(edtdatacp, edtvenccp);
    setTabOrder(edtvenccp, edtcodigocp);
    setTabOrder(edtcodigocp, edtdoccp);
    setTabOrder(edtdoccp, edtgrupocp);
    setTabOrder(edtgrupocp, edtdescricaocp);
    setTabOrder(edtdescricaocp, edtvlcp);
    setTabOrder(edtvlcp, cbtipocp);
    return pagina;
}

// Builds the paid page with a grid, buttons and totals of its own, and without new, change or
// delete. F6 here means reversing, where the open page uses it for paying.
QWidget* Tfrmcp::criaPagas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tspagas"));
    DBGridcpb = ui::grid(pagina, "DBGridcpb");
    btvoltarb = ui::button(pagina, "btvoltarb", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    btexportarb = ui::button(pagina, "btexportarb", QStringLiteral("F2 - Exportar para CSV"), ui::Focus::Kept, 34);
    btlistagemb = ui::button(pagina, "btlistagemb", QStringLiteral("F5 - Listagem"), ui::Focus::Kept, 34);
    btestornar = ui::button(pagina, "btestornar", QStringLiteral("F6 - Estornar"), ui::Focus::Kept, 34);
    connect(btvoltarb, &QPushButton::clicked, this, &QDialog::reject);
    connect(btexportarb, &QPushButton::clicked, this, [this] { btexportarClick(true); });
    connect(btlistagemb, &QPushButton::clicked, this, [this] { btlistagemClick(true); });
    connect(btestornar, &QPushButton::clicked, this, &Tfrmcp::btestornarClick);
    edtnominal = ui::textField(pagina, "edtnominal", kTotal);
    edtencargos = ui::textField(pagina, "edtencargos", kTotal);
    edttotalpago = ui::textField(pagina, "edttotalpago", kTotal);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btexportarb, btlistagemb, btestornar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btvoltarb);
    auto* lista = new QHBoxLayout;
    lista->addWidget(DBGridcpb, 1);
    lista->addLayout(botoes);
    auto* l = new QVBoxLayout(pagina);
    l->addLayout(lista, 1);
    l->addLayout(linhaTotais(
        pagina, {{"Nominal R$", edtnominal}, {"Encargos R$", edtencargos}, {"Pagamento R$", edttotalpago}}));
    return pagina;
}

// ---------------------------------------------------------------- filter

FiltroCP Tfrmcp::filtro() const
{
    // Gathers the fields as they stand, without checking them; aplicaFiltro validates the dates
    // first.
    FiltroCP f;
    f.credor = edtcodigo->text();
    f.dti = dataDe(edtdti);
    f.dtf = dataDe(edtdtf);
    f.dtivenc = dataDe(edtdtivenc);
    f.dtfvenc = dataDe(edtdtfvenc);
    f.grupo = edtgrupo->text();
    f.documento = edtdoc->text();
    f.descricao = edtdescricao->text();
    // A combo with nothing chosen has index -1, which is taken as all types instead of being
    // passed on as a type code.
    f.tipo = cbtipo->currentIndex() < 0 ? kTodosOsTipos : cbtipo->currentIndex();
    return f;
}

void Tfrmcp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// showEvent calls this at each showing, but the filtering runs once. entrou is set after it, so if
// the filtering throws, the next showing tries again.
void Tfrmcp::FormActivate()
{
    if (entrou)
        return;
    btfiltrarClick();
    entrou = true;
}

// Checks both periods together: an invalid start becomes the month's first day and an invalid end
// its last. Valid dates are left as typed, so calling it again changes nothing.
void Tfrmcp::validarDatasFiltro()
{
    for (QLineEdit* e : {edtdti, edtdtivenc})
        if (!DataValida(e->text()))
            e->setText(PrimeiroDiaDoMes());
    for (QLineEdit* e : {edtdtf, edtdtfvenc})
        if (!DataValida(e->text()))
            e->setText(UltimoDiaDoMes());
}

// The one place where cp_ is filtered and opened, for either page. The criteria travel as filter
// text plus a separate list of values. Afterwards the cursor is on the first row, so a caller that
// wants to keep a title current uses releTitulos instead.
void Tfrmcp::aplicaFiltro(bool pagas)
{
    validarDatasFiltro();
    const FiltroSQL f = MontarFiltroCP(filtro(), pagas);
    // Only the open filter is kept, because CalcularTotais needs it later and must not pick up the
    // criteria of the paid page.
    if (!pagas)
        filtroAbertas_ = f;
    // The dataset is closed while its filter changes, and Open then loads the rows under the new
    // one.
    cp_.Close();
    cp_.SetFilter(f.texto, f.valores);
    cp_.SetFiltered(true);
    cp_.Open();
    cp_.First();
}

// Computes the open totals from the stored filter and today's date, not from cp_, so the cursor
// stays where it is. This suits the editor and the reload after an operation, which depend on the
// current title.
void Tfrmcp::CalcularTotais()
{
    const TotaisAbertos t = TotaisAbertosCP(filtroAbertas_, Clock::today());
    edtvencido->setText(FormataValor(t.vencido));
    edtvencer->setText(FormataValor(t.aVencer));
    // Adds the two figures as displayed, read back from their fields, so that the three always
    // agree on screen. With 10.004 and 5.004 shown at two decimals, the total is 10,00 + 5,00 =
    // 15,00, while the raw sum 15.008 would show 15,01.
    edttotal->setText(FormataValor(TextoParaValor(edtvencido->text()) + TextoParaValor(edtvencer->text())));
}

void Tfrmcp::btfiltrarClick()
{
    aplicaFiltro(false);
    CalcularTotais();
    pgcontas->show();
    // The page is changed with the handler silenced and MostrarAbertas is called explicitly. When
    // the open page is already current no change signal is sent, and without the direct call the
    // list would not be shown and focused.
    trocandoPagina_ = true;
    pgcontas->setCurrentWidget(tsabertas);
    trocandoPagina_ = false;
    MostrarAbertas();
}

// Reached both by changing page and by the filter button. It filters again because the paid page
// may have left its own rows in cp_, then totals the rows just loaded, so the figures match the
// grid.
void Tfrmcp::MostrarAbertas()
{
    aplicaFiltro(false);
    const TotaisAbertos t = TotaisAbertosDasLinhas(cp_, Clock::today());
    edtvencido->setText(FormataValor(t.vencido));
    edtvencer->setText(FormataValor(t.aVencer));
    edttotal->setText(FormataValor(t.vencido + t.aVencer));
    dbgridcp->setFocus();
}

// Loads the paid titles into the shared dataset and sums those rows. filtroAbertas_ is left alone,
// so the open totals can still be computed afterwards.
void Tfrmcp::MostrarPagas()
{
    aplicaFiltro(true);
    const TotaisPagos t = TotaisPagosDasLinhas(cp_);
    edtnominal->setText(FormataValor(t.nominal));
    edttotalpago->setText(FormataValor(t.pago));
    edtencargos->setText(FormataValor(t.encargos()));
    DBGridcpb->setFocus();
}

// ---------------------------------------------------------------- creditor and group

void Tfrmcp::edtcodigoEnter(QLineEdit* codigo, QLineEdit* nome)
{
    const QString texto = codigo->text().trimmed();
    bool achou = false;
    // A typed code is looked up directly, while an empty field opens the client search. Leaving
    // the search without a choice ends in the same notice as an unknown code.
    if (!texto.isEmpty()) {
        bool numero = false;
        // Only plain digits get through: "12" becomes "012" and gives 12, since toInt reads
        // decimal, while "-5" becomes "0-5" and fails, as do "12a" and a number too large for an
        // int. A failed conversion counts as not found.
        const int c = (QStringLiteral("0") + texto).toInt(&numero);
        achou = numero && LocalizaCliente(c);
    } else {
        PedidoCliente pedido;
        pedido.consulta = true;
        const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
        achou = escolhido.codigo && LocalizaCliente(*escolhido.codigo);
    }
    if (!achou) {
        avisoCP(QStringLiteral("Cliente não encontrado !!"));
        codigo->clear();
        codigo->setFocus();
        return;
    }
    // LocalizaCliente leaves the client table on the record found, and both values come from
    // there. Writing the code back replaces what was typed, such as "007", with the stored form.
    codigo->setText(tblcli().FieldByName(QStringLiteral("codigo")).AsString());
    nome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
    EditKeys::moveFocus(codigo, true);
}

void Tfrmcp::btcodigoClick(QLineEdit* codigo, QLineEdit* nome)
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    // Unlike ENTER in the code field, leaving the search without a choice is silent and keeps both
    // fields as they were.
    if (!escolhido.codigo || !LocalizaCliente(*escolhido.codigo))
        return;
    codigo->setText(tblcli().FieldByName(QStringLiteral("codigo")).AsString());
    nome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
}

// The field takes whatever the picker returns, so an empty result replaces the group that was
// there.
void Tfrmcp::btgrupoClick(QLineEdit* grupo) { grupo->setText(EscolherGrupoCP()); }

// ---------------------------------------------------------------- editor

bool Tfrmcp::semTitulo() const { return !cp_.Active() || cp_.IsEmpty() || campo("numero").isEmpty(); }

// Reads the current record of cp_ as text. Its callers must know there is one, which semTitulo()
// establishes by testing for an open dataset and rows before it reads the number.
QString Tfrmcp::campo(const char* nome) const { return cp_.FieldByName(QString::fromLatin1(nome)).AsString(); }

void Tfrmcp::btnovaClick()
{
    // AcessoOuRecusa gets the refusal text along with the access code, so a refused operator is
    // simply returned to the list here.
    if (!AcessoOuRecusa(751, kNaoAutorizado))
        return;
    // btsalvarClick uses this flag to choose between creating and changing. Since focusing the
    // open grid clears it, the list page must stay out of reach while the editor is open.
    novo = true;
    numeroEditado_ = 0;
    movimentoEditado_ = 0;
    const QDate hoje = Clock::today();
    edtdatacp->setText(FormataDataCurta(hoje));
    // A new title falls due the day after its date; addDays carries over month and year ends, so
    // the last day of December gives the first of January.
    edtvenccp->setText(FormataDataCurta(hoje.addDays(1)));
    edtvlcp->setText(FormataValor(0).trimmed());
    for (QLineEdit* e : {edtdoccp, edtdescricaocp, edtgrupocp, edtcodigocp, edtnomecp})
        e->clear();
    cbtipocp->setCurrentIndex(0);
    // The editor page is enabled before it becomes current, and the list page is disabled only
    // after it is left, because Qt picks another page by itself when the current one is disabled.
    // Locking the list also keeps the operator from moving the cursor during the edit.
    pgtitulos->setTabEnabled(1, true);
    pgtitulos->setCurrentWidget(tsedicao);
    pgtitulos->setTabEnabled(0, false);
    CalcularTotais();
    edtdatacp->setFocus();
    edtdatacp->selectAll();
}

void Tfrmcp::btalterarClick()
{
    // With no title the method ends without a notice, so ENTER or a double click on an empty list
    // does nothing. The title is tested first, which avoids an access check with nothing to
    // change.
    if (semTitulo() || !AcessoOuRecusa(752, kNaoAutorizado))
        return;
    novo = false;
    // Number and movement are copied now, so saving refers to the title that was opened even if
    // the cursor moves before then.
    numeroEditado_ = cp_.FieldByName(QStringLiteral("numero")).AsInteger();
    movimentoEditado_ = cp_.FieldByName(QStringLiteral("movimento")).AsFloat();
    edtdatacp->setText(campo("data"));
    edtdoccp->setText(campo("documento"));
    edtvenccp->setText(campo("vencimento"));
    edtvlcp->setText(FormataValor(cp_.FieldByName(QStringLiteral("valor")).AsFloat()).trimmed());
    edtdescricaocp->setText(campo("descricao"));
    edtgrupocp->setText(campo("grupo"));
    edtcodigocp->setText(campo("codigo"));
    edtnomecp->setText(campo("nome"));
    const Field& tipo = cp_.FieldByName(QStringLiteral("tipo"));
    const int t = tipo.IsNull() ? 0 : tipo.AsInteger();
    // A null, negative or too large type shows as the first entry, so the combo always has a
    // choice. Saving then stores that entry as the title's type.
    cbtipocp->setCurrentIndex(t >= 0 && t < kTiposCP ? t : 0);
    pgtitulos->setTabEnabled(1, true);
    pgtitulos->setCurrentWidget(tsedicao);
    pgtitulos->setTabEnabled(0, false);
    CalcularTotais();
    edtdatacp->setFocus();
    edtdatacp->selectAll();
}

// Runs whenever a watched editor field loses the focus and again before saving. An invalid date
// becomes today, unlike in the filter, and the amount is rewritten in the standard format.
void Tfrmcp::validarCamposEditor()
{
    for (QLineEdit* e : {edtdatacp, edtvenccp})
        if (!DataValida(e->text()))
            e->setText(FormataDataCurta(Clock::today()));
    edtvlcp->setText(FormataTextoValor(edtvlcp->text()).trimmed());
}

bool Tfrmcp::btsalvarClick()
{
    // Called again here because saving can start while a field still has the focus, as with the
    // button's shortcut, and its text has then not been checked.
    validarCamposEditor();
    const double valor = TextoParaValor(edtvlcp->text());
    bool numero = false;
    // The leading zero turns an empty text into a valid 0, so numero alone would accept a missing
    // creditor. The condition below therefore tests for empty text as well.
    const int codigo = (QStringLiteral("0") + edtcodigocp->text().trimmed()).toInt(&numero);
    // Written as a negated comparison, so zero, negative amounts and a value that is not a number
    // are all refused. The editor stays open with what was typed.
    if (!(valor > 0) || edtcodigocp->text().trimmed().isEmpty() || !numero) {
        avisoCP(QStringLiteral("Falta dados para salvar o registro !"));
        return false;
    }
    if (cbtipocp->currentIndex() < 0)
        cbtipocp->setCurrentIndex(0);
    TituloCP t;
    // A number of 0 marks a new title. A change carries the number and movement taken when the
    // editor was opened.
    t.numero = novo ? 0 : numeroEditado_;
    t.movimento = novo ? 0 : movimentoEditado_;
    t.codigo = codigo;
    t.nome = edtnomecp->text();
    t.data = dataDe(edtdatacp);
    t.descricao = edtdescricaocp->text();
    t.documento = edtdoccp->text();
    t.vencimento = dataDe(edtvenccp);
    t.valor = valor;
    t.tipo = cbtipocp->currentIndex();
    t.grupo = edtgrupocp->text();
    ResultadoCP r = ResultadoCP::NaoEncontrado;
    try {
        r = SalvarTituloCP(t);
    } catch (const std::exception& e) {
        // Rolled back; what was typed stays in the editor.
        avisoCP(QString::fromUtf8(e.what()));
        return false;
    }
    // Logged only once the save is done, from the values just written. Deleting and reversing log
    // beforehand instead, because their text comes from the record about to change.
    if (r == ResultadoCP::Feito)
        GravaLogDiario(QStringLiteral("SALVAMENTO DE CP - ") + t.descricao + QStringLiteral(" Doc.") + t.documento
                       + QStringLiteral(" Dt.Venc. ") + FormataDataCurta(t.vencimento) + QStringLiteral(" R$ ")
                       + FloatToStrBR(t.valor));
    else
        avisoResultado(r);
    // Any outcome that did not throw closes the editor, including a title already paid or not
    // found: the typed values are dropped and the reloaded list shows the current state. The
    // return value tells the two cases apart.
    paraLista();
    releTitulos();
    // Reloading stays on the title that was current before, so the cursor is moved to the saved
    // one. A title that no longer meets the filter is not in the list to be found.
    cp_.Locate(QStringLiteral("numero"), t.numero);
    return r == ResultadoCP::Feito;
}

// Nothing is written or reloaded; the typed values stay in the hidden fields until the next
// opening overwrites them. Focusing the grid also clears novo through the event filter.
void Tfrmcp::btcancelarClick()
{
    paraLista();
    dbgridcp->setFocus();
}

void Tfrmcp::paraLista()
{
    // Mirror of the opening order: the list is enabled before it becomes current, and the editor
    // is disabled after it is left.
    pgtitulos->setTabEnabled(0, true);
    pgtitulos->setCurrentWidget(tsrelacao);
    pgtitulos->setTabEnabled(1, false);
}

// The cursor read again on the same title, and the open totals.
void Tfrmcp::releTitulos()
{
    // Keeps the filter in force, unlike aplicaFiltro, which rebuilds it from the fields and goes
    // back to the first row.
    cp_.Refresh();
    CalcularTotais();
}

QString Tfrmcp::textoLog(const char* operacao) const
{
    // Describes the current record, so it has to be called before the operation. For "EXCLUSÃO", a
    // title LUZ and document 55, the text begins "EXCLUSÃO DE CP - LUZ Doc.55". The operation name
    // is read as UTF-8 because of its accents.
    return QString::fromUtf8(operacao) + QStringLiteral(" DE CP - ") + campo("descricao") + QStringLiteral(" Doc.")
           + campo("documento") + QStringLiteral(" Dt.Venc. ") + campo("vencimento") + QStringLiteral(" R$ ")
           + campo("valor");
}

// ---------------------------------------------------------------- operations

void Tfrmcp::btapagarClick()
{
    if (semTitulo()) {
        avisoCP(QStringLiteral("Não foi selecionado título para apagar !"));
        return;
    }
    if (!AcessoOuRecusa(755, kNaoAutorizado))
        return;
    if (!perguntaCP(QStringLiteral("O título selecionado será excluído ?!")))
        return;
    // Written after the confirmation and before the deletion, while the record can still be read.
    // The entry therefore records the attempt and remains even when the deletion fails.
    GravaLogDiario(textoLog("EXCLUSÃO"));
    ResultadoCP r = ResultadoCP::NaoEncontrado;
    try {
        r = ApagarTituloCP(cp_.FieldByName(QStringLiteral("numero")).AsInteger());
    } catch (const std::exception& e) {
        avisoCP(QString::fromUtf8(e.what()));
        return;
    }
    // Says nothing on success. The list is read again after a refusal too, since that means the
    // title was changed elsewhere.
    avisoResultado(r);
    releTitulos();
}

void Tfrmcp::btbaixarClick()
{
    if (semTitulo()) {
        avisoCP(QStringLiteral("Nãp foi selecionado documento para quitar !"));
        return;
    }
    if (!AcessoOuRecusa(753, kNaoAutorizado))
        return;
    {
        // The inner block destroys the payment dialog before the list is read again. Its result is
        // not examined: the list and totals are refreshed whether or not the title was paid.
        Tfrmbaixar baixa(this);
        baixa.operacao = 0;
        ModalDialogs::exec(baixa, {baixa.windowTitle()});
    }
    releTitulos();
}

void Tfrmcp::btestornarClick()
{
    if (semTitulo()) {
        avisoCP(QStringLiteral("Sem documento selecionado para estornar !"));
        return;
    }
    if (!AcessoOuRecusa(754, QStringLiteral("Usuário não autorizado a realizar a operação !")))
        return;
    const double movimento = cp_.FieldByName(QStringLiteral("movimentocaixa")).AsFloat();
    if (movimento == 0) {
        // Without it the cash line and the expense of the payment cannot be found.
        avisoCP(QStringLiteral("Título sem lançamento de caixa, não é possível estornar !"));
        return;
    }
    if (!perguntaCP(QStringLiteral("Deseja estornar o título selecionado ?!")))
        return;
    // Adds the amount and date of the payment to the usual text, both taken from the record before
    // the reversal.
    GravaLogDiario(textoLog("ESTORNO") + QStringLiteral(" Pgto.R$") + campo("vlpgto").trimmed() + QStringLiteral(" em ")
                   + campo("dtbaixa"));
    ResultadoCP r = ResultadoCP::NaoEncontrado;
    try {
        r = EstornarTituloCP(cp_.FieldByName(QStringLiteral("numero")).AsInteger(), movimento);
    } catch (const std::exception& e) {
        avisoCP(QString::fromUtf8(e.what()));
        return;
    }
    avisoResultado(r);
    // The title leaves the paid list, and its totals with it.
    MostrarPagas();
}

void Tfrmcp::btexportarClick(bool pagas)
{
    // The log entry is written before the export begins, whatever comes of it.
    GravaLogDiario(pagas ? QStringLiteral("EXPORTAÇÃO DO CONTAS PAGAS PARA CSV")
                         : QStringLiteral("EXPORTAÇÃO DO CONTAS A PAGAR PARA CSV"));
    if (QTableView* grade = pagas ? DBGridcpb : dbgridcp)
        ExportaExcel(*grade);
}

qvreport::PageDocument Tfrmcp::btlistagemClick(bool pagas)
{
    // The printed period is that of the entry dates; the due dates take part in the filter but are
    // not printed here.
    const QString periodo = PeriodoCP(edtdti->text(), edtdtf->text());
    qvreport::PageDocument doc;
    if (pagas) {
        // The rows come from cp_, so pagas must match the page whose rows it holds. The totals are
        // copied from the screen's fields instead of being summed again, which keeps paper and
        // screen equal.
        Tqrcpb relatorio(LinhasCP(cp_));
        relatorio.periodo = periodo;
        relatorio.nominal = edtnominal->text().trimmed();
        relatorio.encargos = edtencargos->text().trimmed();
        relatorio.pago = edttotalpago->text().trimmed();
        doc = relatorio.Paginas();
    } else {
        Tqrcp relatorio(LinhasCP(cp_));
        relatorio.periodo = periodo;
        relatorio.total = edttotal->text().trimmed();
        relatorio.vencido = edtvencido->text().trimmed();
        relatorio.aVencer = edtvencer->text().trimmed();
        doc = relatorio.Paginas();
    }
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    // A failure to preview or print is only reported; the document is already built and is
    // returned either way.
    try {
        qvreport::showOrPrint(doc, opcoes);
    } catch (const std::exception& e) {
        avisoCP(QString::fromUtf8(e.what()));
    }
    return doc;
}

// ---------------------------------------------------------------- keys and closing

bool Tfrmcp::teclaDaGrade(QTableView* g, int tecla)
{
    const bool abertas = g == dbgridcp;
    // ESC, F2, F5 and F6 work in both grids, with the grid choosing the variant. Returning true
    // consumes the key, so neither the table nor the dialog handles it as well.
    switch (tecla) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_F2: btexportarClick(!abertas); return true;
    case Qt::Key_F5: btlistagemClick(!abertas); return true;
    case Qt::Key_F6: abertas ? btbaixarClick() : btestornarClick(); return true;
    default: break;
    }
    // The remaining keys change titles and belong to the open list; in the paid grid they return
    // false and go on to the normal handling.
    if (!abertas)
        return false;
    switch (tecla) {
    // Qt reports the main ENTER as Key_Return and the keypad's as Key_Enter, so both are needed.
    case Qt::Key_Return:
    case Qt::Key_Enter: btalterarClick(); return true;
    case Qt::Key_Insert: btnovaClick(); return true;
    case Qt::Key_Delete: btapagarClick(); return true;
    default: return false;
    }
}

// Watches the two grids and the fields of the filter and editor. Focus changes are observed and
// passed on, while keys with a meaning here are consumed.
bool Tfrmcp::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && watched == dbgridcp)
        novo = false;
    // Leaving one filter field checks all four dates. The boxes are tested for null because events
    // can arrive while the screen is still being built.
    if (event->type() == QEvent::FocusOut && w && gbfiltro && gbfiltro->isAncestorOf(w))
        validarDatasFiltro();
    if (event->type() == QEvent::FocusOut && w && tsedicao && tsedicao->isAncestorOf(w))
        validarCamposEditor();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The cast is valid only because events other than key presses have already returned above.
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (watched == dbgridcp || watched == DBGridcpb)
        return teclaDaGrade(static_cast<QTableView*>(watched), tecla) || QDialog::eventFilter(watched, event);
    if (tecla == Qt::Key_Escape) {
        // ESC in any field, the editor's too, closes the screen unsaved.
        reject();
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // ENTER on a creditor code is consumed because edtcodigoEnter moves the focus itself, and
        // only when the creditor is found. In the other fields ENTER passes on to EditKeys.
        if (watched == edtcodigo) {
            edtcodigoEnter(edtcodigo, edtnome);
            return true;
        }
        if (watched == edtcodigocp) {
            edtcodigoEnter(edtcodigocp, edtnomecp);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmcp::FormClose()
{
    // Both the close event and MostrarContasPagar can reach this; the flag lets the first call do
    // the work and makes later ones harmless.
    if (fechado_)
        return;
    fechado_ = true;
    // Without columns the lists were never loaded, and saving then would replace the stored
    // layouts with empty ones. The layouts are captured before the dataset is closed, while the
    // columns are still in place.
    if (modeloAbertas_->columnCount() > 0) {
        GridLayoutFile::write(ProgramFolder::file(kLayoutAbertas), GridLayoutFile::capture(*dbgridcp));
        GridLayoutFile::write(ProgramFolder::file(kLayoutPagas), GridLayoutFile::capture(*DBGridcpb));
    }
    cp_.Close();
    LiberaMemoria();
}

void Tfrmcp::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void MostrarContasPagar()
{
    Tfrmcp form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // Called explicitly because a dialog ended through reject() need not receive a close event.
    // The form is a local object, so it is destroyed right after this.
    form.FormClose();
}
