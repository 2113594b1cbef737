/*
 * Lists the sales of a period with their totals, the products and payments of the chosen sale, and
 * summaries by payment form, shift and kind of sale. processar builds one filter and uses it
 * twice: ProcessarReceitas works out the totals and summaries, and filtrarVendas applies it to the
 * sales data set behind the main grid. That data set comes from tblcupomRelatorios and is shared
 * with the shift tab, whose methods also show and redo a sale from here. The item and payment data
 * sets follow its current row, so they are closed before it is changed and opened after it. A
 * reversal that succeeds repeats the whole run.
 */
#include "cash/ui/AbaMovimentosPeriodo.h"

#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AcoesVendaGravada.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/ColunasVendas.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/TabelasPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a data set over a detail table of the main database, linked to the sales data set by
// `numero`, so it holds the rows of the current sale only. `dono` becomes its QObject parent and
// deletes it.
DataSet* detalheDaVenda(QObject* dono, const char* nome, const char* tabela)
{
    auto* ds = new DataSet(QLatin1String(nome), dono);
    ds->SetDatabase(&dm().dbdados);
    ds->SetTableName(QLatin1String(tabela));
    ds->SetMaster(&tblcupomRelatorios(), QStringLiteral("numero"));
    return ds;
}

} // namespace

// Two kinds of data set are set up here. itens_ and pagamentos_ read database tables and follow
// the chosen sale; formas_, turnos_ and tipos_ get their columns here and their rows from the
// result of each run. The screen's `movimentos` must already exist, as the buttons are connected
// to it while this tab is built.
AbaMovimentosPeriodo::AbaMovimentosPeriodo(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), itens_(detalheDaVenda(this, "tblcupom1geral", "cupom1")),
      pagamentos_(detalheDaVenda(this, "tblcupom2geral", "cupom2")),
      formas_(new DataSet(QStringLiteral("tblresumoformas"), this)),
      turnos_(new DataSet(QStringLiteral("tblresumoprodturno"), this)),
      tipos_(new DataSet(QStringLiteral("qrresumotipovenda"), this))
{
    setObjectName(QStringLiteral("tbmovimentos"));
    tabelasPeriodo::criar(*formas_, {{"forma", FieldType::String, 20}, {"total", FieldType::Float}},
                          {QStringLiteral("total")});
    tabelasPeriodo::criarTurnos(*turnos_);
    tabelasPeriodo::criarTipos(*tipos_);

    // Made in the order the keyboard goes through them.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(montarFiltros());
    // Creates pnvendas, so it has to run before the panel is put in the layout and hidden below.
    montarResultados();
    auto* btvoltar = componentes::botao(this, "btvoltarmovimentosgeral", QStringLiteral("ESC - Voltar"));
    connect(btvoltar, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);
    componentes::resultadosNoLayout(*l, *pnvendas);
    l->addWidget(btvoltar, 0, Qt::AlignRight);
    // Kept hidden until processar has sales and totals to show.
    pnvendas->hide();
}

// The period, the client, the kind of sale and "Processar".
QLayout* AbaMovimentosPeriodo::montarFiltros()
{
    using namespace componentes;
    edtdtivendas = ui::dateField(this, "edtdtivendas");
    edtdtfvendas = ui::dateField(this, "edtdtfvendas");
    edtdtivendas->setText(PrimeiroDiaDoMes());
    edtdtfvendas->setText(UltimoDiaDoMes());
    auto* btperiodo = botao(this, "btperiodovendas", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    edtcodigoclireceitas = ui::textField(this, "edtcodigoclireceitas", {.width = 80});
    edtnomeclireceitas = ui::textField(this, "edtnomeclireceitas", {.access = ui::Access::Shown});
    auto* btcliente = botao(this, "btclientereceitas", QStringLiteral("..."));
    btcliente->setFixedWidth(30);
    // The position of each item is the number of its kind of sale: filtro casts the index straight
    // to TipoMovimento. Moving or inserting an item would change what is filtered without an
    // error.
    rgtipovenda = new RadioGroup(
        QStringLiteral("Tipo de movimento"),
        {QStringLiteral("Local"), QStringLiteral("Internet"), QStringLiteral("Tele"), QStringLiteral("Tudo")}, this, 4);
    rgtipovenda->setObjectName(QStringLiteral("rgtipovenda"));
    rgtipovenda->setItemIndex(3);
    btprocessar = botao(this, "btprocessarvendas", QStringLiteral("Processar"));
    for (QLineEdit* e : {edtdtivendas, edtdtfvendas, edtcodigoclireceitas})
        tela_.LigarCampo(e);
    // Only the client code needs the tab's filter, for its Enter; the dates are checked when
    // processar runs.
    edtcodigoclireceitas->installEventFilter(this);
    camposPeriodo::semTeclasEspeciais(edtcodigoclireceitas);
    connect(btperiodo, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdtivendas, edtdtfvendas); });
    connect(btcliente, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherCliente(edtcodigoclireceitas, edtnomeclireceitas); });
    connect(btprocessar, &QPushButton::clicked, this, &AbaMovimentosPeriodo::processar);

    // Returned without a parent; the constructor's addLayout becomes its owner.
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(this, QStringLiteral("Início"), edtdtivendas));
    filtros->addWidget(rotulado(this, QStringLiteral("Fim"), edtdtfvendas));
    filtros->addWidget(btperiodo, 0, Qt::AlignBottom);
    filtros->addWidget(rotulado(this, QStringLiteral("Cliente"), edtcodigoclireceitas));
    filtros->addWidget(edtnomeclireceitas, 2, Qt::AlignBottom);
    filtros->addWidget(btcliente, 0, Qt::AlignBottom);
    filtros->addWidget(rgtipovenda, 2);
    filtros->addWidget(btprocessar, 0, Qt::AlignBottom);
    return filtros;
}

