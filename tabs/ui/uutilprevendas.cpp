/*
 * Builds the two-page window that searches open and closed pre-sales and loads or deletes the one
 * picked. Both pages show the same data sets from vistas(), so a change of page has to set the
 * filter again. The search fields turn their text into an SQL condition with ? values for
 * filtrarRegistros, and the current page decides which summary fields AtualizarResumo fills. The
 * constructor creates the widgets, FormActivate selects the open page on the first show, and
 * MostrarUtilitarioPreVendas runs the window modally and closes it.
 */
#include "tabs/ui/uutilprevendas.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/OpenOrderCounts.h"
#include "core/SettingsRow.h"
#include "core/SqlLiteral.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/OperacoesPreVenda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "core/TextRoutines.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutPreVendas = QStringLiteral("dbgridprevendas.cnf");
const QString kLayoutItensPreVendas = QStringLiteral("dbgridprodprevendas.cnf");
// It has no ? of its own, so a search can put its condition in front and pass a single value. By
// SQL's rules a row with a null status matches neither this filter nor the closed one.
const QString kFiltroPreVendasAbertas = QStringLiteral("tipo_movimento=1 and status<>false");
// The first ? takes the start date and the second the end date, both days included.
// FiltrarFechados adds conditions on either side, and the values have to follow the same order.
const QString kFiltroFechadas = QStringLiteral("tipo_movimento=1 and status=false and data>=? and data<=?");
// Goes in front of the text typed in an identifier search: A1 becomes the pattern ÇA1%, so id_pre
// values without this first letter are not found.
const QString kCe = QStringLiteral("Ç");

const GradeColunas::Colunas kColunasPreVendas = {{"id1", "Cód. de Barras"},
                                                 {"identificador", "Identificador"},
                                                 {"data", "Data Abertura"},
                                                 {"hora", "Hora Abertura"},
                                                 {"produtos_liquido", "Produtos R$"},
                                                 {"codigo", "Cliente"},
                                                 {"nome", "Nome do Cliente"},
                                                 {"servicos", "Serviços R$"},
                                                 {"encargos", "Encargos R$"},
                                                 {"descontos", "Descontos R$"},
                                                 {"liquido", "Líquido R$"},
                                                 {"terminal", "Terminal / Computador"},
                                                 {"obs1_venda", "Obs."},
                                                 {"obs2_venda", "Obs."},
                                                 {"obs3_venda", "Obs."},
                                                 {"obs4_venda", "Obs."},
                                                 {"numero", "Nro.Seq."},
                                                 {"produtos", "Produtos"},
                                                 {"produtos_cancelados", "Cancelamentos R%"}};
const GradeColunas::Colunas kColunasItens = {{"codigo", "Cód.Prod."},
                                             {"ref", "Referência"},
                                             {"descricao", "Descrição do Produto"},
                                             {"un", "UN"},
                                             {"qtde", "Qtde."},
                                             {"valor_bruto_unitario", "Vl.Bruto Unit.R$"},
                                             {"valor_liquido_unitario", "Vl.Líq.Unit R$"},
                                             {"valor_bruto_total", "Tot.Bruto R$"},
                                             {"valor_liquido_total", "Líq.Total R$"},
                                             {"pedido_numero", "Pedido"},
                                             {"data_hora_pedido", "Solicitado em"},
                                             {"vendedor", "Vendedor"},
                                             {"nome_vendedor", "Nome do Vendedor"}};

// Serves both kinds of list and finds a column by its title: the pre-sales have only the first of
// these titles and the items only the second. A title changed in the column tables must be changed
// here too.
void larguras(QTableView& g)
{
    GradeColunas::largura(g, "Cód. de Barras", 120);
    GradeColunas::largura(g, "Descrição do Produto", 240);
}

} // namespace

