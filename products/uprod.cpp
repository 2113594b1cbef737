/*
 * Runs the product catalogue screen on shared datasets: `tblprod` feeds the main grid, and its
 * companions 1 to 4 and 7 feed the pages below it. The constructor builds widgets and connections,
 * the first show opens the data in FormActivate, and closing goes through FormClose, which saves
 * the grid layouts and closes the datasets. Typing narrows the list through a filter, keys reach
 * the same handlers as the buttons, and changes are written through SalvaEmTransacao or the helper
 * modules. The flags `entrou` and `fechado_` keep opening and closing to one run each.
 */
#include "products/uprod.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "platform/report/PrintJob.h"
#include "pos/Acesso.h"
#include "pos/ServicosImpressao.h"
#include "printing/ui/PrinterPickers.h"
#include "products/FiltroTeclas.h"
#include "products/HistoricoProduto.h"
#include "products/ImagensProduto.h"
#include "products/JanelaProdutos.h"
#include "products/ManutencaoProdutos.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/SalvaEmTransacao.h"
#include "products/ucadprod.h"
#include "products/ucaptura.h"
#include "products/ucomplprod.h"
#include "products/udadosprod.h"
#include "products/uembalagem.h"
#include "products/ufiltraprod.h"
#include "products/ukit.h"
#include "products/uqrlistaestoque.h"
#include "core/ui/kit/Fields.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Hides the softly deleted rows. Both the plain list and the search pass it on, so a product
// marked `apagado` leaves the screen at the next refresh without leaving the table.
const QString kBase = QStringLiteral("apagado<>true");
// A screen of a later part of the catalogue (nothing when none is installed).
void abre(const std::function<void()>& tela)
{
    if (tela)
        tela();
}

} // namespace

// One shared set of callbacks, made at the first call and returned by reference, so that an
// assignment made elsewhere is seen by this screen. The handlers test a callback before using it,
// and an empty one opens no screen.
TelasDoCadastro& telasDoCadastro()
{
    static TelasDoCadastro telas;
    return telas;
}

// Layout files in the program folder. FormClose writes the product and kit layouts from the live
// grids, and FormActivate applies the product layout when its file exists.
const QString Tfrmprod::kLayoutProdutos = QStringLiteral("gridprodcad.cnf");
const QString Tfrmprod::kLayoutKit = QStringLiteral("gridprodkit.cnf");
const QString Tfrmprod::kLayoutEstoques = QStringLiteral("gridprodestoques.cnf");

