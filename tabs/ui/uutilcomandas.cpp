/*
 * Drives the screen of open tabs. The constructor builds search fields, batch query, lists,
 * buttons and keys in that order, because later steps use what earlier ones made. The lists read
 * data sets shared through vistas(), except the batch list, which runs its own grouped query in
 * qrpedidos_. A search replaces the filter of the tab list; a change of tab or batch carries on to
 * the lists that depend on it. The actions take the current tab and batch, hand the work to the
 * tab operations and then reread what the change touched.
 */
#include "tabs/ui/uutilcomandas.h"

#include "core/ComputerName.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/OpenOrderCounts.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "pos/ubuscafunc.h"
#include "printing/GuiasProducao.h"
#include "tabs/CancelamentoPedido.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/umesas.h"
#include "tabs/ui/uutilitarioscomanda.h"
#include "core/TextRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutComandas = QStringLiteral("dbgridcomandas.cnf");
const QString kLayoutItensComandas = QStringLiteral("dbgridprodcomandas.cnf");
const QString kLayoutItensPedido = QStringLiteral("dbgridprodpedidos.cnf");
// Serves twice: as the base filter given to UtilitarioPre and as the tail that filtrar() adds to a
// search, so a typed search stays within the open tabs.
const QString kFiltroComandasAbertas = QStringLiteral("tipo_movimento=2 and status=true");

} // namespace

// The base class receives the filter, the message for a tab without items and the caption of the
// delete button. It also owns widgets used below but not declared in this class, such as
// btcarregar, btapagar, btmarcar, btvoltar and edtconsumo.
Tfrmutilcomandas::Tfrmutilcomandas(QWidget* parent)
    : UtilitarioPre(kFiltroComandasAbertas, QString(), QStringLiteral("Sem ítem na comanda para excluir !"),
                    QStringLiteral("F3 - Apagar comanda"), parent)
{
    setObjectName(QStringLiteral("frmutilcomandas"));
    setWindowTitle(QStringLiteral("Utilitário de comandas"));
    lbtitulo = TituloComanda(this, QStringLiteral("COMANDAS DE CONSUMO"));
    // The order matters. criaGrades binds dbgridpedidos to the query made by criaPedidos,
    // criaBotoes ties buttons to the lists, and ligaTeclas needs both lists and buttons. The two
    // monta functions come last because they place widgets that must already exist.
    criaPesquisa();
    criaPedidos();
    criaGrades();
    criaBotoes();
    ligaTeclas();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(montaPesquisa());
    layout->addLayout(montaCorpo(), 1);
    // No list has the focus yet, so the buttons tied to a list start hidden.
    MostrarBotoesDe(nullptr);
    resize(1340, 720);
}

Tfrmutilcomandas::~Tfrmutilcomandas() = default;

// "Local / Mesa", "Comanda Nro.:" and the counts beside them.
void Tfrmutilcomandas::criaPesquisa()
{
    edtmesa = new QLineEdit(this);
    edtmesa->setObjectName(QStringLiteral("edtmesa"));
    edtcomanda = new QLineEdit(this);
    edtcomanda->setObjectName(QStringLiteral("edtcomanda"));
    for (QLineEdit* e : {edtmesa, edtcomanda}) {
        // The pattern accepts digits and also an empty field, so the search can be cleared. The
        // validator is a child of its field and is destroyed with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->setFixedWidth(110);
    }
    btmesa = ui::button(this, "btmesa", QStringLiteral("..."), ui::Focus::Kept, 34);
    btmesa->setFixedWidth(34);
    edtcomandas = CampoResumo(this, "edtcomandas");
    edtmesas = CampoResumo(this, "edtmesas");
    connect(btmesa, &QPushButton::clicked, this, &Tfrmutilcomandas::btmesaClick);
    // textEdited reports the user's typing but not setText. The table field below uses textChanged
    // instead, because btmesaClick writes the chosen table with setText and relies on the signal
    // to run the search.
    connect(edtcomanda, &QLineEdit::textEdited, this, &Tfrmutilcomandas::edtcomandaChange);
    connect(edtmesa, &QLineEdit::textChanged, this, &Tfrmutilcomandas::edtmesaChange);
}

