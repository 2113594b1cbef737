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
#include "tabs/ui/umesas.h"
#include "tabs/ui/uutilitarioscomanda.h"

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
const QString kLayoutItens = QStringLiteral("dbgridprodcomandas.cnf");
const QString kLayoutItensPedido = QStringLiteral("dbgridprodpedidos.cnf");
const QString kFiltroAbertas = QStringLiteral("tipo_movimento=2 and status=true");

QLineEdit* resumo(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(120);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QTableView* grade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    // A list with the focus in the window colour, without it in the inactive border's.
    g->setStyleSheet(QStringLiteral("QTableView { background: palette(midlight); } QTableView:focus { background: "
                                    "palette(base); } QTableView::item:selected { background: palette(highlight); "
                                    "color: white; }"));
    return g;
}

int statusDe(DataSet& ds, int linha)
{
    const int coluna = ds.FieldNames().indexOf(QStringLiteral("Status_item"));
    return coluna < 0 ? 0 : ds.ValueAt(linha, coluna).toInt();
}

qint64 itemDe(DataSet& ds, int linha)
{
    const int coluna = ds.FieldNames().indexOf(QStringLiteral("item"));
    return coluna < 0 ? 0 : ds.ValueAt(linha, coluna).toLongLong();
}

// Item colours by state (the batch list leaves out the mark and state 4).
std::optional<QColor> fundoDoStatus(int status, bool transferidos)
{
    switch (status) {
    case 1: return QColor(Qt::yellow);
    case 2: return QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    case 3: return QColor(Qt::red);
    case 4:
        if (transferidos)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<QColor> letraDoStatus(int status, bool transferidos)
{
    switch (status) {
    case 1: return QColor(Qt::red);
    case 2: return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    case 3: return QColor(Qt::yellow);
    case 4:
        if (transferidos)
            return QColor(Qt::yellow);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Money columns of the item and batch lists as money text ("8,50").
void dinheiro(DataSet& ds, std::initializer_list<const char*> campos)
{
    for (const char* nome : campos)
        if (Field* f = ds.FindField(QLatin1String(nome)))
            f->OnGetText = [](const Field& v) { return v.IsNull() ? QString() : DinheiroComanda(v.AsFloat()); };
}

void dinheiroDosItens(DataSet& ds)
{
    dinheiro(ds, {"valor_bruto_unitario", "valor_liquido_unitario", "valor_bruto_total", "valor_liquido_total"});
}

} // namespace

Tfrmutilcomandas::Tfrmutilcomandas(QWidget* parent) : QDialog(parent), vistas_(std::make_unique<VistasPre>())
{
    setObjectName(QStringLiteral("frmutilcomandas"));
    setWindowTitle(QStringLiteral("Utilitário de comandas"));
    lbtitulo = TituloComanda(this, QStringLiteral("COMANDAS DE CONSUMO"));

    edtmesa = new QLineEdit(this);
    edtmesa->setObjectName(QStringLiteral("edtmesa"));
    edtcomanda = new QLineEdit(this);
    edtcomanda->setObjectName(QStringLiteral("edtcomanda"));
    for (QLineEdit* e : {edtmesa, edtcomanda}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->setFixedWidth(110);
    }
    btmesa = BotaoComanda(this, "btmesa", QStringLiteral("..."));
    btmesa->setFixedWidth(34);
    edtcomandas = resumo(this, "edtcomandas");
    edtmesas = resumo(this, "edtmesas");
    edtconsumo = resumo(this, "edtconsumo");
    edtcancelamentos = resumo(this, "edtcancelamentos");
    edttotal_marcado = resumo(this, "edttotal_marcado");

    qrpedidos_ = new DataSet(QStringLiteral("qrpedidos"), this);
    qrpedidos_->SetDatabase(&dm().dbdados);
    qrpedidos_->AddCalcField(QStringLiteral("nome_vendedor"), FieldType::String, [](DataSet& ds) -> QVariant {
        return dm().dbdados.SelectValue(QStringLiteral("select nome from usuarios where codigo=?"),
                                        {ds.FieldByName(QStringLiteral("vendedor")).Value()});
    });
    criaGrades();

    btcarregar = BotaoComanda(this, "btcarregar", QStringLiteral("ENTER - Carregar"));
    btapagar = BotaoComanda(this, "btapagar", QStringLiteral("F3 - Apagar comanda"));
    btapagaritem = BotaoComanda(this, "btapagaritem", QStringLiteral("DEL - Desativar"));
    btmarcar = BotaoComanda(this, "btmarcar", QStringLiteral("Espaçador - Marcar / Desmarcar"));
    btreimprimir = BotaoComanda(this, "btreimprimir", QStringLiteral("F5 - Reimprimir pedido"));
    btcancelarpedido = BotaoComanda(this, "btcancelarpedido", QStringLiteral("F7 - Cancelar pedido"));
    bttrocargarcom = BotaoComanda(this, "bttrocargarcom", QStringLiteral("F9 - Trocar garçom"));
    btapagaritempedido = BotaoComanda(this, "btapagaritempedido", QStringLiteral("DEL - Apagar ítem"));
    btutilitarios = BotaoComanda(this, "btutilitarios", QStringLiteral("F11 - Utilitários"));
    btvoltar = BotaoComanda(this, "btvoltar", QStringLiteral("ESC - Voltar"));
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmutilcomandas::btcarregarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmutilcomandas::btapagarClick);
    connect(btapagaritem, &QPushButton::clicked, this, [this] { btapagaritemClick(false); });
    connect(btmarcar, &QPushButton::clicked, this, &Tfrmutilcomandas::btmarcarClick);
    connect(btreimprimir, &QPushButton::clicked, this, &Tfrmutilcomandas::btreimprimirClick);
    connect(btcancelarpedido, &QPushButton::clicked, this, &Tfrmutilcomandas::btcancelarpedidoClick);
    connect(bttrocargarcom, &QPushButton::clicked, this, &Tfrmutilcomandas::bttrocargarcomClick);
    connect(btapagaritempedido, &QPushButton::clicked, this, [this] { btapagaritemClick(true); });
    connect(btutilitarios, &QPushButton::clicked, this, &Tfrmutilcomandas::btutilitariosClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btmesa, &QPushButton::clicked, this, &Tfrmutilcomandas::btmesaClick);
    connect(edtcomanda, &QLineEdit::textEdited, this, &Tfrmutilcomandas::edtcomandaChange);
    connect(edtmesa, &QLineEdit::textChanged, this, &Tfrmutilcomandas::edtmesaChange);

    for (QLineEdit* e : {edtmesa, edtcomanda}) {
        EditKeys::install(e, btvoltar);
        e->installEventFilter(this); // after EditKeys: ENTER is seen here first
    }
    for (QTableView* g : {DBGridcomandas, DBGridprodcomanda, dbgridpedidos, dbgridprodpedidos})
        g->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora && agora->window() == this)
            MostrarBotoesDe(agora);
    });
    connect(DBGridcomandas, &QTableView::doubleClicked, this, &Tfrmutilcomandas::btcarregarClick);
    connect(DBGridprodcomanda, &QTableView::doubleClicked, this, &Tfrmutilcomandas::btmarcarClick);
    connect(DBGridprodcomanda, &QTableView::clicked, this, &Tfrmutilcomandas::AtualizarBotaoItem);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(RotuloComanda(this, QStringLiteral("Local / Mesa")));
    pesquisa->addWidget(edtmesa);
    pesquisa->addWidget(btmesa);
    pesquisa->addSpacing(16);
    pesquisa->addWidget(RotuloComanda(this, QStringLiteral("Comanda Nro.:")));
    pesquisa->addWidget(edtcomanda);
    pesquisa->addStretch();
    auto* totais = new QGridLayout;
    int c = 0;
    for (const auto& [texto, e] : {std::pair<const char*, QLineEdit*>{"Comandas", edtcomandas},
                                   {"Mesas", edtmesas},
                                   {"Consumo R$", edtconsumo},
                                   {"Cancelam.R$", edtcancelamentos},
                                   {"Selecionado R$", edttotal_marcado}}) {
        totais->addWidget(RotuloComanda(this, QString::fromUtf8(texto)), 0, c);
        totais->addWidget(e, 1, c++);
    }
    pesquisa->addLayout(totais);

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar, btreimprimir, btcancelarpedido, bttrocargarcom,
                           btapagaritempedido, btutilitarios, btvoltar})
        b->setMinimumWidth(190);
    for (QPushButton* b : {btcarregar, btapagar, btapagaritem, btmarcar, btreimprimir, btcancelarpedido, bttrocargarcom,
                           btapagaritempedido})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btutilitarios);
    botoes->addWidget(btvoltar);
    auto* listas = new QVBoxLayout;
    listas->addWidget(DBGridcomandas, 2);
    listas->addWidget(pgitens, 3);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(listas, 1);
    corpo->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(pesquisa);
    layout->addLayout(corpo, 1);
    MostrarBotoesDe(nullptr);
    resize(1340, 720);
}

