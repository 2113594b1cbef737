/*
 * Runs the report of products sold in a period and shows it with its summaries. processar() turns
 * the form into a FiltroProdutos, has ProcessarProdutos() work on the main and local databases,
 * and passes the result to carregar(). The figures reach the grids by two ways: products and
 * groups are read from the local `movprod1` table, while sellers, shifts, kinds of sale and
 * packages are copied from the returned structure into tables of their own. A double-click on a
 * summary stores a group or seller in the main screen and runs the report again; mostrar() clears
 * both.
 */
#include "cash/ui/AbaProdutosPeriodo.h"

#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/TabelasPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Fields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab of `pai` holding the grid (and its export button).
void paginaDaGrade(QTabWidget* pai, const QByteArray& nome, const QString& titulo, QTableView* grade,
                   QPushButton* exportar)
{
    // The grid and button were created under another parent and are moved into the page here, so
    // they show, hide and die with it.
    auto* w = new QWidget(pai);
    w->setObjectName(QString::fromLatin1(nome));
    grade->setParent(w);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(grade, 1);
    // A null button is allowed and leaves the grid the whole page.
    if (exportar) {
        exportar->setParent(w);
        l->addWidget(exportar, 0, Qt::AlignBottom);
    }
    pai->addTab(w, titulo);
}

} // namespace

// The six data sets belong to this tab. Two of them read the local database; the other four are
// created column by column in montarTabelas() and filled by carregar().
AbaProdutosPeriodo::AbaProdutosPeriodo(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), movprod1_(new DataSet(QStringLiteral("tblmovprod1"), this)),
      grupos_(new DataSet(QStringLiteral("qrresumolinhas"), this)),
      vendedores_(new DataSet(QStringLiteral("tbllistavendedor"), this)),
      turnos_(new DataSet(QStringLiteral("tblresumoprodturno"), this)),
      tipos_(new DataSet(QStringLiteral("qrresumotipovenda"), this)),
      embalagens_(new DataSet(QStringLiteral("qrresumovendaporembalagens"), this))
{
    setObjectName(QStringLiteral("tbprodutosgeral"));
    // Comes before the grids, whose models are built on these data sets.
    montarTabelas();
    // Made in the order the keyboard goes through them.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    auto* totais = new QHBoxLayout;
    // Both builders share the `totais` row, and montarResultados() must run second: it inserts its
    // buttons in front of what montarFiltros() has put there. It also creates the panel used in
    // the next statement.
    montarFiltros(*l, *totais);
    montarResultados(*totais);
    componentes::resultadosNoLayout(*l, *pnresumoprodgeral);
    // Added after the results so that the totals stand beneath them.
    l->addLayout(totais);
    // Nothing has been calculated yet; processar() shows the panel once there are figures.
    pnresumoprodgeral->hide();
}

// The report's tables: the products of the period and their summaries.
void AbaProdutosPeriodo::montarTabelas()
{
    using tabelasPeriodo::ColunaMemoria;
    movprod1_->SetDatabase(&dm().dblocal);
    movprod1_->SetTableName(QStringLiteral("movprod1"));
    grupos_->SetDatabase(&dm().dblocal);
    // Adds up the product rows of a group: two rows of one `linha` with `valor` 10 and 5 give one
    // line with 15. The coalesce sorts products with a null group as if the name were empty, which
    // puts them ahead of the named groups. The query stays closed until carregar() opens it, after
    // `movprod1` has been filled.
    grupos_->SetSQL(QStringLiteral(
        "select linha,sum(qtde) qtde,sum(custo) custo,sum(valor) valor,sum(qtde_cupom) qtde_cupom,sum(qtde_nfce) "
        "qtde_nfce,sum(vl_nfce) vl_nfce,sum(qtde_orcamento) qtde_orcamento,sum(vl_orcamento) vl_orcamento from "
        "movprod1 group by linha order by coalesce(linha,'')"));
    // The column order is binding: carregar() appends the sellers' values by position, not by
    // name. A column added or moved here needs the same change there.
    tabelasPeriodo::criar(*vendedores_,
                          {{"codigo", FieldType::Integer},
                           {"nome", FieldType::String, 40},
                           {"comissao", FieldType::Float},
                           {"vendas", FieldType::Float},
                           {"vl_comissao", FieldType::Float}},
                          {QStringLiteral("comissao"), QStringLiteral("vendas"), QStringLiteral("vl_comissao")});
    tabelasPeriodo::criarTurnos(*turnos_);
    tabelasPeriodo::criarTipos(*tipos_);
    // Also filled by position in carregar(), with seven values for these seven columns.
    tabelasPeriodo::criar(*embalagens_,
                          {{"codigo_embalagem", FieldType::Integer},
                           {"ref", FieldType::String, 20},
                           {"descricao", FieldType::String, 80},
                           {"un", FieldType::String, 6},
                           {"qtde", FieldType::Float},
                           {"custo", FieldType::Float},
                           {"venda", FieldType::Float}},
                          {});
    // The packages grid also lists `margem`, `lucro` and `lucratividade`, which are neither
    // created above nor filled by carregar(). This display link is the one other place where the
    // table is set up, so those columns depend on it.
    LigaExibicao(*embalagens_, QStringLiteral("qrresumovendaporembalagens"));
}