// The base gets the starting filter and the texts for the delete actions. btcarregar, btapagar,
// btapagaritem, btmarcar and btvoltar are used here without being created, so they have to exist
// once the base constructor returns.
Tfrmutilprevendas::Tfrmutilprevendas(QWidget* parent)
    : UtilitarioPre(kFiltroPreVendasAbertas, QString(), QStringLiteral("Sem ítem na Pré Venda para excluir !"),
                    QStringLiteral("F3 - Apagar Pré Venda"), parent)
{
    setObjectName(QStringLiteral("frmutilprevendas"));
    setWindowTitle(QStringLiteral("Utilitário de Pré Vendas"));
    pgprevendas = new QTabWidget(this);
    pgprevendas->setObjectName(QStringLiteral("pgprevendas"));
    tsabertos = new QWidget;
    tsabertos->setObjectName(QStringLiteral("tsabertos"));
    tsfechados = new QWidget;
    tsfechados->setObjectName(QStringLiteral("tsfechados"));
    pgprevendas->addTab(tsabertos, QStringLiteral("Abertos"));
    pgprevendas->addTab(tsfechados, QStringLiteral("Fechados"));
    // Both pages come before the connections and key bindings below, which use the grids and
    // search fields created there.
    criaAbertos();
    criaFechados();

    btfechados = ui::button(this, "btfechados", QStringLiteral("F8- Pré Vendas Fechadas"), ui::Focus::Kept, 34);
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmutilprevendas::btcarregarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmutilprevendas::btapagarClick);
    connect(btapagaritem, &QPushButton::clicked, this, &Tfrmutilprevendas::btapagaritemClick);
    connect(btfechados, &QPushButton::clicked, this, &Tfrmutilprevendas::btfechadosClick);
    connect(DBGridprevendas, &QTableView::doubleClicked, this, &Tfrmutilprevendas::btcarregarClick);
    mostraCom(btcarregar, {DBGridprevendas, DBGridprodprevenda});
    mostraCom(btapagar, {DBGridprevendas});
    for (QTableView* g : {DBGridprevendas, DBGridprodprevenda}) {
        // The keys call the handlers directly instead of clicking the buttons, so they don't
        // depend on a button being visible.
        ligaTecla(g, Qt::Key_Return, [this] { btcarregarClick(); });
        ligaTecla(g, Qt::Key_Escape, [this] { reject(); });
        ligaTecla(g, Qt::Key_F8, [this] { btfechadosClick(); });
    }
    ligaTecla(DBGridprevendas, Qt::Key_F3, [this] { btapagarClick(); });
    ligaTecla(DBGridprodprevenda, Qt::Key_Delete, [this] { btapagaritemClick(); });
    for (QLineEdit* e : {edtcodbarra, edtidprevenda}) {
        EditKeys::install(e, btvoltar);
        // F8 is bound to the search fields as well, because FormActivate leaves the focus in one
        // of them and not in a list.
        ligaTecla(e, Qt::Key_F8, [this] { btfechadosClick(); });
    }

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar, btfechados, btvoltar})
        b->setMinimumWidth(190);
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btfechados);
    botoes->addWidget(btvoltar);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(pgprevendas, 1);
    corpo->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    MostrarBotoesDe(nullptr);
    resize(1340, 720);
}

Tfrmutilprevendas::~Tfrmutilprevendas() = default;

