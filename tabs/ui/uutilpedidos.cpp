/*
 * Drives the screen for orders, with a page of open orders and a page of closed ones. Both pages
 * show the same shared data sets from vistas(), so abrePagina keeps one page visible at a time and
 * the filter decides which orders the sets hold. Searches build a condition together with its
 * values in matching order, apply it through filtrarRegistros and then update the delivery fields
 * and the summary. Loading, editing and redoing an order hand it to the sale and close the screen;
 * deleting, advances and printing keep it open.
 */
#include "tabs/ui/uutilpedidos.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/Money.h"
#include "core/OpenOrderCounts.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "printing/GuiasProducao.h"
#include "tabs/GravacaoPedido.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/AdiantamentoPedido.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/upagped.h"
#include "core/TextRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutPedidos = QStringLiteral("dbgridpedidos.cnf");
const QString kLayoutItensDePedidos = QStringLiteral("dbgridprodpedidos.cnf");
// The two conditions differ in status alone. One of them ends up in each filter made here, which
// keeps open and closed orders apart in the shared tblpre.
const QString kAbertos = QStringLiteral("tipo_movimento=3 and status=true");
const QString kFechados = QStringLiteral("tipo_movimento=3 and status=false");
// Starts with " and " because it follows kFechados. Its four placeholders take opening from,
// opening to, delivery from and delivery to, in that order, and both ends of each period are
// included.
const QString kPeriodo = QStringLiteral(" and data>=? and data<=? and data_entrega>=? and data_entrega<=?");

// Built on the first call and then shared by the open and the closed list, so a change of column
// shows on both pages. Each pair is a field name and its heading.
const GradeColunas::Colunas& colunasPedidos()
{
    static const GradeColunas::Colunas c = {{"id1", "Cód. de Barras"},
                                            {"id_pre", "Identificador"},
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
                                            {"produtos_cancelados", "Cancelamentos R%"},
                                            {"data_entrega", "Data Entrega"},
                                            {"hora_entrega", "Hora Entrega"}};
    return c;
}

// One set of item columns for both pages, kept in the same way as colunasPedidos().
const GradeColunas::Colunas& colunasItens()
{
    static const GradeColunas::Colunas c = {{"codigo", "Cód.Prod."},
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
    return c;
}

const GradeColunas::Colunas kComplementos = {{"descricao", "Descrição"}, {"valor", "Valor R$"}};

} // namespace

Tfrmutilpedidos::Tfrmutilpedidos(QWidget* parent)
    : UtilitarioPre(kAbertos, QStringLiteral("entrega"), QStringLiteral("Sem ítem no Pedido para excluir !"),
                    QStringLiteral("F3 - Apagar Pedido"), parent)
{
    setObjectName(QStringLiteral("frmutilpedidos"));
    setWindowTitle(QStringLiteral("Utilitário de Pedidos"));
    pgpedidos = new QTabWidget(this);
    pgpedidos->setObjectName(QStringLiteral("pgpedidos"));
    tsabertos = new QWidget;
    tsabertos->setObjectName(QStringLiteral("tsabertos"));
    tsfechados = new QWidget;
    tsfechados->setObjectName(QStringLiteral("tsfechados"));
    pgpedidos->addTab(tsabertos, QStringLiteral("Abertos"));
    pgpedidos->addTab(tsfechados, QStringLiteral("Fechados"));
    // Widgets come first, then defineListas, signals and keys, and last the layouts. ligaSinais
    // and ligaTeclas name widgets of both pages, so the closed page has to be built before them
    // even though it starts hidden.
    criaBuscaAbertos();
    criaItensAbertos();
    criaBotoes();
    criaFechados();
    defineListas(DBGridpedidos, DBGridprodpedidos, pgitens);
    ligaSinais();
    ligaTeclas();
    montaAbertos();
    montaFechados();
    auto* corpo = new QHBoxLayout(this);
    corpo->addWidget(pgpedidos, 1);
    corpo->addLayout(montaBotoes());
    // The screen starts on the open orders. Both pages read the same data sets, so they are not
    // offered side by side as tabs.
    pgpedidos->setTabVisible(1, false);
    MostrarBotoesDe(nullptr);
    resize(1340, 720);
}

Tfrmutilpedidos::~Tfrmutilpedidos() = default;

// Page "Abertos": the searches by identifier, barcode and client.
void Tfrmutilpedidos::criaBuscaAbertos()
{
    // Identifiers are turned to upper case while typed and are limited to 20 characters; the
    // barcode field beside it takes digits only, up to 13. The closed page repeats these limits.
    edtidpedido = ui::textField(tsabertos, "edtidpedido", {.access = ui::Access::Typed, .width = 200, .points = 12});
    edtidpedido->setMaxLength(20);
    EditKeys::upperCase(edtidpedido);
    edtcodbarra = ui::textField(tsabertos, "edtcodbarra", {.access = ui::Access::Typed, .width = 170, .points = 12});
    SoAlgarismos(edtcodbarra, 13);
    edtcodigocliente =
        ui::textField(tsabertos, "edtcodigocliente", {.access = ui::Access::Typed, .width = 90, .points = 12});
    edtnomecliente =
        ui::textField(tsabertos, "edtnomecliente", {.access = ui::Access::Typed, .width = 300, .points = 12});
    btcliente = ui::button(tsabertos, "btcliente", QStringLiteral("..."), ui::Focus::Kept, 34);
    btcliente->setFixedWidth(34);
    edtpedidos = CampoResumo(tsabertos, "edtpedidos");
}

