/*
 * Drives the purchases window, whose tabs hold purchases being edited, posted purchases and the
 * notes listed from SEFAZ. The first two tabs share the same purchase and item tables, so the
 * filter on status, 'A' for editing and 'B' for posted, decides what their grids show and which
 * record the buttons act on. Keys reach the button handlers through one event filter. A typical
 * handler reads the current number, asks for confirmation, calls a purchase routine, reports its
 * failure and reopens the tables near the old row. Numbers and rows must be read before the
 * reopening, which closes the tables.
 */
#include "products/ucompras.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/kit/Style.h"
#include "core/SettingsRow.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "payments/udmfiscal.h"
#include "platform/report/PrintJob.h"
#include "platform/sound/Sound.h"
#include "products/Compras.h"
#include "products/DistribuicaoCompras.h"
#include "products/FiltroTeclas.h"
#include "products/GanchosDosProdutos.h"
#include "products/ImportacaoCompra.h"
#include "products/ubuscaprod.h"
#include "products/ProductTables.h"
#include "products/ucadprod.h"
#include "products/udupcompra.h"
#include "products/uedtitemcompra.h"
#include "products/uembalagens.h"
#include "products/umargem.h"
#include "products/uqrcompra.h"
#include "products/JanelaProdutos.h"
#include "core/Utf8.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace {

// Each of these files keeps the column layout of one grid. The two purchase grids use the same
// column list but separate files, so a width changed in the editing tab does not carry over to the
// posted tab.
const QString kLayoutCompras = QStringLiteral("dbgridcompras.cnf");
const QString kLayoutItensCompras = QStringLiteral("dbgridprodcompras.cnf");
const QString kLayoutComprasB = QStringLiteral("dbgridcomprasb.cnf");
const QString kLayoutItensB = QStringLiteral("dbgridprodcomprasb.cnf");
const QColor kAzulCeu(0xA6, 0xCA, 0xF0);

// Beeps and then shows the text with mode 0, the form used here for plain notices. pergunta uses
// mode 1 and hands back the operator's answer.
void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool pergunta(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

// Reads a field of the current record as text, and gives an empty string when the table is closed
// or has no rows. Callers rely on that: an empty string converts to 0, so numeroAtual and
// itemAtual return 0 for "nothing selected" without testing the table themselves.
QString campo(DataSet& d, const char* nome)
{
    return d.Active() && !d.IsEmpty() ? d.FieldByName(QLatin1String(nome)).AsString() : QString();
}

// Pairs of field name and column title, in display order. The titles also serve as keys: the
// largura calls below find a column by its title, so a title changed here must be changed there
// too.
const GradeColunas::Colunas kColunasCompras = {
    {"documento", "Nfe.Nro."},
    {"emissao", "Dt.Emissão"},
    {"ICMS_VlNF", "Valor da NFe R$"},
    {"cnpj", "CNPJ"},
    {"nome", "Razão Social do Emitente"},
    {"fantasia", "Nome Fantasia do emitente"},
    {"cep", "CEP"},
    {"endereco", "Endereço"},
    {"nro", "Número"},
    {"complemento", "Complemento"},
    {"bairro", "Bairro"},
    {"cidade", "Cidade"},
    {"uf", "UF"},
    {"ie", "Insc.Estadual"},
    {"chave", "Chave"},
};

} // namespace

// Hands out a reference to the list in the unnamed namespace. The list has static storage, so the
// reference stays valid for as long as the program runs after initialisation.
const GradeColunas::Colunas& ColunasDasCompras() { return kColunasCompras; }

// The order of the steps matters. The pages create the grids, the montaColunas methods then give
// each grid its model, and only after that can ligaGrades use a selection model. No table is
// opened here; that waits for the first showEvent.
Tfrmcompras::Tfrmcompras(QWidget* parent) : QDialog(parent), compra_(tblcompra()), itens_(tblcompra1()), dfe_(tbldfe())
{
    setObjectName(QStringLiteral("frmcompras"));
    setWindowTitle(QStringLiteral("Compras"));
    lbtitulo = new QLabel(QStringLiteral("Documentos de Compra"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    lbtitulo->setAlignment(Qt::AlignCenter);
    ui::setRole(*lbtitulo, ui::Role::LargeTitleBar);
    pgcompras = new QTabWidget(this);
    pgcompras->setObjectName(QStringLiteral("pgcompras"));
    tsedicao = criaEdicao();
    tslancadas = criaLancadas();
    tssefaz = criaSefaz();
    pgcompras->addTab(tsedicao, S("Compras em edição"));
    pgcompras->addTab(tslancadas, S("Compras lançadas"));
    pgcompras->addTab(tssefaz, QStringLiteral("Carregar compras da SEFAZ"));
    // Connected after the three addTab calls, because QTabWidget makes the first page added the
    // current one and emits currentChanged for it. Connected earlier, that signal would run
    // MostrarEdicao before the grids had their models.
    connect(pgcompras, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 0)
            MostrarEdicao();
        else if (pagina == 1)
            MostrarLancadas();
        else
            MostrarSefaz();
    });

    montaColunasEdicao();
    montaColunasLancadas();
    montaColunasSefaz();
    ligaGrades();
    montaProcessando();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(pgcompras, 1);
    resize(1340, 720);
}

void Tfrmcompras::montaColunasEdicao()
{
    modeloCompras_ = new GradeColunas(&compra_, kColunasCompras, this);
    // Purchases that are not express get the sky blue background, and with corDaFonte below a dark
    // blue font; express ones keep the default look. A missing Compra_expressa column gives index
    // -1 and counts as not express.
    modeloCompras_->corDeFundo = [](DataSet& d, int linha) -> std::optional<QColor> {
        const QStringList nomes = d.FieldNames();
        const int c = static_cast<int>(nomes.indexOf(QStringLiteral("Compra_expressa")));
        if (c >= 0 && d.ValueAt(linha, c).toBool())
            return std::nullopt;
        return kAzulCeu;
    };
    modeloCompras_->corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        const int c = static_cast<int>(d.FieldNames().indexOf(QStringLiteral("Compra_expressa")));
        if (c >= 0 && d.ValueAt(linha, c).toBool())
            return std::nullopt;
        return QColor(Qt::darkBlue);
    };
    // Default widths go first and the saved layout second, so what the operator stored wins over
    // the defaults. The other grids with a layout file follow the same order.
    modeloCompras_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Razão Social do Emitente", 220);
        GradeColunas::largura(g, "Nome Fantasia do emitente", 160);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutCompras)));
    };
    modeloCompras_->mostraEm(*dbgridcompras);

    modeloItens_ = new GradeColunas(&itens_,
                                    {{"item", "Ítem"},
                                     {"refnfe", "Cod./Ref."},
                                     {"descricaonfe", "Descrição"},
                                     {"unnfe", "UN"},
                                     {"qtde", "Qtde"},
                                     {"custo", "Custo R$"},
                                     {"margem", "Margem %"},
                                     {"vl_venda", "Venda R$"},
                                     {"barranfe", "Cod.Barras"},
                                     {"ncmnfe", "NCM NFe"},
                                     {"ref", "Ref.Cadastrada"},
                                     {"descricao", "Descrição cadastrada"},
                                     {"un", "UN Cad."},
                                     {"marca", "Marca / Fabricante"},
                                     {"total_custo", "Total R$"},
                                     {"total_venda", "Venda tot.R$"},
                                     {"cEAN", "Cod.Barras Comercial"},
                                     {"uCom", "UN Comercial"},
                                     {"qCom", "Qtde.Comercial"},
                                     {"vUnCom", "Vl.Comercial R$"}},
                                    this);
    // True for an item not yet linked to a registered product, that is, with codigo 0; a null
    // value also converts to 0. Such rows appear bold and red on sky blue. If the codigo column is
    // absent the answer is false, so no row is marked.
    const auto semProduto = [](DataSet& d, int linha) {
        const int c = static_cast<int>(d.FieldNames().indexOf(QStringLiteral("codigo")));
        return c >= 0 && d.ValueAt(linha, c).toInt() == 0;
    };
    modeloItens_->negrito = semProduto;
    modeloItens_->corDaFonte = [semProduto](DataSet& d, int linha) -> std::optional<QColor> {
        if (semProduto(d, linha))
            return QColor(Qt::red);
        return std::nullopt;
    };
    modeloItens_->corDeFundo = [semProduto](DataSet& d, int linha) -> std::optional<QColor> {
        if (semProduto(d, linha))
            return kAzulCeu;
        return std::nullopt;
    };
    modeloItens_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição", 220);
        GradeColunas::largura(g, "Descrição cadastrada", 200);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItensCompras)));
    };
    modeloItens_->mostraEm(*dbgridprodcompras);
}