// The tab's batches, with the waiter's name.
void Tfrmutilcomandas::criaPedidos()
{
    qrpedidos_ = new DataSet(QStringLiteral("qrpedidos"), this);
    qrpedidos_->SetDatabase(&dm().dbdados);
    // The name is not part of the grouped query. It is looked up by the row's vendedor with a
    // select of its own each time the field is calculated.
    qrpedidos_->AddCalcField(QStringLiteral("nome_vendedor"), FieldType::String, [](DataSet& ds) -> QVariant {
        return dm().dbdados.SelectValue(QStringLiteral("select nome from usuarios where codigo=?"),
                                        {ds.FieldByName(QStringLiteral("vendedor")).Value()});
    });
}

// The page "Pedidos"'s actions and the common ones, shown by the list in focus.
void Tfrmutilcomandas::criaBotoes()
{
    btreimprimir = ui::button(this, "btreimprimir", QStringLiteral("F5 - Reimprimir pedido"), ui::Focus::Kept, 34);
    btcancelarpedido =
        ui::button(this, "btcancelarpedido", QStringLiteral("F7 - Cancelar pedido"), ui::Focus::Kept, 34);
    bttrocargarcom = ui::button(this, "bttrocargarcom", QStringLiteral("F9 - Trocar garçom"), ui::Focus::Kept, 34);
    btapagaritempedido =
        ui::button(this, "btapagaritempedido", QStringLiteral("DEL - Apagar ítem"), ui::Focus::Kept, 34);
    btutilitarios = ui::button(this, "btutilitarios", QStringLiteral("F11 - Utilitários"), ui::Focus::Kept, 34);
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmutilcomandas::btcarregarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmutilcomandas::btapagarClick);
    // The lambda fixes the argument. Connected directly, the signal's own checked flag would be
    // passed as doPedido, and the batch list's button below could not ask for true.
    connect(btapagaritem, &QPushButton::clicked, this, [this] { btapagaritemClick(false); });
    connect(btreimprimir, &QPushButton::clicked, this, &Tfrmutilcomandas::btreimprimirClick);
    connect(btcancelarpedido, &QPushButton::clicked, this, &Tfrmutilcomandas::btcancelarpedidoClick);
    connect(bttrocargarcom, &QPushButton::clicked, this, &Tfrmutilcomandas::bttrocargarcomClick);
    connect(btapagaritempedido, &QPushButton::clicked, this, [this] { btapagaritemClick(true); });
    connect(btutilitarios, &QPushButton::clicked, this, &Tfrmutilcomandas::btutilitariosClick);
    // A double click runs the same path as the button: the row's index is dropped and the current
    // tab is loaded.
    connect(DBGridcomandas, &QTableView::doubleClicked, this, &Tfrmutilcomandas::btcarregarClick);

    // From here on each button is tied to the lists that make it visible. Loading works from the
    // tab list and from its items, while deleting a whole tab is offered in the tab list alone.
    mostraCom(btcarregar, {DBGridcomandas, DBGridprodcomanda});
    mostraCom(btapagar, {DBGridcomandas});
    for (QPushButton* b : {btreimprimir, btcancelarpedido, bttrocargarcom})
        mostraCom(b, {dbgridpedidos});
    mostraCom(btapagaritempedido, {dbgridprodpedidos});
}

// Keys are bound to each widget rather than to the window, so a key acts only where its meaning is
// clear: F3 deletes from the tab list, DEL acts on an item, and F5, F7 and F9 need the batch list.
void Tfrmutilcomandas::ligaTeclas()
{
    for (QLineEdit* e : {edtmesa, edtcomanda}) {
        EditKeys::install(e, btvoltar);
        ligaTecla(e, Qt::Key_Return, [this] { PesquisaEnter(); }); // after EditKeys: ENTER is seen here first
    }
    for (QTableView* g : {DBGridcomandas, DBGridprodcomanda, dbgridpedidos, dbgridprodpedidos})
        ligaTecla(g, Qt::Key_Escape, [this] { reject(); });
    for (QTableView* g : {DBGridcomandas, DBGridprodcomanda, dbgridpedidos}) {
        ligaTecla(g, Qt::Key_F11, [this] { btutilitariosClick(); });
    }
    for (QTableView* g : {DBGridcomandas, DBGridprodcomanda})
        ligaTecla(g, Qt::Key_Return, [this] { btcarregarClick(); });
    ligaTecla(DBGridcomandas, Qt::Key_F3, [this] { btapagarClick(); });
    ligaTecla(DBGridprodcomanda, Qt::Key_Delete, [this] { btapagaritemClick(false); });
    ligaTecla(dbgridpedidos, Qt::Key_F5, [this] { btreimprimirClick(); });
    ligaTecla(dbgridpedidos, Qt::Key_F7, [this] { btcancelarpedidoClick(); });
    ligaTecla(dbgridpedidos, Qt::Key_F9, [this] { bttrocargarcomClick(); });
}

