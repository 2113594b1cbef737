/*
 * Tab that finds groups of products sold together and shows the sales holding one of them.
 * `processar` reads the search fields, fills the in-memory set `conjuntos_` and shows the result
 * grid; `verReceitas` then takes the group on the current row, filters the sales set by it and
 * moves to the second page, where the items follow the selected sale. The run also refills tables
 * of the period tab reached through `tela_`, so the two tabs share that state. Keys pressed in the
 * grids arrive through the event filter and lead to the same methods as the buttons.
 */
#include "cash/ui/AbaAgrupamento.h"

#include "cash/AgrupamentoProdutos.h"
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AcoesVendaGravada.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/ColunasVendas.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/TabelasPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/ureceita.h"
#include "core/ui/kit/Fields.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

// The three sets are created first because the grids built below are bound to them. They have this
// widget as parent, so Qt deletes them along with it.
AbaAgrupamento::AbaAgrupamento(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), conjuntos_(new DataSet(QStringLiteral("qranalise"), this)),
      receitas_(new DataSet(QStringLiteral("qranalisecupom"), this)),
      itens_(new DataSet(QStringLiteral("tblcupom1analisecupom"), this))
{
    setObjectName(QStringLiteral("tbagrupamento"));
    montarTabelas();
    pgprodsjuntos = new QTabWidget(this);
    pgprodsjuntos->setObjectName(QStringLiteral("pgprodsjuntos"));
    auto* busca = new QWidget(pgprodsjuntos);
    busca->setObjectName(QStringLiteral("tbbusca"));
    pgprodsjuntos->addTab(busca, QStringLiteral("Busca"));
    auto* paginaReceitas = new QWidget(pgprodsjuntos);
    paginaReceitas->setObjectName(QStringLiteral("tbreceitas"));
    pgprodsjuntos->addTab(paginaReceitas, QStringLiteral("Receitas"));

    montarBusca(busca);
    montarReceitas(paginaReceitas);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pgprodsjuntos);
}

// The sets found, the sales holding one and their items.
void AbaAgrupamento::montarTabelas()
{
    // The column order is a contract with `processar`, which appends plain value lists: the count,
    // the five codes, then the five descriptions.
    QList<tabelasPeriodo::ColunaMemoria> colunas{{"ocorrencias", FieldType::Integer}};
    static const char* const produtos[] = {"produto_1", "produto_2", "produto_3", "produto_4", "produto_5"};
    static const char* const descricoes[] = {"produto_1_desc", "produto_2_desc", "produto_3_desc", "produto_4_desc",
                                             "produto_5_desc"};
    for (const char* p : produtos)
        colunas.append({p, FieldType::Integer});
    for (const char* d : descricoes)
        colunas.append({d, FieldType::String, 60});
    tabelasPeriodo::criar(*conjuntos_, colunas, {});
    receitas_->SetDatabase(&dm().dbdados);
    receitas_->SetTableName(QStringLiteral("cupom"));
    itens_->SetDatabase(&dm().dbdados);
    itens_->SetTableName(QStringLiteral("cupom1"));
    itens_->SetIndexFieldNames(QStringLiteral("numero"));
    // Makes the items the detail of the sales set, linked by the sale number, so moving in the
    // sales grid changes the items shown.
    itens_->SetMaster(receitas_, QStringLiteral("numero"));
}