// Page "Abertos": the orders and the current one's products, advances and delivery.
void Tfrmutilpedidos::criaItensAbertos()
{
    // The lists are bound to the shared sets: tblpre holds the orders, tblpre1 the products,
    // tblpre2 the advances and tblpre3 the extras. Nothing is loaded by hand when the order
    // changes except the delivery fields, which mostraEntrega fills.
    VistasPre& v = vistas();
    DBGridpedidos = criaLista(tsabertos, "DBGridpedidos", v.tblpre, colunasPedidos(), kLayoutPedidos);
    pgitens = new QTabWidget(tsabertos);
    pgitens->setObjectName(QStringLiteral("pgitens"));
    auto* produtos = new QWidget;
    DBGridprodpedidos = criaLista(produtos, "DBGridprodpedidos", v.tblpre1, colunasItens(), kLayoutItensDePedidos,
                                  Pintura::MarcasESituacao,
                                  [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); });
    DBGridcomplementos = criaLista(produtos, "DBGridcomplementos", v.tblpre3, kComplementos, QString());
    // The extras are for reading. Without focus the list cannot take it from the products, and the
    // buttons that depend on the focused list stay as they are.
    DBGridcomplementos->setFocusPolicy(Qt::NoFocus);
    auto* lp = new QHBoxLayout(produtos);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(DBGridprodpedidos, 3);
    auto* lc = new QVBoxLayout;
    lc->addWidget(ui::boldLabel(produtos, QStringLiteral("Complementos:")));
    lc->addWidget(DBGridcomplementos);
    lp->addLayout(lc, 1);
    auto* adiantamentos = new QWidget;
    DBGrid1 = criaLista(adiantamentos, "DBGrid1", v.tblpre2,
                        {{"data", "Data"},
                         {"hora", "Hora"},
                         {"forma_pagamento", "Forma"},
                         {"valor_entrada", "Valor"},
                         {"codigo_operador", "Cód. Operador"},
                         {"codigo_func", "Cód. Func"},
                         {"nome_operador", "Nome Operador"},
                         {"nome_funcionario", "Nome Funcionário"}},
                        QString());
    DBGrid1->setStyleSheet(QString()); // the advance list keeps the window colour
    // The colours are set on the column model, and the step is skipped if the grid has a model of
    // another type.
    if (auto* m = qobject_cast<GradeColunas*>(DBGrid1->model())) {
        // Tells whether the advance in a row was reversed. If the data set has no such column,
        // indexOf gives -1 and the row counts as not reversed.
        const auto estornado = [](DataSet& ds, int linha) {
            const int c = ds.FieldNames().indexOf(QStringLiteral("estornado"));
            return c >= 0 && ds.ValueAt(linha, c).toBool();
        };
        // A reversed advance stays in the list, white on red. An empty optional leaves the
        // ordinary colours for the other rows.
        m->corDeFundo = [estornado](DataSet& ds, int linha) -> std::optional<QColor> {
            return estornado(ds, linha) ? std::optional<QColor>(QColor(Qt::red)) : std::nullopt;
        };
        m->corDaFonte = [estornado](DataSet& ds, int linha) -> std::optional<QColor> {
            return estornado(ds, linha) ? std::optional<QColor>(QColor(Qt::white)) : std::nullopt;
        };
    }
    (new QVBoxLayout(adiantamentos))->addWidget(DBGrid1);
    pgitens->addTab(produtos, QStringLiteral("Produtos"));
    pgitens->addTab(adiantamentos, QStringLiteral("Adiantamentos"));
    pgitens->addTab(paginaEntrega(entregaAbertos_), QStringLiteral("Entrega"));
    // paginaEntrega fills the vector in the order of its own table of columns, and these names
    // pick the fields by position: index 3 is the postal code, index 8 the delivery fee. A field
    // inserted or moved in that table needs the same change here.
    edtentrega_endereco = entregaAbertos_[0];
    edtentrega_nro = entregaAbertos_[1];
    edtentrega_complemento = entregaAbertos_[2];
    edtentrega_cep = entregaAbertos_[3];
    edtentrega_uf = entregaAbertos_[4];
    edtentrega_cidade = entregaAbertos_[5];
    edtentrega_bairro = entregaAbertos_[6];
    edtentrega_referencia = entregaAbertos_[7];
    edtentrega_taxa_entrega = entregaAbertos_[8];
}

// Creates the buttons this screen adds; those for loading, deleting, marking and going back come
// from UtilitarioPre. The menu belongs to the dialog and its two actions call the printing methods
// directly.
void Tfrmutilpedidos::criaBotoes()
{
    bteditar = ui::button(this, "bteditar", QStringLiteral("F1 - Editar Pedido"), ui::Focus::Kept, 34);
    btnovoadiantamento = ui::button(this, "btnovoadiantamento", QStringLiteral("INS - Novo"), ui::Focus::Kept, 34);
    btapagaradiantamento =
        ui::button(this, "btapagaradiantamento", QStringLiteral("DEL - Apagar"), ui::Focus::Kept, 34);
    btimpressoes = ui::button(this, "btimpressoes", QStringLiteral("Impressões"), ui::Focus::Kept, 34);
    btfechados = ui::button(this, "btfechados", QStringLiteral("F8 - Pedidos Fechados"), ui::Focus::Kept, 34);
    mnimpressoes = new QMenu(this);
    mnimpressoes->setObjectName(QStringLiteral("mnimpressoes"));
    mnimpressoes->addAction(QStringLiteral("Impressão de Comprovante"), this, &Tfrmutilpedidos::ImprimirComprovante);
    mnimpressoes->addAction(QStringLiteral("Impressão de guia de Produção"), this, &Tfrmutilpedidos::ImprimirGuias);
}

