/*
 * Runs the sales curve for a period and shows its products in a grid that can be sorted, printed,
 * exported or opened in the product editor. processar passes the dates and the fiscal choice to
 * ProcessarCurvaABC and writes the totals it returns into the footer fields; ordenar then selects
 * the rows from the local table prodabc. Choosing another order only repeats that select, without
 * a new run. Grid, report and editor all read the one dataset prodabc_, which is closed before a
 * run and opened again after it.
 */
#include "cash/ui/AbaEstatistica.h"

#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"
#include "pos/NeighbourServices.h"
#include "core/ui/kit/Fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

// Turns a position in the "Ordenação" group into an order by text, so this array must stay in step
// with the captions given to rgordemabc in montarResultados: item 2 is "Lucro" there and "lucro
// desc,codigo" here. The trailing codigo breaks ties, so products with equal figures keep a steady
// order.
QString AbaEstatistica::OrdemDoItem(int item)
{
    // "Quantidade", "Valor - Curva ABC", "Lucro", "Lucratividade", "Custo":
    // the largest first; "Descrição", "Referência", "Cód.Barras" from A.
    static const char* const ordens[] = {
        "qtde desc,codigo",  kOrdemCurvaABC,     "lucro desc,codigo", "lucratividade desc,codigo",
        "custo desc,codigo", "descricao,codigo", "ref,codigo",        "barra,codigo"};
    // The clamp keeps the index inside the eight entries: -1 becomes 0 and sorts by quantity, 9
    // becomes 7 and sorts by bar code.
    return QString::fromLatin1(ordens[std::clamp(item, 0, 7)]);
}