// "Busca": the client, the period, the kind of sale and the size of the
// sets; the sets found.
void AbaAgrupamento::montarBusca(QWidget* busca)
{
    using namespace componentes;
    edtcodclienteanalise = ui::textField(busca, "edtcodclienteanalise", {.width = 80});
    edtnomeclienteanalise = ui::textField(busca, "edtnomeclienteanalise");
    // Not for typing: the name is filled in by the client search or lookup for the code beside it.
    edtnomeclienteanalise->setEnabled(false);
    auto* btcliente = botao(busca, "SpeedButton2", QStringLiteral("..."));
    btcliente->setFixedWidth(30);
    edtdtianalise = ui::dateField(busca, "edtdtianalise");
    edtdtfanalise = ui::dateField(busca, "edtdtfanalise");
    edtdtianalise->setText(PrimeiroDiaDoMes());
    edtdtfanalise->setText(UltimoDiaDoMes());
    auto* btperiodo = botao(busca, "btbuscadatasanalise", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    for (QLineEdit* e : {edtcodclienteanalise, edtdtianalise, edtdtfanalise})
        tela_.LigarCampo(e);
    camposPeriodo::ligarCorrecao(edtdtianalise, edtdtfanalise);
    // Lets `eventFilter` catch Enter in this field and look the client up.
    edtcodclienteanalise->installEventFilter(this);
    camposPeriodo::semTeclasEspeciais(edtcodclienteanalise);
    connect(btcliente, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherCliente(edtcodclienteanalise, edtnomeclienteanalise); });
    connect(btperiodo, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdtianalise, edtdtfanalise); });

    // The order of the options matters: `processar` casts the chosen index straight to
    // TipoMovimento. Index 3, "Tudo", is the starting choice.
    rgtipomovanalise = new RadioGroup(
        QStringLiteral("Tipo de movimento"),
        {QStringLiteral("Local"), QStringLiteral("Internet"), QStringLiteral("Tele"), QStringLiteral("Tudo")}, busca,
        4);
    rgtipomovanalise->setObjectName(QStringLiteral("rgtipomovanalise"));
    rgtipomovanalise->setItemIndex(3);
    // Here too the position carries the meaning: index 0 stands for two products, and `processar`
    // adds 2 to it.
    rgconjunto = new RadioGroup(QStringLiteral("Conjunto"),
                                {QStringLiteral("2 Produtos"), QStringLiteral("3 Produtos"),
                                 QStringLiteral("4 Produtos"), QStringLiteral("5 Produtos")},
                                busca, 4);
    rgconjunto->setObjectName(QStringLiteral("rgconjunto"));
    rgconjunto->setItemIndex(0);
    btprocessaranalise = botao(busca, "btprocessaranalise", QStringLiteral("Processar"));
    connect(btprocessaranalise, &QPushButton::clicked, this, &AbaAgrupamento::processar);

    // "Busca": the result.
    Panel1 = new QWidget(busca);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btmostrareceitas = botao(Panel1, "btmostrareceitas", QStringLiteral("ENTER - Ver receitas"));
    auto* btexportar = botao(Panel1, "btexportaanalise", QStringLiteral("F2 - Exportar"));
    dbgridocorrencias = grade(Panel1, "dbgridocorrencias");
    auto* ocorrencias = new GradeColunas(conjuntos_,
                                         {{"ocorrencias", "QTDe Ocorrências"},
                                          {"produto_1_desc", "Descrição Produto 1"},
                                          {"produto_2_desc", "Descrição Produto 2"},
                                          {"produto_3_desc", "Descrição Produto 3"},
                                          {"produto_4_desc", "Descrição Produto 4"},
                                          {"produto_5_desc", "Descrição Produto 5"},
                                          {"produto_1", "Cód. Prod. 1"},
                                          {"produto_2", "Cód. Prod. 2"},
                                          {"produto_3", "Cód. Prod. 3"},
                                          {"produto_4", "Cód. Prod. 4"},
                                          {"produto_5", "Cód. Prod. 5"}},
                                         this);
    // Widths are set by heading text, so the titles here must match the ones given in the column
    // list above.
    ocorrencias->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "QTDe Ocorrências", 130);
        for (const char* t : {"Descrição Produto 1", "Descrição Produto 2", "Descrição Produto 3",
                              "Descrição Produto 4", "Descrição Produto 5"})
            GradeColunas::largura(g, t, 200);
    };
    ocorrencias->mostraEm(*dbgridocorrencias);
    connect(btmostrareceitas, &QPushButton::clicked, this, &AbaAgrupamento::verReceitas);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridocorrencias); });

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(busca, QStringLiteral("Cliente"), edtcodclienteanalise));
    filtros->addWidget(edtnomeclienteanalise, 3, Qt::AlignBottom);
    filtros->addWidget(btcliente, 0, Qt::AlignBottom);
    filtros->addSpacing(12);
    filtros->addWidget(rotulado(busca, QStringLiteral("Início"), edtdtianalise));
    filtros->addWidget(rotulado(busca, QStringLiteral("Fim"), edtdtfanalise));
    filtros->addWidget(btperiodo, 0, Qt::AlignBottom);
    filtros->addStretch(1);
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(rgtipomovanalise, 1);
    escolhas->addWidget(rgconjunto, 1);
    escolhas->addWidget(btprocessaranalise, 0, Qt::AlignBottom);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btmostrareceitas);
    botoes->addWidget(btexportar);
    botoes->addStretch();
    auto* lp = new QVBoxLayout(Panel1);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addLayout(botoes);
    lp->addWidget(dbgridocorrencias, 1);
    auto* lb = new QVBoxLayout(busca);
    lb->setContentsMargins(4, 4, 4, 4);
    lb->addLayout(filtros);
    lb->addLayout(escolhas);
    componentes::resultadosNoLayout(*lb, *Panel1);
    // The result area stays hidden until the first run has something to show.
    Panel1->hide();
    tela_.LigarGrade(dbgridocorrencias);
    // Qt calls the filter installed last first, so this tab handles a key before any filter put on
    // the grid earlier.
    dbgridocorrencias->installEventFilter(this);
}