// Page "Fechados": the searches, the two periods, the orders and their items.
void Tfrmutilpedidos::criaFechados()
{
    // The closed page's lists are bound to the same sets as those of the open page, so they show
    // closed orders only after FiltrarFechados has changed the filter.
    VistasPre& v = vistas();
    edtidpedidofechado =
        ui::textField(tsfechados, "edtidpedidofechado", {.access = ui::Access::Typed, .width = 200, .points = 12});
    edtidpedidofechado->setMaxLength(20);
    EditKeys::upperCase(edtidpedidofechado);
    edtcodbarrafechado =
        ui::textField(tsfechados, "edtcodbarrafechado", {.access = ui::Access::Typed, .width = 170, .points = 12});
    SoAlgarismos(edtcodbarrafechado, 13);
    // Four date fields form two periods, opening and delivery. They get their first values in
    // btfechadosClick, and DataSaiu puts a valid date back when one is left unreadable.
    dtinipedido = CampoData(tsfechados, "dtinipedido");
    dtfimpedido = CampoData(tsfechados, "dtfimpedido");
    dtinientrega = CampoData(tsfechados, "dtinientrega");
    dtfimentrega = CampoData(tsfechados, "dtfimentrega");
    edtcodigo = ui::textField(tsfechados, "edtcodigo", {.access = ui::Access::Typed, .width = 90, .points = 12});
    edtnome = ui::textField(tsfechados, "edtnome", {.access = ui::Access::Typed, .width = 300, .points = 12});
    btclientefechado = ui::button(tsfechados, "btclientefechado", QStringLiteral("..."), ui::Focus::Kept, 34);
    btclientefechado->setFixedWidth(34);
    edtpedidosfechados = CampoResumo(tsfechados, "edtpedidosfechados");
    edtprodpedidosfechados = CampoResumo(tsfechados, "edtprodpedidosfechados");
    edtcanceladosfechados = CampoResumo(tsfechados, "edtcanceladosfechados");
    dbgridpedidosfechados = criaLista(tsfechados, "dbgridpedidosfechados", v.tblpre, colunasPedidos(), QString());
    pgitensfechados = new QTabWidget(tsfechados);
    pgitensfechados->setObjectName(QStringLiteral("pgitensfechados"));
    auto* produtosFechados = new QWidget;
    dbgridprodpedidosfechados =
        criaLista(produtosFechados, "dbgridprodpedidosfechados", v.tblpre1, colunasItens(), QString());
    dbgridcomplementosfechados =
        criaLista(produtosFechados, "dbgridcomplementosfechados", v.tblpre3, kComplementos, QString());
    auto* lpf = new QHBoxLayout(produtosFechados);
    lpf->setContentsMargins(0, 0, 0, 0);
    lpf->addWidget(dbgridprodpedidosfechados, 3);
    auto* lcf = new QVBoxLayout;
    lcf->addWidget(ui::boldLabel(produtosFechados, QStringLiteral("Complementos:")));
    lcf->addWidget(dbgridcomplementosfechados);
    lpf->addLayout(lcf, 1);
    pgitensfechados->addTab(produtosFechados, QStringLiteral("Produtos"));
    // This page's delivery fields go to their own vector, so mostraEntrega can fill both pages in
    // one loop.
    pgitensfechados->addTab(paginaEntrega(entregaFechados_), QStringLiteral("Entrega"));
    btrefazer = ui::button(tsfechados, "btrefazer", QStringLiteral("Refazer Pedido"), ui::Focus::Kept, 34);
    btvoltarfechados = ui::button(tsfechados, "btvoltarfechados", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
}

// Search fields use textChanged, which also fires when the code sets the text. That is how a
// barcode moved by MoverCodigoBarras out of the identifier field starts its own search.
void Tfrmutilpedidos::ligaSinais()
{
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmutilpedidos::btcarregarClick);
    connect(bteditar, &QPushButton::clicked, this, &Tfrmutilpedidos::bteditarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmutilpedidos::btapagarClick);
    connect(btapagaritem, &QPushButton::clicked, this, &Tfrmutilpedidos::btapagaritemClick);
    connect(btnovoadiantamento, &QPushButton::clicked, this, &Tfrmutilpedidos::btnovoadiantamentoClick);
    connect(btapagaradiantamento, &QPushButton::clicked, this, &Tfrmutilpedidos::btapagaradiantamentoClick);
    connect(btimpressoes, &QPushButton::clicked, this, &Tfrmutilpedidos::btimpressoesClick);
    connect(btfechados, &QPushButton::clicked, this, &Tfrmutilpedidos::btfechadosClick);
    connect(btrefazer, &QPushButton::clicked, this, &Tfrmutilpedidos::btrefazerClick);
    connect(btvoltarfechados, &QPushButton::clicked, this, &Tfrmutilpedidos::btvoltarfechadosClick);
    connect(DBGridpedidos, &QTableView::doubleClicked, this, &Tfrmutilpedidos::btcarregarClick);
    connect(edtidpedido, &QLineEdit::textChanged, this, &Tfrmutilpedidos::edtidpedidoChange);
    connect(edtcodbarra, &QLineEdit::textChanged, this, &Tfrmutilpedidos::edtcodbarraChange);
    // A barcode read into the identifier field is moved to the barcode field before the search is
    // built. Otherwise condicaoBusca would look for it in id_pre, as the identifier has priority.
    connect(edtidpedidofechado, &QLineEdit::textChanged, this, [this] {
        MoverCodigoBarras(edtidpedidofechado, edtcodbarrafechado, QStringLiteral("572"));
        FiltrarFechados();
    });
    connect(edtcodbarrafechado, &QLineEdit::textChanged, this, &Tfrmutilpedidos::FiltrarFechados);
    // editingFinished fires on leaving the field or pressing ENTER, so a half-typed date does not
    // start a search.
    for (QLineEdit* d : {dtinipedido, dtfimpedido, dtinientrega, dtfimentrega})
        connect(d, &QLineEdit::editingFinished, this, [this, d] { DataSaiu(d); });
    // The callback filters again with the client included, after the same move of a barcode. The
    // closed page below does this with its own fields.
    ligaCampoCliente(edtcodigocliente, edtnomecliente, btcliente, [this] {
        MoverCodigoBarras(edtidpedido, edtcodbarra, QStringLiteral("572"));
        FiltrarAbertos();
    });
    ligaCampoCliente(edtcodigo, edtnome, btclientefechado, [this] {
        MoverCodigoBarras(edtidpedidofechado, edtcodbarrafechado, QStringLiteral("572"));
        FiltrarFechados();
    });
}