AbaEstatistica::AbaEstatistica(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), prodabc_(new DataSet(QStringLiteral("tblprodabc"), this))
{
    setObjectName(QStringLiteral("tbestatistica"));
    prodabc_->SetDatabase(&dm().dblocal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(montarPeriodo());
    montarResultados();
    componentes::resultadosNoLayout(*l, *pnestatistico);
    pnestatistico->hide();
}

// The period, "Processar" with its progress, the fiscal choice and "ESC - Voltar".
QLayout* AbaEstatistica::montarPeriodo()
{
    using namespace componentes;
    edtdti_estatistica = ui::dateField(this, "edtdti_estatistica");
    edtdtf_estatistica = ui::dateField(this, "edtdtf_estatistica");
    edtdti_estatistica->setText(PrimeiroDiaDoMes());
    edtdtf_estatistica->setText(UltimoDiaDoMes());
    auto* btbuscadata = botao(this, "btbuscadata_estatistica", QStringLiteral("..."));
    btbuscadata->setFixedWidth(30);
    btprocessar_estatistica = botao(this, "btprocessar_estatistica", QStringLiteral("Processar"));
    auto* btvolta = botao(this, "btvoltaestatistico", QStringLiteral("ESC - Voltar"));
    cbfiscal = new QCheckBox(QStringLiteral("Processar relatório Fiscal"), this);
    cbfiscal->setObjectName(QStringLiteral("cbfiscal"));
    // Without focus, a click on this box leaves the cursor in the date field, so it causes no
    // FocusOut and no date correction.
    cbfiscal->setFocusPolicy(Qt::NoFocus);
    barra_estatistica = new QProgressBar(this);
    barra_estatistica->setObjectName(QStringLiteral("barra_estatistica"));
    barra_estatistica->hide();
    // Qt calls the filter installed last first, so this tab sees the key before the screen does
    // and, by returning true, keeps the screen from handling it too.
    for (QLineEdit* e : {edtdti_estatistica, edtdtf_estatistica}) {
        tela_.LigarCampo(e);
        e->installEventFilter(this); // after the screen's: ENTER in the end date runs "Processar"
    }
    connect(btbuscadata, &QPushButton::clicked, this,
            [this] { tela_.EscolherPeriodo(edtdti_estatistica, edtdtf_estatistica); });
    connect(btprocessar_estatistica, &QPushButton::clicked, this, &AbaEstatistica::processar);
    connect(btvolta, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(rotulado(this, QStringLiteral("Início"), edtdti_estatistica));
    periodo->addWidget(rotulado(this, QStringLiteral("Fim"), edtdtf_estatistica));
    periodo->addWidget(btbuscadata, 0, Qt::AlignBottom);
    periodo->addWidget(btprocessar_estatistica, 0, Qt::AlignBottom);
    periodo->addWidget(barra_estatistica, 1, Qt::AlignBottom);
    periodo->addStretch();
    periodo->addWidget(cbfiscal, 0, Qt::AlignBottom);
    periodo->addWidget(btvolta, 0, Qt::AlignBottom);
    return periodo;
}

// The products in the chosen order with their curve, the buttons on them
// and the totals.
void AbaEstatistica::montarResultados()
{
    using namespace componentes;
    pnestatistico = new QWidget(this);
    pnestatistico->setObjectName(QStringLiteral("pnestatistico"));
    DBGridabc = grade(pnestatistico, "DBGridabc");
    // Pairs dataset fields with captions. The caption is also the key for the width set below, so
    // a renamed "Descrição" must be renamed in the largura call as well.
    auto* colunas = new GradeColunas(prodabc_,
                                     {{"codigo", "Código"},
                                      {"ref", "Referência"},
                                      {"descricao", "Descrição"},
                                      {"un", "UN"},
                                      {"qtde", "Qtd,Vendida"},
                                      {"venda", "Vl. vendas R$"},
                                      {"custo", "Vl.Custo R$"},
                                      {"lucro", "Lucro R$"},
                                      {"lucratividade", "Lucratividade %"},
                                      {"estoque", "Estoque"},
                                      {"barra", "Cod.Barras"},
                                      {"marca", "Marca / Fábrica"},
                                      {"percentual_venda", "Perc.Venda %"},
                                      {"curva", "Curva"},
                                      {"ncm", "NCM"},
                                      {"cest", "CEST"},
                                      {"SIMPLES", "SIMPLES R$"},
                                      {"ICMS_PIS_COFINS", "ICMS/PIS/COFINS"},
                                      {"tributos", "SIMPLES Estimado R$"}},
                                     this);
    // Gives the text colour of a row. The shared apagadoEmVermelho check comes first and its
    // colour wins, so a row it marks does not show its class. Otherwise A is green, B is blue, and
    // another or empty curve ends in black.
    colunas->corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        if (const std::optional<QColor> apagado = componentes::apagadoEmVermelho(d, linha))
            return apagado;
        const QString curva = d.ValueAt(linha, d.FieldNames().indexOf(QStringLiteral("curva"))).toString();
        if (curva == QLatin1String("A"))
            return QColor(0, 128, 0);
        if (curva == QLatin1String("B"))
            return QColor(0, 0, 128);
        return QColor(Qt::black);
    };
    colunas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 240); };
    colunas->mostraEm(*DBGridabc);
    tela_.LigarGrade(DBGridabc);
    DBGridabc->installEventFilter(this);
    connect(DBGridabc, &QTableView::doubleClicked, this, &AbaEstatistica::alterar);

    rgordemabc =
        new RadioGroup(QStringLiteral("Ordenação"),
                       {QStringLiteral("Quantidade"), QStringLiteral("Valor - Curva ABC"), QStringLiteral("Lucro"),
                        QStringLiteral("Lucratividade"), QStringLiteral("Custo"), QStringLiteral("Descrição"),
                        QStringLiteral("Referência"), QStringLiteral("Cód.Barras")},
                       pnestatistico, 8);
    rgordemabc->setObjectName(QStringLiteral("rgordemabc"));
    // Chosen before the connect, so building the tab cannot call ordenar before there has been a
    // run.
    rgordemabc->setItemIndex(1);
    connect(rgordemabc, &RadioGroup::itemIndexChanged, this, &AbaEstatistica::ordenar);
    auto* btaltera = botao(pnestatistico, "btaltera", QStringLiteral("ENTER - Alterar"));
    auto* btimprimir = botao(pnestatistico, "btimprimir_estatistico", QStringLiteral("F5 - Imprimir"));
    auto* btexportar = botao(pnestatistico, "btexportar_estatistico", QStringLiteral("F2 - Exportar"));
    connect(btaltera, &QPushButton::clicked, this, &AbaEstatistica::alterar);
    connect(btimprimir, &QPushButton::clicked, this, &AbaEstatistica::imprimir);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGridabc); });
    edtcusto_estatistico = total(pnestatistico, "edtcusto_estatistico");
    edtvenda_estatistico = total(pnestatistico, "edtvenda_estatistico");
    edtlucro_estatistico = total(pnestatistico, "edtlucro_estatistico");
    edtlucratividade_estatistico = total(pnestatistico, "edtlucratividade_estatistico", 90);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btaltera, 0, Qt::AlignBottom);
    rodape->addWidget(btimprimir, 0, Qt::AlignBottom);
    rodape->addWidget(btexportar, 0, Qt::AlignBottom);
    rodape->addStretch();
    rodape->addWidget(rotulado(pnestatistico, QStringLiteral("Custo R$"), edtcusto_estatistico));
    rodape->addWidget(rotulado(pnestatistico, QStringLiteral("Valor de venda R$"), edtvenda_estatistico));
    rodape->addWidget(rotulado(pnestatistico, QStringLiteral("Lucro bruto R$"), edtlucro_estatistico));
    rodape->addWidget(rotulado(pnestatistico, QStringLiteral("Lucratividade %"), edtlucratividade_estatistico));
    auto* lp = new QVBoxLayout(pnestatistico);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(rgordemabc);
    lp->addWidget(DBGridabc, 1);
    lp->addLayout(rodape);
}