// Builds the posted tab's grids over the same two tables as the editing tab, with no colour rules.
// The item grid puts the registered reference and description first and the note's own at the end,
// the reverse of the editing grid.
void Tfrmcompras::montaColunasLancadas()
{
    modeloComprasB_ = new GradeColunas(&compra_, kColunasCompras, this);
    modeloComprasB_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Razão Social do Emitente", 220);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutComprasB)));
    };
    modeloComprasB_->mostraEm(*dbgridcomprasb);
    modeloItensB_ = new GradeColunas(&itens_,
                                     {{"item", "Ítem"},
                                      {"ref", "Ref.Cadastrada"},
                                      {"descricao", "Descrição cadastrada"},
                                      {"un", "UN Cad."},
                                      {"marca", "Marca / Fabricante"},
                                      {"qtde", "Qtde"},
                                      {"custo", "Custo R$"},
                                      {"margem", "Margem %"},
                                      {"venda", "Venda R$"},
                                      {"barranfe", "Cod.Barras"},
                                      {"ncmnfe", "NCM NFe"},
                                      {"refnfe", "Cod./Ref."},
                                      {"descricaonfe", "Descrição"},
                                      {"unnfe", "UN"}},
                                     this);
    modeloItensB_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição cadastrada", 220);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItensB)));
    };
    modeloItensB_->mostraEm(*dbgridprodcomprasb);
}

void Tfrmcompras::montaColunasSefaz()
{
    modeloDfe_ = new GradeColunas(&dfe_,
                                  {{"dhEmi", "Emitida em"},
                                   {"CNPJ", "Emitente CNPJ"},
                                   {"xNome", "Nome do emitente"},
                                   {"vNF", "Valor da NFe"},
                                   {"desc_manifestada", "Situação"},
                                   {"chNFe", "Chave da NFe"}},
                                  this);
    // Not yet manifested: bold red on sky blue; manifested and downloaded:
    // bold green.
    const auto situacao = [](DataSet& d, int linha, const char* coluna) {
        const int c = static_cast<int>(d.FieldNames().indexOf(QLatin1String(coluna)));
        return c >= 0 && d.ValueAt(linha, c).toBool();
    };
    // A false or missing manifestada counts as pending, and baixada needs both flags. So
    // manifestada=false gives bold red on sky blue, true with baixada=true gives bold green, and
    // true with baixada=false keeps the default look. The helpers are captured by value because
    // the model calls these functions long after this method has returned.
    const auto pendente = [situacao](DataSet& d, int linha) { return !situacao(d, linha, "manifestada"); };
    const auto baixada = [situacao](DataSet& d, int linha) {
        return situacao(d, linha, "manifestada") && situacao(d, linha, "baixada");
    };
    modeloDfe_->negrito = [pendente, baixada](DataSet& d, int linha) {
        return pendente(d, linha) || baixada(d, linha);
    };
    modeloDfe_->corDaFonte = [pendente, baixada](DataSet& d, int linha) -> std::optional<QColor> {
        if (pendente(d, linha))
            return QColor(Qt::red);
        if (baixada(d, linha))
            return QColor(Qt::darkGreen);
        return std::nullopt;
    };
    modeloDfe_->corDeFundo = [pendente](DataSet& d, int linha) -> std::optional<QColor> {
        if (pendente(d, linha))
            return kAzulCeu;
        return std::nullopt;
    };
    // This grid gets fixed default widths only. It has no layout file, and FormClose does not save
    // one for it.
    modeloDfe_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Nome do emitente", 300);
        GradeColunas::largura(g, "Chave da NFe", 330);
        GradeColunas::largura(g, "Emitida em", 165);
        GradeColunas::largura(g, "Emitente CNPJ", 150);
        GradeColunas::largura(g, "Situação", 140);
    };
    modeloDfe_->mostraEm(*dbgriddfe);
}

// Must run after the montaColunas methods: a Qt view has no selection model until a model is set,
// and the connection at the end needs one. Setting another model on dbgridprodcompras later would
// create a new selection model and silently lose that connection.
void Tfrmcompras::ligaGrades()
{
    const auto selecionada = [](QTableView* g) {
        g->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #0a246a; selection-color: white; }"));
    };
    connect(dbgriddfe, &QTableView::doubleClicked, this, &Tfrmcompras::btcarregarClick);
    for (QTableView* g : {dbgridcompras, dbgridprodcompras, dbgridcomprasb, dbgridprodcomprasb, dbgriddfe}) {
        // Sends the grid's key and focus events through eventFilter, which passes keys on to
        // teclaDaGrade. A grid left out of this list would lose its function keys.
        g->installEventFilter(this);
        selecionada(g);
    }
    connect(dbgridprodcompras, &QTableView::doubleClicked, this, &Tfrmcompras::bteditarClick);
    // Every move to another item refreshes the packaging panel. Code that reopens the items
    // without relying on a row change calls atualizarEmbalagens itself.
    connect(dbgridprodcompras->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { atualizarEmbalagens(); });
}

// Builds the progress panel as a child of the dialog and not of a page, so that progresso can lay
// it over the whole tab widget. It starts hidden and takes its size only when shown.
void Tfrmcompras::montaProcessando()
{
    pnprocessando = new QFrame(this);
    pnprocessando->setObjectName(QStringLiteral("pnprocessando"));
    pnprocessando->setFrameShape(QFrame::Box);
    pnprocessando->setAutoFillBackground(true);
    pnprocessando->setStyleSheet(
        QStringLiteral("QFrame#pnprocessando { background: #fffbe0; border: 2px solid navy; }"));
    auto* lpp = new QVBoxLayout(pnprocessando);
    auto* tituloProcessando = new QLabel(QStringLiteral("Processando compra"), pnprocessando);
    tituloProcessando->setAlignment(Qt::AlignCenter);
    tituloProcessando->setStyleSheet(QStringLiteral("color: navy; font: bold 14pt"));
    lbprocessando = new QLabel(pnprocessando);
    lbprocessando->setObjectName(QStringLiteral("lbprocessando"));
    lbprocessando->setAlignment(Qt::AlignCenter);
    lbprocessando->setWordWrap(true);
    lpp->addWidget(tituloProcessando);
    lpp->addWidget(lbprocessando, 1);
    pnprocessando->hide();
}