// The buttons shown by the list in focus and the keys of each list and field.
void Tfrmutilpedidos::ligaTeclas()
{
    // Loading and editing are offered from the order list and from its products, because both act
    // on the current order. Deleting needs the order list, and the two advance buttons need the
    // advance list.
    mostraCom(btcarregar, {DBGridpedidos, DBGridprodpedidos});
    mostraCom(bteditar, {DBGridpedidos, DBGridprodpedidos});
    mostraCom(btapagar, {DBGridpedidos});
    mostraCom(btnovoadiantamento, {DBGrid1});
    mostraCom(btapagaradiantamento, {DBGrid1});
    // ligaTecla comes after EditKeys::install because Qt calls the newest event filter first;
    // ENTER must reach PesquisaEnter before the general field keys see it.
    for (QLineEdit* e : {edtidpedido, edtcodbarra, edtnomecliente}) {
        EditKeys::install(e, btvoltar);
        ligaTecla(e, Qt::Key_Return, [this] { PesquisaEnter(); });
    }
    for (QWidget* g : {static_cast<QWidget*>(DBGridpedidos), static_cast<QWidget*>(DBGridprodpedidos)}) {
        ligaTecla(g, Qt::Key_Return, [this] { btcarregarClick(); });
        ligaTecla(g, Qt::Key_F1, [this] { bteditarClick(); });
        ligaTecla(g, Qt::Key_Escape, [this] { reject(); });
    }
    ligaTecla(DBGridpedidos, Qt::Key_F3, [this] { btapagarClick(); });
    ligaTecla(DBGridprodpedidos, Qt::Key_Delete, [this] { btapagaritemClick(); });
    // The advance list's own keys run its own buttons.
    ligaTecla(DBGrid1, Qt::Key_Delete, [this] { btapagaradiantamentoClick(); });
    ligaTecla(DBGrid1, Qt::Key_Insert, [this] { btnovoadiantamentoClick(); });
    ligaTecla(DBGrid1, Qt::Key_Escape, [this] { reject(); });
    // On page "Fechados" ESC closes the whole screen.
    for (QLineEdit* e : {edtidpedidofechado, edtcodbarrafechado, dtinipedido, dtfimpedido, dtinientrega, dtfimentrega})
        EditKeys::install(e, btvoltar);
    for (QTableView* g : {dbgridpedidosfechados, dbgridprodpedidosfechados})
        ligaTecla(g, Qt::Key_Escape, [this] { reject(); });
}

// Places what criaBuscaAbertos and criaItensAbertos made, together with the totals inherited from
// the base class. The spare height is shared 2 to 3 between the orders and the details.
void Tfrmutilpedidos::montaAbertos()
{
    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::boldLabel(tsabertos, QStringLiteral("Identificador:")));
    busca->addWidget(edtidpedido);
    busca->addWidget(ui::boldLabel(tsabertos, QStringLiteral("Cód. Barras")));
    busca->addWidget(edtcodbarra);
    busca->addWidget(ui::boldLabel(tsabertos, QStringLiteral("Cliente:")));
    busca->addWidget(edtcodigocliente);
    busca->addWidget(btcliente);
    busca->addWidget(edtnomecliente);
    busca->addStretch();
    auto* la = new QVBoxLayout(tsabertos);
    la->addWidget(TituloComanda(tsabertos, QStringLiteral("PEDIDOS OU ENCOMENDAS ABERTAS")));
    la->addLayout(busca);
    auto* resumo = GradeResumo({{"Pedidos", edtpedidos},
                                {"Produtos R$", edtconsumo},
                                {"Cancelam.R$", edtcancelamentos},
                                {"Selecionado R$", edttotal_marcado}});
    auto* linhaResumo = new QHBoxLayout;
    linhaResumo->addStretch();
    linhaResumo->addLayout(resumo);
    la->addLayout(linhaResumo);
    la->addWidget(DBGridpedidos, 2);
    la->addWidget(pgitens, 3);
}

