/*
 * Analyses the products sold in a period by weekday and hour, and shows them in grids that work
 * over the data sets of the products report. processar takes that report's own filter, adds the
 * day and the hour, runs the analysis and hands the result back to the products tab to load, so
 * the two tabs share what they show. Only the cost, sale and profit totals belong to this tab, and
 * printing passes them with the period to the products report. The products tab therefore has to
 * exist before this one is built.
 */
#include "cash/ui/AbaHorario.h"

#include "cash/AnaliseHorario.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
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

// The name beside a code: shown, never typed in.
void soLeitura(QLineEdit* e)
{
    // Disabling also takes the field out of the Tab order, which read-only alone would not do.
    // Code can still fill it with setText.
    e->setReadOnly(true);
    e->setEnabled(false);
}

} // namespace

AbaHorario::AbaHorario(Tfrmresumocaixa& tela, QWidget* parent) : QWidget(parent), tela_(tela)
{
    setObjectName(QStringLiteral("tbhorario"));
    // Made in the order the keyboard goes through them.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    montarFiltros(*l);
    // Made before the results but placed below them: Qt's default Tab order follows creation,
    // while the position on screen follows the order of the calls on the layout.
    QLayout* totais = montarTotais();
    montarResultados();
    componentes::resultadosNoLayout(*l, *Panel2);
    l->addLayout(totais);
    // Only the results are hidden. The totals and "ESC - Voltar" are children of the tab itself
    // and stay visible before the first run.
    Panel2->hide();
}

// The period, the client and the product; the day, the hour and the kind
// of sale; "Processar" and its progress.
void AbaHorario::montarFiltros(QVBoxLayout& l)
{
    using namespace componentes;
    edtdtianalisehr = ui::dateField(this, "edtdtianalisehr");
    edtdtfanalisehr = ui::dateField(this, "edtdtfanalisehr");
    edtdtianalisehr->setText(PrimeiroDiaDoMes());
    edtdtfanalisehr->setText(UltimoDiaDoMes());
    auto* btperiodo = botao(this, "SpeedButton3", QStringLiteral("..."));
    edtcodclienteanalisehr = ui::textField(this, "edtcodclienteanalisehr", {.width = 80});
    edtnomeclienteanalisehr = ui::textField(this, "edtnomeclienteanalisehr");
    auto* btcliente = botao(this, "SpeedButton4", QStringLiteral("..."));
    edtcodprodanalisehr = ui::textField(this, "edtcodprodanalisehr", {.width = 80});
    edtdescprodanalisehr = ui::textField(this, "edtdescprodanalisehr");
    for (QLineEdit* e : {edtnomeclienteanalisehr, edtdescprodanalisehr})
        soLeitura(e);
    auto* btproduto = botao(this, "SpeedButton5", QStringLiteral("..."));
    for (QPushButton* b : {btperiodo, btcliente, btproduto})
        b->setFixedWidth(30);
    // The two name fields are left out: they are disabled, and get their text from the client and
    // product lookups.
    for (QLineEdit* e : {edtdtianalisehr, edtdtfanalisehr, edtcodclienteanalisehr, edtcodprodanalisehr})
        tela_.LigarCampo(e);
    // The dates get their correction from this call; this tab's eventFilter has no branch for
    // them.
    camposPeriodo::ligarCorrecao(edtdtianalisehr, edtdtfanalisehr);
    for (QLineEdit* e : {edtcodclienteanalisehr, edtcodprodanalisehr}) {
        e->installEventFilter(this);
        camposPeriodo::semTeclasEspeciais(e);
    }
    connect(btperiodo, &QPushButton::clicked, this,
            [this] { tela_.EscolherPeriodo(edtdtianalisehr, edtdtfanalisehr); });
    connect(btcliente, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherCliente(edtcodclienteanalisehr, edtnomeclienteanalisehr); });
    connect(btproduto, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherProduto(edtcodprodanalisehr, edtdescprodanalisehr); });

    // The positions matter more than the texts: processar turns item 0 into day 7, keeps items 1
    // to 6 as they are, and reads item 7, the default, as no limit on the day.
    rgdiaanalisehr =
        new RadioGroup(QStringLiteral("Dia:"),
                       {QStringLiteral("Domingo"), QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
                        QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"), QStringLiteral("Sexta-Feira"),
                        QStringLiteral("Sábado"), QStringLiteral("Todos")},
                       this, 4);
    rgdiaanalisehr->setObjectName(QStringLiteral("rgdiaanalisehr"));
    rgdiaanalisehr->setItemIndex(7);
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QStringLiteral("%1h").arg(h, 2, 10, QLatin1Char('0'));
    horas << QStringLiteral("Todos");
    rghoraanalisehr = new RadioGroup(QStringLiteral("Horário"), horas, this, 13);
    rghoraanalisehr->setObjectName(QStringLiteral("rghoraanalisehr"));
    rghoraanalisehr->setItemIndex(24);
    // The group itself is passed to the products report's filter, which reads the choice. The
    // default is the last item, "Tudo".
    rgtipomovanalisehr = new RadioGroup(
        QStringLiteral("Tipo de movimento"),
        {QStringLiteral("Local"), QStringLiteral("Internet"), QStringLiteral("Tele"), QStringLiteral("Tudo")}, this, 4);
    rgtipomovanalisehr->setObjectName(QStringLiteral("rgtipomovanalisehr"));
    rgtipomovanalisehr->setItemIndex(3);
    btprocessaranalisehr = botao(this, "btprocessaranalisehr", QStringLiteral("Processar"));
    connect(btprocessaranalisehr, &QPushButton::clicked, this, &AbaHorario::processar);
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("barraanalisehr"));
    barra_->hide();

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(this, QStringLiteral("Data início"), edtdtianalisehr));
    filtros->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtfanalisehr));
    filtros->addWidget(btperiodo, 0, Qt::AlignBottom);
    filtros->addSpacing(8);
    filtros->addWidget(rotulado(this, QStringLiteral("Cliente"), edtcodclienteanalisehr));
    filtros->addWidget(edtnomeclienteanalisehr, 2, Qt::AlignBottom);
    filtros->addWidget(btcliente, 0, Qt::AlignBottom);
    filtros->addSpacing(8);
    filtros->addWidget(rotulado(this, QStringLiteral("Produto"), edtcodprodanalisehr));
    filtros->addWidget(edtdescprodanalisehr, 2, Qt::AlignBottom);
    filtros->addWidget(btproduto, 0, Qt::AlignBottom);
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(rgdiaanalisehr, 3);
    escolhas->addWidget(rghoraanalisehr, 7);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(rgtipomovanalisehr, 1);
    tipo->addWidget(btprocessaranalisehr, 0, Qt::AlignBottom);
    tipo->addStretch(1);
    l.addLayout(filtros);
    l.addLayout(escolhas);
    l.addLayout(tipo);
    l.addWidget(barra_);
}