// The period, the kind of sale, the client and the product, "Processar
// relatório" and its progress into `l`; the totals and "ESC - Voltar" into
// `totais`.
void AbaProdutosPeriodo::montarFiltros(QVBoxLayout& l, QHBoxLayout& totais)
{
    using namespace componentes;
    edtdti = ui::dateField(this, "edtdti");
    edtdtf = ui::dateField(this, "edtdtf");
    edtdti->setText(PrimeiroDiaDoMes());
    edtdtf->setText(UltimoDiaDoMes());
    // The main screen is given these two fields because processar() calls its CorrigirDatas()
    // without arguments, before reading the dates back from them.
    tela_.edtdti = edtdti;
    tela_.edtdtf = edtdtf;
    auto* btperiodo = botao(this, "btperiodoprod", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    // The order of the captions matters: filtro() casts the chosen index straight to
    // TipoMovimento, so "Tele" is passed as 2 and "Tudo" as 3. Reordering them would change what
    // is selected.
    rgtipovendaprod = new RadioGroup(
        QStringLiteral("Tipo de movimento"),
        {QStringLiteral("Local"), QStringLiteral("Internet"), QStringLiteral("Tele"), QStringLiteral("Tudo")}, this, 4);
    rgtipovendaprod->setObjectName(QStringLiteral("rgtipovendaprod"));
    rgtipovendaprod->setItemIndex(3);
    edtcodigo = ui::textField(this, "edtcodigo", {.width = 80});
    // The name beside a code is there for the user; filtro() reads the code fields and ignores the
    // names.
    edtnome = ui::textField(this, "edtnome", {.access = ui::Access::Shown});
    edtcodprod = ui::textField(this, "edtcodprod", {.width = 80});
    edtdescricaoprod = ui::textField(this, "edtdescricaoprod", {.access = ui::Access::Shown});
    auto* btcliente = botao(this, "btclienteprod", QStringLiteral("..."));
    auto* btproduto = botao(this, "btprodutoprod", QStringLiteral("..."));
    for (QPushButton* b : {btcliente, btproduto})
        b->setFixedWidth(30);
    btprocessar = botao(this, "btprocessarprod", QStringLiteral("Processar relatório"));
    edtcustogeral = total(this, "edtcustogeral");
    edtvendageral = total(this, "edtvendageral");
    edtlucrogeral = total(this, "edtlucrogeral");
    auto* btvoltar = botao(this, "btvoltarprodgeral", QStringLiteral("ESC - Voltar"));
    for (QLineEdit* e : {edtdti, edtdtf, edtcodigo, edtcodprod})
        tela_.LigarCampo(e);
    // These two fields need the event filter for Enter, which looks up the client or product in
    // eventFilter().
    for (QLineEdit* e : {edtcodigo, edtcodprod}) {
        e->installEventFilter(this);
        camposPeriodo::semTeclasEspeciais(e);
    }
    connect(btperiodo, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdti, edtdtf); });
    connect(btcliente, &QPushButton::clicked, this, [this] { camposPeriodo::escolherCliente(edtcodigo, edtnome); });
    connect(btproduto, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherProduto(edtcodprod, edtdescricaoprod); });
    connect(btprocessar, &QPushButton::clicked, this, &AbaProdutosPeriodo::processar);
    connect(btvoltar, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);

    // Stays hidden between runs; processar() hands it to the objects that follow the progress.
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->hide();

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(this, QStringLiteral("Data início"), edtdti));
    filtros->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtf));
    filtros->addWidget(btperiodo, 0, Qt::AlignBottom);
    filtros->addWidget(rgtipovendaprod, 2);
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(rotulado(this, QStringLiteral("Cliente"), edtcodigo));
    codigos->addWidget(edtnome, 2, Qt::AlignBottom);
    codigos->addWidget(btcliente, 0, Qt::AlignBottom);
    codigos->addWidget(rotulado(this, QStringLiteral("Produto"), edtcodprod));
    codigos->addWidget(edtdescricaoprod, 2, Qt::AlignBottom);
    codigos->addWidget(btproduto, 0, Qt::AlignBottom);
    codigos->addWidget(btprocessar, 0, Qt::AlignBottom);
    l.addLayout(filtros);
    l.addLayout(codigos);
    l.addWidget(barra);
    // The stretch pushes the totals to the right. montarResultados() later inserts the export and
    // print buttons in front of it, so those end up on the left.
    totais.addStretch();
    totais.addWidget(rotulado(this, QStringLiteral("Custo R$"), edtcustogeral));
    totais.addWidget(rotulado(this, QStringLiteral("Valor de venda R$"), edtvendageral));
    totais.addWidget(rotulado(this, QStringLiteral("Lucro bruto R$"), edtlucrogeral));
    totais.addWidget(btvoltar, 0, Qt::AlignBottom);
}