// Creates the open page and hands its lists to the base through defineListas, once they exist. The
// summary fields edtconsumo, edtcancelamentos and edttotal_marcado are placed here but not created
// here, so the base must have made them before.
void Tfrmutilprevendas::criaAbertos()
{
    VistasPre& v = vistas();
    lbtitulo = TituloComanda(tsabertos, QStringLiteral("PRÉ VENDAS ABERTAS"));
    edtcodbarra = ui::textField(tsabertos, "edtcodbarra", {.access = ui::Access::Typed, .width = 150, .points = 12});
    // Digits only, at most 13, the length of an EAN-13 code. Fewer digits also work, as the search
    // matches the beginning of id1.
    SoAlgarismos(edtcodbarra, 13);
    edtidprevenda =
        ui::textField(tsabertos, "edtidprevenda", {.access = ui::Access::Typed, .width = 150, .points = 12});
    EditKeys::upperCase(edtidprevenda);
    edtprevendas = CampoResumo(tsabertos, "edtprevendas");
    connect(edtcodbarra, &QLineEdit::textChanged, this, &Tfrmutilprevendas::edtcodbarraChange);
    connect(edtidprevenda, &QLineEdit::textChanged, this, &Tfrmutilprevendas::edtidprevendaChange);

    DBGridprevendas = criaLista(tsabertos, "DBGridprevendas", v.tblpre, kColunasPreVendas, kLayoutPreVendas,
                                Pintura::Nenhuma, larguras);
    pgitens = new QTabWidget(tsabertos);
    pgitens->setObjectName(QStringLiteral("pgitens"));
    tstudo = new QWidget;
    tstudo->setObjectName(QStringLiteral("tstudo"));
    pgitens->addTab(tstudo, QStringLiteral("Tudo"));
    DBGridprodprevenda = criaLista(tstudo, "DBGridprodprevenda", v.tblpre1, kColunasItens, kLayoutItensPreVendas,
                                   Pintura::MarcasESituacao, larguras);
    DBGridcomplementos = criaLista(tstudo, "DBGridcomplementos", v.tblpre3,
                                   {{"descricao", "Descrição"}, {"valor", "Valor R$"}}, QString());
    // Without focus this list can't take the keyboard away from the two lists that have key
    // bindings.
    DBGridcomplementos->setFocusPolicy(Qt::NoFocus);
    DBGridcomplementos->setFixedWidth(280);
    auto* tudo = new QHBoxLayout(tstudo);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(DBGridprodprevenda, 1);
    auto* complementos = new QVBoxLayout;
    complementos->addWidget(ui::boldLabel(tstudo, QStringLiteral("Complementos:")));
    complementos->addWidget(DBGridcomplementos, 1);
    tudo->addLayout(complementos);
    defineListas(DBGridprevendas, DBGridprodprevenda, pgitens);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(ui::boldLabel(tsabertos, QStringLiteral("Cód. Barras")));
    pesquisa->addWidget(edtcodbarra);
    pesquisa->addSpacing(12);
    pesquisa->addWidget(ui::boldLabel(tsabertos, QStringLiteral("Id:")));
    pesquisa->addWidget(edtidprevenda);
    pesquisa->addStretch();
    pesquisa->addLayout(GradeResumo({{"Pré Vendas", edtprevendas},
                                     {"Produtos R$", edtconsumo},
                                     {"Cancelam.R$", edtcancelamentos},
                                     {"Selecionado R$", edttotal_marcado}}));
    auto* v1 = new QVBoxLayout(tsabertos);
    v1->addWidget(lbtitulo);
    v1->addLayout(pesquisa);
    v1->addWidget(DBGridprevendas, 2);
    v1->addWidget(pgitens, 3);
}