// The sales found, their totals, the details of the chosen one and the
// buttons on it.
void AbaMovimentosPeriodo::montarResultados()
{
    using namespace componentes;
    pnvendas = new QWidget(this);
    pnvendas->setObjectName(QStringLiteral("pnvendas"));
    // Not a member: the details link to this same data set, and filtrarVendas sets its table and
    // filter again at each run.
    DataSet& cupom = tblcupomRelatorios();
    dbgridcupomgeral = grade(pnvendas, "dbgridcupomgeral");
    auto* vendas = new GradeColunas(&cupom, colunasVendas::vendas(), this);
    // A sale with its NFC-e in navy bold.
    const auto temNfce = [](DataSet& d, int linha) {
        // The column is looked up by name for each row. If the data set has no `tem_nfce` field,
        // indexOf gives -1 and the sale is drawn as a plain one.
        const int c = d.FieldNames().indexOf(QStringLiteral("tem_nfce"));
        return c >= 0 && d.ValueAt(linha, c).toBool();
    };
    vendas->negrito = temNfce;
    // temNfce is captured by copy, because the grid calls this long after the method has returned
    // and its locals are gone. The empty optional means no colour of its own for the row.
    vendas->corDaFonte = [temNfce](DataSet& d, int linha) -> std::optional<QColor> {
        if (temNfce(d, linha))
            return QColor(Qt::darkBlue);
        return std::nullopt;
    };
    tela_.LigarLayout(*dbgridcupomgeral, *vendas, QStringLiteral("dbgridcupomgeralresumo.cnf"));
    vendas->mostraEm(*dbgridcupomgeral);

    // Has to stand after the creation of pnvendas, the parent of the detail pages, and before the
    // loop that wires all six grids and the layout that places pgcdetalhevendas.
    montarDetalhes();
    edtprod = total(pnvendas, "edtprod", 100);
    edtdesconto = total(pnvendas, "edtdesconto", 100);
    edtarredonda = total(pnvendas, "edtarredonda", 100);
    edtencargos = total(pnvendas, "edtencargos", 100);
    edtfrete = total(pnvendas, "edtfrete", 100);
    edtdespesas = total(pnvendas, "edtdespesas", 100);
    edtliquido = total(pnvendas, "edtliquido", 100);
    edtvlcancelamento = total(pnvendas, "edtvlcancelamento", 100);
    edtqtde_cancelamento = total(pnvendas, "edtqtde_cancelamento", 50);
    auto* totais = new QHBoxLayout;
    // Pairs each total with its label, in the order shown from left to right. The labels are
    // narrow strings with accents, such as "Líquido", hence fromUtf8 in the loop.
    const std::pair<const char*, QLineEdit*> rotulos[] = {{"Produtos R$", edtprod},
                                                          {"Descontos R$", edtdesconto},
                                                          {"Arredondamentos R$", edtarredonda},
                                                          {"Encargos R$", edtencargos},
                                                          {"Frete R$", edtfrete},
                                                          {"Despesas R$", edtdespesas},
                                                          {"Líquido R$", edtliquido},
                                                          {"Cancelamentos R$", edtvlcancelamento},
                                                          {"Cancelamentos Qtd.", edtqtde_cancelamento}};
    for (const auto& [texto, campo] : rotulos)
        totais->addWidget(rotulado(pnvendas, QString::fromUtf8(texto), campo));
    totais->addStretch();

    auto* btverreceita = botao(pnvendas, "btverreceitageral", QStringLiteral("ENTER - Ver receita"));
    auto* btexportar = botao(pnvendas, "btexportarvendasgeral", QStringLiteral("F2 - Exportar"));
    auto* btlistagem = botao(pnvendas, "btlistagem", QStringLiteral("F5 - Listagem"));
    auto* btestornar = botao(pnvendas, "btestornargeral", QStringLiteral("F6 - Estornar / Cancelar"));
    auto* btemitirnfce = botao(pnvendas, "btemitirnfcegeral", QStringLiteral("Emitir NFCe"));
    auto* btemitirnfe = botao(pnvendas, "btemitirnfegeral", QStringLiteral("Emitir NFe"));
    auto* btrefazer = botao(pnvendas, "btrefazervendageral", QStringLiteral("F7 - Refazer venda"));
    // Showing and redoing a sale belong to the shift tab. The connection is made straight to its
    // object, so its pointer is read now and not at the click.
    connect(btverreceita, &QPushButton::clicked, tela_.movimentos, &AbaMovimentosTurno::verReceita);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridcupomgeral); });
    connect(btlistagem, &QPushButton::clicked, this, &AbaMovimentosPeriodo::listagem);
    // The button passes true for perguntarComprovante, while F6 in the grid passes false, so the
    // two don't behave alike.
    connect(btestornar, &QPushButton::clicked, this, [this] { estornar(true); });
    connect(btemitirnfce, &QPushButton::clicked, this, [] { EmitirNFCeDaVendaGravada(); });
    connect(btemitirnfe, &QPushButton::clicked, this, [] { EmitirNFeDaVendaGravada(); });
    connect(btrefazer, &QPushButton::clicked, tela_.movimentos, &AbaMovimentosTurno::refazerVenda);
    for (QTableView* g :
         {dbgridcupomgeral, dbgridprodcupomgeral, dbgridpgtogeral, dbgridformas, dbgridturnosvendas, dbgridtiposvenda})
        tela_.LigarGrade(g);
    // The function keys work only while the sales grid has the focus; the other grids don't get
    // this filter.
    dbgridcupomgeral->installEventFilter(this);
    connect(dbgridcupomgeral, &QTableView::doubleClicked, tela_.movimentos, &AbaMovimentosTurno::verReceita);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btverreceita, btexportar, btlistagem, btestornar, btemitirnfce, btemitirnfe, btrefazer})
        botoes->addWidget(b);
    auto* lp = new QVBoxLayout(pnvendas);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(dbgridcupomgeral, 4);
    lp->addLayout(totais);
    lp->addWidget(pgcdetalhevendas, 3);
    lp->addLayout(botoes);
}