// "Receitas": the sales of the set and the items of the one the grid
// stands on.
void AbaAgrupamento::montarReceitas(QWidget* paginaReceitas)
{
    using namespace componentes;
    DBGrid9 = grade(paginaReceitas, "DBGrid9");
    (new GradeColunas(receitas_, colunasVendas::vendas(), this))->mostraEm(*DBGrid9);
    auto* pgcreceitas = new QTabWidget(paginaReceitas);
    pgcreceitas->setObjectName(QStringLiteral("pgcreceitas"));
    auto* paginaItens = new QWidget(pgcreceitas);
    paginaItens->setObjectName(QStringLiteral("tbprodutoscupomanalise"));
    btncadprod = botao(paginaItens, "btncadprod", QStringLiteral("ENTER - Abrir cadastro"));
    connect(btncadprod, &QPushButton::clicked, this, &AbaAgrupamento::abrirCadastro);
    DBGrid10 = grade(paginaItens, "DBGrid10");
    auto* itens = new GradeColunas(itens_, colunasVendas::itens(true), this);
    // Passed to the grid as a function that chooses the font colour of the items.
    itens->corDaFonte = componentes::apagadoEmVermelho;
    itens->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); };
    itens->mostraEm(*DBGrid10);
    auto* li = new QVBoxLayout(paginaItens);
    li->setContentsMargins(2, 2, 2, 2);
    li->addWidget(btncadprod, 0, Qt::AlignLeft);
    li->addWidget(DBGrid10, 1);
    pgcreceitas->addTab(paginaItens, QStringLiteral("Produtos do cupom"));
    // The shift totals the run refills; nothing shows this page.
    auto* paginaTurnos = new QWidget(pgcreceitas);
    paginaTurnos->setObjectName(QStringLiteral("tbturnosanalise"));
    // This grid is bound to a table owned by the period tab, so `movimentosPeriodo` must already
    // exist when this tab is constructed.
    auto* gradeTurnos = grade(paginaTurnos, "DBGridturnosanalise");
    (new GradeColunas(&tela_.movimentosPeriodo->tblresumoprodturno(),
                      {{"turno", "Turno"},
                       {"data_abertura", "Dt.Abertura"},
                       {"hora_abertura", "Hr.Abertura"},
                       {"terminal", "Nome do Terminal"},
                       {"valor", "Valor R$"}},
                      this))
        ->mostraEm(*gradeTurnos);
    auto* btvoltarturnos = botao(paginaTurnos, "btvoltarturnosanalise", QStringLiteral("ESC - Voltar"));
    connect(btvoltarturnos, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);
    auto* lt = new QVBoxLayout(paginaTurnos);
    lt->addWidget(gradeTurnos, 1);
    lt->addWidget(btvoltarturnos, 0, Qt::AlignRight);
    pgcreceitas->addTab(paginaTurnos, QStringLiteral("Turno(s)"));
    // Hides "Turno(s)" by position. It is index 1 because it was added second; a page added before
    // it would need this number changed.
    pgcreceitas->setTabVisible(1, false);
    auto* lr = new QVBoxLayout(paginaReceitas);
    lr->setContentsMargins(4, 4, 4, 4);
    lr->addWidget(DBGrid9, 1);
    lr->addWidget(pgcreceitas, 1);
    for (QTableView* g : {DBGrid9, DBGrid10, gradeTurnos})
        tela_.LigarGrade(g);
    // The shift grid is left out, so its keys don't reach `teclaDeVendas`.
    for (QTableView* g : {DBGrid9, DBGrid10})
        g->installEventFilter(this);
}