Tfrmutilcomandas::~Tfrmutilcomandas() = default;

void Tfrmutilcomandas::criaGrades()
{
    VistasPre& v = *vistas_;
    v.tblpre.SetFilter(kFiltroAbertas);
    v.tblpre.SetFiltered(true);
    DBGridcomandas = grade(this, "DBGridcomandas");
    modeloComandas_ = new GradeColunas(&v.tblpre,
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
                                       this);
    modeloComandas_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Id. da Comanda", 120);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutComandas)));
    };
    modeloComandas_->mostraEm(*DBGridcomandas);

    pgitens = new QTabWidget(this);
    pgitens->setObjectName(QStringLiteral("pgitens"));
    tstudo = new QWidget;
    tstudo->setObjectName(QStringLiteral("tstudo"));
    tspedidos = new QWidget;
    tspedidos->setObjectName(QStringLiteral("tspedidos"));
    pgitens->addTab(tstudo, QStringLiteral("Tudo"));
    pgitens->addTab(tspedidos, QStringLiteral("Pedidos"));
    connect(pgitens, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            MostrarPedidos();
    });

    DBGridprodcomanda = grade(tstudo, "DBGridprodcomanda");
    modeloItens_ = new GradeColunas(&v.tblpre1,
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
                                    this);
    // Later rules over earlier ones: the mark, then the state.
    modeloItens_->corDeFundo = [this](DataSet& ds, int linha) -> std::optional<QColor> {
        if (auto c = fundoDoStatus(statusDe(ds, linha), true))
            return c;
        if (marcados_.contains(itemDe(ds, linha)))
            return QColor(192, 220, 192);
        return std::nullopt;
    };
    modeloItens_->corDaFonte = [this](DataSet& ds, int linha) -> std::optional<QColor> {
        if (auto c = letraDoStatus(statusDe(ds, linha), true))
            return c;
        if (marcados_.contains(itemDe(ds, linha)))
            return QColor(Qt::red);
        return std::nullopt;
    };
    modeloItens_->negrito = [this](DataSet& ds, int linha) {
        return statusDe(ds, linha) == 0 && marcados_.contains(itemDe(ds, linha));
    };
    modeloItens_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição do Produto", 240);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItens)));
    };
    modeloItens_->mostraEm(*DBGridprodcomanda);
    auto* tudo = new QVBoxLayout(tstudo);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(DBGridprodcomanda);

    dbgridpedidos = grade(tspedidos, "dbgridpedidos");
    modeloPedidos_ = new GradeColunas(qrpedidos_,
                                      {{"pedido_numero", "Pedido"},
                                       {"data_hora_pedido", "Solicitado em"},
                                       {"pedidos", "Ítens"},
                                       {"liquido", "Valor R$"},
                                       {"vendedor", "Garçom"},
                                       {"nome_vendedor", "Nome do Garçom"}},
                                      this);
    modeloPedidos_->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Solicitado em", 140); };
    modeloPedidos_->mostraEm(*dbgridpedidos);
    connect(qrpedidos_, &DataSet::scrolled, this, [this] { filtraItensDoPedido(); });

    dbgridprodpedidos = grade(tspedidos, "dbgridprodpedidos");
    modeloItensPedido_ = new GradeColunas(&v.tblprodped,
                                          {{"codigo", "Cód.Prod."},
                                           {"ref", "Referência"},
                                           {"descricao", "Descrição"},
                                           {"un", "UN"},
                                           {"qtde", "Qtde"},
                                           {"valor_liquido_unitario", "Vl.Unit.R$"},
                                           {"valor_liquido_total", "Total R$"},
                                           {"desc_status_item", "Situação"},
                                           {"Obs", "Pagamento / Obs."}},
                                          this);
    modeloItensPedido_->corDeFundo = [](DataSet& ds, int linha) { return fundoDoStatus(statusDe(ds, linha), false); };
    modeloItensPedido_->corDaFonte = [](DataSet& ds, int linha) { return letraDoStatus(statusDe(ds, linha), false); };
    modeloItensPedido_->aoTerColunas = [](QTableView& g) {
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItensPedido)));
    };
    modeloItensPedido_->mostraEm(*dbgridprodpedidos);
    auto* pedidos = new QHBoxLayout(tspedidos);
    pedidos->setContentsMargins(0, 0, 0, 0);
    pedidos->addWidget(dbgridpedidos, 2);
    pedidos->addWidget(dbgridprodpedidos, 3);

    connect(&v.tblpre, &DataSet::scrolled, this, [this] {
        releMarcas();
        edttotal_marcado->setText(DinheiroComanda(TotalSelecionadoComanda(ComandaAtual())));
        if (pgitens->currentIndex() == 1)
            MostrarPedidos();
    });
    connect(&v.tblpre1, &DataSet::scrolled, this, &Tfrmutilcomandas::AtualizarBotaoItem);
}