// Builds the editing page: purchases above, items below, each with its row of buttons. Packaging
// widgets and the price panel start hidden; atualizarEmbalagens and abrirPainelPreco decide when
// they appear.
QWidget* Tfrmcompras::criaEdicao()
{
    auto* pagina = new QWidget(this);
    dbgridcompras = ui::grid(pagina, "dbgridcompras");
    dbgridprodcompras = ui::grid(pagina, "dbgridprodcompras");
    btapagar = ui::button(pagina, "btapagar", QStringLiteral("DEL - Apagar"), ui::Focus::Kept, 30);
    btparcelamento = ui::button(pagina, "btparcelamento", QStringLiteral("F3 - Parcelamento"), ui::Focus::Kept, 30);
    btlancar = ui::button(pagina, "btlancar", S("F6 - Lançar compra"), ui::Focus::Kept, 30);
    btdanfe = ui::button(pagina, "btdanfe", QStringLiteral("CTRL+P - Imprimir DANFE"), ui::Focus::Kept, 30);
    btvoltar = ui::button(pagina, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 30);
    btexportarxml = ui::button(pagina, "btexportarxml", QStringLiteral("Exportar XML"), ui::Focus::Kept, 30);
    btajustar = ui::button(pagina, "btajustar", S("Ajustar preços"), ui::Focus::Kept, 30);
    btguia = ui::button(pagina, "btguia", QStringLiteral("Imprimir guia"), ui::Focus::Kept, 30);
    bteditar = ui::button(pagina, "bteditar", QStringLiteral("ENTER - Editar item"), ui::Focus::Kept, 30);
    btalterarcontido = ui::button(pagina, "btalterarcontido", QStringLiteral("F2 - Alterar"), ui::Focus::Kept, 30);
    btnova = ui::button(pagina, "btnova", QStringLiteral("INS - Nova compra"), ui::Focus::Kept, 30);
    bthistorico = ui::button(pagina, "bthistorico", S("Associar por histórico"), ui::Focus::Kept, 30);
    btassociar = ui::button(pagina, "btassociar", QStringLiteral("F5 - Associar produto"), ui::Focus::Kept, 30);
    btdesassociartudo =
        ui::button(pagina, "btdesassociartudo", QStringLiteral("F7 - Desassociar tudo"), ui::Focus::Kept, 30);
    btdesassociar =
        ui::button(pagina, "btdesassociar", QStringLiteral("F8 - Desassociar produto"), ui::Focus::Kept, 30);
    btcadastrartudo = ui::button(pagina, "btcadastrartudo", QStringLiteral("F9 - Cadastrar tudo"), ui::Focus::Kept, 30);
    btcadastrar = ui::button(pagina, "btcadastrar", QStringLiteral("F11 - Cadastrar/Alterar"), ui::Focus::Kept, 30);

    pnembalado = new QFrame(pagina);
    pnembalado->setObjectName(QStringLiteral("pnembalado"));
    pnembalado->setFrameShape(QFrame::StyledPanel);
    auto* le = new QHBoxLayout(pnembalado);
    auto* titulo = new QLabel(S("Este produto é embalado e contém"), pnembalado);
    Realce(*titulo, ui::Tone::Navy);
    lbcontido = new QLabel(pnembalado);
    lbcontido->setObjectName(QStringLiteral("lbcontido"));
    le->addWidget(titulo);
    le->addWidget(lbcontido, 1);
    le->addWidget(btalterarcontido);
    pnembalado->hide();
    pncontido = ui::button(pagina, "pncontido", QStringLiteral("Produto contido em embalagem"), ui::Focus::Kept, 30);
    pncontido->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    pncontido->hide();

    // The price panel belongs to the dialog and sits in no layout, so abrirPainelPreco can place
    // it freely over the item grid. Its fixed size replaces what a layout would have given it.
    pnpreco = new QFrame(this);
    pnpreco->setObjectName(QStringLiteral("pnpreco"));
    pnpreco->setFrameShape(QFrame::Box);
    pnpreco->setAutoFillBackground(true);
    auto* lp = new QHBoxLayout(pnpreco);
    lp->addWidget(new QLabel(QStringLiteral("Valor R$"), pnpreco));
    edtpreco = new QLineEdit(pnpreco);
    edtpreco->setObjectName(QStringLiteral("edtpreco"));
    edtpreco->setAlignment(Qt::AlignRight);
    FiltroTeclas::valor(edtpreco);
    edtpreco->installEventFilter(this);
    lp->addWidget(edtpreco);
    pnpreco->setFixedSize(220, 44);
    pnpreco->hide();

    connect(btapagar, &QPushButton::clicked, this, &Tfrmcompras::btapagarClick);
    connect(btparcelamento, &QPushButton::clicked, this, &Tfrmcompras::btparcelamentoClick);
    connect(btlancar, &QPushButton::clicked, this, &Tfrmcompras::btlancarClick);
    // Wrapped in a lambda because clicked carries a checked flag. Connected directly, that flag
    // would arrive as the lancadas argument; for btdanfeb on the posted page it would be false
    // where true is wanted.
    connect(btdanfe, &QPushButton::clicked, this, [this] { btdanfeClick(false); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btexportarxml, &QPushButton::clicked, this, &Tfrmcompras::btexportarxmlClick);
    connect(btajustar, &QPushButton::clicked, this, &Tfrmcompras::btajustarClick);
    connect(btguia, &QPushButton::clicked, this, [this] { btguiaClick(); });
    connect(bteditar, &QPushButton::clicked, this, &Tfrmcompras::bteditarClick);
    connect(btalterarcontido, &QPushButton::clicked, this, &Tfrmcompras::btalterarcontidoClick);
    connect(pncontido, &QPushButton::clicked, this, &Tfrmcompras::pncontidoClick);
    connect(btnova, &QPushButton::clicked, this, &Tfrmcompras::btnovaClick);
    connect(bthistorico, &QPushButton::clicked, this, &Tfrmcompras::bthistoricoClick);
    connect(btassociar, &QPushButton::clicked, this, &Tfrmcompras::btassociarClick);
    connect(btdesassociartudo, &QPushButton::clicked, this, &Tfrmcompras::btdesassociartudoClick);
    connect(btdesassociar, &QPushButton::clicked, this, &Tfrmcompras::btdesassociarClick);
    connect(btcadastrartudo, &QPushButton::clicked, this, &Tfrmcompras::btcadastrartudoClick);
    connect(btcadastrar, &QPushButton::clicked, this, &Tfrmcompras::btcadastrarClick);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b :
         {btnova, btapagar, btparcelamento, btlancar, btdanfe, btexportarxml, bthistorico, btajustar, btguia, btvoltar})
        botoes->addWidget(b);
    auto* botoesItens = new QHBoxLayout;
    for (QPushButton* b : {bteditar, btassociar, btdesassociartudo, btdesassociar, btcadastrartudo, btcadastrar})
        botoesItens->addWidget(b);
    auto* embalagens = new QHBoxLayout;
    embalagens->addWidget(pnembalado, 1);
    embalagens->addWidget(pncontido);
    embalagens->addStretch();
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(dbgridcompras, 2);
    l->addLayout(botoes);
    l->addWidget(dbgridprodcompras, 3);
    l->addLayout(botoesItens);
    l->addLayout(embalagens);
    return pagina;
}

// Builds the posted page. The result grids and their buttons live inside pnresultado, which stays
// hidden until btprocessarClick has applied a period. btvoltarb is a child of the page instead, so
// it remains usable while the results are hidden.
QWidget* Tfrmcompras::criaLancadas()
{
    auto* pagina = new QWidget(this);
    edtdti = ui::dateField(pagina, "edtdti", ui::Access::Typed, 100);
    edtdtf = ui::dateField(pagina, "edtdtf", ui::Access::Typed, 100);
    btperiodo = ui::button(pagina, "btperiodo", QStringLiteral("..."), ui::Focus::Kept, 30);
    btperiodo->setFixedWidth(34);
    btprocessar = ui::button(pagina, "btprocessar", S("Processar relatório"), ui::Focus::Kept, 30);
    pnresultado = new QWidget(pagina);
    pnresultado->setObjectName(QStringLiteral("pnresultado"));
    dbgridcomprasb = ui::grid(pnresultado, "dbgridcomprasb");
    dbgridprodcomprasb = ui::grid(pnresultado, "dbgridprodcomprasb");
    btexportarb = ui::button(pnresultado, "btexportarb", QStringLiteral("F2 - Exportar"), ui::Focus::Kept, 30);
    btestornar = ui::button(pnresultado, "btestornar", QStringLiteral("F6 - Estornar"), ui::Focus::Kept, 30);
    btdanfeb = ui::button(pnresultado, "btdanfeb", QStringLiteral("CTRL+P - Imprimir DANFE"), ui::Focus::Kept, 30);
    btexportarxmlb = ui::button(pnresultado, "btexportarxmlb", QStringLiteral("Exportar XML"), ui::Focus::Kept, 30);
    btguiab = ui::button(pnresultado, "btguiab", QStringLiteral("Imprimir guia"), ui::Focus::Kept, 30);
    btvoltarb = ui::button(pagina, "btvoltarb", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 30);

    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : {edtdti, edtdtf}) {
        EditKeys::install(e, btvoltarb, teclas);
        // Qt calls the event filter installed last before the earlier ones. Installing this
        // dialog's filter after EditKeys::install therefore lets ENTER in edtdtf run the report
        // before any filter set up by EditKeys can take the key.
        e->installEventFilter(this);
    }
    connect(btperiodo, &QPushButton::clicked, this, &Tfrmcompras::btperiodoClick);
    connect(btprocessar, &QPushButton::clicked, this, &Tfrmcompras::btprocessarClick);
    connect(btexportarb, &QPushButton::clicked, this, &Tfrmcompras::btexportarbClick);
    connect(btestornar, &QPushButton::clicked, this, &Tfrmcompras::btestornarClick);
    connect(btdanfeb, &QPushButton::clicked, this, [this] { btdanfeClick(true); });
    connect(btexportarxmlb, &QPushButton::clicked, this, &Tfrmcompras::btexportarxmlClick);
    connect(btguiab, &QPushButton::clicked, this, [this] { btguiaClick(); });
    connect(btvoltarb, &QPushButton::clicked, this, &QDialog::reject);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Emitidas de"), pagina));
    periodo->addWidget(edtdti);
    periodo->addWidget(new QLabel(S("até"), pagina));
    periodo->addWidget(edtdtf);
    periodo->addWidget(btperiodo);
    periodo->addWidget(btprocessar);
    periodo->addStretch();
    periodo->addWidget(btvoltarb);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btexportarb, btestornar, btdanfeb, btexportarxmlb, btguiab})
        botoes->addWidget(b);
    botoes->addStretch();
    auto* lr = new QVBoxLayout(pnresultado);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(dbgridcomprasb, 2);
    lr->addLayout(botoes);
    lr->addWidget(dbgridprodcomprasb, 3);
    auto* l = new QVBoxLayout(pagina);
    l->addLayout(periodo);
    l->addWidget(pnresultado, 1);
    return pagina;
}