void Tfrmutilpedidos::montaFechados()
{
    // Row 0 holds two headings, each four columns wide, and row 1 the label and field pairs
    // beneath them: the opening period in columns 0 to 3, the delivery period in 4 to 7.
    auto* periodo = new QGridLayout;
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data de Inclusão do pedido:")), 0, 0, 1, 4);
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Inicio:")), 1, 0);
    periodo->addWidget(dtinipedido, 1, 1);
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Fim:")), 1, 2);
    periodo->addWidget(dtfimpedido, 1, 3);
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data de Entrega do pedido:")), 0, 4, 1, 4);
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Inicio:")), 1, 4);
    periodo->addWidget(dtinientrega, 1, 5);
    periodo->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Data Fim:")), 1, 6);
    periodo->addWidget(dtfimentrega, 1, 7);
    // Column 8 is empty and takes the spare width, which keeps the periods together at the left.
    periodo->setColumnStretch(8, 1);
    auto* buscaf = new QHBoxLayout;
    buscaf->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Identificador:")));
    buscaf->addWidget(edtidpedidofechado);
    buscaf->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Cód. Barras")));
    buscaf->addWidget(edtcodbarrafechado);
    buscaf->addWidget(ui::boldLabel(tsfechados, QStringLiteral("Cliente:")));
    buscaf->addWidget(edtcodigo);
    buscaf->addWidget(btclientefechado);
    buscaf->addWidget(edtnome);
    buscaf->addStretch();
    auto* resumof = new QHBoxLayout;
    resumof->addWidget(btrefazer);
    resumof->addWidget(btvoltarfechados);
    resumof->addStretch();
    resumof->addLayout(GradeResumo({{"Pedidos", edtpedidosfechados},
                                    {"Produtos R$", edtprodpedidosfechados},
                                    {"Cancelam.R$", edtcanceladosfechados}}));
    auto* lf = new QVBoxLayout(tsfechados);
    lf->addWidget(TituloComanda(tsfechados, QStringLiteral("PEDIDOS OU ENCOMENDAS FECHADAS")));
    lf->addLayout(periodo);
    lf->addLayout(buscaf);
    lf->addLayout(resumof);
    lf->addWidget(dbgridpedidosfechados, 2);
    lf->addWidget(pgitensfechados, 3);
}

// The actions in a column beside the pages.
QLayout* Tfrmutilpedidos::montaBotoes()
{
    // This column lies outside the page widget, so it stays beside the closed page too. There
    // btvoltar closes the screen, while btvoltarfechados inside the page returns to the open
    // orders.
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btcarregar, bteditar, btapagar, btapagaritem, btmarcar, btnovoadiantamento,
                           btapagaradiantamento, btimpressoes, btfechados, btvoltar})
        b->setMinimumWidth(200);
    for (QPushButton* b :
         {btcarregar, bteditar, btapagar, btapagaritem, btmarcar, btnovoadiantamento, btapagaradiantamento})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btimpressoes);
    botoes->addWidget(btfechados);
    botoes->addWidget(btvoltar);
    return botoes;
}

// Makes one delivery page and appends its read-only fields to campos in table order. The caller
// must pass the vector empty and keep it, because mostraEntrega later reaches the fields through
// it.
QWidget* Tfrmutilpedidos::paginaEntrega(std::vector<QLineEdit*>& campos)
{
    auto* pagina = new QWidget;
    auto* grade = new QGridLayout(pagina);
    const std::pair<const char*, const char*> dados[] = {
        {"entrega_endereco", "Endereço"},
        {"entrega_nro", "Nro."},
        {"entrega_complemento", "Complemento"},
        {"entrega_cep", "CEP"},
        {"entrega_uf", "UF"},
        {"entrega_cidade", "Cidade"},
        {"entrega_bairro", "Bairro"},
        {"entrega_referencia", "Referência do endereço para o entregador"},
        {"entrega_taxa_entrega", "Taxa de entrega R$"},
    };
    int i = 0;
    for (const auto& [coluna, rotulo] : dados) {
        const QByteArray nome = QByteArray("edt") + coluna + (campos.data() == entregaFechados_.data() ? "_f" : "");
        auto* e = ui::textField(pagina, nome.constData(), {.access = ui::Access::Shown, .width = 0, .points = 12});
        e->setMinimumWidth(120);
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        // Each field carries its column name, so mostraEntrega can fill it without a second table
        // of names.
        e->setProperty("coluna", QLatin1String(coluna));
        // Three fields per line, each with its label in the row above it. Field 4 goes to column 1
        // with its label in row 2 and its box in row 3; field 8 goes to column 2, rows 4 and 5.
        grade->addWidget(ui::boldLabel(pagina, QString::fromUtf8(rotulo)), (i / 3) * 2, i % 3);
        grade->addWidget(e, (i / 3) * 2 + 1, i % 3);
        campos.push_back(e);
        ++i;
    }
    // Nine fields use rows 0 to 5, so row 6 is the first free one and takes the spare height.
    grade->setRowStretch(6, 1);
    return pagina;
}