QLayout* Tfrmutilcomandas::montaPesquisa()
{
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(ui::boldLabel(this, QStringLiteral("Local / Mesa")));
    pesquisa->addWidget(edtmesa);
    pesquisa->addWidget(btmesa);
    pesquisa->addSpacing(16);
    pesquisa->addWidget(ui::boldLabel(this, QStringLiteral("Comanda Nro.:")));
    pesquisa->addWidget(edtcomanda);
    pesquisa->addStretch();
    // The last three fields belong to the base class; the first two are made by criaPesquisa. The
    // captions are paired with them here.
    pesquisa->addLayout(GradeResumo({{"Comandas", edtcomandas},
                                     {"Mesas", edtmesas},
                                     {"Consumo R$", edtconsumo},
                                     {"Cancelam.R$", edtcancelamentos},
                                     {"Selecionado R$", edttotal_marcado}}));
    return pesquisa;
}

// The lists on the left, the buttons in a column on the right.
QLayout* Tfrmutilcomandas::montaCorpo()
{
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar, btreimprimir, btcancelarpedido, bttrocargarcom,
                           btapagaritempedido, btutilitarios, btvoltar})
        b->setMinimumWidth(190);
    // The actions tied to a list go above the stretch. As they appear and disappear with the
    // focus, the stretch takes up the difference and keeps F11 and the back button at the bottom.
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar, btreimprimir, btcancelarpedido, bttrocargarcom,
                           btapagaritempedido})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btutilitarios);
    botoes->addWidget(btvoltar);
    auto* listas = new QVBoxLayout;
    // The stretch factors 2 and 3 share the height: of 500 spare pixels the tabs get about 200 and
    // the pages about 300.
    listas->addWidget(DBGridcomandas, 2);
    listas->addWidget(pgitens, 3);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(listas, 1);
    corpo->addLayout(botoes);
    return corpo;
}

// Each column is a pair of field name and heading. The first list shows tblpre, the tabs; tblpre1
// feeds the items of the current tab and tblprodped the items of the current batch. The closing
// lambdas set widths by heading text, so a renamed heading must be changed in both places.
void Tfrmutilcomandas::criaGrades()
{
    VistasPre& v = vistas();
    DBGridcomandas = criaLista(this, "DBGridcomandas", v.tblpre,
                               {{"id1", "Id. da Comanda"},
                                {"id2", "Comanda"},
                                {"id3", "Mesa / Local"},
                                {"data", "Data Abertura"},
                                {"hora", "Hora Abertura"},
                                {"produtos_liquido", "Consumo R$"},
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
                                {"produtos", "Consumo"},
                                {"produtos_cancelados", "Cancelamentos R%"}},
                               kLayoutComandas, Pintura::Nenhuma,
                               [](QTableView& g) { GradeColunas::largura(g, "Id. da Comanda", 120); });

    pgitens = new QTabWidget(this);
    pgitens->setObjectName(QStringLiteral("pgitens"));
    tstudo = new QWidget;
    tstudo->setObjectName(QStringLiteral("tstudo"));
    tspedidos = new QWidget;
    tspedidos->setObjectName(QStringLiteral("tspedidos"));
    pgitens->addTab(tstudo, QStringLiteral("Tudo"));
    pgitens->addTab(tspedidos, QStringLiteral("Pedidos"));
    // Connected after both pages were added, so the signal Qt sends when the first page becomes
    // current does not reach it. Page 1 is "Pedidos"; its query runs when the page is opened and
    // not before.
    connect(pgitens, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            MostrarPedidos();
    });

    DBGridprodcomanda = criaLista(tstudo, "DBGridprodcomanda", v.tblpre1,
                                  {{"codigo", "Có.Prod."},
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
                                   {"vendedor", "Garçom"},
                                   {"nome_vendedor", "Nome do Garçom"},
                                   {"desc_status_item", "Situação"},
                                   {"Obs", "Pagamento / Obs."}},
                                  kLayoutItensComandas, Pintura::MarcasESituacao,
                                  [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); });
    auto* tudo = new QVBoxLayout(tstudo);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(DBGridprodcomanda);

    dbgridpedidos =
        criaLista(tspedidos, "dbgridpedidos", *qrpedidos_,
                  {{"pedido_numero", "Pedido"},
                   {"data_hora_pedido", "Solicitado em"},
                   {"pedidos", "Ítens"},
                   {"liquido", "Valor R$"},
                   {"vendedor", "Garçom"},
                   {"nome_vendedor", "Nome do Garçom"}},
                  QString(), Pintura::Nenhuma, [](QTableView& g) { GradeColunas::largura(g, "Solicitado em", 140); });
    // Moving to another batch narrows the item list beside it to that batch.
    connect(qrpedidos_, &DataSet::scrolled, this, [this] { filtraItensDoPedido(); });

    dbgridprodpedidos = criaLista(tspedidos, "dbgridprodpedidos", v.tblprodped,
                                  {{"codigo", "Cód.Prod."},
                                   {"ref", "Referência"},
                                   {"descricao", "Descrição"},
                                   {"un", "UN"},
                                   {"qtde", "Qtde"},
                                   {"valor_liquido_unitario", "Vl.Unit.R$"},
                                   {"valor_liquido_total", "Total R$"},
                                   {"desc_status_item", "Situação"},
                                   {"Obs", "Pagamento / Obs."}},
                                  kLayoutItensPedido, Pintura::SituacaoSemTransferidos);
    auto* pedidos = new QHBoxLayout(tspedidos);
    pedidos->setContentsMargins(0, 0, 0, 0);
    pedidos->addWidget(dbgridpedidos, 2);
    pedidos->addWidget(dbgridprodpedidos, 3);
    // Tells the base class which widgets are the main list, its items and the pages, so it has to
    // follow their creation.
    defineListas(DBGridcomandas, DBGridprodcomanda, pgitens);
}