// The chosen sale's products and payments, and the summaries by payment
// form, shift and kind of sale.
void AbaMovimentosPeriodo::montarDetalhes()
{
    using namespace componentes;
    // The order in which the pages are added counts, because one of them is hidden by its index
    // below.
    pgcdetalhevendas = new QTabWidget(pnvendas);
    pgcdetalhevendas->setObjectName(QStringLiteral("pgcdetalhevendas"));
    auto* paginaItens = new QWidget(pgcdetalhevendas);
    paginaItens->setObjectName(QStringLiteral("tbprodutoscupom"));
    dbgridprodcupomgeral = grade(paginaItens, "dbgridprodcupomgeral");
    // Works over the linked data set, so the rows change with the sale chosen in the main grid and
    // need no code here.
    auto* itens = new GradeColunas(itens_, colunasVendas::itens(), this);
    itens->corDaFonte = componentes::apagadoEmVermelho;
    tela_.LigarLayout(*dbgridprodcupomgeral, *itens, QStringLiteral("dbgridprodcupomgeralresumo.cnf"),
                      [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); });
    itens->mostraEm(*dbgridprodcupomgeral);
    dbgridpgtogeral = grade(paginaItens, "dbgridpgtogeral");
    auto* pgto = new GradeColunas(
        pagamentos_, {{"forma", "Forma"}, {"valor", "Valor R$"}, {"dup", "Doc."}, {"venc", "Vencimento"}}, this);
    pgto->mostraEm(*dbgridpgtogeral);
    auto* li = new QHBoxLayout(paginaItens);
    li->setContentsMargins(2, 2, 2, 2);
    li->addWidget(dbgridprodcupomgeral, 7);
    li->addWidget(dbgridpgtogeral, 3);
    pgcdetalhevendas->addTab(paginaItens, QStringLiteral("Produtos do cupom"));

    auto* paginaFormas = new QWidget(pgcdetalhevendas);
    paginaFormas->setObjectName(QStringLiteral("tbformaspagamento"));
    // The column model is given the tab as its parent, so it lives as long as the tab and needs no
    // variable of its own. The same goes for the shifts grid.
    dbgridformas = grade(paginaFormas, "dbgridformas");
    (new GradeColunas(formas_, {{"forma", "Forma"}, {"total", "Total R$"}}, this))->mostraEm(*dbgridformas);
    auto* btexportarformas = botao(paginaFormas, "btexportarformas", QStringLiteral("Exportar CSV( Excel)"));
    connect(btexportarformas, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridformas); });
    auto* lf = new QHBoxLayout(paginaFormas);
    lf->setContentsMargins(2, 2, 2, 2);
    lf->addWidget(dbgridformas, 1);
    lf->addWidget(btexportarformas, 0, Qt::AlignBottom);
    pgcdetalhevendas->addTab(paginaFormas, QStringLiteral("Formas de pagamento"));

    auto* paginaTurnos = new QWidget(pgcdetalhevendas);
    paginaTurnos->setObjectName(QStringLiteral("tbturnos"));
    dbgridturnosvendas = grade(paginaTurnos, "dbgridturnosvendas");
    (new GradeColunas(turnos_,
                      {{"turno", "Turno"},
                       {"data_abertura", "Dt.Abertura"},
                       {"hora_abertura", "Hr.Abertura"},
                       {"terminal", "Nome do Terminal"},
                       {"valor", "Valor R$"}},
                      this))
        ->mostraEm(*dbgridturnosvendas);
    (new QVBoxLayout(paginaTurnos))->addWidget(dbgridturnosvendas);
    pgcdetalhevendas->addTab(paginaTurnos, QStringLiteral("Turno(s)"));
    // Index 2 is the shifts page: products are 0 and payment forms 1. It can be hidden only once
    // it has been added, and a page put in before it would move the index. Its data set is still
    // filled at each run.
    pgcdetalhevendas->setTabVisible(2, false);

    auto* paginaTipos = new QWidget(pgcdetalhevendas);
    paginaTipos->setObjectName(QStringLiteral("tbresumotipovenda"));
    dbgridtiposvenda = grade(paginaTipos, "dbgridtiposvenda");
    auto* tipos =
        new GradeColunas(tipos_, {{"desc_tipo", "Tipo de operação"}, {"qtde", "Qtde"}, {"total", "Total R$"}}, this);
    // Run when the grid has its columns, as a width can't be set on a column that isn't there yet.
    // The text has to match the heading given above.
    tipos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Tipo de operação", 220); };
    tipos->mostraEm(*dbgridtiposvenda);
    (new QVBoxLayout(paginaTipos))->addWidget(dbgridtiposvenda);
    pgcdetalhevendas->addTab(paginaTipos, QStringLiteral("Resumo de tipos de venda"));
    for (QTableView* g : {dbgridturnosvendas, dbgridtiposvenda})
        connect(g, &QTableView::doubleClicked, this, &AbaMovimentosPeriodo::detalharGrupo);
}