void AbaEstatistica::corrigirDatas() { componentes::corrigirPeriodo(edtdti_estatistica, edtdtf_estatistica); }

void AbaEstatistica::processar()
{
    // ENTER in the end date starts the run while that field still has the focus, so no FocusOut
    // has corrected its text yet. Without this call TextoParaData could be given an invalid date.
    corrigirDatas();
    FiltroCurvaABC f;
    f.inicio = TextoParaData(edtdti_estatistica->text());
    f.fim = TextoParaData(edtdtf_estatistica->text());
    f.fiscal = cbfiscal->isChecked();
    f.hoje = Clock::today();

    // The grid's select must not stay open on prodabc while the run works on that table; ordenar
    // opens it again at the end.
    prodabc_->Close();
    CurvaABC r;
    {
        // Lives only for this block, so the button and the bar are released before the results
        // appear, and also if the run throws. The result r is declared outside because the totals
        // are read after it.
        const componentes::RelatorioEmCurso emCurso(btprocessar_estatistica, barra_estatistica);
        r = ProcessarCurvaABC(dm().dbdados, dm().dblocal, f, componentes::progresso(barra_estatistica));
    }

    edtcusto_estatistico->setText(componentes::moeda(r.custo));
    edtvenda_estatistico->setText(componentes::moeda(r.venda));
    // The profit is worked out here: sales of 150,00 and a cost of 100,00 give 50,00. The
    // percentage comes ready from the run.
    edtlucro_estatistico->setText(componentes::moeda(r.venda - r.custo));
    edtlucratividade_estatistico->setText(componentes::moeda(r.lucratividade));
    pnestatistico->show();
    // Each run goes back to the curve order. ordenar is still called directly, because the index
    // may already be 1 and then no change signal can be counted on to load the rows.
    rgordemabc->setItemIndex(1);
    ordenar();
    DBGridabc->setFocus();
}

// The database does the sorting: the dataset is closed, given a new select and opened again. With
// "Descrição" chosen, item 5, the statement ends in "order by descricao,codigo".
void AbaEstatistica::ordenar()
{
    prodabc_->Close();
    prodabc_->SetSQL(QStringLiteral("select * from prodabc order by ") + OrdemDoItem(rgordemabc->itemIndex()));
    componentes::abrirComExibicao(*prodabc_, QStringLiteral("prodabc"));
    prodabc_->First();
}