// The visible page is the only record of the mode, so code that asks this must run after
// abrePagina, not before it.
bool Tfrmutilpedidos::abertos() const { return pgpedidos->currentIndex() == 0; }

// The open page is set first because AtualizarResumo chooses its figures by the page shown.
void Tfrmutilpedidos::FormActivate()
{
    abrePagina(false);
    AtivarAbertos();
    edtidpedido->setFocus();
}

// The target page is made visible and current before the other is hidden. Hiding the current page
// first would make Qt choose a current page by itself. Both detail tabs go back to the products.
void Tfrmutilpedidos::abrePagina(bool fechados)
{
    pgpedidos->setTabVisible(fechados ? 1 : 0, true);
    pgpedidos->setCurrentIndex(fechados ? 1 : 0);
    pgpedidos->setTabVisible(fechados ? 0 : 1, false);
    pgitens->setCurrentIndex(0);
    pgitensfechados->setCurrentIndex(0);
}

// On the open page the count and totals come from functions that are not given the search. On the
// closed page they are added up from the rows listed, so there they follow the search and the
// periods.
void Tfrmutilpedidos::AtualizarResumo()
{
    if (abertos()) {
        edtpedidos->setText(QString::number(QtdePedidosAbertos()));
        edtconsumo->setText(DinheiroComanda(TotalPedidosAbertos(0)));
        edtcancelamentos->setText(DinheiroComanda(TotalPedidosAbertos(1)));
        return;
    }
    // The rows the closed list shows.
    DataSet& t = vistas().tblpre;
    int n = 0;
    Currency produtos;
    Currency cancelados;
    // Rows are read by index and the current record is not stepped through, so adding up does not
    // go through the code that reacts to a change of order.
    for (int linha = 0; linha < t.RecordCount(); ++linha) {
        ++n;
        produtos += MoedaDaColuna(t.ValueAt(linha, t.FieldNames().indexOf(QStringLiteral("produtos"))));
        cancelados += MoedaDaColuna(t.ValueAt(linha, t.FieldNames().indexOf(QStringLiteral("produtos_cancelados"))));
    }
    edtpedidosfechados->setText(QString::number(n));
    // The products column still includes what was cancelled. With 100 in products and 15
    // cancelled, the fields show 85 and 15.
    edtprodpedidosfechados->setText(DinheiroComanda(produtos - cancelados));
    edtcanceladosfechados->setText(DinheiroComanda(cancelados));
}

// The other details come from their own data sets; the delivery boxes are plain fields and have to
// be filled again for each order.
void Tfrmutilpedidos::RegistroMudou() { mostraEntrega(); }

void Tfrmutilpedidos::mostraEntrega()
{
    DataSet& t = vistas().tblpre8;
    // With no delivery row, or no current order, the fields are emptied so that the address of the
    // previous order does not remain. Both pages are filled, the hidden one too, which saves
    // asking which is showing.
    const bool ha = t.Active() && !t.IsEmpty() && RegistroAtual() != 0;
    for (auto* campos : {&entregaAbertos_, &entregaFechados_})
        for (QLineEdit* e : *campos)
            e->setText(ha ? t.FieldByName(e->property("coluna").toString()).DisplayText() : QString());
}

// The identifier wins over the barcode when both are filled. With AB as the search text it returns
// "id_pre like ? and " and adds "AB%" to valores; with both fields empty it returns nothing and
// adds nothing. The closing "and" means the caller must always append a further condition.
QString Tfrmutilpedidos::condicaoBusca(QLineEdit* id, QLineEdit* barra, QVariantList& valores)
{
    QString condicao;
    const QString textoId = TextoDigitadoNaBusca(id->text());
    const QString textoBarra = TextoDigitadoNaBusca(barra->text());
    if (!textoId.isEmpty()) {
        condicao = QStringLiteral("id_pre like ? and ");
        valores << textoId + u'%';
    } else if (!textoBarra.isEmpty()) {
        condicao = QStringLiteral("id1 like ? and ");
        valores << textoBarra + u'%';
    }
    return condicao;
}

// The values have to follow the placeholders from left to right: the search text first, if there
// is one, and the client's code last. With both, the filter ends in "status=true and codigo=?" and
// takes two values.
void Tfrmutilpedidos::FiltrarAbertos()
{
    QVariantList valores;
    QString filtro = condicaoBusca(edtidpedido, edtcodbarra, valores) + kAbertos;
    if (!edtcodigocliente->text().isEmpty()) {
        filtro += QStringLiteral(" and codigo=?");
        valores << edtcodigocliente->text().toInt();
    }
    filtrarRegistros(filtro, valores);
    // Run after the filter because the current order may be another one, or none at all, once the
    // list has changed.
    mostraEntrega();
    AtualizarResumo();
}

void Tfrmutilpedidos::edtidpedidoChange()
{
    if (MoverCodigoBarras(edtidpedido, edtcodbarra, QStringLiteral("572")))
        return; // the barcode's own change filtered already
    FiltrarAbertos();
}

void Tfrmutilpedidos::edtcodbarraChange() { FiltrarAbertos(); }