// The build order matters: `titulo` and `barra` come before criaPaginas, whose maintenance part
// connects them to the NCM job, and the event filters come after it, since they need the page
// grids it creates. The catalogue itself is not opened here; that waits for the first show.
Tfrmprod::Tfrmprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    titulo = MontaJanela(*this, "frmprod", QStringLiteral("Cadastro de Produtos"),
                         QStringLiteral("Cadastro de Produtos"), QSize(1340, 720));
    titulo->setObjectName(QStringLiteral("titulo"));
    edtbusca = ui::captionedField(this, "edtbusca", QStringLiteral("Procurar por (F12 - Limpar)"), {16, 42, 520, 46},
                                  {.maxLength = 60}, 8);
    // Sets the edit itself below its caption: y 60 and height 30 end at 90, clear of the progress
    // bar at 96 and the grid at 104.
    edtbusca->setGeometry(16, 60, 520, 30);
    FiltroTeclas::maiusculas(edtbusca);
    CorAoFocar(edtbusca);
    rgordem = new RadioGroup(QStringLiteral("Ordenação"),
                             {QStringLiteral("F8 - Referência"), QStringLiteral("F9 - Descrição"),
                              QStringLiteral("F10 - Grupo"), QStringLiteral("NCM")},
                             this, 4);
    rgordem->setObjectName(QStringLiteral("rgordem"));
    rgordem->setGeometry(548, 40, 588, 52);
    rgordem->setFocusPolicy(Qt::NoFocus);
    // Set before the signal is connected, so rgordemClick does not run on a closed list. It
    // matches the `descricao` index that FormActivate opens with.
    rgordem->setItemIndex(1);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(16, 96, 1120, 6);
    barra->setTextVisible(false);
    // Stays hidden until the NCM job reports a total above zero.
    barra->hide();

    dbgridprod = new QTableView(this);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    dbgridprod->setGeometry(16, 104, 1120, 370);
    ModeloDaGrade* modelo = MostraNaGrade(*dbgridprod, tblprod(),
                                          {{"ref", "Referência"},
                                           {"descricao", "Descrição"},
                                           {"un", "UN"},
                                           {"custo", "Custo"},
                                           {"venda", "Venda"},
                                           {"qtde", "Estoque"},
                                           {"ncm", "NCM / SH"},
                                           {"CEST", ""},
                                           {"marca", "Marca / Fábrica"},
                                           {"barra", "Cód.Barras"},
                                           {"codigo", "Código"},
                                           {"touch_ordem", "Ordem.Touch"},
                                           {"linha", "Grupo"},
                                           {"impressora", "Cd.Impressora"},
                                           {"desc_impressora", "Impressora"},
                                           {"data_hora_ultima_alteracao", "Alterado em "},
                                           {"codigo_balanca", "Cod.Balança"}});
    // Deactivated products are drawn in grey on the inactive-caption colour.
    auto ativo = std::make_shared<int>(-1);
    // The column position of `ativo` is shared by two lambdas that both outlive this constructor,
    // hence the shared pointer. -1 stands for not known; the position is looked up again whenever
    // the rows are reset, as reopening can change the field list.
    connect(&tblprod(), &DataSet::rowsReset, modelo,
            [ativo] { *ativo = static_cast<int>(tblprod().FieldNames().indexOf(QStringLiteral("ativo"))); });
    // `ativo` reads the other way round from its name: true marks a deactivated product. The
    // lookup here covers a paint that comes before the first reset, and with the field absent no
    // row is greyed.
    modelo->apagada = [ativo](int linha) {
        DataSet& t = tblprod();
        if (*ativo < 0)
            *ativo = static_cast<int>(t.FieldNames().indexOf(QStringLiteral("ativo")));
        return *ativo >= 0 && t.ValueAt(linha, *ativo).toBool();
    };
    CorAoFocar(dbgridprod);
    criaPaginas();
    criaBotoes();

    // Keys are caught before these widgets handle them, because a table view would otherwise take
    // letters for its own row search.
    for (QWidget* w : std::initializer_list<QWidget*>{dbgridprod, edtbusca, DBGridimagem, DBGridcomplementos, DBGrid1})
        w->installEventFilter(this);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
    connect(rgordem, &RadioGroup::itemIndexChanged, this, [this] { rgordemClick(); });
    connect(dbgridprod, &QTableView::doubleClicked, this, [this] { btalterarClick(); });
    connect(DBGridimagem, &QTableView::doubleClicked, this, [this] { btverimagemClick(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { btalterapromocaoClick(); });
    // The packaging page is made of plain text fields, not a bound grid, so it is refilled
    // whenever the current product changes. With the form as context the connections end with it,
    // while the dataset lives on.
    connect(&tblprod(), &DataSet::scrolled, this, [this] { mostraEmbalagem(); });
    connect(&tblprod(), &DataSet::rowsReset, this, [this] { mostraEmbalagem(); });
}

// Covers a form destroyed without passing through done(); after a normal close the second call
// returns at once.
Tfrmprod::~Tfrmprod() { FormClose(); }

void Tfrmprod::criaPaginas()
{
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    paginas->setGeometry(16, 482, 1120, 226);
    paginas->setFocusPolicy(Qt::NoFocus);
    // The page starts without a parent; addTab hands it to the tab widget, which then owns it.
    const auto pagina = [this](const char* nome, const QString& rotulo) {
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(nome));
        paginas->addTab(p, rotulo);
        return p;
    };
    const auto grade = [](QWidget* pai, const char* nome, QRect onde) {
        auto* g = new QTableView(pai);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(onde);
        CorAoFocar(g);
        return g;
    };

    QWidget* imagens = pagina("tsimagens", QStringLiteral("Imagens"));
    DBGridimagem = grade(imagens, "DBGridimagem", {6, 6, 880, 182});
    MostraNaGrade(*DBGridimagem, tblprod4(), {{"arquivo", "Nome do arquivo"}});
    btnovaimagem = CriaBotao(imagens, "btnovaimagem", QStringLiteral("Nova imagem"), {896, 6, 210, 38});
    btapagaimagem = CriaBotao(imagens, "btapagaimagem", QStringLiteral("Apagar imagem"), {896, 50, 210, 38});
    btverimagem = CriaBotao(imagens, "btverimagem", QStringLiteral("Ver imagem"), {896, 94, 210, 38});

    QWidget* complementos = pagina("tscomplementos", QStringLiteral("Complementos"));
    DBGridcomplementos = grade(complementos, "DBGridcomplementos", {6, 6, 880, 182});
    MostraNaGrade(*DBGridcomplementos, tblprod3(),
                  {{"atalho", "Atalho"}, {"descricao", "Descrição"}, {"valor", "Valor R$"}},
                  QStringLiteral("descricao"));
    btapagacomplemento =
        CriaBotao(complementos, "btapagacomplemento", QStringLiteral("Apagar complemento"), {896, 6, 210, 38});

    QWidget* kit = pagina("tskit", QStringLiteral("Kit montado"));
    // The dataset is shared and outlives the form, so a second opening can find `cfop` and `cst`
    // already there; the check in the loop keeps them from being added twice.
    DataSet& componentes = tblprod2();
    // The grid names the component's CFOP and CSOSN/CST, which the kit rows
    // do not carry: their columns show nothing.
    for (const char* vazio : {"cfop", "cst"})
        if (!componentes.FindField(QLatin1String(vazio)))
            componentes.AddCalcField(QLatin1String(vazio), FieldType::String, [](DataSet&) { return QVariant(); });
    DBGridkits = grade(kit, "DBGridkits", {6, 6, 1100, 182});
    MostraNaGrade(*DBGridkits, componentes,
                  {{"qtde", "Qtde."},
                   {"barra", "Cod.Barras"},
                   {"descricao", "Descrição"},
                   {"un", "UN"},
                   {"custo", "Custo R$"},
                   {"venda", "Venda R$"},
                   {"ncm", "NCM"},
                   {"cfop", "CFOP"},
                   {"cst", "CSOSN/CST"},
                   {"preco_venda", "Preço R$"},
                   {"total", "Total R$"},
                   {"marca", "Marca / Fábrica"},
                   {"ref", "Referência"}});

    QWidget* embalagem = pagina("tsembalagem", QStringLiteral("Embalagem"));
    auto* contem = new QLabel(QStringLiteral("Este produto é uma embalagem que contém:"), embalagem);
    contem->setGeometry(8, 6, 600, 20);
    Realce(*contem, ui::Tone::Navy);
    // The fields of this page are bound to no dataset; mostraEmbalagem copies the contents of the
    // package into them.
    edtemb_embalagem = ui::captionedField(embalagem, "edtemb_embalagem", QString(), {8, 22, 600, 46},
                                          {.access = ui::Access::Shown}, 8);
    edtemb_qtde = ui::captionedField(embalagem, "edtemb_qtde", QStringLiteral("Qtde"), {8, 70, 100, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtemb_ref = ui::captionedField(embalagem, "edtemb_ref", QStringLiteral("Referência"), {116, 70, 160, 46},
                                    {.access = ui::Access::Shown}, 8);
    edtemb_barra = ui::captionedField(embalagem, "edtemb_barra", QStringLiteral("Cod.Barras"), {284, 70, 160, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtemb_descricao = ui::captionedField(embalagem, "edtemb_descricao", QStringLiteral("Descrição do produto"),
                                          {8, 122, 560, 46}, {.access = ui::Access::Shown}, 8);
    edtemb_un = ui::captionedField(embalagem, "edtemb_un", QStringLiteral("UN"), {576, 122, 60, 46},
                                   {.access = ui::Access::Shown}, 8);
    edtemb_preco = ui::captionedField(embalagem, "edtemb_preco", QStringLiteral("Preço R$"), {644, 122, 120, 46},
                                      {.access = ui::Access::Shown}, 8);
    for (QLineEdit* e : {edtemb_qtde, edtemb_preco})
        e->setAlignment(Qt::AlignRight);

    QWidget* promocoes = pagina("tspromocoes", QStringLiteral("Promoções"));
    DBGrid1 = grade(promocoes, "DBGrid1", {6, 6, 880, 182});
    MostraNaGrade(*DBGrid1, tblprod7(),
                  {{"dti", "Início"},
                   {"dtf", "Fim"},
                   {"qtde_venda", "Qtde. Venda"},
                   {"preco", "Preço R$"},
                   {"desc_tipo", "Promoção"}});
    btnovapromocao = CriaBotao(promocoes, "btnovapromocao", QStringLiteral("Nova"), {896, 6, 210, 38});
    btalterapromocao = CriaBotao(promocoes, "btalterapromocao", QStringLiteral("Alterar"), {896, 50, 210, 38});
    btapagapromocao = CriaBotao(promocoes, "btapagapromocao", QStringLiteral("Apagar"), {896, 94, 210, 38});
    bttodaspromocoes = CriaBotao(promocoes, "bttodaspromocoes", QStringLiteral("Todas Promoções"), {896, 138, 210, 38});
    // Promotions are read each time their page is chosen, not in FormActivate, so opening the
    // screen does not pay for them. The page is compared as a widget, which survives a change in
    // the tab order; `entrou` holds the reading back until the catalogue is open.
    connect(paginas, &QTabWidget::currentChanged, this, [this, promocoes](int i) {
        if (paginas->widget(i) == promocoes && entrou)
            reabrePromocoes();
    });

    criaPaginasManutencao();

    connect(btnovaimagem, &QPushButton::clicked, this, [this] { btnovaimagemClick(); });
    connect(btapagaimagem, &QPushButton::clicked, this, [this] { btapagaimagemClick(); });
    connect(btverimagem, &QPushButton::clicked, this, [this] { btverimagemClick(); });
    connect(btapagacomplemento, &QPushButton::clicked, this, [this] { btapagacomplementoClick(); });
    connect(btnovapromocao, &QPushButton::clicked, this, [this] { btnovapromocaoClick(); });
    connect(btalterapromocao, &QPushButton::clicked, this, [this] { btalterapromocaoClick(); });
    connect(btapagapromocao, &QPushButton::clicked, this, [this] { btapagapromocaoClick(); });
    connect(bttodaspromocoes, &QPushButton::clicked, this, [this] { bttodaspromocoesClick(); });
}

void Tfrmprod::criaPaginasManutencao()
{
    auto* aglutinar = new QWidget;
    aglutinar->setObjectName(QStringLiteral("tsaglutinar"));
    paginas->addTab(aglutinar, QStringLiteral("Aglutinar"));
    // The merge list has to be prepared before the grid below binds to it.
    CriaListaAglutinar();
    DBGridaglutinar = new QTableView(aglutinar);
    DBGridaglutinar->setObjectName(QStringLiteral("DBGridaglutinar"));
    DBGridaglutinar->setGeometry(6, 6, 880, 182);
    MostraNaGrade(*DBGridaglutinar, tblaglutinar(),
                  {{"codigo", "Código"},
                   {"barra", "Cod.Barras"},
                   {"descricao", "Descrição"},
                   {"un", "UN"},
                   {"estoque", "Qtde.Estoque"},
                   {"ref", "Referência"}},
                  QStringLiteral("descricao"));
    CorAoFocar(DBGridaglutinar);
    btadicionaum = CriaBotao(aglutinar, "btadicionaum", QStringLiteral("F10 - Adicionar"), {896, 6, 210, 38},
                             QStringLiteral("F10 - Adicionar um produto na lista de produtos para aglutinar"));
    bttiraum = CriaBotao(aglutinar, "bttiraum", QStringLiteral("Retirar"), {896, 50, 210, 38},
                         QStringLiteral("Retirar um produto da aglutinação"));
    btlimpa = CriaBotao(aglutinar, "btlimpa", QStringLiteral("Limpar"), {896, 94, 210, 38},
                        QStringLiteral("Limpar a lista de produtos para aglutinar"));
    // A second button for the same action, kept in a local since `btaglutinar` is the one in the
    // side column; both end in btaglutinarClick.
    auto* f11 =
        CriaBotao(aglutinar, "btaglutinarpagina", QStringLiteral("F11 - Aglutinar cadastros"), {896, 138, 210, 38});
    connect(btadicionaum, &QPushButton::clicked, this, [this] { btadicionaumClick(); });
    connect(bttiraum, &QPushButton::clicked, this, [this] { bttiraumClick(); });
    connect(btlimpa, &QPushButton::clicked, this, [this] { btlimpaClick(); });
    connect(f11, &QPushButton::clicked, this, [this] { btaglutinarClick(); });

    auto* utilitarios = new QWidget;
    utilitarios->setObjectName(QStringLiteral("tsutilitarios"));
    paginas->addTab(utilitarios, QStringLiteral("utilitários"));
    int x = 6;
    // Lays the buttons in a row, 270 wide with a gap of 6: x runs 6, 282, 558, 834, and the fourth
    // ends at 1104, inside the page. `x` is held by reference, so each call moves it on.
    const auto botao = [utilitarios, &x](const char* nome, const QString& texto) {
        QPushButton* b = CriaBotao(utilitarios, nome, texto, {x, 6, 270, 38});
        x += 276;
        return b;
    };
    btajustacest = botao("btajustacest", QStringLiteral("Ajustar CEST"));
    btncm = botao("btncm", QStringLiteral("Ajustar NCM do banco de dados remoto"));
    btvalidarncm = botao("btvalidarncm", QStringLiteral("Validar NCM"));
    btlistacontabil = botao("btlistacontabil", QStringLiteral("Exportar lista com dados tributários"));
    x = 6;
    btrecodificar = CriaBotao(utilitarios, "btrecodificar", QStringLiteral("Recodificar produtos"), {6, 50, 270, 38});
    btrecodificar_barras = CriaBotao(utilitarios, "btrecodificar_barras",
                                     QStringLiteral("Normatizar códigos de barras"), {282, 50, 270, 38});
    btrecodificar->hide();
    btrecodificar_barras->hide();
    barra_andamento = new QProgressBar(utilitarios);
    barra_andamento->setObjectName(QStringLiteral("barra_andamento"));
    barra_andamento->setGeometry(6, 150, 1100, 20);
    barra_andamento->hide();
    connect(btajustacest, &QPushButton::clicked, this, [this] { btajustacestClick(); });
    connect(btncm, &QPushButton::clicked, this, [this] { btncmClick(); });
    connect(btvalidarncm, &QPushButton::clicked, this, [this] { btvalidarncmClick(); });
    connect(btlistacontabil, &QPushButton::clicked, this, [this] { btlistacontabilClick(); });
    connect(btrecodificar, &QPushButton::clicked, this, [this] { btrecodificarClick(); });
    connect(btrecodificar_barras, &QPushButton::clicked, this, [this] { btrecodificar_barrasClick(); });
    // The NCM job is a shared object, not a child of the form. The widgets are the receivers of
    // its signals, so Qt drops each connection when its widget is destroyed, and reports that come
    // later are not delivered here.
    AjusteNcmRemoto& ncm = AjusteNcmRemoto::instancia();
    connect(&ncm, &AjusteNcmRemoto::caption, btncm, &QPushButton::setText);
    connect(&ncm, &AjusteNcmRemoto::titulo, titulo, &QLabel::setText);
    connect(&ncm, &AjusteNcmRemoto::progresso, barra, [this](int feito, int total) {
        barra->setVisible(total > 0);
        // A range of 0 to 0 would turn QProgressBar into a busy indicator, so the upper end is at
        // least 1. A report of 3 out of 12 shows the bar at a quarter; a total of 0 hides it.
        barra->setRange(0, std::max(1, total));
        barra->setValue(feito);
    });
}

// The columns are fitted again after adding, as the new row may hold longer texts than they were
// sized for.
void Tfrmprod::btadicionaumClick()
{
    AdicionaAglutinar();
    DBGridaglutinar->resizeColumnsToContents();
}
void Tfrmprod::bttiraumClick() { RetiraAglutinar(); }
void Tfrmprod::btlimpaClick() { LimpaAglutinar(); }
// The list is refreshed once the helper returns, so that the grid shows the codes it wrote;
// btrecodificar_barrasClick follows the same steps.
void Tfrmprod::btrecodificarClick()
{
    RecodificaProdutos();
    tblprod().Refresh();
}
void Tfrmprod::btrecodificar_barrasClick()
{
    NormatizaCodigosBarras();
    tblprod().Refresh();
}
// The button only passes the click on; its caption and the progress come back through the signals
// connected in criaPaginasManutencao.
void Tfrmprod::btncmClick() { AjusteNcmRemoto::instancia().clique(); }
void Tfrmprod::btajustacestClick() { AjustaCEST(); }
void Tfrmprod::btvalidarncmClick() { ValidaNCM(); }
void Tfrmprod::btlistacontabilClick() { ExportaListaContabil(); }

// Stacks the side buttons 34 pixels apart from y 42. The eighteenth lands at 42 + 17 * 34 = 620
// and ends at 651, above btvoltar at 668; a nineteenth would start at 654 and run into it.
void Tfrmprod::criaBotoes()
{
    int y = 42;
    const auto botao = [this, &y](const char* nome, const QString& texto, void (Tfrmprod::*acao)()) {
        QPushButton* b = CriaBotao(this, nome, texto, {1146, y, 180, 31});
        y += 34;
        // `acao` is copied into the connection, since it must outlive this call, whereas `y` is
        // used by reference only while the buttons are being made.
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        return b;
    };
    btnovo = botao("btnovo", QStringLiteral("INS - Novo"), &Tfrmprod::btnovoClick);
    btalterar = botao("btalterar", QStringLiteral("ENTER - Alterar"), &Tfrmprod::btalterarClick);
    btapagar = botao("btapagar", QStringLiteral("DEL - Apagar"), &Tfrmprod::btapagarClick);
    btativar = botao("btativar", QStringLiteral("Ativar/Desativar"), &Tfrmprod::btativarClick);
    btimpressora = botao("btimpressora", QStringLiteral("F2 - Associar impressão"), &Tfrmprod::btimpressoraClick);
    btbalancas = botao("btbalancas", QStringLiteral("F3 - Exportar para balanças"), &Tfrmprod::btbalancasClick);
    btlistagem = botao("btlistagem", QStringLiteral("F5 - Listagem"), &Tfrmprod::btlistagemClick);
    btterminais = botao("btterminais", QStringLiteral("F6 - Exportar p/Term.Cons."), &Tfrmprod::btterminaisClick);
    btembalagem = botao("btembalagem", QStringLiteral("F7 - Embalagem"), &Tfrmprod::btembalagemClick);
    btkit = botao("btkit", QStringLiteral("Montagem de KIT"), &Tfrmprod::btkitClick);
    btfiltrar = botao("btfiltrar", QStringLiteral("Filtragem"), &Tfrmprod::btfiltrarClick);
    btcomplementos = botao("btcomplementos", QStringLiteral("Editor de complementos"), &Tfrmprod::btcomplementosClick);
    btdadostrib = botao("btdadostrib", QStringLiteral("Dados tributários"), &Tfrmprod::btdadostribClick);
    btblocoh = botao("btblocoh", QStringLiteral("BLOCO H"), &Tfrmprod::btblocohClick);
    btetiquetas = botao("btetiquetas", QStringLiteral("CTRL+E - Etiquetas"), &Tfrmprod::btetiquetasClick);
    btexportar = botao("btexportar", QStringLiteral("Exportar"), &Tfrmprod::btexportarClick);
    bthistorico = botao("bthistorico", QStringLiteral("Histórico"), &Tfrmprod::bthistoricoClick);
    btaglutinar = botao("btaglutinar", QStringLiteral("F11 - Aglutinar cadastros"), &Tfrmprod::btaglutinarClick);
    y = 720 - 52;
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {1146, y, 180, 40});
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
}

// The data is opened on the first show only; `entrou` makes a later one skip it. Focus goes to the
// grid, from where typed letters still reach the search field through digitaNaBusca.
void Tfrmprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!entrou)
        FormActivate();
    QDialog::showEvent(event);
    dbgridprod->setFocus();
}

// Closes the companion datasets before the catalogue and reopens them once it stands on its first
// row, so that they open against a current product. The promotions dataset is left to its page.
void Tfrmprod::FormActivate()
{
    DataSet& t = tblprod();
    for (DataSet* d : {&tblprod1(), &tblprod2(), &tblprod3(), &tblprod4()})
        d->Close();
    t.Close();
    // `margem` serves as the sign that the display columns are in place: while it is among the
    // fields, this preparation is skipped.
    if (!t.FindField(QStringLiteral("margem"))) {
        // The display columns hook onto the fields the first opening makes:
        // opened on no row for it, so the catalogue is read only once.
        t.SetFilter(QStringLiteral("codigo=-999999"));
        t.SetFiltered(true);
        t.Open();
        LigaExibicaoProdutos();
        t.Close();
    }
    // Replaces the filter that matched no row, so that the real list opens, sorted by description.
    t.SetFilter(kBase);
    t.SetFiltered(true);
    t.SetIndexName(QStringLiteral("descricao"));
    t.Open();
    t.First();
    for (DataSet* d : {&tblprod1(), &tblprod2(), &tblprod3(), &tblprod4()})
        Reabre(*d);
    // Set after the datasets are open: signals fired by the opening find it false and
    // mostraEmbalagem returns at once, which is why it is called by hand at the end.
    entrou = true;
    if (QFile::exists(ProgramFolder::file(kLayoutProdutos)))
        GridLayoutFile::apply(*dbgridprod, GridLayoutFile::read(ProgramFolder::file(kLayoutProdutos)));
    if (QFile::exists(ProgramFolder::file(kLayoutEstoques)) && QFile::exists(ProgramFolder::file(kLayoutKit)))
        GridLayoutFile::apply(*DBGridkits, GridLayoutFile::read(ProgramFolder::file(kLayoutKit)));
    mostraEmbalagem();
}

// Accept, reject and the window's close button all pass here, so the layouts are captured while
// the form is still up, before QDialog hides it.
void Tfrmprod::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// Runs once per form, from done() or the destructor. A form that was not activated leaves without
// writing, or its untouched columns would replace the saved layouts. The flag is not reset, so one
// form serves one opening: a second show would not reopen the data, and ListaDeProdutos builds a
// new form each time.
void Tfrmprod::FormClose()
{
    if (fechado_ || !entrou)
        return;
    fechado_ = true;
    // Captured before the datasets close, while the grids still show their columns.
    GridLayoutFile::write(ProgramFolder::file(kLayoutProdutos), GridLayoutFile::capture(*dbgridprod));
    GridLayoutFile::write(ProgramFolder::file(kLayoutKit), GridLayoutFile::capture(*DBGridkits));
    // The companions close first, then the catalogue they hang on. `tblprod7` is in the list
    // although FormActivate does not open it, since its page may have.
    for (DataSet* d : {&tblprod1(), &tblprod2(), &tblprod3(), &tblprod4(), &tblprod7()})
        d->Close();
    tblprod().Close();
    LiberaMemoria();
}

// --- the search and the order -------------------------------------------------

void Tfrmprod::edtbuscaChange()
{
    // Called on each change of the search text, typed or set by code. `kBase` goes along as the
    // base filter, so that deleted products stay out of the matches; the search covers
    // description, barcode and reference.
    PesquisaIncremental(tblprod(), edtbusca->text(), kBase,
                        {QStringLiteral("descricao"), QStringLiteral("barra"), QStringLiteral("ref")},
                        {QStringLiteral("descricao")}, true);
}

void Tfrmprod::rgordemClick()
{
    // Same order as the items of `rgordem`: item 2, the group, sorts by `linha`. A new radio item
    // needs its index name at the same place here and a wider range check below.
    static const char* const kIndices[] = {"ref", "descricao", "linha", "ncm"};
    const int i = rgordem->itemIndex();
    if (i < 0 || i > 3)
        return;
    DataSet& t = tblprod();
    t.SetIndexName(QLatin1String(kIndices[i]));
    // The search is run again so that a filtered list is rebuilt under the new order; with no text
    // there is nothing to rebuild.
    if (!edtbusca->text().isEmpty())
        edtbuscaChange();
}

// --- the product ----------------------------------------------------------------

bool Tfrmprod::temProduto() const
{
    // The guard used before reading fields of the current row. A closed dataset is tested first,
    // then an empty one, which a search without matches is enough to produce.
    const DataSet& t = tblprod();
    return t.Active() && !t.IsEmpty();
}

// True in `ativo` means deactivated, the reverse of what the name suggests. Without a current
// product the answer is false, so callers that need one test temProduto as well.
bool Tfrmprod::desativado() const { return temProduto() && tblprod().FieldByName(QStringLiteral("ativo")).AsBoolean(); }

// Opens the editor and brings the list back afterwards. New is (true, false), change (false,
// false) and clone (true, true); `chamada_do_cadastro` is set for a plain new product only. The
// editor can move and reorder the same `tblprod`, so index, filter and row number are put aside
// first.
void Tfrmprod::editor(bool novo, bool clone)
{
    DataSet& t = tblprod();
    const QString indice = t.IndexName();
    const QString filtro = t.Filter();
    const bool filtrada = t.Filtered();
    const int linha = t.RecNo();
    {
        // The inner block destroys the form before the list is read and reopened.
        Tfrmcadprod form(this);
        form.novo = novo;
        form.clone = clone;
        form.chamada_do_cadastro = novo && !clone;
        ModalDialogs::exec(form, {form.windowTitle()});
    }
    // The editor leaves the list on the product it saved.
    const QVariant codigo = t.Active() && !t.IsEmpty() ? t.FieldByName(QStringLiteral("codigo")).Value() : QVariant();
    t.Close();
    t.SetIndexName(indice);
    t.SetFilter(filtro);
    t.SetFiltered(filtrada);
    t.Open();
    // The product is looked for by code in the restored list. When no code was left, or the
    // product falls outside the filter, the cursor returns to the old row number: opened on row 12
    // of a search and renamed out of it, the list goes back to row 12.
    if (codigo.isNull() || !t.Locate(QStringLiteral("codigo"), codigo))
        t.SetRecNo(linha);
}

void Tfrmprod::btnovoClick() { editor(true, false); }

// desativado() is false on an empty list, so the first test does not swallow the message of the
// second. Enter, the double click and the button all come here.
void Tfrmprod::btalterarClick()
{
    if (desativado())
        return Aviso(QStringLiteral("Este cadastro está desativado !"));
    if (!temProduto())
        return Aviso(QStringLiteral("Não existe ítem para alterar !"));
    editor(false, false);
}

// Reached with Ctrl+C in the grid. A deactivated product can be cloned, though not changed, as
// only the presence of a row is tested.
void Tfrmprod::btclonarClick()
{
    if (temProduto())
        editor(true, true);
}

// The checks go from right 110 to an existing row to the confirmation; nothing is logged or
// changed until all three pass.
void Tfrmprod::btapagarClick()
{
    if (!AcessoOuRecusa(110))
        return;
    if (!temProduto())
        return Aviso(QStringLiteral("Não existe ítem para apagar !"));
    if (!Pergunta(QStringLiteral("O cadastro selecionado será excluído ?!")))
        return;
    DataSet& t = tblprod();
    // The log takes the texts as the grid shows them, read while the row is still current; the
    // refresh after the update drops it from the list through `kBase`.
    const auto exibido = [&t](const char* campo) {
        return t.FieldByName(QLatin1String(campo)).DisplayText().trimmed();
    };
    GravaLogDiario(QStringLiteral("EXCLUSÃO DE CADASTRO DE PRODUTO - %1 %2 %3 R$ %4")
                       .arg(exibido("codigo"), exibido("descricao"), exibido("barra"), exibido("venda")));
    const int codigo = t.FieldByName(QStringLiteral("codigo")).AsInteger();
    // Deleted softly: the row stays with its sales, purchases and stock.
    if (SalvaEmTransacao(
            [&] { dm().dbdados.Exec(QStringLiteral("update produtos set apagado=true where codigo=?"), {codigo}); }))
        t.Refresh();
}

// Reverses the state of the current product. For an active one desativado() is false, so
// `reativar` is false and `ativo` is written as true, which means deactivated; for a deactivated
// one the values swap.
void Tfrmprod::btativarClick()
{
    if (!temProduto())
        return Aviso(QStringLiteral("Sem cadastro selecionado para efetuar a operação !"));
    const bool reativar = desativado();
    if (!Pergunta(reativar ? QStringLiteral("O produto selecionado será reativado ?!")
                           : QStringLiteral("O produto selecionado será desativado ?!")))
        return;
    DataSet& t = tblprod();
    SalvaEmTransacao(
        [&] {
            t.Edit();
            t.FieldByName(QStringLiteral("ativo")).SetAsBoolean(!reativar);
            t.Post();
        },
        {&t});
}

// Links the product to a production printer. No choice ends the call, and codes of 0 or less are
// ignored, so this button can set or replace a link but not remove one.
void Tfrmprod::btimpressoraClick()
{
    if (!temProduto())
        return;
    const std::optional<ImpressoraEscolhida> escolhida = SelecionaImpressoraProducao();
    if (!escolhida || escolhida->codigo <= 0)
        return;
    DataSet& t = tblprod();
    SalvaEmTransacao(
        [&] {
            t.Edit();
            t.FieldByName(QStringLiteral("impressora")).SetAsInteger(escolhida->codigo);
            t.Post();
        },
        {&t});
}

// --- listing, export, history, labels -------------------------------------------

void Tfrmprod::btlistagemClick()
{
    if (!AutorizacaoSuperusuario(2200, QStringLiteral("Listagem de produtos")))
        return;
    // Rows come from the dataset behind the grid and the totals are worked out from those same
    // rows, so both agree on paper. The report opens as a preview, and the log is written once
    // that call returns.
    const QList<LinhaEstoque> linhas = LinhasEstoque(tblprod());
    Tqrlistaestoque relatorio(linhas, TotaisDoEstoque(linhas));
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    qvreport::showOrPrint(relatorio.Paginas(), opcoes);
    GravaLogDiario(QStringLiteral("LISTAGEM DO CADASTRO DE PRODUTOS "));
}

void Tfrmprod::btexportarClick()
{
    if (!AutorizacaoSuperusuario(2100, QStringLiteral("Exportar CSV de produtos")))
        return;
    // Logged after the right is granted and before the export starts. The export reads the grid,
    // not the table.
    GravaLogDiario(QStringLiteral("EXPORTAÇÃO DO CADASTRO DE PRODUTOS PARA CSV"));
    ExportaExcel(*dbgridprod);
}

// The history is filled for the current product before its screen opens, since the screen callback
// takes no argument to tell it which product is meant.
void Tfrmprod::bthistoricoClick()
{
    if (!temProduto())
        return;
    PreencheHistorico(tblprod().FieldByName(QStringLiteral("codigo")).AsInteger());
    abre(telasDoCadastro().HistoricoProduto);
}

// Deactivated products are refused with a message, while an empty list is passed over in silence.
// The label printing is a callback that may not be installed, and then nothing is printed.
void Tfrmprod::btetiquetasClick()
{
    if (!temProduto())
        return;
    if (desativado())
        return Aviso(QStringLiteral("Este cadastro está desativado !"));
    const auto& etiquetadora = servicosImpressao().Etiquetadora;
    if (!etiquetadora)
        return;
    etiquetadora(tblprod().FieldByName(QStringLiteral("codigo")).AsInteger(), 0, 1);
}

// --- the other screens --------------------------------------------------------------

void Tfrmprod::btembalagemClick()
{
    if (!temProduto())
        return;
    // The fields are refilled by hand because mostraEmbalagem is connected to the signals of
    // `tblprod` only; reopening `tblprod1` would not update them.
    EmbalarProduto();
    Reabre(tblprod1());
    mostraEmbalagem();
}

void Tfrmprod::btkitClick()
{
    if (temProduto())
        MontarKit();
}

void Tfrmprod::btfiltrarClick() { FiltrarProdutos(); }

void Tfrmprod::btcomplementosClick()
{
    if (!temProduto())
        return Aviso(QStringLiteral("Sem produto no cadastro para editar complementos !"));
    // The editor may change what the product is linked to, so the page is read again when it
    // returns.
    EditarComplementos();
    Reabre(tblprod3());
}

void Tfrmprod::btdadostribClick()
{
    if (temProduto())
        AbreDadosProduto();
}

void Tfrmprod::btbalancasClick() { abre(telasDoCadastro().ExportarBalancas); }

// The right is checked before the callback, under the same number 2100 as the CSV export.
void Tfrmprod::btterminaisClick()
{
    if (AutorizacaoSuperusuario(2100, QStringLiteral("Exportar produtos para terminais de consulta")))
        abre(telasDoCadastro().ExportarTerminais);
}

void Tfrmprod::btblocohClick() { abre(telasDoCadastro().BlocoH); }

void Tfrmprod::btaglutinarClick() { AglutinarCadastros(); }

// --- the pages ----------------------------------------------------------------------

void Tfrmprod::btnovaimagemClick()
{
    // The order of the test spares the operator a capture with no product to attach it to; a
    // capture that returns false ends the call with nothing added.
    if (!temProduto() || !CapturaFoto())
        return;
    DataSet& t = tblprod();
    // The name returned puts the grid on the new image; an empty one leaves the cursor where the
    // reopening put it.
    const QString arquivo = AdicionaImagem(t.FieldByName(QStringLiteral("codigo")).AsInteger(), TextoCampo(t, "barra"));
    Reabre(tblprod4());
    if (!arquivo.isEmpty())
        tblprod4().Locate(QStringLiteral("arquivo"), arquivo);
}

void Tfrmprod::btverimagemClick()
{
    DataSet& imagens = tblprod4();
    VerImagem(imagens.Active() && !imagens.IsEmpty() ? TextoCampo(imagens, "arquivo") : QString());
}

void Tfrmprod::btapagaimagemClick()
{
    DataSet& imagens = tblprod4();
    if (!temProduto() || !imagens.Active() || imagens.IsEmpty())
        return;
    // The page is read again only when the helper reports success.
    if (ApagaImagem(tblprod().FieldByName(QStringLiteral("codigo")).AsInteger(), TextoCampo(imagens, "arquivo")))
        Reabre(imagens);
}

void Tfrmprod::btapagacomplementoClick()
{
    DataSet& links = tblprod3();
    if (!links.Active() || links.IsEmpty())
        return Aviso(QStringLiteral("Nenhum complemento selecionado para excluir !"));
    if (Pergunta(QStringLiteral("O complemento selecionado será excluído !")))
        SalvaEmTransacao([&] { links.Delete(); }, {&links});
}

// Fills the packaging page from two sources: the product's own description from `tblprod`, what it
// contains from `tblprod1`. When there are no contents the fields are blanked, so values of the
// previous product do not linger. The test on `entrou` keeps out signals that come while
// FormActivate is still opening the datasets.
void Tfrmprod::mostraEmbalagem()
{
    if (!entrou)
        return;
    DataSet& conteudo = tblprod1();
    const bool tem = conteudo.Active() && !conteudo.IsEmpty();
    const auto campo = [&](const char* nome) { return tem ? TextoCampo(conteudo, nome) : QString(); };
    edtemb_embalagem->setText(temProduto() ? TextoCampo(tblprod(), "descricao") : QString());
    edtemb_qtde->setText(tem ? FormataQtde(conteudo.FieldByName(QStringLiteral("qtde")).Value()).trimmed() : QString());
    edtemb_ref->setText(campo("ref"));
    edtemb_barra->setText(campo("barra"));
    edtemb_descricao->setText(campo("descricao"));
    edtemb_un->setText(campo("un"));
    edtemb_preco->setText(tem ? FormataValor(conteudo.FieldByName(QStringLiteral("valor")).AsFloat()).trimmed()
                              : QString());
}

void Tfrmprod::reabrePromocoes() { Reabre(tblprod7()); }

// The callback gets true and 0 for a new promotion, false and the number for an existing one. No
// result is looked at, so the page is read again and the cursor goes to the last row even when the
// operator gave up.
void Tfrmprod::btnovapromocaoClick()
{
    if (!temProduto())
        return;
    const auto& promocao = telasDoCadastro().Promocao;
    if (!promocao)
        return;
    promocao(true, 0);
    reabrePromocoes();
    tblprod7().Last();
}

void Tfrmprod::btalterapromocaoClick()
{
    DataSet& p = tblprod7();
    if (!p.Active() || p.IsEmpty())
        return Aviso(QStringLiteral("Não existe promoção selecionada para alterar !"));
    const auto& promocao = telasDoCadastro().Promocao;
    if (!promocao)
        return;
    // Kept in a variable because the reopening moves the cursor; the number then finds the same
    // promotion again.
    const int numero = p.FieldByName(QStringLiteral("numero")).AsInteger();
    promocao(false, numero);
    reabrePromocoes();
    p.Locate(QStringLiteral("numero"), numero);
}

void Tfrmprod::btapagapromocaoClick()
{
    DataSet& p = tblprod7();
    if (!p.Active() || p.IsEmpty())
        return Aviso(QStringLiteral("Não existe item para excluir !"));
    if (Pergunta(QStringLiteral("A promoção selecionada será excluída ?!")))
        SalvaEmTransacao([&] { p.Delete(); }, {&p});
}

void Tfrmprod::bttodaspromocoesClick() { abre(telasDoCadastro().TodasPromocoes); }

// --- keys -----------------------------------------------------------------------------

bool Tfrmprod::digitaNaBusca(QKeyEvent& k)
{
    // An empty search stays empty: chop does nothing to an empty string, and setText with the same
    // text sends no change signal. The key counts as handled either way.
    if (k.key() == Qt::Key_Backspace) {
        QString t = edtbusca->text();
        t.chop(1);
        edtbusca->setText(t);
        return true;
    }
    // Typing in a grid extends the search without moving the focus. Arrow and function keys carry
    // no text, and Ctrl or Alt combinations are commands, so they are turned down and go on to
    // their widget.
    const QString digitado = k.text();
    if (digitado.size() != 1 || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const ushort c = digitado.at(0).unicode();
    // Keeps out control characters and anything beyond Latin-1: Tab (9) is refused, ç (231) is
    // taken, € (8364) is refused.
    if (c < 32 || c > 255)
        return false;
    // Setting the text fires edtbuscaChange, so the list narrows with each key. Upper case is
    // applied here because setText brings no key events to the field.
    edtbusca->setText(edtbusca->text() + digitado.toUpper());
    return true;
}

// Shared by the main grid's event filter and by keyPressEvent. True means the key is used up;
// false lets it go on, which is how the arrows still move the grid. Ctrl combinations are settled
// first, so Ctrl+E goes to the labels instead of adding an E to the search.
bool Tfrmprod::teclaDaGrade(QKeyEvent& k)
{
    if (k.modifiers() & Qt::ControlModifier) {
        switch (k.key()) {
        case Qt::Key_C: btclonarClick(); return true;
        case Qt::Key_E: btetiquetasClick(); return true;
        case Qt::Key_G: btajustacestClick(); return true;
        default: return false;
        }
    }
    switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btalterarClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_Delete: btapagarClick(); return true;
    case Qt::Key_F2: btimpressoraClick(); return true;
    case Qt::Key_F3: btbalancasClick(); return true;
    case Qt::Key_F5: btlistagemClick(); return true;
    case Qt::Key_F6: btterminaisClick(); return true;
    case Qt::Key_F7: btembalagemClick(); return true;
    // Setting the item makes the radio group signal rgordemClick, so keys and mouse share one way
    // of sorting.
    case Qt::Key_F8: rgordem->setItemIndex(0); return true;
    case Qt::Key_F9: rgordem->setItemIndex(1); return true;
    case Qt::Key_F10: btadicionaumClick(); return true;
    case Qt::Key_F11: btaglutinarClick(); return true;
    case Qt::Key_F12:
        edtbusca->clear();
        edtbusca->setFocus();
        return true;
    default: return digitaNaBusca(k);
    }
}

// Keys pressed inside the search field. Characters return false so that the field enters them
// itself, without digitaNaBusca; Up and Down move the product cursor while the caret stays in the
// field.
bool Tfrmprod::teclaDaBusca(QKeyEvent& k)
{
    DataSet& t = tblprod();
    switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btalterarClick(); return true;
    // Escape goes back to the grid first; a second one, then handled by teclaDaGrade, closes the
    // screen.
    case Qt::Key_Escape: dbgridprod->setFocus(); return true;
    case Qt::Key_Up:
        if (t.Active())
            t.Prior();
        return true;
    case Qt::Key_Down:
        if (t.Active())
            t.Next();
        return true;
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_Delete: btapagarClick(); return true;
    case Qt::Key_F6: rgordem->setItemIndex(3); return true;
    case Qt::Key_F7: rgordem->setItemIndex(0); return true;
    case Qt::Key_F8: rgordem->setItemIndex(1); return true;
    case Qt::Key_F9: rgordem->setItemIndex(2); return true;
    case Qt::Key_F12: edtbusca->clear(); return true;
    default: return false;
    }
}