void AbaEstatistica::alterar()
{
    if (!prodabc_->Active() || prodabc_->IsEmpty())
        return;
    const int codigo = prodabc_->FieldByName(QStringLiteral("codigo")).AsInteger();
    // A code of 0 counts as no product and ends quietly, without the notice shown below for a
    // product that cannot be found.
    if (codigo == 0)
        return;
    DataSet& prod = tblprod();
    // Locate has to search the whole product table, so a filter left on it from elsewhere is
    // removed first. It is not put back afterwards, and the table stays open.
    prod.SetFiltered(false);
    prod.SetFilter(QString());
    if (!prod.Active())
        prod.Open();
    if (!prod.Locate(QStringLiteral("codigo"), codigo)) {
        QApplication::beep();
        MostraAlerta(QStringLiteral("Não foi possível localizar o cadastro solicitado !"), 0);
        return;
    }
    productServices().EditProduct(codigo);
}

// Builds the report from what the tab holds, without a new run: rows from prodabc_ in their
// current order, dates and totals from the text of the fields. With the dataset closed it still
// returns headings and footer, only without rows.
RelatorioLista AbaEstatistica::relatorio() const
{
    RelatorioLista r;
    r.titulo = QStringLiteral("Relatório estatístico de vendas");
    r.cabecalho = {QStringLiteral("Do período de ") + edtdti_estatistica->text() + QStringLiteral(" a ")
                       + edtdtf_estatistica->text(),
                   QStringLiteral("Emitido em: ") + AgoraImpresso()};
    // The twelve columns must match, in order, the twelve cells pushed for a row below. The two
    // numbers of a column add up to just before the next one starts: "Descrição" has 174 + 170 =
    // 344 and "UN" begins at 346.
    r.colunas = {{"Código", 0, 36, true},        {"Referência", 38, 56, false}, {"Cod.Barras", 96, 76, false},
                 {"Descrição", 174, 170, false}, {"UN", 346, 20, false},        {"Qt.Venda", 368, 48, true},
                 {"Venda R$", 418, 56, true},    {"Custo R$", 476, 56, true},   {"Lucro R$", 534, 56, true},
                 {"Lucro %", 592, 42, true},     {"Venda %", 636, 46, true},    {"Curva", 686, 32, false}};
    if (prodabc_->Active()) {
        const QStringList nomes = prodabc_->FieldNames();
        // Finds the column by name and takes its display text. A field the dataset lacks gives an
        // empty cell, so the cells after it keep their place.
        const auto texto = [this, &nomes](int linha, const char* campo) {
            const int c = nomes.indexOf(QLatin1String(campo));
            return c < 0 ? QString() : prodabc_->DisplayTextAt(linha, c).trimmed();
        };
        for (int i = 0; i < prodabc_->RecordCount(); ++i)
            r.linhas.push_back({texto(i, "codigo"), texto(i, "ref"), texto(i, "barra"), texto(i, "descricao"),
                                texto(i, "un"), texto(i, "qtde"), texto(i, "venda"), texto(i, "custo"),
                                texto(i, "lucro"), texto(i, "lucratividade"), texto(i, "percentual_venda"),
                                texto(i, "curva")});
    }
    r.rodape = {{QStringLiteral("Custo R$"), edtcusto_estatistico->text()},
                {QStringLiteral("Vendas R$"), edtvenda_estatistico->text()},
                {QStringLiteral("Lucro R$"), edtlucro_estatistico->text()},
                {QStringLiteral("Lucratividade %"), edtlucratividade_estatistico->text()}};
    return r;
}

void AbaEstatistica::imprimir() { VisualizarRelatorioLista(relatorio()); }

// Closes only the rows; the panel and the totals stay as they are, and processar or ordenar opens
// the dataset again.
void AbaEstatistica::fechar() { prodabc_->Close(); }

bool AbaEstatistica::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: it goes on through the return below, since the field still needs
    // its own FocusOut.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        corrigirDatas();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtdtf_estatistica && enter) {
        processar();
        return true;
    }
    // Keys handled here return true, so the grid does not act on them as well; the others pass on.
    if (watched == DBGridabc) {
        if (enter) {
            alterar();
            return true;
        }
        if (key == Qt::Key_F2) {
            tela_.Exportar(*DBGridabc);
            return true;
        }
        if (key == Qt::Key_F5) {
            imprimir();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