// The products and their summaries by group, seller, shift, kind of sale
// and package; their export and print buttons start the totals' row.
void AbaProdutosPeriodo::montarResultados(QHBoxLayout& totais)
{
    using namespace componentes;
    pnresumoprodgeral = new QWidget(this);
    pnresumoprodgeral->setObjectName(QStringLiteral("pnresumoprodgeral"));
    auto* btexportar = botao(pnresumoprodgeral, "btexportarprodgeral", QStringLiteral("F2 - Exportar"));
    auto* btimprimir = botao(pnresumoprodgeral, "btimprimirprodgeral", QStringLiteral("F5 - Imprimir"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridresumoprodgeral); });
    connect(btimprimir, &QPushButton::clicked, this, &AbaProdutosPeriodo::imprimir);
    // The names are matched by position: products grid, tab widget, then the grids of groups,
    // sellers, shifts, kinds of sale and packages. Swapping two of them would give the widgets
    // each other's object names.
    const GradesProdutos grades = criarGrades(pnresumoprodgeral,
                                              {"dbgridresumoprodgeral", "pgcresumoprod", "DBGridlinhas",
                                               "DBGridlistavendedor", "DBGrid3", "DBGrid6", "DBGridresumoembalagens"},
                                              "");
    dbgridresumoprodgeral = grades.produtos;
    pgcresumoprod = grades.paginas;
    DBGridlinhas = grades.grupos;
    DBGridlistavendedor = grades.vendedores;
    DBGrid3 = grades.turnos;
    DBGrid6 = grades.tipos;
    DBGridresumoembalagens = grades.embalagens;
    tela_.LigarLayout(*dbgridresumoprodgeral, *grades.modeloProdutos, QStringLiteral("dbgridresumoprodgeralresumo.cnf"),
                      [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); });
    // criarGrades() does not do this part. Whoever calls it has to connect the grids to the screen
    // and install the event filter, or F2 will not export from them.
    for (QTableView* g :
         {dbgridresumoprodgeral, DBGridlinhas, DBGridlistavendedor, DBGrid3, DBGrid6, DBGridresumoembalagens}) {
        tela_.LigarGrade(g);
        g->installEventFilter(this);
    }

    auto* lp = new QVBoxLayout(pnresumoprodgeral);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(dbgridresumoprodgeral, 3);
    lp->addWidget(pgcresumoprod, 2);
    // Positions 0 and 1 put the buttons ahead of the stretch and totals already in the row.
    totais.insertWidget(0, btexportar);
    totais.insertWidget(1, btimprimir);
}