// Moves from the search to the list so that ENTER pressed again loads the order. The buttons are
// switched directly, which also works while the window is not shown and no focus event comes.
void Tfrmutilpedidos::PesquisaEnter()
{
    if (RegistroAtual() == 0) {
        AvisoComanda(QStringLiteral("Não existe Pedido para operar !"));
        return;
    }
    DBGridpedidos->setFocus();
    MostrarBotoesDe(DBGridpedidos);
}

// Closes the screen only after the order was handed to the sale. A mode that does not allow
// loading, an empty list or a refused restart leaves everything as it was.
void Tfrmutilpedidos::btcarregarClick()
{
    if (!ModoPermiteCarregar())
        return;
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Não existe Pedido para carregar !"));
        return;
    }
    TerminalState& s = terminal();
    // The conditions are tested from left to right, so ReiniciarVenda is reached only when an
    // order is already loaded and joining is switched off. With joining on, loading goes ahead
    // without a restart.
    if (s.pedido_geral_sistema.carregada && !PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar)
        && !ReiniciarVenda())
        return;
    CarregarPedido(QString::number(numero), false);
    // Tested after loading, when pedido_geral_sistema describes the order now in the sale. An
    // order with delivery switches the movement type and the type displayed.
    if (PedidoTemEntrega(s.pedido_geral_sistema)) {
        s.Terminal_Tipo_de_Movimento = 3;
        MostrarTipoMovimento();
    }
    accept();
}

void Tfrmutilpedidos::bteditarClick()
{
    TerminalState& s = terminal();
    if (s.Terminal_Tipo_de_Movimento != 11) {
        s.Terminal_Tipo_de_Movimento = 11;
        MostrarTipoMovimento();
    }
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Não existe Pedido para carregar !"));
        return;
    }
    // An order with paid items is refused before the restart below, so the running sale is not
    // given up for nothing.
    if (PedidoTemItensPagos(numero)) {
        AvisoComanda(QStringLiteral("Pedido com ítens já pagos não pode ser editado !"));
        return;
    }
    if (s.pedido_geral_sistema.carregada && !PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar)
        && !ReiniciarVenda())
        return;
    // The same call as for loading, with true as the second argument to open the order for
    // editing.
    CarregarPedido(QString::number(numero), true);
    accept();
}

void Tfrmutilpedidos::btapagarClick()
{
    // Advances are checked before the question, so the user is not asked to confirm a deletion
    // that would be refused. Without a current order the check is skipped and ConfirmarExclusao
    // gives the message.
    const qint64 atual = RegistroAtual();
    if (atual != 0 && PedidoTemAdiantamentos(atual)) {
        AvisoComanda(QStringLiteral("Existem adiantamentos neste pedido. Faça o estorno antes de excluir !"));
        return;
    }
    const qint64 numero = ConfirmarExclusao(QStringLiteral("Nenhum pedido para excluir !"),
                                            QStringLiteral("O Pedido selecionado será excluído, Deseja continuar?"));
    if (numero == 0)
        return;
    // An advance taken at another workstation meanwhile still refuses it.
    if (!ApagarPedido(numero))
        AvisoComanda(QStringLiteral("Existem adiantamentos neste pedido. Faça o estorno antes de excluir !"));
    // Runs after a refusal as well, so the list shows the order as it now stands in the database.
    // The delivery fields follow because another order may have become current.
    ReabrirAposExclusao();
    mostraEntrega();
}

void Tfrmutilpedidos::btapagaritemClick() { AlternarItem(vistas().tblpre1); }

void Tfrmutilpedidos::btnovoadiantamentoClick()
{
    {
        Tfrmpagped form(RegistroAtual(), this);
        ModalDialogs::exec(form, {form.windowTitle()});
    }
    // The inner block destroys the form first. The advances are then read again without looking at
    // how the form was closed, so a cancelled form just costs one refresh.
    vistas().tblpre2.Refresh();
}

void Tfrmutilpedidos::btapagaradiantamentoClick()
{
    DataSet& a = vistas().tblpre2;
    // An advance already reversed is treated like an empty list, which prevents a second reversal
    // of the row still on display.
    if (!a.Active() || a.IsEmpty() || a.FieldByName(QStringLiteral("estornado")).AsBoolean()) {
        MostraAlerta(QStringLiteral("Não existe adiantamento para excluir!"), 0);
        return;
    }
    if (!AcessoOuRecusa(20, QStringLiteral("Usuário não autorizado a efetuar a operação (20) !")))
        return;
    // A reversed advance remains in the list and is only coloured, so its row number is still good
    // after the refresh and brings the user back to it.
    const int linha = a.RecNo();
    // The advance is identified by its order and its movimento value. Success needs no message
    // because the row turns red; the other results each tell why nothing was reversed, and all of
    // them go on to the refresh.
    switch (EstornarAdiantamento(RegistroAtual(), a.FieldByName(QStringLiteral("movimento")).AsFloat())) {
    case ResultadoEstorno::Estornado: break;
    case ResultadoEstorno::SemAdiantamento:
        MostraAlerta(QStringLiteral("Não existe adiantamento para excluir!"), 0);
        break;
    case ResultadoEstorno::SemValor: AvisoComanda(QStringLiteral("Não foi especificado valor para a sangria !")); break;
    case ResultadoEstorno::SaldoInsuficiente:
        AvisoComanda(QStringLiteral(
            "O valor especificado para o estorno de adiantamento (SANGRIA) é maior que o saldo em caixa !"));
        break;
    case ResultadoEstorno::CancelamentoRecusado:
        AvisoComanda(QStringLiteral("O pagamento não foi cancelado. O adiantamento não foi estornado !"));
        break;
    case ResultadoEstorno::UsadoEmVenda:
        AvisoComanda(QStringLiteral("O adiantamento já pagou uma venda do pedido. Ele não pode ser estornado !"));
        break;
    }
    a.Refresh();
    a.SetRecNo(linha);
}