// Another tab became current. The batches are reread only while their page is showing; on page
// "Tudo" the query is spared, since opening "Pedidos" runs it anyway.
void Tfrmutilcomandas::RegistroMudou()
{
    if (pgitens->currentIndex() == 1)
        MostrarPedidos();
}

// Gives 0 when the query is closed or has no rows. Callers take 0 as "no batch", so a batch number
// of 0 cannot be operated on from here.
int Tfrmutilcomandas::pedidoAtual()
{
    if (!qrpedidos_->Active() || qrpedidos_->IsEmpty())
        return 0;
    return qrpedidos_->FieldByName(QStringLiteral("pedido_numero")).AsInteger();
}

// Page "Tudo" is chosen before the list is opened, so a change of record during the opening finds
// index 0 in RegistroMudou and loads no batches.
void Tfrmutilcomandas::FormActivate()
{
    pgitens->setCurrentIndex(0);
    AtivarAbertos();
    edtmesa->setFocus();
}

// The counts and the totals of consumption (argument 0) and cancellations (argument 1) are asked
// for without the typed search, so filtering the list is not passed on to them. The last field
// depends on the current tab.
void Tfrmutilcomandas::AtualizarResumo()
{
    edtcomandas->setText(QString::number(QtdeComandasAbertas()));
    edtmesas->setText(QString::number(QtdeMesasOcupadas()));
    edtconsumo->setText(DinheiroComanda(TotalComandasAbertas(0)));
    edtcancelamentos->setText(DinheiroComanda(TotalComandasAbertas(1)));
    edttotal_marcado->setText(DinheiroComanda(TotalSelecionadoComanda(ComandaAtual())));
}

// For column id2 the filter becomes "id2 like ? and tipo_movimento=2 and status=true". A search
// text of 12 is bound as "12%", which matches 12, 120 and 1234. The column name is joined into the
// text, so it must be a constant from the code; what the user types goes in as a parameter.
void Tfrmutilcomandas::filtrar(const QString& coluna, const QString& texto)
{
    filtrarRegistros(coluna + QStringLiteral(" like ? and ") + kFiltroComandasAbertas,
                     {TextoDigitadoNaBusca(texto) + u'%'});
}

// Filters by tab number alone. Text standing in the table field is not combined with it, because
// each search replaces the previous filter.
void Tfrmutilcomandas::edtcomandaChange() { filtrar(QStringLiteral("id2"), edtcomanda->text()); }