// Creates the closed page on the same tblpre and tblpre1 as the open page. While it is on view the
// hidden open lists hold closed records too, which is why btvoltarfechadosClick has to restore the
// open filter.
void Tfrmutilprevendas::criaFechados()
{
    VistasPre& v = vistas();
    lbtitulofechados = TituloComanda(tsfechados, QStringLiteral("PRÉ VENDAS FECHADAS"));
    dtiniprevenda =
        ui::maskedField(tsfechados, "dtiniprevenda", QStringLiteral("99/99/9999;_"), {.width = 130, .points = 12});
    dtfimprevenda =
        ui::maskedField(tsfechados, "dtfimprevenda", QStringLiteral("99/99/9999;_"), {.width = 130, .points = 12});
    edtcodbarrafechado =
        ui::textField(tsfechados, "edtcodbarrafechado", {.access = ui::Access::Typed, .width = 150, .points = 12});
    SoAlgarismos(edtcodbarrafechado, 13);
    edtidprevendafechada =
        ui::textField(tsfechados, "edtidprevendafechada", {.access = ui::Access::Typed, .width = 150, .points = 12});
    EditKeys::upperCase(edtidprevendafechada);
    edtcodigo = ui::textField(tsfechados, "edtcodigo", {.access = ui::Access::Typed, .width = 90, .points = 12});
    EditKeys::upperCase(edtcodigo);
    btcliente = ui::button(tsfechados, "btcliente", QStringLiteral("..."), ui::Focus::Kept, 34);
    btcliente->setFixedWidth(34);
    edtnome = ui::textField(tsfechados, "edtnome", {.access = ui::Access::Shown, .width = 260, .points = 12});
    edtprevendasfechadas = CampoResumo(tsfechados, "edtprevendasfechadas");
    edtconsumofechado = CampoResumo(tsfechados, "edtconsumofechado");
    edtcancelamentosfechado = CampoResumo(tsfechados, "edtcancelamentosfechado");
    btvoltarfechados = ui::button(tsfechados, "btvoltarfechados", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    // Identifier and barcode filter while typing. The dates and the client have no textChanged
    // connection here and are applied when the field is left, through eventFilter.
    connect(edtidprevendafechada, &QLineEdit::textChanged, this, &Tfrmutilprevendas::edtidprevendafechadaChange);
    connect(edtcodbarrafechado, &QLineEdit::textChanged, this, &Tfrmutilprevendas::edtcodbarrafechadoChange);
    connect(btcliente, &QPushButton::clicked, this, &Tfrmutilprevendas::btclienteClick);
    connect(btvoltarfechados, &QPushButton::clicked, this, &Tfrmutilprevendas::btvoltarfechadosClick);

    DBGridprevendasfechadas = criaLista(tsfechados, "DBGridprevendasfechadas", v.tblpre, kColunasPreVendas, QString(),
                                        Pintura::Nenhuma, larguras);
    DBGridprodprevendafechada = criaLista(tsfechados, "DBGridprodprevendafechada", v.tblpre1, kColunasItens, QString(),
                                          Pintura::Situacao, larguras);
    for (QTableView* g : {DBGridprevendasfechadas, DBGridprodprevendafechada})
        ligaTecla(g, Qt::Key_Escape, [this] { btvoltarfechadosClick(); });
    for (QLineEdit* e : {dtiniprevenda, dtfimprevenda, edtcodbarrafechado, edtidprevendafechada, edtcodigo}) {
        EditKeys::install(e, btvoltarfechados, {false, QStringLiteral("\""), true});
        e->installEventFilter(this);
    }
    ligaTecla(edtcodigo, Qt::Key_Return, [this] { edtcodigoEnter(); });

    auto* filtros = new QGridLayout;
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data de Inclusão do pedido:")), 0, 0, 1, 4);
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Inicio:")), 1, 0);
    filtros->addWidget(dtiniprevenda, 1, 1);
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Fim:")), 1, 2);
    filtros->addWidget(dtfimprevenda, 1, 3);
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Cód. Barras")), 2, 0);
    filtros->addWidget(edtcodbarrafechado, 2, 1);
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Id:")), 2, 2);
    auto* id = new QHBoxLayout;
    id->setSpacing(2);
    id->addWidget(edtidprevendafechada);
    filtros->addLayout(id, 2, 3);
    filtros->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Cliente:")), 3, 0);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(edtcodigo);
    cliente->addWidget(btcliente);
    cliente->addWidget(edtnome, 1);
    filtros->addLayout(cliente, 3, 1, 1, 3);
    auto* topo = new QHBoxLayout;
    topo->addLayout(filtros);
    topo->addStretch();
    topo->addLayout(GradeResumo({{"Pré Vendas", edtprevendasfechadas},
                                 {"Produtos R$", edtconsumofechado},
                                 {"Cancelam.R$", edtcancelamentosfechado}}));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btvoltarfechados);
    auto* v2 = new QVBoxLayout(tsfechados);
    v2->addWidget(lbtitulofechados);
    v2->addLayout(topo);
    v2->addWidget(DBGridprevendasfechadas, 2);
    v2->addWidget(DBGridprodprevendafechada, 3);
    v2->addLayout(rodape);
}