// The position is an offset inside the window turned into screen coordinates, so the menu moves
// with the window. popup() returns at once, and the chosen action runs later.
void Tfrmutilpedidos::btimpressoesClick() { mnimpressoes->popup(mapToGlobal(QPoint(780, 310))); }

void Tfrmutilpedidos::ImprimirComprovante()
{
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        MostraAlerta(QStringLiteral("Nenhum pedido selecionado!"), 0);
        return;
    }
    ImprimirComprovantePedido(numero);
}

void Tfrmutilpedidos::ImprimirGuias()
{
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        MostraAlerta(QStringLiteral("Nenhum pedido selecionado!"), 0);
        return;
    }
    // The guides are collected first and sent afterwards, so an order without anything to produce
    // gets its own message and no print job.
    TLista_Guia_Producao guias;
    ImprimirGuiaProducaoPre(QString::number(numero), guias);
    if (guias.isEmpty()) {
        MostraAlerta(QStringLiteral("Nada a ser impresso!"), 0);
        return;
    }
    ImprimeGuiasProducao(guias);
    MostraAlerta(QStringLiteral("Enviado para a impressora!"), 0);
}

void Tfrmutilpedidos::btfechadosClick()
{
    // Both periods start as the whole current month: in a month of 30 days they run from 01 to 30.
    const QDate hoje = Clock::today();
    const QString primeiro = QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString ultimo = QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"));
    dtinipedido->setText(primeiro);
    dtinientrega->setText(primeiro);
    dtfimpedido->setText(ultimo);
    dtfimentrega->setText(ultimo);
    // The page must be switched before filtering, because FiltrarFechados returns at once while
    // the open page is showing.
    abrePagina(true);
    FiltrarFechados();
    dtinipedido->setFocus();
}

// An unreadable date is replaced by a default: the last day of the current month for the two end
// fields, the first day for the two start fields. setText does not raise editingFinished, so this
// does not call itself again. A valid date runs the search.
void Tfrmutilpedidos::DataSaiu(QLineEdit* campo)
{
    if (!DiaDoCampo(campo).isValid()) {
        const QDate hoje = Clock::today();
        const bool fim = campo == dtfimpedido || campo == dtfimentrega;
        campo->setText(
            QDate(hoje.year(), hoje.month(), fim ? hoje.daysInMonth() : 1).toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    FiltrarFechados();
}

void Tfrmutilpedidos::FiltrarFechados()
{
    // Fields of this page can change while the open orders are showing. Filtering then would
    // replace the rows under the open page, since both use tblpre.
    if (abertos())
        return;
    QVariantList valores;
    // The values follow the text: search value if any, four dates, client code if any. A search by
    // identifier and client therefore binds six values, a plain one just the four dates.
    QString filtro = condicaoBusca(edtidpedidofechado, edtcodbarrafechado, valores) + kFechados + kPeriodo;
    for (QLineEdit* d : {dtinipedido, dtfimpedido, dtinientrega, dtfimentrega})
        valores << DiaDoCampo(d);
    if (!edtcodigo->text().isEmpty()) {
        filtro += QStringLiteral(" and codigo=?");
        valores << edtcodigo->text().toInt();
    }
    filtrarRegistros(filtro, valores);
    // The advances and extras are refreshed here explicitly, so that they belong to the order that
    // is current after the new filter.
    vistas().tblpre2.Refresh();
    vistas().tblpre3.Refresh();
    mostraEntrega();
    AtualizarResumo();
}

void Tfrmutilpedidos::btrefazerClick()
{
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        MostraAlerta(QStringLiteral("Nenhum pedido selecionado!"), 0);
        return;
    }
    // The joining setting is not consulted here: if an order is already in the sale, redoing
    // another needs a restart, and refusing it leaves the screen open.
    if (terminal().pedido_geral_sistema.carregada && !ReiniciarVenda())
        return;
    RefazerPedido(QString::number(numero));
    accept();
}

void Tfrmutilpedidos::btvoltarfechadosClick()
{
    // The page is switched first so that AtualizarResumo, called below, takes the branch for open
    // orders. The filter, the advances, the extras and the delivery fields are then brought back
    // from the closed order to an open one.
    abrePagina(false);
    filtrarRegistros(kAbertos);
    vistas().tblpre2.Refresh();
    vistas().tblpre3.Refresh();
    mostraEntrega();
    AtualizarResumo();
    // AtualizarResumo does not write this field, so an earlier total would otherwise stay on the
    // screen.
    edttotal_marcado->setText(DinheiroComanda(0));
    edtidpedido->setFocus();
}

void MostrarUtilitarioPedidos()
{
    Tfrmutilpedidos form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // Called while the form still exists; the form itself goes when the function returns.
    form.FormClose();
}