// Showing the tab turns the button off, and a completed run turns it on again. Enter in the grid
// doesn't depend on it, as it calls `verReceitas` directly.
void AbaAgrupamento::mostrar() { btmostrareceitas->setEnabled(false); }

// Checks the input, refreshes the period tab's tables, searches for the groups, and rebuilds the
// grid from the result. The steps that can refuse come first, so that a refusal leaves the earlier
// result in place.
void AbaAgrupamento::processar()
{
    // Corrects the two date fields before they are read, so that the filter gets the corrected
    // period.
    componentes::corrigirPeriodo(edtdtianalise, edtdtfanalise);
    FiltroAgrupamento f;
    f.inicio = TextoParaData(edtdtianalise->text());
    f.fim = TextoParaData(edtdtfanalise->text());
    // An index of −1, when no option is chosen, is raised to 0 so that the cast gets a value from
    // 0 to 3.
    f.tipo = static_cast<TipoMovimento>(std::clamp(rgtipomovanalise->itemIndex(), 0, 3));
    bool recusado = false;
    f.cliente = camposPeriodo::codigo(edtcodclienteanalise, &recusado);
    if (recusado)
        return;
    // Index 1, "3 Produtos", becomes 3; the clamp keeps the size between 2 and 5, which is as many
    // as the grid has columns for.
    f.produtos = std::clamp(rgconjunto->itemIndex(), 0, 3) + 2;

    // The payment forms and shifts of "Movimentos" and the sales table, on
    // this tab's period, client and sale type.
    const FiltroReceitas receitas{f.inicio, f.fim, f.tipo, f.cliente};
    tela_.movimentosPeriodo->preencherFormasETurnos(ProcessarReceitas(dm().dbdados, receitas));
    // Also prepares the sales table in which F6 and F7 later look for the sale.
    tela_.movimentosPeriodo->filtrarVendas(receitas);

    QList<ConjuntoVendido> conjuntos;
    {
        // The inner braces end this object's life as soon as the search is done, before the grid
        // is filled.
        const componentes::RelatorioEmCurso emCurso(btprocessaranalise);
        conjuntos = AgruparProdutos(dm().dbdados, f);
    }
    tabelasPeriodo::esvaziar(*conjuntos_);
    for (const ConjuntoVendido& s : conjuntos) {
        // Short groups are padded to five places. A pair with codes 101 and 205 found 7 times
        // gives 7, 101, 205, 0, 0, 0, then two descriptions and three empty texts.
        QVariantList linha{s.ocorrencias};
        for (int k = 0; k < 5; ++k)
            linha << (k < s.codigos.size() ? s.codigos.at(k) : 0);
        for (int k = 0; k < 5; ++k)
            linha << (k < s.descricoes.size() ? s.descricoes.at(k) : QString());
        tabelasPeriodo::acrescentar(*conjuntos_, linha);
    }
    // Puts the current row on the first group, so that Enter right after the run opens that one.
    conjuntos_->First();
    Panel1->show();
    btmostrareceitas->setEnabled(true);
    dbgridocorrencias->setFocus();
}