// Builds a full set of grids under `painel`, which owns the widgets and models. The models read
// this tab's data sets, so a second set made under another panel would show the same rows and move
// with the same current record. The pointers come back in a plain struct that owns nothing.
AbaProdutosPeriodo::GradesProdutos
AbaProdutosPeriodo::criarGrades(QWidget* painel, const std::array<const char*, 7>& nomes, const char* sufixo)
{
    using componentes::botao;
    using componentes::grade;
    // The suffix goes on the names of the export buttons and pages, while the names in `nomes` are
    // used as given. With "2", the groups page would be tbresumogrupos2.
    const auto nome = [sufixo](const char* n) { return QByteArray(n) + sufixo; };
    GradesProdutos g;
    g.produtos = grade(painel, nomes[0]);
    // This model is returned along with the grid because the caller still has to bind the saved
    // column layout to it.
    g.modeloProdutos = new GradeColunas(movprod1_,
                                        {{"ref", "Referência"},
                                         {"barra", "Cod.Barras"},
                                         {"descricao", "Descrição"},
                                         {"un", "UN"},
                                         {"qtde", "Venda Qtde."},
                                         {"custo", "Custo R$"},
                                         {"valor", "Valor R$"},
                                         {"marca", "Marca / Fábricante"},
                                         {"ncm", "NCM"},
                                         {"codigo", "Código"},
                                         {"qtde_cupom", "Qtde.Mov."},
                                         {"codigo_vendedor", "Vendedor"},
                                         {"nome_vendedor", "Nome do Vendedor"},
                                         {"linha", "Grupo"},
                                         {"lucro", "Lucro R$"}},
                                        painel);
    g.modeloProdutos->corDaFonte = componentes::apagadoEmVermelho;
    g.modeloProdutos->mostraEm(*g.produtos);

    g.paginas = new QTabWidget(painel);
    g.paginas->setObjectName(QString::fromLatin1(nomes[1]));
    g.grupos = grade(painel, nomes[2]);
    auto* grupos = new GradeColunas(grupos_,
                                    {{"linha", "Grupo"},
                                     {"qtde", "Qtde."},
                                     {"custo", "Custo R$"},
                                     {"valor", "Venda R$"},
                                     {"qtde_cupom", "Qtd.Mov."},
                                     {"qtde_nfce", "Qt.NFCe."},
                                     {"vl_nfce", "Vl.NFCe R$"},
                                     {"qtde_orcamento", "Qtd.Orçam."},
                                     {"vl_orcamento", "Vl.Orçam.R$"}},
                                    painel);
    // The width is requested by caption, not by field name, so this text has to stay the same as
    // the caption in the column list above. The same goes for the other summaries.
    grupos->aoTerColunas = [](QTableView& t) { GradeColunas::largura(t, "Grupo", 180); };
    grupos->mostraEm(*g.grupos);
    g.vendedores = grade(painel, nomes[3]);
    auto* vendedores = new GradeColunas(vendedores_,
                                        {{"codigo", "Código"},
                                         {"nome", "Nome do Vendedor"},
                                         {"comissao", "Comissão %"},
                                         {"vendas", "Vendas R$"},
                                         {"vl_comissao", "Comissão R$"}},
                                        painel);
    vendedores->aoTerColunas = [](QTableView& t) { GradeColunas::largura(t, "Nome do Vendedor", 260); };
    vendedores->mostraEm(*g.vendedores);
    g.turnos = grade(painel, nomes[4]);
    (new GradeColunas(turnos_,
                      {{"turno", "Turno Nr."},
                       {"data_abertura", "Dt,Abertura"},
                       {"hora_abertura", "Hr.Abertura"},
                       {"terminal", "Terminal"},
                       {"valor", "Valor R$"}},
                      painel))
        ->mostraEm(*g.turnos);
    g.tipos = grade(painel, nomes[5]);
    auto* tipos =
        new GradeColunas(tipos_, {{"desc_tipo", "Tipo de operação"}, {"qtde", "Qtde"}, {"total", "Total R$"}}, painel);
    tipos->aoTerColunas = [](QTableView& t) { GradeColunas::largura(t, "Tipo de operação", 220); };
    tipos->mostraEm(*g.tipos);
    g.embalagens = grade(painel, nomes[6]);
    auto* embalagens = new GradeColunas(embalagens_,
                                        {{"ref", "Referência"},
                                         {"descricao", "Descrição"},
                                         {"un", "UN"},
                                         {"qtde", "Qtde"},
                                         {"custo", "Custo R$"},
                                         {"margem", "Margem %"},
                                         {"venda", "Venda R$"},
                                         {"lucro", "Lucro R$"},
                                         {"lucratividade", "Lucratividade %"}},
                                        painel);
    embalagens->aoTerColunas = [](QTableView& t) { GradeColunas::largura(t, "Descrição", 240); };
    embalagens->mostraEm(*g.embalagens);

    // The QByteArray made by nome() lives until the end of this statement, so the pointer passed
    // on is good for the call and no longer.
    auto* exportarGrupos = botao(painel, nome("btexportargrupos").constData(), QStringLiteral("Exportar"));
    auto* exportarVendedores = botao(painel, nome("btexportarvendedores").constData(), QStringLiteral("Exportar"));
    auto* exportarEmbalagens = botao(painel, nome("btexportarembalagens").constData(), QStringLiteral("Exportar"));
    // The grid pointer is copied into the lambda, because `g` is a local that is gone by the time
    // the button is clicked.
    connect(exportarGrupos, &QPushButton::clicked, this, [this, t = g.grupos] { tela_.Exportar(*t); });
    connect(exportarVendedores, &QPushButton::clicked, this, [this, t = g.vendedores] { tela_.Exportar(*t); });
    connect(exportarEmbalagens, &QPushButton::clicked, this, [this, t = g.embalagens] { tela_.Exportar(*t); });
    paginaDaGrade(g.paginas, nome("tbresumogrupos"), QStringLiteral("Resumo por grupos"), g.grupos, exportarGrupos);
    paginaDaGrade(g.paginas, nome("tbresumovendedor"), QStringLiteral("Resumo de movimento por vendedor"), g.vendedores,
                  exportarVendedores);
    // Shifts and kinds of sale get no export button, but F2 on a grid with the event filter
    // exports it all the same.
    paginaDaGrade(g.paginas, nome("tbresumoturnos"), QStringLiteral("Turnos"), g.turnos, nullptr);
    paginaDaGrade(g.paginas, nome("tbresumotipos"), QStringLiteral("Resumo de tipos de venda"), g.tipos, nullptr);
    paginaDaGrade(g.paginas, nome("tbresumoembalagem"), QStringLiteral("Resumo por embalagem"), g.embalagens,
                  exportarEmbalagens);

    // A double-click on a shift or kind of sale also drills down by group: detalharGrupo() reads
    // the current row of the groups table, not the row that was clicked in those two grids.
    for (QTableView* t : {g.grupos, g.turnos, g.tipos})
        connect(t, &QTableView::doubleClicked, this, &AbaProdutosPeriodo::detalharGrupo);
    connect(g.vendedores, &QTableView::doubleClicked, this, &AbaProdutosPeriodo::detalharVendedor);
    return g;
}