void Tfrmutilcomandas::edtmesaChange() { filtrar(QStringLiteral("id3"), edtmesa->text()); }

// True means there is no current tab and the user has been told so; the caller then has to stop.
bool Tfrmutilcomandas::semComanda(const QString& texto)
{
    if (ComandaAtual() != 0)
        return false;
    AvisoComanda(texto);
    return true;
}

void Tfrmutilcomandas::PesquisaEnter()
{
    if (semComanda(QStringLiteral("Não existe comanda para operar !")))
        return;
    DBGridcomandas->setFocus();
    // Called outright and not left to the focus change, because a widget in a window that is not
    // shown receives no focus event.
    MostrarBotoesDe(DBGridcomandas);
}

// Does nothing when no tables are configured. A result of 0 or less leaves the search as it was;
// otherwise setText fires textChanged, and edtmesaChange filters the list by that table.
void Tfrmutilcomandas::btmesaClick()
{
    if (!MesasConfiguradas())
        return;
    const int mesa = SelecionarMesa();
    if (mesa > 0)
        edtmesa->setText(QString::number(mesa));
}

// Closes the screen only after a tab was loaded. Each refusal returns earlier and leaves the
// screen open on the same tab.
void Tfrmutilcomandas::btcarregarClick()
{
    if (!ModoPermiteCarregar())
        return;
    TerminalState& s = terminal();
    const qint64 numero = ComandaAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Não existe comanda para caregar !"));
        return;
    }
    // A tab is already in the sale. With the joining setting on, it is put away in
    // lista_de_comandas before the new one is loaded over it; with the setting off, the sale must
    // first be restarted, and a false from ReiniciarVenda cancels the loading.
    if (s.comanda_geral_sistema.carregada) {
        if (PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar))
            s.lista_de_comandas.append(s.comanda_geral_sistema);
        else if (!ReiniciarVenda())
            return;
    }
    CarregarComanda(QString::number(numero));
    accept();
}

// ConfirmarExclusao covers both the empty list and the user's refusal; 0 stands for either, and
// nothing is deleted.
void Tfrmutilcomandas::btapagarClick()
{
    const qint64 numero = ConfirmarExclusao(QStringLiteral("Nenhuma comanda para excluir !"),
                                            QStringLiteral("A comanda selecionada será excluída ?!"));
    if (numero == 0)
        return;
    ApagarComanda(numero);
    ReabrirAposExclusao();
}

// The batch list is a separate grouped query that does not follow a change in tblprodped, so that
// branch passes MostrarPedidos along to run it again.
void Tfrmutilcomandas::btapagaritemClick(bool doPedido)
{
    if (doPedido)
        AlternarItem(vistas().tblprodped, [this] { MostrarPedidos(); });
    else
        AlternarItem(vistas().tblpre1);
}

// Leaves one row per batch of the current tab. Three items of batch 2 worth 10, 5 and 5 become one
// row with pedidos 3 and liquido 20. The waiter and the time are the lowest values among the
// batch's items. It also moves the focus to the batch list and shows that list's buttons.
void Tfrmutilcomandas::MostrarPedidos()
{
    const qint64 numero = ComandaAtual();
    if (numero == 0)
        return;
    qrpedidos_->Close();
    qrpedidos_->SetSQL(QStringLiteral("select numero,min(vendedor) vendedor,pedido_numero,min(data_hora_pedido) "
                                      "data_hora_pedido,count(pedido_numero) "
                                      "pedidos,sum(valor_liquido_total) liquido from pre1 where numero=:numero group "
                                      "by numero,pedido_numero order by "
                                      "pedido_numero"));
    qrpedidos_->SetParam(QStringLiteral("numero"), numero);
    qrpedidos_->Open();
    ColunasDinheiro(*qrpedidos_, {"liquido"});
    // Called directly so that the items match the batch even if opening the query raised no
    // scrolled signal.
    filtraItensDoPedido();
    dbgridpedidos->setFocus();
    MostrarBotoesDe(dbgridpedidos);
}