// Cost, sales and profit of what was found, and "ESC - Voltar".
QLayout* AbaHorario::montarTotais()
{
    using namespace componentes;
    edtcustoanalisehr = total(this, "edtcustoanalisehr");
    edtvendaanalisehr = total(this, "edtvendaanalisehr");
    edtlucroanalisehr = total(this, "edtlucroanalisehr");
    auto* btvoltar = botao(this, "BitBtn18", QStringLiteral("ESC - Voltar"));
    // The receiver is the whole screen and not this tab, so the button closes the form.
    connect(btvoltar, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);

    // Made without a parent: the constructor's addLayout takes ownership of it. The fields and the
    // button are already children of the tab.
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(rotulado(this, QStringLiteral("Custo R$"), edtcustoanalisehr));
    totais->addWidget(rotulado(this, QStringLiteral("Valor de venda R$"), edtvendaanalisehr));
    totais->addWidget(rotulado(this, QStringLiteral("Lucro bruto R$"), edtlucroanalisehr));
    totais->addWidget(btvoltar, 0, Qt::AlignBottom);
    return totais;
}

// The results, over the products report's data sets.
void AbaHorario::montarResultados()
{
    using namespace componentes;
    // Dereferenced while the tab is being built, so the screen has to create its products tab
    // first.
    AbaProdutosPeriodo& produtos = *tela_.produtosPeriodo;
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* btexportar = botao(Panel2, "btexportaranalisehr", QStringLiteral("F2 - Exportar"));
    auto* btimprimir = botao(Panel2, "btimprimiranalisehr", QStringLiteral("F5 - Imprimir"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGrid12); });
    connect(btimprimir, &QPushButton::clicked, this, &AbaHorario::imprimir);
    // The products report makes the grids over its own data sets, and this tab only keeps the
    // pointers. A run here therefore changes the rows the products tab shows as well.
    const AbaProdutosPeriodo::GradesProdutos grades = produtos.criarGrades(
        Panel2, {"DBGrid12", "PageControl2", "DBGrid13", "DBGrid14", "DBGrid15", "DBGrid16", "DBGrid17"}, "hr");
    grades.modeloProdutos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); };
    DBGrid12 = grades.produtos;
    PageControl2 = grades.paginas;
    DBGrid13 = grades.grupos;
    DBGrid14 = grades.vendedores;
    DBGrid15 = grades.turnos;
    DBGrid16 = grades.tipos;
    DBGrid17 = grades.embalagens;
    // DBGrid17 is not in this list, and its Esc is handled in eventFilter instead. All six grids
    // are in the next loop, so F2 works in each of them.
    for (QTableView* g : {DBGrid12, DBGrid13, DBGrid14, DBGrid15, DBGrid16})
        tela_.LigarGrade(g);
    for (QTableView* g : {DBGrid12, DBGrid13, DBGrid14, DBGrid15, DBGrid16, DBGrid17})
        g->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btexportar);
    botoes->addWidget(btimprimir);
    botoes->addStretch();
    auto* lp = new QVBoxLayout(Panel2);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addLayout(botoes);
    lp->addWidget(DBGrid12, 3);
    lp->addWidget(PageControl2, 2);
}