// Sends a key press to the handling that fits the widget it was meant for; returning true keeps
// the event from that widget. Events other than key presses go to QDialog untouched.
bool Tfrmprod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& k = *static_cast<QKeyEvent*>(event);
    const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
    if (watched == dbgridprod)
        return teclaDaGrade(k);
    if (watched == edtbusca)
        return teclaDaBusca(k);
    // In the image grid letters still go to the product search, but Enter, Insert and Delete act
    // on the images instead of on the product.
    if (watched == DBGridimagem) {
        switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btverimagemClick(); return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Insert: btnovaimagemClick(); return true;
        case Qt::Key_Delete: btapagaimagemClick(); return true;
        default: return digitaNaBusca(k);
        }
    }
    // Here Escape steps back to the product grid rather than closing the screen, and this filter
    // does not send letters to the search as it does for the images.
    if (watched == DBGridcomplementos) {
        if (enter || k.key() == Qt::Key_Insert) {
            btcomplementosClick();
            return true;
        }
        if (k.key() == Qt::Key_Escape) {
            dbgridprod->setFocus();
            return true;
        }
        if (k.key() == Qt::Key_Delete) {
            btapagacomplementoClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Catches keys that the focused widget left unused, for instance on the kit page, whose grid has
// no event filter, so the shortcuts and Escape work from there too.
void Tfrmprod::keyPressEvent(QKeyEvent* event)
{
    if (teclaDaGrade(*event))
        return event->accept();
    QDialog::keyPressEvent(event);
}

// Builds a new form per call: the datasets open when it shows and close in done(), and the search
// text and order start afresh.
void ListaDeProdutos()
{
    Tfrmprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