void Tfrmutilprevendas::showEvent(QShowEvent* event)
{
    // Past the base on purpose: it activates the form on every show, this
    // form once.
    QDialog::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
    // FormActivate sets the flag itself, so a direct call before the first show also counts, and
    // the show then doesn't activate again.
    if (!ativado_)
        FormActivate();
}

// Puts the window in its starting state. The open page is made current before AtivarAbertos,
// because AtualizarResumo chooses its fields by the current page.
void Tfrmutilprevendas::FormActivate()
{
    ativado_ = true;
    pgitens->setCurrentIndex(0);
    pgprevendas->setTabVisible(1, false);
    pgprevendas->setTabVisible(0, true);
    pgprevendas->setCurrentWidget(tsabertos);
    AtivarAbertos();
    edtidprevenda->setFocus();
}

// Callers must have switched the page first, as the current one decides what is written. The
// closed page counts and adds up the records that pass the filter in tblpre, while the open page
// uses functions that take no data set. Argument 0 gives the product total and 1 the
// cancellations.
void Tfrmutilprevendas::AtualizarResumo()
{
    if (pgprevendas->currentWidget() == tsfechados) {
        DataSet& t = vistas().tblpre;
        edtprevendasfechadas->setText(QString::number(QtdePreFiltradas(t)));
        edtconsumofechado->setText(DinheiroComanda(TotalPreFiltradas(t, 0)));
        edtcancelamentosfechado->setText(DinheiroComanda(TotalPreFiltradas(t, 1)));
        return;
    }
    edtprevendas->setText(QString::number(QtdePreVendasAbertas()));
    edtconsumo->setText(DinheiroComanda(TotalPreVendasAbertas(0)));
    edtcancelamentos->setText(DinheiroComanda(TotalPreVendasAbertas(1)));
    AtualizarSelecionado();
}

// Handles a card code entered in an identifier field. True means the code was moved and the caller
// must not filter, because that is left to the textChanged handler of barra. A text that starts
// with 571 but fails CodigoBarrasValido stays an identifier search.
bool Tfrmutilprevendas::moverCodigoDeCartao(QLineEdit* id, QLineEdit* barra)
{
    const QString t = id->text().trimmed();
    if (!t.startsWith(QStringLiteral("571")) || !CodigoBarrasValido(t))
        return false;
    // The card's code searches the barcodes; emptying "Id:" keeps that search.
    movendo_ = true;
    // The identifier is cleared before the barcode is set, because FiltrarFechados prefers the
    // identifier. In the reverse order it would filter by the identifier and, with movendo_
    // silencing the clear, not by the barcode afterwards.
    id->clear();
    movendo_ = false;
    barra->setText(t);
    return true;
}

// Replaces the whole filter with this field's condition; the text in "Id:" is not combined with
// it. Typing 789 looks for id1 like 789%, and an empty field brings back the full open list.
void Tfrmutilprevendas::edtcodbarraChange()
{
    const QString t = TextoDigitadoNaBusca(edtcodbarra->text()).trimmed();
    if (t.isEmpty())
        filtrarRegistros(kFiltroPreVendasAbertas);
    else
        filtrarRegistros(QStringLiteral("id1 like ? escape '!' and ") + kFiltroPreVendasAbertas,
                         {SqlLiteral::likeText(t) + u'%'});
}

// Leaves early while moverCodigoDeCartao is clearing the field or when it has just moved the code.
// Otherwise it works as edtcodbarraChange does, but on id_pre and with kCe in front of the text.
void Tfrmutilprevendas::edtidprevendaChange()
{
    if (movendo_ || moverCodigoDeCartao(edtidprevenda, edtcodbarra))
        return;
    const QString t = TextoDigitadoNaBusca(edtidprevenda->text()).trimmed();
    if (t.isEmpty())
        filtrarRegistros(kFiltroPreVendasAbertas);
    else
        filtrarRegistros(QStringLiteral("id_pre like ? escape '!' and ") + kFiltroPreVendasAbertas,
                         {SqlLiteral::likeText(kCe + t) + u'%'});
}