// Reads the filters, runs the analysis and loads the result into the shared data sets. It stops
// early, with the previous results untouched, when the filter can't be read.
void AbaHorario::processar()
{
    // Has to come before the filter is read from the same two fields.
    componentes::corrigirPeriodo(edtdtianalisehr, edtdtfanalisehr);
    // The drill-downs of the products report narrow this tab too.
    const std::optional<FiltroProdutos> lido = tela_.produtosPeriodo->filtro(
        edtdtianalisehr, edtdtfanalisehr, rgtipomovanalisehr, edtcodclienteanalisehr, edtcodprodanalisehr);
    // No filter came back, so nothing is run, and the grids and totals stay as they were.
    if (!lido)
        return;
    FiltroHorario f;
    f.produtos = *lido;
    // "Domingo" is the first item and the seventh ISO day.
    if (const int dia = rgdiaanalisehr->itemIndex(); dia >= 0 && dia < 7)
        f.diaDaSemana = dia == 0 ? 7 : dia;
    if (const int hora = rghoraanalisehr->itemIndex(); hora >= 0 && hora < 24)
        f.hora = hora;

    // Declared outside the block because the result is still needed after emCurso has ended.
    ProdutosPeriodo r;
    {
        const componentes::RelatorioEmCurso emCurso(btprocessaranalisehr, barra_);
        r = ProcessarAnaliseHorario(dm().dbdados, dm().dblocal, f, componentes::progresso(barra_));
    }
    // The rows go into the products report's data sets, which the grids of this tab also show.
    tela_.produtosPeriodo->carregar(r);
    edtcustoanalisehr->setText(componentes::moeda(r.custo));
    edtvendaanalisehr->setText(componentes::moeda(r.valor));
    // Worked out from the two texts just written, so the three figures agree on screen. With a
    // cost of 10.004 and sales of 20.006 the fields show 10,00 and 20,01 and the profit is 10,01,
    // where the unrounded difference would show 10,00. Both fields must be filled before this.
    edtlucroanalisehr->setText(
        componentes::moeda(TextoParaValor(edtvendaanalisehr->text()) - TextoParaValor(edtcustoanalisehr->text())));
    Panel2->show();
    DBGrid12->setFocus();
}

// The five texts go by position: start, end, cost, sales, profit. They are all strings, so the
// compiler would not notice two of them swapped. They are read from the fields as they stand at
// the time of the call.
RelatorioLista AbaHorario::relatorio() const
{
    return tela_.produtosPeriodo->relatorio({edtdtianalisehr->text(), edtdtfanalisehr->text(),
                                             edtcustoanalisehr->text(), edtvendaanalisehr->text(),
                                             edtlucroanalisehr->text()});
}

void AbaHorario::imprimir() { VisualizarRelatorioLista(relatorio()); }

// Handles keys in the two code fields and the six grids. Returning true stops the key there, so
// the screen doesn't act on it a second time.
bool AbaHorario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtcodclienteanalisehr && enter) {
        camposPeriodo::buscarCliente(edtcodclienteanalisehr, edtnomeclienteanalisehr);
        return true;
    }
    // Enter here does the same as the "..." button of the product, while the client's Enter calls
    // buscarCliente, a different function from its button's.
    if (watched == edtcodprodanalisehr && enter) {
        camposPeriodo::escolherProduto(edtcodprodanalisehr, edtdescprodanalisehr);
        return true;
    }
    if (watched == DBGrid17 && key == Qt::Key_Escape) {
        tela_.Fechar();
        return true;
    }
    // The cast picks out the grids, and the one with the focus is exported. In the code fields it
    // gives null, and F2 goes on to the base class.
    if (key == Qt::Key_F2)
        if (auto* g = qobject_cast<QTableView*>(watched)) {
            tela_.Exportar(*g);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}