// Reads the period and the kind of sale. The client is not filled in here: its code can be
// refused, and processar deals with that.
FiltroReceitas AbaMovimentosPeriodo::filtro() const
{
    FiltroReceitas f;
    f.inicio = TextoParaData(edtdtivendas->text());
    f.fim = TextoParaData(edtdtfvendas->text());
    // Keeps the cast within 0 to 3. With nothing selected the index is -1 and becomes 0, the first
    // item, "Local".
    f.tipo = static_cast<TipoMovimento>(std::clamp(rgtipovenda->itemIndex(), 0, 3));
    return f;
}

// Returns true when the sales were loaded, and false when a date or the client code was refused. A
// refusal comes before anything is changed, so the previous results stay on screen.
bool AbaMovimentosPeriodo::processar()
{
    FiltroReceitas f = filtro();
    // The filter was already built from these texts, but it is not used until both dates have
    // passed this test.
    if (!DataValida(edtdtivendas->text()) || !DataValida(edtdtfvendas->text())) {
        MostraAlerta(QStringLiteral("Data inválida !"), 0);
        return false;
    }
    bool recusado = false;
    // A refused code is reported through the flag and not through the value returned, so the flag
    // has to be tested before the filter is used.
    f.cliente = camposPeriodo::codigo(edtcodigoclireceitas, &recusado);
    if (recusado)
        return false;

    // The same filter goes to the totals and to the grid below. Both have to get the client set
    // above, or the totals would not match the sales listed.
    const ReceitasPeriodo r = ProcessarReceitas(dm().dbdados, f);
    filtrarVendas(f);

    // Every edit is written at each run: a period without cancellations
    // shows 0,00 and 0.
    edtvlcancelamento->setText(componentes::moeda(r.cancelamentos));
    edtqtde_cancelamento->setText(QString::number(r.qtde_cancelamentos));
    edtprod->setText(componentes::moeda(r.totais.produtos));
    edtdesconto->setText(componentes::moeda(r.totais.descontos));
    edtarredonda->setText(componentes::moeda(r.totais.arredondamento));
    edtencargos->setText(componentes::moeda(r.totais.encargos));
    edtfrete->setText(componentes::moeda(r.totais.frete));
    edtdespesas->setText(componentes::moeda(r.totais.despesas));
    edtliquido->setText(componentes::moeda(r.totais.total));

    preencherFormasETurnos(r);
    tabelasPeriodo::preencherTipos(*tipos_, r.tipos);
    DataSet& cupom = tblcupomRelatorios();
    // The count goes to a field of the shift tab, because the data set behind it is shared and now
    // holds this period's sales. It is right only after filtrarVendas has opened the data set.
    tela_.movimentos->edtqtdevendas->setText(QString::number(cupom.RecordCount()));
    // Shown before the focus is given, so the keys handled by tecla work straight after a run.
    pnvendas->show();
    dbgridcupomgeral->setFocus();
    return true;
}