void AbaProdutosPeriodo::mostrar()
{
    // Forgets an earlier drill-down. Without this, the next run would still be narrowed to the
    // last group or seller, with nothing on the form to show it.
    tela_.grupo.clear();
    tela_.vendedor.clear();
    pnresumoprodgeral->hide();
    pgcresumoprod->setCurrentIndex(0);
}

void AbaProdutosPeriodo::processar()
{
    // Done before filtro(), which reads the dates from the text of the fields.
    tela_.CorrigirDatas();
    const std::optional<FiltroProdutos> lido = filtro(edtdti, edtdtf, rgtipovendaprod, edtcodigo, edtcodprod);
    // A refused code stops the run before the tables are closed, so earlier results stay on
    // screen.
    if (!lido)
        return;
    const FiltroProdutos& f = *lido;

    // The local sets are closed before ProcessarProdutos() is given the local database. carregar()
    // opens them again afterwards, so the grids read the new rows.
    movprod1_->Close();
    grupos_->Close();
    // Declared outside the block so that the result outlives it.
    ProdutosPeriodo r;
    {
        // The block sets how long this object lives: its destructor runs at the closing brace,
        // before the tables are loaded, and also when the run ends in an exception.
        const componentes::RelatorioEmCurso emCurso(btprocessar, barra);
        r = ProcessarProdutos(dm().dbdados, dm().dblocal, f, componentes::progresso(barra));
    }
    carregar(r);
    edtcustogeral->setText(componentes::moeda(r.custo));
    edtvendageral->setText(componentes::moeda(r.valor));
    // Profit is worked out from the two displayed texts, so the three totals agree as shown. If
    // moeda() rounds to two decimals, a cost of 10.004 and sales of 20.006 show as 10.00 and 20.01
    // and give 10.01, where the raw figures would give 10.00.
    edtlucrogeral->setText(
        componentes::moeda(TextoParaValor(edtvendageral->text()) - TextoParaValor(edtcustogeral->text())));
    // Shown before the focus is set, since a grid inside a hidden panel cannot take the keyboard.
    // With the focus there, F2 works at once.
    pnresumoprodgeral->show();
    dbgridresumoprodgeral->setFocus();
}