void Tfrmutilprevendas::btcarregarClick()
{
    if (!ModoPermiteCarregar())
        return;
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Não existe Pré Venda para caregar !"));
        return;
    }
    // The order of the conditions matters: ReiniciarVenda runs only when a pre-sale is already
    // loaded and the Juntar_Comandas_ao_Carregar setting is off. If it returns false, nothing is
    // loaded and the window stays open.
    if (terminal().prevenda_geral_sistema.carregada
        && !PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar) && !ReiniciarVenda())
        return;
    CarregarPreVenda(QString::number(numero));
    accept();
}

// ConfirmarExclusao returns the number to delete, or 0 to stop. The lists are reopened only after
// a deletion.
void Tfrmutilprevendas::btapagarClick()
{
    const qint64 numero = ConfirmarExclusao(QStringLiteral("Nenhuma comanda para excluir !"),
                                            QStringLiteral("A Pré venda selecionada será excluída ?!"));
    if (numero == 0)
        return;
    ApagarPreVenda(numero);
    ReabrirAposExclusao();
}

void Tfrmutilprevendas::btapagaritemClick() { AlternarItem(vistas().tblpre1); }

// Opens the closed page on the current month. The identifier, barcode and client left from an
// earlier visit are not cleared here and still narrow the list.
void Tfrmutilprevendas::btfechadosClick()
{
    {
        const QSignalBlocker a(dtiniprevenda), b(dtfimprevenda);
        dtiniprevenda->setText(PrimeiroDiaDoMes());
        dtfimprevenda->setText(UltimoDiaDoMes());
    }
    // The closed tab is shown before it is made current and the open one is hidden last, so the
    // tab widget never has to pick a page itself. FiltrarFechados must come after this, since its
    // summary goes to the current page.
    pgprevendas->setTabVisible(1, true);
    pgprevendas->setCurrentWidget(tsfechados);
    pgprevendas->setTabVisible(0, false);
    FiltrarFechados();
    edtidprevendafechada->setFocus();
}

// Builds one filter from all the fields of the page. Values are matched to the ? marks by
// position, so a condition put in front needs its value in front, and one added at the end needs
// its value at the end. With identifier A1 and client 7 the values are ÇA1%, start date, end date,
// 7. If identifier and barcode are both filled, the barcode is ignored.
void Tfrmutilprevendas::FiltrarFechados()
{
    QString filtro = kFiltroFechadas;
    QVariantList valores{TextoParaData(dtiniprevenda->text()), TextoParaData(dtfimprevenda->text())};
    const QString id = TextoDigitadoNaBusca(edtidprevendafechada->text()).trimmed();
    const QString barra = TextoDigitadoNaBusca(edtcodbarrafechado->text()).trimmed();
    if (!id.isEmpty()) {
        filtro.prepend(QStringLiteral("id_pre like ? escape '!' and "));
        valores.prepend(SqlLiteral::likeText(kCe + id) + u'%');
    } else if (!barra.isEmpty()) {
        filtro.prepend(QStringLiteral("id1 like ? escape '!' and "));
        valores.prepend(SqlLiteral::likeText(barra) + u'%');
    }
    // A code counts only with a name beside it, which mostrarCliente fills in after the client was
    // found. A code typed while the name is still empty doesn't filter yet.
    if (!edtcodigo->text().trimmed().isEmpty() && !edtnome->text().isEmpty()) {
        filtro += QStringLiteral(" and codigo=?");
        valores << edtcodigo->text().trimmed().toInt();
    }
    filtrarRegistros(filtro, valores);
    // The summary reads the filtered tblpre, so the filter has to be applied first.
    AtualizarResumo();
}