// Points the shared sales data set at the filtered sales of the period. The order is fixed:
// details closed, then the sales; table and filter set; sales opened, then the details.
void AbaMovimentosPeriodo::filtrarVendas(const FiltroReceitas& f)
{
    DataSet& cupom = tblcupomRelatorios();
    // The shift tab's details are closed as well, since the sales data set they go with is about
    // to change under them.
    tela_.movimentos->fecharDetalhes();
    for (DataSet* d : {itens_, pagamentos_})
        d->Close();
    cupom.Close();
    // Set again at each run, because the data set is shared and may have been left on something
    // else. It is done while the data set is closed.
    cupom.SetTableName(QStringLiteral("cupom"));
    const CondicaoSql c = CondicaoReceitas(f);
    // The condition and its values travel separately, so what the user typed is not pasted into
    // the SQL text here.
    cupom.SetFilter(c.sql, c.valores);
    cupom.SetFiltered(true);
    componentes::abrirComExibicao(cupom, QStringLiteral("cupom"));
    // Opened after the sales, because the rows they load depend on the `numero` of the current
    // sale.
    for (DataSet* d : {itens_, pagamentos_})
        componentes::abrirComExibicao(*d, d->TableName());
    // Done last, with the details already open, so that they follow to the first sale.
    cupom.First();
}

// Rewrites both summaries from the result of the run.
void AbaMovimentosPeriodo::preencherFormasETurnos(const ReceitasPeriodo& r)
{
    // Emptied first because the rows are appended: with three payment forms, a second run would
    // otherwise leave six rows in place of three.
    tabelasPeriodo::esvaziar(*formas_);
    for (const FormaReceitas& x : r.formas)
        tabelasPeriodo::acrescentar(*formas_, {x.forma, ColunaDaMoeda(x.total)});
    formas_->First();
    tabelasPeriodo::preencherTurnos(*turnos_, r.turnos);
}