void Tfrmutilcomandas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

qint64 Tfrmutilcomandas::ComandaAtual()
{
    DataSet& t = vistas_->tblpre;
    if (!t.Active() || t.IsEmpty())
        return 0;
    return t.FieldByName(QStringLiteral("numero")).AsLargeInt();
}

int Tfrmutilcomandas::pedidoAtual()
{
    if (!qrpedidos_->Active() || qrpedidos_->IsEmpty())
        return 0;
    return qrpedidos_->FieldByName(QStringLiteral("pedido_numero")).AsInteger();
}

void Tfrmutilcomandas::FormActivate()
{
    pgitens->setCurrentIndex(0);
    vistas_->Abrir();
    dinheiroDosItens(vistas_->tblpre1);
    dinheiroDosItens(vistas_->tblprodped);
    if (!vistas_->tblpre.IsEmpty())
        LimparMarcasDoTerminal();
    LiberaMemoria();
    releItens();
    AtualizarResumo();
    edttotal_marcado->setText(DinheiroComanda(0));
    edtmesa->setFocus();
}

void Tfrmutilcomandas::releMarcas()
{
    marcados_.clear();
    const qint64 numero = ComandaAtual();
    if (numero == 0)
        return;
    for (const Row& r : dm().dbdados
                            .Select(QStringLiteral("select item from pre11 where numero=? and terminal=?"),
                                    {numero, NomeDoComputador()})
                            .rows)
        marcados_.insert(r.value(0).toLongLong());
}