void Tfrmutilprevendas::edtidprevendafechadaChange()
{
    if (movendo_ || moverCodigoDeCartao(edtidprevendafechada, edtcodbarrafechado))
        return;
    FiltrarFechados();
}

void Tfrmutilprevendas::edtcodbarrafechadoChange() { FiltrarFechados(); }

// Expects one of the two date fields: whatever isn't dtiniprevenda is treated as the end date. The
// correction comes before the filter because FiltrarFechados converts both texts without checking
// them.
void Tfrmutilprevendas::SairData(QLineEdit* data)
{
    if (!DataValida(data->text()))
        data->setText(data == dtiniprevenda ? PrimeiroDiaDoMes() : UltimoDiaDoMes());
    FiltrarFechados();
}

// Requires that LocalizaCliente has just succeeded, because the name is read from the current
// record of tblcli() and not looked up by codigo. The code is written back as a plain number, so
// 007 becomes 7.
void Tfrmutilprevendas::mostrarCliente(int codigo)
{
    edtcodigo->setText(QString::number(codigo));
    edtnome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
}

void Tfrmutilprevendas::edtcodigoEnter()
{
    const QString texto = edtcodigo->text().trimmed();
    if (texto.isEmpty()) {
        btclienteClick();
        return;
    }
    bool numero = false;
    // A text that isn't a whole number, such as 12A, leaves numero false, and the && below then
    // refuses it without a client search.
    const int codigo = texto.toInt(&numero);
    if (numero && LocalizaCliente(codigo)) {
        mostrarCliente(codigo);
        FiltrarFechados();
        EditKeys::moveFocus(edtcodigo, true);
        return;
    }
    AvisoComanda(QStringLiteral("Cliente não encontrado !!"));
    // Both fields are emptied before filtering, so the list drops the client condition instead of
    // keeping the former client's.
    edtcodigo->clear();
    edtnome->clear();
    FiltrarFechados();
    edtcodigo->setFocus();
}

void Tfrmutilprevendas::btclienteClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    if (escolhido.codigo && LocalizaCliente(*escolhido.codigo))
        mostrarCliente(*escolhido.codigo);
    // Runs even when no client was picked; the code and name then keep what they had.
    FiltrarFechados();
}

void Tfrmutilprevendas::btvoltarfechadosClick()
{
    {
        // Signals are blocked because each clear would otherwise apply the open filter while the
        // closed page is still current.
        const QSignalBlocker a(edtcodbarra), b(edtidprevenda);
        edtcodbarra->clear();
        edtidprevenda->clear();
    }
    pgprevendas->setTabVisible(0, true);
    pgprevendas->setCurrentWidget(tsabertos);
    pgprevendas->setTabVisible(1, false);
    // Set after the page change, so that it also replaces a closed filter that a field losing the
    // focus may just have applied.
    filtrarRegistros(kFiltroPreVendasAbertas);
    vistas().tblpre2.Refresh();
    vistas().tblpre3.Refresh();
    AtualizarResumo();
    // Comes after AtualizarResumo, which also refreshes the selection on the open page, so that
    // zero is the last value written.
    edttotal_marcado->setText(DinheiroComanda(0));
    edtidprevenda->setFocus();
}

// Applies the dates and the client when their field is left. Losing the focus to another window or
// to a popup, such as a context menu, doesn't count as leaving, so a half-typed date survives a
// switch to another program. The base still gets the event in each case.
bool Tfrmutilprevendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == dtiniprevenda || watched == dtfimprevenda)
                SairData(static_cast<QLineEdit*>(watched));
            else if (watched == edtcodigo)
                FiltrarFechados();
        }
    }
    return UtilitarioPre::eventFilter(watched, event);
}

// exec returns after a load as well as after a cancel, and FormClose runs in both cases while the
// form still exists. The form is a local object, destroyed on return.
void MostrarUtilitarioPreVendas()
{
    Tfrmutilprevendas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    form.FormClose();
}