// Opens the sales that hold the current group. The period and client are read from the fields
// again, so a change made since the run applies here.
void AbaAgrupamento::verReceitas()
{
    if (!conjuntos_->Active() || conjuntos_->IsEmpty())
        return;
    QList<int> codigos;
    for (int k = 1; k <= 5; ++k) {
        const int c = conjuntos_->FieldByName(QStringLiteral("produto_%1").arg(k)).AsInteger();
        // Zeros are the padding written by `processar`; a pair therefore yields two codes.
        if (c > 0)
            codigos << c;
    }
    if (codigos.isEmpty())
        return;
    componentes::corrigirPeriodo(edtdtianalise, edtdtfanalise);
    bool recusado = false;
    const std::optional<int> cliente = camposPeriodo::codigo(edtcodclienteanalise, &recusado);
    if (recusado)
        return;
    // The items are closed before the sales they depend on. The filter is then set while the sales
    // set is closed, and the sales are opened before the items, so that the detail finds its
    // master.
    itens_->Close();
    receitas_->Close();
    const CondicaoSql c = CondicaoReceitasDoConjunto(TextoParaData(edtdtianalise->text()),
                                                     TextoParaData(edtdtfanalise->text()), cliente, codigos);
    receitas_->SetFilter(c.sql, c.valores);
    receitas_->SetFiltered(true);
    componentes::abrirComExibicao(*receitas_, QStringLiteral("cupom"));
    componentes::abrirComExibicao(*itens_, QStringLiteral("cupom1"));
    receitas_->First();
    // Index 1 is the "Receitas" page, added second in the constructor.
    pgprodsjuntos->setCurrentIndex(1);
    DBGrid9->setFocus();
}

void AbaAgrupamento::abrirCadastro()
{
    if (!itens_->Active() || itens_->IsEmpty())
        return;
    // Without this access right the method ends before the shared product table is touched.
    if (!AcessoOuRecusa(40))
        return;
    // Read from the items grid before the product table is closed and filtered.
    const int codigo = itens_->FieldByName(QStringLiteral("codigo")).AsInteger();
    DataSet& prod = tblprod();
    prod.Close();
    // Limits the table to products not marked as deleted, so the Locate below fails for a deleted
    // one and no editor opens. The filter stays on the table afterwards.
    prod.SetFilter(QStringLiteral("apagado<>true"));
    prod.SetFiltered(true);
    prod.Open();
    if (!prod.Locate(QStringLiteral("codigo"), codigo))
        return;
    productServices().EditProduct(codigo);
}

// Closes the detail before its master. The groups found are kept in memory and stay in the grid.
void AbaAgrupamento::fechar()
{
    itens_->Close();
    receitas_->Close();
}

// Returns true when the key has been used up and must not go on to the grid. The checks run from
// the specific grid to the general keys, so their order decides what a key does.
bool AbaAgrupamento::teclaDeVendas(QTableView* grade, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (grade == dbgridocorrencias && enter) {
        verReceitas();
        return true;
    }
    // The items grid takes only Enter here; its other keys, F2 and F5 included, are passed on.
    if (grade == DBGrid10) {
        if (enter)
            abrirCadastro();
        return enter;
    }
    switch (key) {
    // Exports whichever grid has the key, the groups or the sales.
    case Qt::Key_F2: tela_.Exportar(*grade); return true;
    case Qt::Key_F5: tela_.movimentosPeriodo->listagem(); return true;
    default: break;
    }
    // Past this point only the sales grid counts, and it needs a current row to read the sale
    // number from.
    if (grade != DBGrid9 || !receitas_->Active() || receitas_->IsEmpty())
        return false;
    const int numero = receitas_->FieldByName(QStringLiteral("numero")).AsInteger();
    if (enter) {
        AbrirVendaGravada(QString::number(numero));
        return true;
    }
    // The recorded-sale actions work on the sales table: on this sale, when
    // the period's list holds it.
    if (key != Qt::Key_F6 && key != Qt::Key_F7)
        return false;
    DataSet& cupom = tblcupomRelatorios();
    // Locate moves the shared table to this sale, which the two actions below rely on because
    // neither is given a number.
    if (cupom.Active() && cupom.Locate(QStringLiteral("numero"), numero)) {
        if (key == Qt::Key_F6)
            EstornarVendaGravada(false);
        else
            tela_.movimentos->refazerVenda();
    }
    // F6 and F7 count as handled even when the sale was not found, so nothing else reacts to them.
    return true;
}

// Receives the events of the client field and of the grids before they do. Returning true stops
// the event there; what isn't handled goes to the base class.
bool AbaAgrupamento::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == edtcodclienteanalise && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            camposPeriodo::buscarCliente(edtcodclienteanalise, edtnomeclienteanalise);
            return true;
        }
        // The cast gives null for the client field, so its other keys fall through to normal
        // editing.
        if (auto* g = qobject_cast<QTableView*>(watched); g && teclaDeVendas(g, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