void Tfrmutilcomandas::releItens()
{
    vistas_->tblpre1.Refresh();
    vistas_->tblpre11.Refresh();
    releMarcas();
    DBGridprodcomanda->viewport()->update();
}

void Tfrmutilcomandas::AtualizarResumo()
{
    edtcomandas->setText(QString::number(QtdeComandasAbertas()));
    edtmesas->setText(QString::number(QtdeMesasOcupadas()));
    edtconsumo->setText(DinheiroComanda(TotalComandasAbertas(0)));
    edtcancelamentos->setText(DinheiroComanda(TotalComandasAbertas(1)));
    edttotal_marcado->setText(DinheiroComanda(TotalSelecionadoComanda(ComandaAtual())));
}

void Tfrmutilcomandas::filtrar(const QString& coluna, const QString& texto)
{
    DataSet& t = vistas_->tblpre;
    t.SetFilter(coluna + QStringLiteral(" like ? and ") + kFiltroAbertas, {texto + u'%'});
    t.SetFiltered(true);
    t.Refresh();
    releItens();
}

void Tfrmutilcomandas::edtcomandaChange() { filtrar(QStringLiteral("id2"), edtcomanda->text()); }

void Tfrmutilcomandas::edtmesaChange() { filtrar(QStringLiteral("id3"), edtmesa->text()); }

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
    MostrarBotoesDe(DBGridcomandas);
}

