/*
 * Computes the stock position of the products and lists it in a grid that can be narrowed and
 * exported. processar runs ProcessarPosicaoEstoque over the two databases, then mostrarLinhas
 * selects the result from the local table estoque into estoque_, the dataset behind the grid. The
 * check box repeats only that select, so hiding or showing products needs no new run. Both ways to
 * export, the button and F2, meet in exportar, where the authorisation is asked.
 */
#include "cash/ui/AbaEstoque.h"

#include "cash/PosicaoEstoque.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridExport.h"
#include "pos/Acesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

AbaEstoque::AbaEstoque(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), estoque_(new DataSet(QStringLiteral("tblestoque"), this))
{
    setObjectName(QStringLiteral("tbestoque"));
    using namespace componentes;
    estoque_->SetDatabase(&dm().dblocal);

    btokestoque = botao(this, "btokestoque", QStringLiteral("Processar relatório"));
    barra_estoque = new QProgressBar(this);
    barra_estoque->setObjectName(QStringLiteral("barra_estoque"));
    barra_estoque->hide();
    connect(btokestoque, &QPushButton::clicked, this, &AbaEstoque::processar);

    pnestoque = new QWidget(this);
    pnestoque->setObjectName(QStringLiteral("pnestoque"));
    dbgridestoque = grade(pnestoque, "dbgridestoque");
    auto* colunas = new GradeColunas(estoque_,
                                     {{"codigo", "Código"},
                                      {"ref", "Referência"},
                                      {"barra", "Cod.Barra"},
                                      {"descricao", "Descrição"},
                                      {"un", "UN"},
                                      {"marca", "Marca/Fábrica"},
                                      {"data", "Dt.Inventário"},
                                      {"inventario", "Qtd.Inventário"},
                                      {"compras", "Qtd.Compra"},
                                      {"vendas", "Qtd.Vendida"},
                                      {"devolucoes", "Qtd.Devolvida"},
                                      {"estoque", "Estoque"},
                                      {"vl_custo_estoque", "Estroque Custo R$"},
                                      {"vl_venda_estoque", "Estoque Venda R$"},
                                      {"vl_compras", "Compras R$"},
                                      {"vl_vendas", "Vendas R$"},
                                      {"vl_devolucoes", "Devoluções R$"},
                                      {"data_ultimo_movimento", "Dt.Ult.Movimento"},
                                      {"hora_ultimo_movimento", "Hr.Ult.Movimento"},
                                      {"custo_unitario", "Custo Unit R$"},
                                      {"venda_unitario", "Venda Unit.R$"}},
                                     this);
    colunas->corDaFonte = componentes::apagadoEmVermelho;
    // Takes the starting widths as a function, since the grid has no columns to size yet. largura
    // finds them by caption, so these texts must equal the captions in the list above.
    tela.LigarLayout(*dbgridestoque, *colunas, QStringLiteral("dbgridestoque.cnf"), [](QTableView& g) {
        GradeColunas::largura(g, "Descrição", 240);
        // Room for "(inicial)" after the figure.
        GradeColunas::largura(g, "Qtd.Inventário", 130);
    });
    colunas->mostraEm(*dbgridestoque);
    tela.LigarGrade(dbgridestoque);
    // Installed after LigarGrade on purpose: Qt calls the newest filter first, so F2 reaches
    // exportar before a filter added by that call could take the key.
    dbgridestoque->installEventFilter(this);

    cbestoque = new QCheckBox(QStringLiteral("Ocultar produtos sem movimento"), pnestoque);
    cbestoque->setObjectName(QStringLiteral("cbestoque"));
    cbestoque->setFocusPolicy(Qt::NoFocus);
    // The box sits in the results panel, which is hidden until processar shows it, so it cannot be
    // clicked before the first run.
    connect(cbestoque, &QCheckBox::toggled, this, &AbaEstoque::mostrarLinhas);
    btexportaestoque = botao(pnestoque, "btexportaestoque", QStringLiteral("Exportar"));
    connect(btexportaestoque, &QPushButton::clicked, this, &AbaEstoque::exportar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(btokestoque);
    topo->addWidget(barra_estoque, 1);
    topo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(cbestoque);
    rodape->addStretch();
    rodape->addWidget(btexportaestoque);
    auto* lp = new QVBoxLayout(pnestoque);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(dbgridestoque, 1);
    lp->addLayout(rodape);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(topo);
    componentes::resultadosNoLayout(*l, *pnestoque);
    pnestoque->hide();
}

void AbaEstoque::processar()
{
    // Old rows leave the screen and their select is closed before the run works on the table
    // behind them.
    pnestoque->hide();
    estoque_->Close();
    {
        // Scoped to the run, so the button and the bar are released before the panel appears, even
        // if the run throws.
        const componentes::RelatorioEmCurso emCurso(btokestoque, barra_estoque);
        ProcessarPosicaoEstoque(dm().dbdados, dm().dblocal, componentes::progresso(barra_estoque));
    }
    pnestoque->show();
    mostrarLinhas();
}

void AbaEstoque::mostrarLinhas()
{
    estoque_->Close();
    // A product without movement is one whose data_ultimo_movimento is null; the checked box
    // leaves those out. Both statements order by codigo, so the remaining products keep their
    // sequence when the box changes.
    estoque_->SetSQL(cbestoque->isChecked() ? QStringLiteral(
                         "select * from estoque where data_ultimo_movimento is not null order by codigo")
                                            : QStringLiteral("select * from estoque order by codigo"));
    componentes::abrirComExibicao(*estoque_, QStringLiteral("estoque"));
    estoque_->First();
    // The focus goes to the grid because F2 is caught only there.
    dbgridestoque->setFocus();
}

void AbaEstoque::exportar()
{
    // A refusal ends here without a message from this tab, and no CSV is written. A new way to
    // export should call this method, not ExportaCSV, or it would skip the question.
    if (!AutorizacaoSuperusuario(2100, QStringLiteral("Exportar Grid do estoque")))
        return;
    ExportaCSV(*dbgridestoque);
}

// Closes the select only; the rows stay in the local table, and mostrarLinhas can read them again.
void AbaEstoque::fechar() { estoque_->Close(); }

bool AbaEstoque::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridestoque && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        exportar(); // the stock leaves only through the supervisor's gate
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