// The fields come in as parameters, so the same reading serves another set of fields. Group and
// seller are the exception: they come from the main screen. The result is empty when the client or
// product code is refused.
std::optional<FiltroProdutos> AbaProdutosPeriodo::filtro(QLineEdit* inicio, QLineEdit* fim, RadioGroup* tipo,
                                                         QLineEdit* cliente, QLineEdit* produto) const
{
    FiltroProdutos f;
    f.inicio = TextoParaData(inicio->text());
    f.fim = TextoParaData(fim->text());
    // Clamping keeps the cast within the four kinds: -1, the usual index for no choice, becomes 0
    // ("Local"), and anything above 3 becomes 3 ("Tudo").
    f.tipo = static_cast<TipoMovimento>(std::clamp(tipo->itemIndex(), 0, 3));
    bool recusado = false;
    f.cliente = camposPeriodo::codigo(cliente, &recusado);
    // The flag is checked after each code, so a refused client ends the reading before the product
    // field is looked at.
    if (recusado)
        return std::nullopt;
    f.produto = camposPeriodo::codigo(produto, &recusado);
    if (recusado)
        return std::nullopt;
    f.grupo = tela_.grupo;
    // With no seller chosen the field keeps its default instead of becoming 0, which toInt() would
    // give for an empty text.
    if (!tela_.vendedor.isEmpty())
        f.vendedor = tela_.vendedor.toInt();
    return f;
}

void AbaProdutosPeriodo::carregar(const ProdutosPeriodo& r)
{
    // Closed here as well as in processar(), so loading does not rely on the caller having done
    // it; opening afresh makes the sets read the current rows.
    movprod1_->Close();
    grupos_->Close();
    componentes::abrirComExibicao(*movprod1_, QStringLiteral("movprod1"));
    // The display name passed here differs from the data set's own name, qrresumolinhas, so
    // renaming one does not carry over to the other.
    componentes::abrirComExibicao(*grupos_, QStringLiteral("qrresumolinhasturno"));
    // Emptied first, or the sellers of successive runs would pile up in the table.
    tabelasPeriodo::esvaziar(*vendedores_);
    // The values follow the column order set in montarTabelas(). The commission percentage is
    // passed as it is, while the two amounts go through ColunaDaMoeda().
    for (const VendedorPeriodo& v : r.vendedores)
        tabelasPeriodo::acrescentar(
            *vendedores_, {v.codigo, v.nome, v.comissao, ColunaDaMoeda(v.vendas), ColunaDaMoeda(v.vl_comissao)});
    // Back to the first row after appending, because detalharVendedor() takes the seller from the
    // current record.
    vendedores_->First();
    tabelasPeriodo::preencherTurnos(*turnos_, r.turnos);
    tabelasPeriodo::preencherTipos(*tipos_, r.tipos);
    tabelasPeriodo::esvaziar(*embalagens_);
    for (const EmbalagemProdutos& e : r.embalagens)
        tabelasPeriodo::acrescentar(
            *embalagens_, {e.codigo, e.ref, e.descricao, e.un, e.qtde, ColunaDaMoeda(e.custo), ColunaDaMoeda(e.venda)});
    embalagens_->First();
    // Done last, so the products grid, which gets the focus after a run, starts at its top row.
    movprod1_->First();
}

void AbaProdutosPeriodo::detalharGrupo()
{
    // A double-click can arrive from the shifts or kinds grid while there are no groups, so the
    // groups table is checked here.
    if (!grupos_->Active() || grupos_->IsEmpty())
        return;
    const QString linha = grupos_->FieldByName(QStringLiteral("linha")).AsString();
    // Products without a group cannot be drilled into: an empty `grupo` is the state mostrar()
    // sets for no drill-down.
    if (linha.isEmpty())
        return;
    // A seller chosen earlier is kept, so the drill-downs add up: a double-click on a group and
    // then on a seller puts both into the next filter.
    tela_.grupo = linha;
    processar();
}