void Tfrmutilcomandas::btmesaClick()
{
    if (dm().dbdados.SelectValue(QStringLiteral("select count(*) from locais")).toInt() == 0) {
        AvisoComanda(QStringLiteral("As mesas não foram configuradas no sistema !"));
        return;
    }
    const int mesa = SelecionarMesa();
    if (mesa > 0)
        edtmesa->setText(QString::number(mesa));
}

void Tfrmutilcomandas::btcarregarClick()
{
    TerminalState& s = terminal();
    if (s.Terminal_Tipo_de_Movimento > 4) {
        AvisoComanda(QStringLiteral("Operação não permitida para a o modo atual do sistema !"));
        return;
    }
    const qint64 numero = ComandaAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Não existe comanda para caregar !"));
        return;
    }
    if (s.comanda_geral_sistema.carregada) {
        if (PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar))
            s.lista_de_comandas.append(s.comanda_geral_sistema);
        else if (!ReiniciarVenda())
            return;
    }
    CarregarComanda(QString::number(numero));
    accept();
}

void Tfrmutilcomandas::btapagarClick()
{
    const qint64 numero = ComandaAtual();
    if (numero == 0) {
        AvisoComanda(QStringLiteral("Nenhuma comanda para excluir !"));
        return;
    }
    if (!AcessoOuRecusa(1550, QStringLiteral("Operador não autorizado a executar a operação (1550)!")))
        return;
    if (!PerguntaComanda(QStringLiteral("A comanda selecionada será excluída ?!")))
        return;
    ApagarComanda(numero);
    vistas_->Abrir();
    releItens();
    AtualizarResumo();
}

void Tfrmutilcomandas::btapagaritemClick(bool doPedido)
{
    DataSet& itens = doPedido ? vistas_->tblprodped : vistas_->tblpre1;
    if (!itens.Active() || itens.IsEmpty()) {
        AvisoComanda(QStringLiteral("Sem ítem na comanda para excluir !"));
        return;
    }
    if (!saleScreens().CheckAccess(1570))
        return;
    const qint64 item = itens.FieldByName(QStringLiteral("item")).AsLargeInt();
    const int status = itens.FieldByName(QStringLiteral("Status_item")).AsInteger();
    if (status > 1) {
        AvisoComanda(QStringLiteral("Este ítem não pode ser desativado !"));
        return;
    }
    if (!PerguntaComanda(status == 1 ? QStringLiteral("O ítem selecionado será reativado ?!")
                                     : QStringLiteral("O ítem selecionado será desativado ?!")))
        return;
    const int linha = itens.RecNo();
    if (AlternarItemComanda(item) == AlteracaoItem::NaoPermitido)
        AvisoComanda(QStringLiteral("Este ítem não pode ser desativado !"));
    vistas_->tblpre.Refresh();
    releItens();
    vistas_->tblpre3.Refresh();
    if (doPedido)
        MostrarPedidos();
    itens.SetRecNo(linha);
    AtualizarResumo();
    AtualizarBotaoItem();
}

void Tfrmutilcomandas::btmarcarClick()
{
    DataSet& itens = vistas_->tblpre1;
    if (!itens.Active() || itens.IsEmpty())
        return;
    const qint64 item = itens.FieldByName(QStringLiteral("item")).AsLargeInt();
    if (MarcarItemComanda(item) == Marcacao::NaoAtivo) {
        AvisoComanda(QStringLiteral("Este item não pode ser selecionado. Já houve pagamento ou exclusão !"));
        return;
    }
    LiberaMemoria();
    releItens();
    edttotal_marcado->setText(DinheiroComanda(TotalSelecionadoComanda(ComandaAtual())));
}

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
    dinheiro(*qrpedidos_, {"liquido"});
    filtraItensDoPedido();
    dbgridpedidos->setFocus();
    MostrarBotoesDe(dbgridpedidos);
}

void Tfrmutilcomandas::filtraItensDoPedido()
{
    DataSet& t = vistas_->tblprodped;
    t.SetFilter(QStringLiteral("numero=? and pedido_numero=?"), {ComandaAtual(), pedidoAtual()});
    t.SetFiltered(true);
    t.Active() ? t.Refresh() : t.Open();
    t.First();
}