// Builds the printed list from what the tab shows: the rows of the sales data set and the texts of
// the total fields. Nothing is queried again, so it needs processar to have run first to have
// sales in it.
RelatorioLista AbaMovimentosPeriodo::relatorio() const
{
    RelatorioLista r;
    r.titulo = QStringLiteral("Relação de Receitas Realizadas");
    r.cabecalho = {QStringLiteral("Data: ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                   QStringLiteral("Do período de ") + edtdtivendas->text() + QStringLiteral(" a ")
                       + edtdtfvendas->text()};
    // Heading, start, width and a flag that is set on the money columns. Each column starts 2
    // after the end of the one before: "Nro." takes 0 to 50 and "Data" starts at 52. The last one
    // ends at 718. A change of one width moves all those after it.
    r.colunas = {{"Nro.", 0, 50, false},         {"Data", 52, 62, false},        {"Hora", 116, 50, false},
                 {"Cliente", 168, 180, false},   {"Produtos R$", 350, 70, true}, {"Frete R$", 422, 55, true},
                 {"Desconto R$", 479, 65, true}, {"Encargos R$", 546, 55, true}, {"Despesas R$", 603, 55, true},
                 {"Total R$", 660, 58, true}};
    DataSet& cupom = tblcupomRelatorios();
    // With the data set closed the list has no rows, and the count in the footer is 0.
    if (cupom.Active()) {
        // Reads the formatted text by row number, so the current sale, and with it the details on
        // screen, doesn't move. A field the data set doesn't have gives an empty text.
        const auto texto = [&](int linha, const char* campo) {
            const int c = cupom.FieldNames().indexOf(QLatin1String(campo));
            return c < 0 ? QString() : cupom.DisplayTextAt(linha, c).trimmed();
        };
        // The ten values follow the order of the ten columns above. Code and name share one
        // column: 12 and "Ana" give "12 Ana", and the outer trim removes the space left over when
        // one of them is empty.
        for (int i = 0; i < cupom.RecordCount(); ++i)
            r.linhas.push_back({texto(i, "numero"), texto(i, "data"), texto(i, "hora"),
                                (texto(i, "codigo") + u' ' + texto(i, "nome")).trimmed(), texto(i, "produtos"),
                                texto(i, "vl_frete"), texto(i, "desconto"), texto(i, "encargos"),
                                texto(i, "vl_despesas"), texto(i, "total")});
    }
    // Taken from the fields as displayed, so the print carries the same rounded figures as the
    // screen. The field labelled "Líquido R$" there is "Total R$" here.
    r.rodape = {{QStringLiteral("Produtos R$"), edtprod->text()},
                {QStringLiteral("Descontos R$"), edtdesconto->text()},
                {QStringLiteral("Frete R$"), edtfrete->text()},
                {QStringLiteral("Encargos R$"), edtencargos->text()},
                {QStringLiteral("Arredondamentos R$"), edtarredonda->text()},
                {QStringLiteral("Despesas R$"), edtdespesas->text()},
                {QStringLiteral("Total R$"), edtliquido->text()},
                {QStringLiteral("Cancelamentos R$"), edtvlcancelamento->text()},
                {QStringLiteral("Cancelamentos Qtd."), edtqtde_cancelamento->text()},
                {QStringLiteral("Receitas ativas Qtd."), QString::number(cupom.Active() ? cupom.RecordCount() : 0)}};
    return r;
}

void AbaMovimentosPeriodo::listagem() { VisualizarRelatorioLista(relatorio()); }

// Runs the report again only when the reversal reports success, because the totals, the summaries
// and the list may all have changed. Otherwise the screen is left alone, with the same sale
// chosen.
void AbaMovimentosPeriodo::estornar(bool perguntarComprovante)
{
    if (EstornarVendaGravada(perguntarComprovante))
        processar();
}

// Tells the caller whether the key was one of its own; false lets the grid handle it as usual, as
// with the arrow keys.
bool AbaMovimentosPeriodo::tecla(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: tela_.movimentos->verReceita(); return true;
    case Qt::Key_F2: tela_.Exportar(*dbgridcupomgeral); return true;
    case Qt::Key_F5: listagem(); return true;
    // Unlike the button, which passes true, the key passes false for perguntarComprovante.
    case Qt::Key_F6: estornar(false); return true;
    case Qt::Key_F7: tela_.movimentos->refazerVenda(); return true;
    default: return false;
    }
}

bool AbaMovimentosPeriodo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The order of the test matters: tecla acts at once when called, so it must be reached
        // only for the sales grid. Otherwise Enter in the client field would open a sale.
        if (watched == dbgridcupomgeral && tecla(key))
            return true;
        // Enter looks up the client for the typed code and stops here. The report is not run until
        // "Processar".
        if (watched == edtcodigoclireceitas && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            camposPeriodo::buscarCliente(edtcodigoclireceitas, edtnomeclireceitas);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Closes only the two detail data sets this tab owns. The sales data set is shared with the shift
// tab and is left as it is, and the next processar opens the details again.
void AbaMovimentosPeriodo::fechar()
{
    itens_->Close();
    pagamentos_->Close();
}