// Builds the SEFAZ page. Nothing is chosen or filtered here; MostrarSefaz fills the dates, checks
// the pending option and runs the first query.
QWidget* Tfrmcompras::criaSefaz()
{
    auto* pagina = new QWidget(this);
    edtdtinicio = ui::dateField(pagina, "edtdtinicio", ui::Access::Typed, 100);
    edtdtfim = ui::dateField(pagina, "edtdtfim", ui::Access::Typed, 100);
    btperiodosefaz = ui::button(pagina, "btperiodosefaz", QStringLiteral("..."), ui::Focus::Kept, 30);
    btperiodosefaz->setFixedWidth(34);
    auto* situacao = new QGroupBox(QStringLiteral("Situação da compras"), pagina);
    situacao->setObjectName(QStringLiteral("rgsituacao"));
    auto* ls = new QHBoxLayout(situacao);
    // The radio buttons share the group box as parent, which is what makes Qt treat them as
    // mutually exclusive. A button created under another parent would fall out of the group.
    const auto opcao = [&](const char* nome, const char* legenda) {
        auto* r = new QRadioButton(QString::fromUtf8(legenda), situacao);
        r->setObjectName(QLatin1String(nome));
        ls->addWidget(r);
        return r;
    };
    rbpendentes = opcao("rbpendentes", "Pendentes");
    rbbaixadas = opcao("rbbaixadas", "Baixadas");
    rbrejeitadas = opcao("rbrejeitadas", "Rejeitadas");
    rbtodas = opcao("rbtodas", "Todas");
    btfiltrar = ui::button(pagina, "btfiltrar", QStringLiteral("Aplicar filtragem"), ui::Focus::Kept, 30);
    dbgriddfe = ui::grid(pagina, "dbgriddfe");
    btcarregar = ui::button(pagina, "btcarregar", QStringLiteral("ENTER - Carregar compra"), ui::Focus::Kept, 30);
    btconsultar = ui::button(pagina, "btconsultar", QStringLiteral("F3 - Consultar SEFAZ"), ui::Focus::Kept, 30);
    btignorar = ui::button(pagina, "btignorar", QStringLiteral("F7 - Ignorar documento"), ui::Focus::Kept, 30);
    btexportardfe = ui::button(pagina, "btexportardfe", QStringLiteral("F2 - Exportar"), ui::Focus::Kept, 30);
    btrejeitar = ui::button(pagina, "btrejeitar", QStringLiteral("Rejeitar compra"), ui::Focus::Kept, 30);
    btcarregartodos = ui::button(pagina, "btcarregartodos", QStringLiteral("Carregar todos"), ui::Focus::Kept, 30);
    btvoltardfe = ui::button(pagina, "btvoltardfe", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 30);
    for (QLineEdit* e : {edtdtinicio, edtdtfim})
        e->installEventFilter(this);
    // When the period dialog ends without a defined period, both dates stay as they were. A chosen
    // period only fills the fields; the list changes when the filter button is pressed.
    connect(btperiodosefaz, &QPushButton::clicked, this, [this] {
        TSelecaoPeriodo p;
        SelecionarPeriodo(p);
        if (!p.definido)
            return;
        edtdtinicio->setText(FormataDataCurta(p.inicial));
        edtdtfim->setText(FormataDataCurta(p.final));
    });
    connect(btfiltrar, &QPushButton::clicked, this, &Tfrmcompras::btfiltrarClick);
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmcompras::btcarregarClick);
    connect(btconsultar, &QPushButton::clicked, this, &Tfrmcompras::btconsultarClick);
    connect(btignorar, &QPushButton::clicked, this, &Tfrmcompras::btignorarClick);
    connect(btexportardfe, &QPushButton::clicked, this, &Tfrmcompras::btexportardfeClick);
    connect(btrejeitar, &QPushButton::clicked, this, &Tfrmcompras::btrejeitarClick);
    connect(btcarregartodos, &QPushButton::clicked, this, &Tfrmcompras::btcarregartodosClick);
    connect(btvoltardfe, &QPushButton::clicked, this, &QDialog::reject);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Data início"), pagina));
    filtro->addWidget(edtdtinicio);
    filtro->addWidget(new QLabel(QStringLiteral("Data Fim"), pagina));
    filtro->addWidget(edtdtfim);
    filtro->addWidget(btperiodosefaz);
    filtro->addWidget(situacao);
    filtro->addWidget(btfiltrar);
    filtro->addStretch();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btcarregar, btconsultar, btignorar, btexportardfe, btrejeitar, btcarregartodos})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btvoltardfe);
    auto* l = new QVBoxLayout(pagina);
    l->addLayout(filtro);
    l->addWidget(dbgriddfe, 1);
    l->addLayout(botoes);
    return pagina;
}

void Tfrmcompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a minimised window is restored. Without this flag each
    // restore would go back to the editing tab, reset its filter and jump to the last purchase.
    if (entrou_)
        return;
    entrou_ = true;
    MostrarEdicao();
}

int Tfrmcompras::numeroAtual() const { return campo(compra_, "numero").toInt(); }

// Returns 0 both when there is no item and when the item has no linked product. Callers that must
// tell the two apart test itemAtual as well.
int Tfrmcompras::produtoDoItem() const
{
    return itens_.Active() && !itens_.IsEmpty() ? itens_.FieldByName(QStringLiteral("codigo")).AsInteger() : 0;
}

// Joins key, issuer name and note value, separated by spaces, for the daily log. It reads the
// current purchase, so it must be called before the operation and the reopening that follows it.
QString Tfrmcompras::textoLog() const
{
    return campo(compra_, "chave") + u' ' + campo(compra_, "nome") + u' ' + campo(compra_, "ICMS_VlNF");
}

// Reopens the purchases and returns to about the same row, limited to the rows that exist. After
// deleting row 5 of 5, the call with 5 gives min(5, 4) = 4, the new last row; a row of 0 becomes
// 1. An empty table is left unpositioned.
void Tfrmcompras::reabrir(int linha)
{
    compra_.Close();
    compra_.Open();
    if (compra_.IsEmpty())
        return;
    compra_.SetRecNo(qMin(qMax(linha, 1), compra_.RecordCount()));
}

// Filters the shared purchase table to status 'A', goes to the last purchase and reopens the item
// tables with it as the current record. It must set the filter on every entry, because the posted
// tab leaves its own filter on the same table.
void Tfrmcompras::MostrarEdicao()
{
    // Changing the tab calls this method again through the currentChanged connection. The inner
    // call finds index 0 already set, so the recursion stops there.
    if (pgcompras->currentIndex() != 0)
        pgcompras->setCurrentIndex(0); // shows it through the tab change
    AbreTabela(compra_, QStringLiteral("status='A'"), QString(), true);
    compra_.Last();
    for (DataSet* d : {&itens_, &tblcompra2()}) {
        d->Close();
        d->Open();
    }
    atualizarEmbalagens();
    dbgridcompras->setFocus();
}

// Fills in a period wide enough to take in practically any issue date, and hides the results.
// Hiding matters because the shared table still holds the editing tab's purchases until
// btprocessarClick changes the filter.
void Tfrmcompras::MostrarLancadas()
{
    edtdti->setText(QStringLiteral("01/01/1800"));
    edtdtf->setText(QStringLiteral("31/12/2099"));
    pnresultado->hide();
    edtdti->setFocus();
}

// Corrects each date on its own: an invalid start becomes the first day of the month and an
// invalid end the last. A valid date is left alone, so only the wrong half of a period changes.
// Order between the two dates is not checked.
void Tfrmcompras::validarDatas()
{
    if (!DataValida(edtdti->text()))
        edtdti->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtf->text()))
        edtdtf->setText(UltimoDiaDoMes());
}

void Tfrmcompras::btperiodoClick()
{
    TSelecaoPeriodo p;
    SelecionarPeriodo(p);
    if (!p.definido)
        return;
    edtdti->setText(FormataDataCurta(p.inicial));
    edtdtf->setText(FormataDataCurta(p.final));
}