void Tfrmutilcomandas::relePedidos()
{
    const int pedido = pedidoAtual();
    MostrarPedidos();
    qrpedidos_->Locate(QStringLiteral("pedido_numero"), pedido);
    filtraItensDoPedido();
}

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
    const qint64 numero = ComandaAtual();
    ImprimirCancelamentoPedido(numero, pedido);
    CancelarPedidoComanda(numero, pedido);
    vistas_->tblpre.Refresh();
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
    const int pedido = pedidoAtual();
    {
        Tfrmbuscafunc form(QStringLiteral("SELEÇÃO DO GARÇOM"), this);
        ModalDialogs::exec(form, {form.windowTitle()});
    }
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
    const DataSet::Bookmark onde = vistas_->tblpre.GetBookmark();
    MostrarUtilitariosComanda(ComandaAtual(), this);
    vistas_->tblpre.Refresh();
    vistas_->tblpre.GotoBookmark(onde);
    releItens();
    AtualizarResumo();
}

void Tfrmutilcomandas::AtualizarBotaoItem()
{
    DataSet& itens = vistas_->tblpre1;
    const bool cancelado =
        itens.Active() && !itens.IsEmpty() && itens.FieldByName(QStringLiteral("Status_item")).AsInteger() == 1;
    btapagaritem->setText(cancelado ? QStringLiteral("DEL - Reativar") : QStringLiteral("DEL - Desativar"));
}

void Tfrmutilcomandas::MostrarBotoesDe(QWidget* lista)
{
    btcarregar->setVisible(lista == DBGridcomandas || lista == DBGridprodcomanda);
    btapagar->setVisible(lista == DBGridcomandas);
    btapagaritem->setVisible(lista == DBGridprodcomanda);
    btmarcar->setVisible(lista == DBGridprodcomanda);
    for (QPushButton* b : {btreimprimir, btcancelarpedido, bttrocargarcom})
        b->setVisible(lista == dbgridpedidos);
    btapagaritempedido->setVisible(lista == dbgridprodpedidos);
    if (lista == DBGridprodcomanda)
        AtualizarBotaoItem();
    if (lista == DBGridcomandas && pgitens->currentIndex() != 0)
        pgitens->setCurrentIndex(0);
}

bool Tfrmutilcomandas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && watched == DBGridprodcomanda)
        AtualizarBotaoItem();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const auto trata = [](auto&& acao) {
        acao();
        return true;
    };
    if (watched == edtmesa || watched == edtcomanda) {
        if (enter)
            return trata([this] { PesquisaEnter(); });
        return QDialog::eventFilter(watched, event);
    }
    if (tecla == Qt::Key_Escape)
        return trata([this] { reject(); });
    if (tecla == Qt::Key_F11 && watched != dbgridprodpedidos)
        return trata([this] { btutilitariosClick(); });
    if (watched == DBGridcomandas || watched == DBGridprodcomanda) {
        if (enter)
            return trata([this] { btcarregarClick(); });
    }
    if (watched == DBGridcomandas && tecla == Qt::Key_F3)
        return trata([this] { btapagarClick(); });
    if (watched == DBGridprodcomanda) {
        if (tecla == Qt::Key_Delete)
            return trata([this] { btapagaritemClick(false); });
        if (tecla == Qt::Key_Space)
            return trata([this] { btmarcarClick(); });
    }
    if (watched == dbgridpedidos) {
        if (tecla == Qt::Key_F5)
            return trata([this] { btreimprimirClick(); });
        if (tecla == Qt::Key_F7)
            return trata([this] { btcancelarpedidoClick(); });
        if (tecla == Qt::Key_F9)
            return trata([this] { bttrocargarcomClick(); });
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmutilcomandas::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    const std::pair<QTableView*, const QString*> grades[] = {{DBGridcomandas, &kLayoutComandas},
                                                             {DBGridprodcomanda, &kLayoutItens},
                                                             {dbgridprodpedidos, &kLayoutItensPedido}};
    for (const auto& [g, arquivo] : grades)
        if (g->model()->columnCount() > 0)
            GridLayoutFile::write(ProgramFolder::file(*arquivo), GridLayoutFile::capture(*g));
}

void Tfrmutilcomandas::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void MostrarUtilitarioComandas()
{
    Tfrmutilcomandas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    form.FormClose();
}