void AbaProdutosPeriodo::detalharVendedor()
{
    if (!vendedores_->Active() || vendedores_->IsEmpty())
        return;
    const QString codigo = vendedores_->FieldByName(QStringLiteral("codigo")).AsString();
    if (codigo.isEmpty())
        return;
    // Kept as text in the main screen; filtro() turns it back into a number. A group chosen
    // earlier stays in force.
    tela_.vendedor = codigo;
    processar();
}

RelatorioLista AbaProdutosPeriodo::relatorio() const
{
    // The totals are passed as the text processar() has already formatted, so the printed figures
    // match those on screen.
    return relatorio(
        {edtdti->text(), edtdtf->text(), edtcustogeral->text(), edtvendageral->text(), edtlucrogeral->text()});
}

// The heading texts and totals come from the caller, while the rows are read from the products
// table.
RelatorioLista AbaProdutosPeriodo::relatorio(const Cabecalho& c) const
{
    RelatorioLista r;
    r.titulo = QStringLiteral("Relação do resumo de produtos vendidos");
    r.cabecalho = {QStringLiteral("Data: ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                   QStringLiteral("Do período de ") + c.inicio + QStringLiteral(" a ") + c.fim};
    // The two numbers are start and width, and a column starts 2 after the end of the one before:
    // 0 + 70 + 2 = 72, then 72 + 250 + 2 = 324, up to 654 + 64 = 718. Widening a column means
    // moving those to its right. The flag is true for the quantity and money columns.
    r.colunas = {{"Referência", 0, 70, false}, {"Descrição do Produto", 72, 250, false},
                 {"UN", 324, 24, false},       {"Marca / Fábrica", 350, 110, false},
                 {"Qtde", 462, 60, true},      {"Custo R$", 524, 62, true},
                 {"Venda R$", 588, 64, true},  {"Lucro R$", 654, 64, true}};
    // With the table closed the report still has its heading and footer, but no rows.
    if (movprod1_->Active()) {
        // Reads by row index and so leaves the current record, and the grid, where they are. A
        // field the table lacks gives an empty cell.
        const auto texto = [this](int linha, const char* campo) {
            const int c = movprod1_->FieldNames().indexOf(QLatin1String(campo));
            return c < 0 ? QString() : movprod1_->DisplayTextAt(linha, c).trimmed();
        };
        // A row must supply eight cells, as many as there are columns above.
        for (int i = 0; i < movprod1_->RecordCount(); ++i)
            r.linhas.push_back(
                {texto(i, "ref"), texto(i, "descricao"), texto(i, "un"), texto(i, "linha"),
                 FormataQtde(movprod1_->ValueAt(i, movprod1_->FieldNames().indexOf("qtde"))).trimmed(),
                 componentes::moeda(movprod1_->ValueAt(i, movprod1_->FieldNames().indexOf("custo")).toDouble()),
                 componentes::moeda(movprod1_->ValueAt(i, movprod1_->FieldNames().indexOf("valor")).toDouble()),
                 texto(i, "lucro")});
    }
    // The footer repeats the totals handed in; it does not add up the rows listed.
    r.rodape = {{QStringLiteral("Valor R$"), c.venda},
                {QStringLiteral("Custo R$"), c.custo},
                {QStringLiteral("Lucro bruto R$"), c.lucro}};
    return r;
}

// The report is built again for each print, from the rows loaded at that moment.
void AbaProdutosPeriodo::imprimir() { VisualizarRelatorioLista(relatorio()); }

void AbaProdutosPeriodo::fechar()
{
    // Releases the two sets that read the local database. The other summaries keep their rows
    // until the next carregar() replaces them.
    movprod1_->Close();
    grupos_->Close();
}

bool AbaProdutosPeriodo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter searches for the typed client, whereas in the product field it opens the same choice
    // as the "..." button. Returning true keeps the key from going on to the field.
    if (watched == edtcodigo && enter) {
        camposPeriodo::buscarCliente(edtcodigo, edtnome);
        return true;
    }
    if (watched == edtcodprod && enter) {
        camposPeriodo::escolherProduto(edtcodprod, edtdescricaoprod);
        return true;
    }
    // Exports the grid that received the key, be it the products or a summary. In a code field the
    // cast gives null and F2 is passed on.
    if (key == Qt::Key_F2)
        if (auto* g = qobject_cast<QTableView*>(watched)) {
            tela_.Exportar(*g);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}