// Needs both numbers, since the filter picks the batch within its tab. Changing the tab or the
// batch therefore calls for this function again.
void Tfrmutilcomandas::filtraItensDoPedido()
{
    DataSet& t = vistas().tblprodped;
    t.SetFilter(QStringLiteral("numero=? and pedido_numero=?"), {ComandaAtual(), pedidoAtual()});
    t.SetFiltered(true);
    // The data set is opened on first use; afterwards a refresh is enough to apply the new filter
    // values.
    t.Active() ? t.Refresh() : t.Open();
    t.First();
}

// Running the query again loses the row the user was on. The batch number is kept beforehand and
// located afterwards, and the items are filtered once more because MostrarPedidos had filtered
// them for the row the query opened on.
void Tfrmutilcomandas::relePedidos()
{
    const int pedido = pedidoAtual();
    MostrarPedidos();
    qrpedidos_->Locate(QStringLiteral("pedido_numero"), pedido);
    filtraItensDoPedido();
}

// Checks for a batch before access, so an empty list gives its own message. The guides are
// collected into the list passed in, and nothing is printed when it stays empty.
void Tfrmutilcomandas::btreimprimirClick()
{
    const int pedido = pedidoAtual();
    if (pedido == 0) {
        AvisoComanda(QStringLiteral("Sem pedido para reimprimir !"));
        return;
    }
    if (!AcessoOuRecusa(1590, QStringLiteral("Usuário não autorizado a efetuar a operação (1590)!")))
        return;
    TLista_Guia_Producao guias;
    ImprimirGuiaProducaoComanda(QString::number(ComandaAtual()), QString::number(pedido), guias);
    if (!guias.isEmpty())
        ImprimeGuiasProducao(guias);
}

void Tfrmutilcomandas::btcancelarpedidoClick()
{
    const int pedido = pedidoAtual();
    if (pedido == 0 || !saleScreens().CheckAccess(1560))
        return;
    if (!PerguntaComanda(QStringLiteral("O pedido da comanda selecionada será cancelado ?!")))
        return;
    // The tab's number is taken before the refresh below can move the current record. The notice
    // is printed before the cancellation is written, so it is made while the batch is still
    // uncancelled.
    const qint64 numero = ComandaAtual();
    ImprimirCancelamentoPedido(numero, pedido);
    CancelarPedidoComanda(numero, pedido);
    // The tab comes first, then its items, then its batches with the current one kept, and last
    // the summary that shows the totals.
    vistas().tblpre.Refresh();
    releItens();
    relePedidos();
    AtualizarResumo();
}

void Tfrmutilcomandas::bttrocargarcomClick()
{
    if (semComanda(QStringLiteral("Não existe comanda para operar a troca de garçom !")))
        return;
    if (!AcessoOuRecusa(1580, QStringLiteral("Usuário não autorizado a efetuar a operação (1580)")))
        return;
    if (!PerguntaComanda(QStringLiteral("Trocar o garçom do pedido selecionado ?!")))
        return;
    // The batch is fixed before the waiter search opens, so the change applies to the batch the
    // user confirmed.
    const int pedido = pedidoAtual();
    {
        Tfrmbuscafunc form(QStringLiteral("SELEÇÃO DO GARÇOM"), this);
        ModalDialogs::exec(form, {form.windowTitle()});
    }
    // The choice is read from the shared waiter data set's current row, not from the form's
    // result. A closed or empty set, a blank code or no current batch ends the operation without a
    // change.
    DataSet& usuarios = tblusuarios();
    if (!usuarios.Active() || usuarios.IsEmpty() || pedido == 0)
        return;
    const QString codigo = usuarios.FieldByName(QStringLiteral("codigo")).AsString();
    if (codigo.isEmpty())
        return;
    TrocarGarcomPedido(ComandaAtual(), pedido, codigo.toInt());
    releItens();
    relePedidos();
}

void Tfrmutilcomandas::btutilitariosClick()
{
    // The utilities may change the current tab, so the list is refreshed whatever was done there.
    // The bookmark brings the user back to the row before the items and the summary are reread.
    const DataSet::Bookmark onde = vistas().tblpre.GetBookmark();
    MostrarUtilitariosComanda(ComandaAtual(), this);
    vistas().tblpre.Refresh();
    vistas().tblpre.GotoBookmark(onde);
    releItens();
    AtualizarResumo();
}

void MostrarUtilitarioComandas()
{
    Tfrmutilcomandas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // The form still exists after the modal loop ends, so FormClose runs on a live object; the
    // form is destroyed when the function returns.
    form.FormClose();
}