// Validates the dates again before converting them, since the method can be run without the date
// fields ever losing focus. Both ends of the period are included.
void Tfrmcompras::btprocessarClick()
{
    validarDatas();
    // The values are bound to the question marks by position, so the start date must come first.
    // This filter replaces status='A' on the table shared with the editing tab.
    compra_.SetFilter(QStringLiteral("emissao>=? and emissao<=? and status='B'"),
                      {TextoParaData(edtdti->text()), TextoParaData(edtdtf->text())});
    compra_.SetFiltered(true);
    compra_.Close();
    compra_.Open();
    pnresultado->show();
    dbgridcomprasb->setFocus();
}

int Tfrmcompras::itemAtual() const { return campo(itens_, "item").toInt(); }

// Shows the text of the current stage over the tabs; an empty text hides the panel. For example,
// progresso(QString()) is the call that ends every import, whether it worked or not.
void Tfrmcompras::progresso(const QString& texto, int pontos)
{
    if (texto.isEmpty()) {
        pnprocessando->hide();
        return;
    }
    lbprocessando->setText(texto);
    lbprocessando->setStyleSheet(QStringLiteral("color: maroon; font: bold %1pt").arg(pontos));
    // The panel and pgcompras are both children of the dialog, so their geometry uses the same
    // coordinates. It is copied at each call, which keeps the cover right after the window is
    // resized.
    pnprocessando->setGeometry(pgcompras->geometry());
    pnprocessando->show();
    pnprocessando->raise();
    // The work runs on the interface thread, so the panel would not be painted without this call.
    // User input is held back so that a key or click cannot start another operation in the middle
    // of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Reopens both tables and returns to a purchase and item by number rather than by row, which still
// finds them if the row order changed. A purchase number of 0 skips the search; an item of 0
// selects the last item. The purchase is located before the items are opened, so they open with
// the right purchase current.
void Tfrmcompras::reabrirNa(int numero, int item)
{
    compra_.Close();
    compra_.Open();
    if (numero != 0)
        compra_.Locate(QStringLiteral("numero"), numero);
    itens_.Close();
    itens_.Open();
    if (item != 0)
        itens_.Locate(QStringLiteral("item"), item);
    else if (!itens_.IsEmpty())
        itens_.Last();
    atualizarEmbalagens();
}

void Tfrmcompras::btnovaClick()
{
    QStringList arquivos;
    AbreArquivos(arquivos);
    ImportarArquivos(arquivos);
}

// Imports the chosen NF-e files one by one, each followed by matching and lookup of its items and,
// if the setting asks for it, by registration of products. Afterwards it restores the purchase
// filter and goes to the last purchase imported. An empty list imports nothing and only reopens
// the tables.
void Tfrmcompras::ImportarArquivos(const QStringList& arquivos)
{
    // The filter and its bound values are saved together, before any import step can touch the
    // purchase table. Restoring the text without the values would leave its question marks
    // unbound.
    const QString filtro = compra_.Filter();
    const QVariantList valores = compra_.FilterValues();
    const bool automatico = PathSettings(dm().dblocal).get(PathField::COMPRA_Cadastrar_Produtos_Automatico);
    // Holds the number of the last file that was really imported. If three files give 41, a
    // refusal and 42, it ends as 42; if none is imported it stays 0 and the window returns to the
    // purchase that is current at the end.
    int ultima = 0;
    QString motivo; // why the last file was refused
    bool nota = false; // and whether it held an NF-e
    // One file's import and its matches; false when nothing was imported.
    const auto importa = [&](const QString& arquivo, bool mostrar) {
        // Stage texts are shown only for a single file. In a batch the first message stays up,
        // except that product registration below reports each description directly.
        const auto etapa = [&](const QString& texto) {
            if (mostrar)
                progresso(texto);
        };
        etapa(S("Carregando o XML..."));
        const ImportacaoCompra r = ImportarCompraNFe(arquivo);
        motivo = r.motivo;
        nota = r.nota;
        if (r.resultado != ResultadoImportacao::Importada)
            return r.resultado;
        ultima = r.numero;
        GravaLogDiario(QStringLiteral("CARREGAR XML DE COMPRA - ") + arquivo);
        etapa(S("Procurando cadastros..."));
        AssociarPorHistorico(r.numero);
        etapa(S("Consultano XKWB..."));
        ConsultarItensCompra(r.numero);
        if (automatico) {
            etapa(S("Cadastrando produtos..."));
            CadastrarItensCompra(r.numero, [this](const QString& descricao) {
                progresso(S("Cadastrando ") + descricao + QStringLiteral("..."), 18);
            });
            // Matching runs a second time because the step before may have registered products
            // that the first pass could not find.
            AssociarPorHistorico(r.numero);
        }
        return r.resultado;
    };
    try {
        // The try block surrounds the whole batch, so an exception in one file ends the loop and
        // the files after it are not read. A file that is merely refused does not stop the loop
        // and is not reported in a batch. Purchases already imported keep their number in ultima.
        if (arquivos.size() > 1) {
            progresso(S("Carregando o XML..."));
            for (const QString& arquivo : arquivos)
                if (QFile::exists(arquivo))
                    importa(arquivo, false);
        } else if (arquivos.size() == 1) {
            // A posted duplicate has said so already, and a declined question
            // needs no more words.
            if (importa(arquivos.front(), true) == ResultadoImportacao::Recusada) {
                // Takes the progress panel down before the alert opens, so that the stage text
                // does not stay on screen behind a message saying the import was refused.
                progresso(QString());
                // A note refused is said as what it is, not as a bad file.
                const QString texto = nota ? S("A NF-e não foi importada !")
                                           : S("O arquivo XML não foi selecionado ou não é um arquivo XML válido !");
                // With no reason given, the general text is enough. Otherwise the two-text alert
                // shows the reason too, and the beep is made here because aviso, which normally
                // makes it, is not used.
                if (motivo.isEmpty()) {
                    aviso(texto);
                } else {
                    currentSound().beep();
                    MostraAlerta2(texto, motivo, std::nullopt, 0);
                }
            }
        }
    } catch (const std::exception& e) {
        progresso(QString());
        aviso(QString::fromUtf8(e.what()));
    }
    progresso(QString());
    // Without an earlier filter the table would list posted purchases in the editing tab, so
    // status 'A' is applied as the fallback.
    if (filtro.isEmpty())
        compra_.SetFilter(QStringLiteral("status='A'"));
    else
        compra_.SetFilter(filtro, valores);
    compra_.SetFiltered(true);
    reabrirNa(ultima != 0 ? ultima : numeroAtual());
}

void Tfrmcompras::bthistoricoClick()
{
    const int numero = numeroAtual();
    if (numero == 0)
        return;
    AssociarPorHistorico(numero);
    // itemAtual() is evaluated before the call, while the tables are still open. Inside reabrirNa
    // they are closed first, and the current item could no longer be read.
    reabrirNa(numero, itemAtual());
}

// Links the current item to a product picked in the search. An item already linked is refused, so
// it has to be unlinked first. Cancelling the search returns no value and links nothing, but the
// tables are still reopened at the same item.
void Tfrmcompras::btassociarClick()
{
    const int numero = numeroAtual();
    const int item = itemAtual();
    if (numero == 0 || item == 0)
        return;
    if (produtoDoItem() != 0) {
        aviso(S("Produto já associado !"));
        return;
    }
    const std::optional<int> codigo = BuscarProduto(QStringLiteral("ativo<>true"));
    if (codigo)
        AssociarItemCompra(numero, item, *codigo);
    // Runs even when the search was cancelled, so the product table ends with the filter on
    // deleted products whatever the search did to it.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString(), true);
    reabrirNa(numero, item);
}

// The purchase number is tested first, so with nothing selected the operator is not asked at all.
// The same short circuit is used in the other handlers that confirm an action.
void Tfrmcompras::btdesassociartudoClick()
{
    const int numero = numeroAtual();
    if (numero == 0 || !pergunta(S("Todos os ítes da compra serão desassociados ?!")))
        return;
    DesassociarTodosItensCompra(numero);
    reabrirNa(numero, itemAtual());
}

void Tfrmcompras::btdesassociarClick()
{
    const int numero = numeroAtual();
    if (numero == 0 || itemAtual() == 0 || produtoDoItem() == 0)
        return;
    DesassociarItemCompra(numero, itemAtual());
    reabrirNa(numero, itemAtual());
}

// An exception is reported but does not skip the reopening below, so the grid shows whatever was
// registered before the failure.
void Tfrmcompras::btcadastrartudoClick()
{
    const int numero = numeroAtual();
    if (numero == 0)
        return;
    try {
        CadastrarTodosItensCompra(numero);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrirNa(numero, itemAtual());
}

// Registers the product when the item has none, then opens the product for editing. So an unlinked
// item is both created and edited, while a linked one goes straight to the editor. If registration
// throws, the method ends without reopening anything.
void Tfrmcompras::btcadastrarClick()
{
    const int numero = numeroAtual();
    const int item = itemAtual();
    if (numero == 0 || item == 0)
        return;
    int codigo = produtoDoItem();
    try {
        if (codigo == 0)
            codigo = CadastrarItemCompra(numero, item);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    // Reopens at the same item before the editor opens, so that the new link is already loaded. A
    // product code that is still 0 means there is nothing to edit.
    reabrirNa(numero, item);
    if (codigo == 0)
        return;
    EditaProduto(codigo);
    // The editor may have changed the product's price, so the item's price is brought up to date
    // and the grid is then read again to show it.
    AtualizarPrecoItemCompra(numero, item);
    reabrirNa(numero, item);
}

int Tfrmcompras::dfeAtual() const { return campo(dfe_, "numero").toInt(); }

// The same row limit as reabrir, for the SEFAZ list. It matters when a filter is active: a pending
// note that has just been handled can drop out of the list and shorten it.
void Tfrmcompras::reabrirDfe(int linha)
{
    dfe_.Close();
    dfe_.Open();
    if (!dfe_.IsEmpty())
        dfe_.SetRecNo(qMin(qMax(linha, 1), dfe_.RecordCount()));
}

// Sets a period wide enough for practically any note, selects the pending ones and applies the
// filter. When called from another tab, the tab change runs it once through currentChanged, and
// that inner call does not change tabs again.
void Tfrmcompras::MostrarSefaz()
{
    if (pgcompras->currentIndex() != 2)
        pgcompras->setCurrentIndex(2); // shows it through the tab change
    edtdtinicio->setText(QStringLiteral("01/01/1900"));
    edtdtfim->setText(QStringLiteral("31/12/2099"));
    rbpendentes->setChecked(true);
    btfiltrarClick();
}

void Tfrmcompras::btfiltrarClick()
{
    if (!DataValida(edtdtinicio->text()))
        edtdtinicio->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtfim->text()))
        edtdtfim->setText(UltimoDiaDoMes());
    // Tests the options in turn and falls back to pending, so pending is also what applies if no
    // button is checked.
    const SituacaoDFe situacao = rbbaixadas->isChecked()     ? SituacaoDFe::Baixadas
                                 : rbrejeitadas->isChecked() ? SituacaoDFe::Rejeitadas
                                 : rbtodas->isChecked()      ? SituacaoDFe::Todas
                                                             : SituacaoDFe::Pendentes;
    FiltrarDFe(dfe_, TextoParaData(edtdtinicio->text()), TextoParaData(edtdtfim->text()), situacao);
    dbgriddfe->setFocus();
}

// Uses the window title as the status line while notes are loaded. An empty text brings back the
// normal title in navy; vermelho chooses red for the others. Events are processed so that the
// title is repainted during blocking work, with user input held back.
void Tfrmcompras::tituloSefaz(const QString& texto, bool vermelho)
{
    static const QString estilo = QStringLiteral("background: white; color: %1; font: bold 16pt; padding: 6px");
    if (texto.isEmpty()) {
        lbtitulo->setText(QStringLiteral("Documentos de Compra"));
        lbtitulo->setStyleSheet(estilo.arg(QStringLiteral("navy")));
    } else {
        lbtitulo->setText(texto);
        lbtitulo->setStyleSheet(estilo.arg(vermelho ? QStringLiteral("red") : QStringLiteral("navy")));
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfrmcompras::btconsultarClick()
{
    // The row is taken before the query, which may change the list. The reopening happens even
    // after a failure, so documents received before the error still appear.
    const int linha = dfe_.RecNo();
    try {
        ConsultarDistribuicaoDFe();
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrirDfe(linha);
}

// Loads the purchase of the selected note, and does nothing when the list is empty. The callback
// lets the loading routine show its progress in the window title; after an exception the title is
// reset here before the notice opens.
void Tfrmcompras::btcarregarClick()
{
    const int numero = dfeAtual();
    if (numero == 0)
        return;
    const int linha = dfe_.RecNo();
    try {
        CarregarCompraDFe(numero, false, [this](const QString& t, bool v) { tituloSefaz(t, v); });
    } catch (const std::exception& e) {
        tituloSefaz(QString(), false);
        aviso(QString::fromUtf8(e.what()));
    }
    reabrirDfe(linha);
}

// Loads every note of the period, whatever its situation. Invalid dates are corrected first, as in
// btfiltrarClick, and the list ends on its first row.
void Tfrmcompras::btcarregartodosClick()
{
    if (!DataValida(edtdtinicio->text()))
        edtdtinicio->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtfim->text()))
        edtdtfim->setText(UltimoDiaDoMes());
    FiltrarDFe(dfe_, TextoParaData(edtdtinicio->text()), TextoParaData(edtdtfim->text()), SituacaoDFe::Todas);
    // The numbers are collected before anything is loaded, so the second loop does not depend on
    // the table's cursor or contents, which loading may change.
    QList<int> numeros;
    for (dfe_.First(); !dfe_.Eof(); dfe_.Next())
        numeros << dfe_.FieldByName(QStringLiteral("numero")).AsInteger();
    for (const int numero : numeros) {
        // The try is inside the loop, unlike in ImportarArquivos, so a note that fails does not
        // stop the ones after it.
        try {
            CarregarCompraDFe(numero, true, [this](const QString& t, bool v) { tituloSefaz(t, v); });
        } catch (const std::exception&) {
            tituloSefaz(QString(), false); // silently: the next note
        }
    }
    reabrirDfe(1);
}

// Tells SEFAZ that the operation is not recognised. Because this cannot be undone, a note already
// manifested is refused before the question is asked, and the status code and reason returned are
// shown to the operator as they come.
void Tfrmcompras::btrejeitarClick()
{
    const int numero = dfeAtual();
    if (numero == 0)
        return;
    if (dfe_.FieldByName(QStringLiteral("manifestada")).AsBoolean()) {
        aviso(S("Nota já foi manifestada. Não é possível rejeitar este documento !"));
        return;
    }
    if (!pergunta(S("A NFe será cancelada na base do SEFAZ e não passiva de desfazimento. Continuar ?! ")))
        return;
    const int linha = dfe_.RecNo();
    try {
        const TRetorno_SEFAZ r = DesconhecerOperacao(numero);
        MostraAlerta(QString::number(r.cStat) + u' ' + r.xMotivo, 0);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrirDfe(linha);
}

void Tfrmcompras::btignorarClick()
{
    const int numero = dfeAtual();
    if (numero == 0 || !pergunta(S("O documento selecionado será ignorado para o sistema ?!")))
        return;
    currentSound().beep();
    const int linha = dfe_.RecNo();
    IgnorarDFe(numero);
    reabrirDfe(linha);
}

void Tfrmcompras::btexportardfeClick() { ExportaExcel(*dbgriddfe); }

// Posts the selected purchase. After the confirmation every item must be linked, and items without
// cost or price need a second confirmation. LancarCompra gets false to post; btestornarClick
// passes true to the same routine to reverse.
void Tfrmcompras::btlancarClick()
{
    const int numero = numeroAtual();
    if (numero == 0 || !pergunta(S("A compra selecionada será lançada no sistema ?!")))
        return;
    if (!CompraAssociada(numero)) {
        aviso(MensagemCompra(ResultadoCompra::FaltaAssociar));
        return;
    }
    // Missing values are a warning and not a block. Going ahead leaves its own line in the log,
    // besides the normal posting line, so the operator's decision can be traced later.
    if (CompraComItensSemValores(numero)) {
        if (!pergunta(S("A compra selecionada possui itens sem custo ou sem preço. Lançar o documento ?!")))
            return;
        GravaLogDiario(S("CONFIMAÇÃO DE LANÇAMENTO DE COMPRA NO SISTEMA COM ITENS SEM VALORES DE CUSTO OU VENDA - ")
                       + textoLog());
    }
    // Logged before the attempt, so the log keeps a line even if posting is refused or throws. The
    // purchase is also still current here, which textoLog needs.
    GravaLogDiario(S("LANÇANDO COMPRA NO SISTEMA - ") + textoLog());
    const int linha = compra_.RecNo();
    try {
        const ResultadoCompra r = LancarCompra(numero, false);
        if (r != ResultadoCompra::Feito)
            aviso(MensagemCompra(r));
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrir(linha);
}

// Reverses a posted purchase. An express purchase is refused before the question is asked. The
// table is reopened whatever the result, and a reversed purchase that no longer has status 'B'
// then leaves the list.
void Tfrmcompras::btestornarClick()
{
    const int numero = numeroAtual();
    if (numero == 0)
        return;
    if (compra_.FieldByName(QStringLiteral("Compra_expressa")).AsBoolean()) {
        aviso(MensagemCompra(ResultadoCompra::Expressa));
        return;
    }
    if (!pergunta(S("O documento selecionado será estornado ?!")))
        return;
    GravaLogDiario(QStringLiteral("ESTORNAR COMPRA - ") + textoLog());
    const int linha = compra_.RecNo();
    try {
        const ResultadoCompra r = LancarCompra(numero, true);
        if (r != ResultadoCompra::Feito)
            aviso(MensagemCompra(r));
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrir(linha);
}

// Deletes the selected purchase after confirmation. The log line must come first, because its text
// is read from the record about to be deleted. Refusals come back as a result with a message,
// while failures arrive as exceptions; both end in a reopening.
void Tfrmcompras::btapagarClick()
{
    const int numero = numeroAtual();
    if (numero == 0 || !pergunta(S("A compra selecionada será excluída ?!")))
        return;
    GravaLogDiario(S("EXCLUSÃO DE REGISTRO DE COMPRA  - ") + textoLog());
    const int linha = compra_.RecNo();
    try {
        const ResultadoCompra r = ApagarCompra(numero);
        if (r != ResultadoCompra::Feito)
            aviso(MensagemCompra(r));
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    reabrir(linha);
}

// Only checks that a purchase is selected. ParcelarCompra is given no number, so the selection
// must be in place before the call.
void Tfrmcompras::btparcelamentoClick()
{
    if (numeroAtual() == 0) {
        aviso(S("Não foi selecionada compra para trabalhar o parcelamento !"));
        return;
    }
    ParcelarCompra();
}

void Tfrmcompras::btajustarClick()
{
    if (numeroAtual() == 0)
        return;
    AjustarPrecosDaCompra(numeroAtual());
    // The items are reopened to show the adjusted prices, keeping the row within the range that
    // still exists, by the same limit as in reabrir.
    const int linha = itens_.RecNo();
    itens_.Close();
    itens_.Open();
    if (!itens_.IsEmpty())
        itens_.SetRecNo(qMin(qMax(linha, 1), itens_.RecordCount()));
}

// Opens the current item for editing, which needs an open table, a linked product and usable
// commercial values. EditarItemCompra is given no item number, so the record must not move between
// these checks and the call.
void Tfrmcompras::bteditarClick()
{
    if (!itens_.Active() || itens_.IsEmpty())
        return;
    if (produtoDoItem() == 0) {
        aviso(S("O produto não foi associado. Associe ou cadastre para editar o item !"));
        return;
    }
    // Both the commercial quantity and the unit value must be above zero. With qCom 12 and vUnCom
    // 3.50 the item can be edited; with qCom 0 the operator is told to load the XML again.
    if (itens_.FieldByName(QStringLiteral("qCom")).AsFloat() <= 0
        || itens_.FieldByName(QStringLiteral("vUnCom")).AsFloat() <= 0) {
        aviso(S("Compra inconsistente. Operação impossível. Recarregue o XML da NFe !"));
        return;
    }
    const int linha = itens_.RecNo();
    EditarItemCompra();
    itens_.Close();
    itens_.Open();
    if (!itens_.IsEmpty())
        itens_.SetRecNo(qMin(qMax(linha, 1), itens_.RecordCount()));
}

// Shows at most one of two things about the item's product: the panel with what the package
// contains, or the button saying that it is itself contained in a package. Both are hidden first,
// so an unlinked item, or a product with neither relation, shows nothing.
void Tfrmcompras::atualizarEmbalagens()
{
    const int produto = produtoDoItem();
    pnembalado->hide();
    pncontido->hide();
    if (produto == 0)
        return;
    // Rows of prod1 link a package (codigo) to the product inside it (codigo_da_composicao).
    // Ordering by the hidden key gives a stable first row, the one displayed. The column name has
    // to be put into the text because SQL cannot bind names; the product code is bound as a value.
    const RowSet contido = dm().dbdados.Select(
        QStringLiteral("select p1.qtde,p.ref,p.descricao,p.barra,p.un,p.venda from prod1 p1 left join produtos p on "
                       "p.codigo=p1.codigo_da_composicao where p1.codigo=? order by p1.%1")
            .arg(QLatin1String(HiddenKeyColumn)),
        {produto});
    if (!contido.rows.empty()) {
        const Row& r = contido.rows.front();
        // All the values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a description containing something like "%5" would be taken for a marker.
        // The result reads like "12 x REF - description  barcode  UN  R$ 3,50".
        lbcontido->setText(QStringLiteral("%1 x %2 - %3  %4  %5  R$ %6")
                               .arg(FormataQtde(r.value(0)).trimmed(), r.value(1).toString(), r.value(2).toString(),
                                    r.value(3).toString(), r.value(4).toString(),
                                    FormataValor(r.value(5).toDouble()).trimmed()));
        pnembalado->show();
    } else if (TemComposicoes(QString::number(produto))) {
        pncontido->show();
    }
}

void Tfrmcompras::btalterarcontidoClick()
{
    // F2 in the item grid calls this directly, so the panel's state has to be tested here.
    // isHidden looks at the panel's own flag, while isVisible would also be false whenever a
    // parent is not on screen.
    if (pnembalado->isHidden())
        return;
    // The inner join and the test on apagado leave out a contained product that is missing or
    // deleted. The panel's query uses a left join and can still show such a row, so a null result
    // is possible here and is reported.
    const QVariant contido = dm().dbdados.SelectValue(
        QStringLiteral("select p.codigo from prod1 p1 inner join produtos p on p.codigo=p1.codigo_da_composicao "
                       "where p1.codigo=? and coalesce(p.apagado,false)=false"),
        {produtoDoItem()});
    if (contido.isNull()) {
        aviso(S("Cadastro com problemas. Operação não pode ser realizada !"));
        return;
    }
    EditaProduto(contido.toInt());
    atualizarEmbalagens();
}

// Lists the packages that contain the item's product. The reference, description, unit and cost
// are taken from the current item row and passed along.
void Tfrmcompras::pncontidoClick()
{
    const int produto = produtoDoItem();
    if (produto == 0)
        return;
    ListarEmbalagens(QString::number(produto), campo(itens_, "ref"), campo(itens_, "descricao"), campo(itens_, "un"),
                     itens_.FieldByName(QStringLiteral("custo")).AsFloat());
}

// Prints the DANFE from the XML kept for the current purchase. lancadas tells which tab asked: the
// posted tab only empties the note list, while the editing tab configures the NF-e component. A
// purchase with no file name, or whose text is empty or holds no note, ends quietly without
// printing.
void Tfrmcompras::btdanfeClick(bool lancadas)
{
    try {
        qvfiscal::TQvNFe& nfe = dmfiscal().nfe();
        if (lancadas)
            nfe.NotasFiscais().Clear();
        else
            ConfigurarNFe();
        const QString arquivo = campo(compra_, "Arquivo_XML");
        if (arquivo.isEmpty())
            return;
        const QString texto = LeTextoServidor(PastaXmlCompras(), arquivo);
        if (texto.isEmpty() || !nfe.NotasFiscais().LoadFromString(texto.toStdString())
            || nfe.NotasFiscais().Count() == 0)
            return;
        ImprimirDANFeCompra();
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
}

// Serves both tabs, since they share the purchase table. The missing file name is checked before
// the save dialog, so the operator is not asked for a destination when there is nothing to save;
// cancelling that dialog writes nothing.
void Tfrmcompras::btexportarxmlClick()
{
    const QString arquivo = campo(compra_, "Arquivo_XML");
    if (arquivo.isEmpty()) {
        aviso(S("O registro não possui um XML arquivado !"));
        return;
    }
    const QString destino = SalvaArquivo(QString(), QStringLiteral("*.xml|*.xml"));
    if (destino.isEmpty())
        return;
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(LeTextoServidor(PastaXmlCompras(), arquivo).toUtf8()) < 0)
        aviso(S("Não foi possível gravar o arquivo ") + destino);
}

// Shows the purchase guide in preview and returns its pages, so a caller can examine the document.
// With no purchase selected the result is an empty document. A failure in previewing is reported,
// and the pages built before it are still returned.
qvreport::PageDocument Tfrmcompras::btguiaClick()
{
    if (numeroAtual() == 0) {
        aviso(S("Não existe documento para imprimir a guia !"));
        return {};
    }
    Tqrcompra guia(GuiaDaCompra(numeroAtual()));
    qvreport::PageDocument doc = guia.Paginas();
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    try {
        qvreport::showOrPrint(doc, opcoes);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    return doc;
}

void Tfrmcompras::btexportarbClick() { ExportaExcel(*dbgridcomprasb); }

// Opens the small price editor over the item grid. It needs a linked product, because the price is
// saved to the product, and the current cell must be in the price column.
void Tfrmcompras::abrirPainelPreco(const QString& tecla)
{
    if (produtoDoItem() == 0)
        return;
    const QModelIndex atual = dbgridprodcompras->currentIndex();
    // The column is recognised by its title, not its position, so it still works after the
    // operator moves columns. The text must match the title given in montaColunasEdicao.
    if (!atual.isValid()
        || dbgridprodcompras->model()->headerData(atual.column(), Qt::Horizontal).toString() != S("Venda R$"))
        return;
    // The offset is measured from the grid's corner and converted to dialog coordinates, because
    // the panel is a child of the dialog.
    const QPoint canto = dbgridprodcompras->mapTo(this, QPoint(100, 140));
    pnpreco->move(canto);
    edtpreco->setText(FormataValor(itens_.FieldByName(QStringLiteral("venda")).AsFloat()).trimmed());
    pnpreco->show();
    pnpreco->raise();
    edtpreco->setFocus();
    edtpreco->selectAll();
    // The digit that opened the panel replaces the price already filled in. Pressing 7 on an item
    // priced 12,50 leaves "7" with the cursor after it, ready for more digits. With an empty key
    // the old price stays selected instead.
    if (!tecla.isEmpty())
        edtpreco->setText(tecla);
}

// Saves the typed price to the item's product and returns true once it is stored. A false from
// GravarPrecoProduto means the price is below the cost passed to it, and nothing is reopened in
// that case.
bool Tfrmcompras::gravarPreco()
{
    const int produto = produtoDoItem();
    const double preco = TextoParaValor(edtpreco->text());
    try {
        if (!GravarPrecoProduto(produto, preco, itens_.FieldByName(QStringLiteral("custo")).AsFloat())) {
            aviso(S("O preço digitado está abaixo do custo. Operação não permitida !"));
            edtpreco->setFocus();
            edtpreco->selectAll();
            return false;
        }
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // The price belongs to the product, so an open product table is refreshed as well as the
    // items. The item row is remembered and restored within the range that still exists.
    if (tblprod().Active())
        tblprod().Refresh();
    const int linha = itens_.RecNo();
    itens_.Close();
    itens_.Open();
    if (!itens_.IsEmpty())
        itens_.SetRecNo(qMin(qMax(linha, 1), itens_.RecordCount()));
    edtpreco->clear();
    pnpreco->hide();
    dbgridprodcompras->setFocus();
    return true;
}

// Maps keys to handlers according to the grid that has the focus, so one key can do different
// things: F6 posts in the editing grid and reverses in the posted one, and F2 changes package
// contents or exports. True means the key was used and the grid must not see it; false passes it
// on.
bool Tfrmcompras::teclaDaGrade(QTableView* g, QKeyEvent* evento)
{
    const int tecla = evento->key();
    const bool ctrlP = tecla == Qt::Key_P && (evento->modifiers() & Qt::ControlModifier);
    if (g == dbgridcompras) {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter: dbgridprodcompras->setFocus(); return true;
        case Qt::Key_Delete: btapagarClick(); return true;
        case Qt::Key_Insert: btnovaClick(); return true;
        case Qt::Key_F3: btparcelamentoClick(); return true;
        case Qt::Key_F6: btlancarClick(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
        if (ctrlP) {
            btdanfeClick(false);
            return true;
        }
        return false;
    }
    if (g == dbgridprodcompras) {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter: bteditarClick(); return true;
        // ESC goes back one level, from the items to the purchases, instead of closing the window.
        // ENTER in the purchases grid makes the opposite move.
        case Qt::Key_Escape: dbgridcompras->setFocus(); return true;
        case Qt::Key_F2: btalterarcontidoClick(); return true;
        case Qt::Key_F5: btassociarClick(); return true;
        case Qt::Key_F7: btdesassociartudoClick(); return true;
        case Qt::Key_F8: btdesassociarClick(); return true;
        case Qt::Key_F9: btcadastrartudoClick(); return true;
        case Qt::Key_F11: btcadastrarClick(); return true;
        default: break;
        }
        // Digits are consumed in every column, although the panel opens only on the price column.
        // Otherwise the Qt view would use them for its keyboard search and move the current row.
        if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
            abrirPainelPreco(evento->text());
            return true;
        }
        return false;
    }
    if (g == dbgriddfe) {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btcarregarClick(); return true;
        case Qt::Key_F3: btconsultarClick(); return true;
        case Qt::Key_F7: btignorarClick(); return true;
        case Qt::Key_F2: btexportardfeClick(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
        return false;
    }
    if (g == dbgridcomprasb) {
        switch (tecla) {
        case Qt::Key_F2: btexportarbClick(); return true;
        case Qt::Key_F6: btestornarClick(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
        if (ctrlP) {
            btdanfeClick(true);
            return true;
        }
    }
    return false;
}

// Receives the events of the grids, the date fields and the price field. Focus events are acted on
// but not consumed, so the widgets still process them; key events return true when they were used
// here.
bool Tfrmcompras::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a date field corrects an invalid date at once, so a wrong one does not wait for the
    // query. The posted tab checks both fields together, the SEFAZ tab each field separately.
    if (event->type() == QEvent::FocusOut && (watched == edtdti || watched == edtdtf))
        validarDatas();
    if (event->type() == QEvent::FocusOut && watched == edtdtinicio && !DataValida(edtdtinicio->text()))
        edtdtinicio->setText(PrimeiroDiaDoMes());
    if (event->type() == QEvent::FocusOut && watched == edtdtfim && !DataValida(edtdtfim->text()))
        edtdtfim->setText(UltimoDiaDoMes());
    // ENTER and the down arrow go from the start date to the end date and then to the filter
    // button; the up arrow goes back. Returning true keeps ENTER from reaching the dialog, where
    // Qt uses it to press a default button.
    if (event->type() == QEvent::KeyPress && (watched == edtdtinicio || watched == edtdtfim)) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            (watched == edtdtinicio ? static_cast<QWidget*>(edtdtfim) : btfiltrar)->setFocus();
            return true;
        }
        if (k == Qt::Key_Up && watched == edtdtfim) {
            edtdtinicio->setFocus();
            return true;
        }
    }
    // Moving the focus away closes the panel without saving. Only ENTER stores the price.
    if (event->type() == QEvent::FocusOut && watched == edtpreco)
        pnpreco->hide();
    // The item buttons work only from the items grid.
    if (event->type() == QEvent::FocusIn)
        for (QPushButton* b : {bteditar, btcadastrar, btassociar, btdesassociar})
            b->setEnabled(watched == dbgridprodcompras);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    if (auto* g = qobject_cast<QTableView*>(watched))
        return teclaDaGrade(g, tecla) || QDialog::eventFilter(watched, event);
    // ENTER is consumed whether or not the price was accepted, and ESC closes only the panel. If
    // ESC were passed on, the dialog would take it as a request to close the whole window.
    if (watched == edtpreco) {
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            gravarPreco();
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            pnpreco->hide();
            dbgridprodcompras->setFocus();
            return true;
        }
    }
    if (watched == edtdtf && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        btprocessarClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the grid layouts once. Both closeEvent and MostrarCompras call it, since a dialog can end
// through reject as well as through its close button, and the flag makes the second call do
// nothing.
void Tfrmcompras::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    // A model without columns belongs to a grid that never received data. Saving it would replace
    // the operator's stored layout with an empty one.
    const auto grava = [](GradeColunas* m, QTableView* g, const QString& arquivo) {
        if (m->columnCount() > 0)
            GridLayoutFile::write(ProgramFolder::file(arquivo), GridLayoutFile::capture(*g));
    };
    grava(modeloCompras_, dbgridcompras, kLayoutCompras);
    grava(modeloItens_, dbgridprodcompras, kLayoutItensCompras);
    grava(modeloComprasB_, dbgridcomprasb, kLayoutComprasB);
    grava(modeloItensB_, dbgridprodcomprasb, kLayoutItensB);
    LiberaMemoria();
}

void Tfrmcompras::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Runs the window modally and saves its layouts while the form still exists. The explicit
// FormClose covers endings that did not pass through closeEvent.
void MostrarCompras()
{
    Tfrmcompras form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    form.FormClose();
}
