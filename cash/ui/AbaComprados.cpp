/*
 * Lists the products bought in a period with their total cost. A run takes the two dates, has
 * ProcessarProdutosComprados work from dbdados into movprod1 of dblocal, then opens movprod1 for
 * the grid and puts the returned total under it. The button and ENTER in the end date both lead to
 * processar; F2 and its button hand the grid to the export of the main screen. The results panel
 * stays hidden until a run has finished.
 */
#include "cash/ui/AbaComprados.h"

#include "cash/ProdutosComprados.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/kit/Fields.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

AbaComprados::AbaComprados(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), movprod1_(new DataSet(QStringLiteral("tblprodcompras"), this))
{
    setObjectName(QStringLiteral("tbprodutoscomprados"));
    using namespace componentes;
    // Only set up here: the data set is first opened by processar, after the table has been
    // filled.
    movprod1_->SetDatabase(&dm().dblocal);
    movprod1_->SetSQL(QStringLiteral("select * from movprod1 order by codigo"));

    edtdticompras = ui::dateField(this, "edtdticompras");
    edtdtfcompras = ui::dateField(this, "edtdtfcompras");
    // The dates are filled once, at construction; mostrar leaves them alone, so a period typed by
    // the user is still there when the tab is shown again.
    edtdticompras->setText(PrimeiroDiaDoMes());
    edtdtfcompras->setText(UltimoDiaDoMes());
    auto* btdatas = botao(this, "btdatascompras", QStringLiteral("..."));
    btdatas->setFixedWidth(30);
    btprocessarcompras = botao(this, "btprocessarcompras", QStringLiteral("Processar relatório"));
    for (QLineEdit* e : {edtdticompras, edtdtfcompras}) {
        tela.LigarCampo(e);
        e->installEventFilter(this);
    }
    connect(btdatas, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdticompras, edtdtfcompras); });
    connect(btprocessarcompras, &QPushButton::clicked, this, &AbaComprados::processar);

    pncompras = new QWidget(this);
    pncompras->setObjectName(QStringLiteral("pncompras"));
    dbgridprodcompras = grade(pncompras, "dbgridprodcompras");
    auto* colunas = new GradeColunas(movprod1_,
                                     {{"ref", "Referência"},
                                      {"barra", "Cod.Barras"},
                                      {"descricao", "Descrição"},
                                      {"un", "UN"},
                                      {"qtde", "Qtde."},
                                      {"custo", "Custo R$"},
                                      {"marca", "Marca / Fábricante"},
                                      {"ncm", "NCM"},
                                      {"codigo", "Código"}},
                                     this);
    // The width is looked up by the column's title, not its field name, so a new title in the list
    // above has to be repeated here.
    colunas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 280); };
    colunas->mostraEm(*dbgridprodcompras);
    tela.LigarGrade(dbgridprodcompras);
    dbgridprodcompras->installEventFilter(this);
    auto* btexportar = botao(pncompras, "btexportaprodcompras", QStringLiteral("F2 - Exportar"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridprodcompras); });
    edtcustocompra = total(pncompras, "edtcustocompra");

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(rotulado(this, QStringLiteral("Data início"), edtdticompras));
    periodo->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtfcompras));
    periodo->addWidget(btdatas, 0, Qt::AlignBottom);
    periodo->addWidget(btprocessarcompras, 0, Qt::AlignBottom);
    periodo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btexportar, 0, Qt::AlignBottom);
    rodape->addStretch();
    rodape->addWidget(rotulado(pncompras, QStringLiteral("Custo R$"), edtcustocompra));
    auto* lp = new QVBoxLayout(pncompras);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(dbgridprodcompras, 1);
    lp->addLayout(rodape);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(periodo);
    componentes::resultadosNoLayout(*l, *pncompras);
    pncompras->hide();
}

void AbaComprados::mostrar() { pncompras->hide(); }

void AbaComprados::corrigirDatas() { componentes::corrigirPeriodo(edtdticompras, edtdtfcompras); }

void AbaComprados::processar()
{
    // ENTER gets here while the end date still has the focus, before any FocusOut has corrected
    // it, so the dates are corrected again before they are converted.
    corrigirDatas();
    pncompras->hide();
    // Closed before the table is refilled, so that the opening below reads the new rows.
    movprod1_->Close();
    const double custo = ProcessarProdutosComprados(dm().dbdados, dm().dblocal, TextoParaData(edtdticompras->text()),
                                                    TextoParaData(edtdtfcompras->text()));
    componentes::abrirComExibicao(*movprod1_, QStringLiteral("movprod1"));
    movprod1_->First();
    // The total is the one the run returned; the rows of the grid are not added up here.
    edtcustocompra->setText(FormataValor(custo).trimmed());
    pncompras->show();
    dbgridprodcompras->setFocus();
}

void AbaComprados::fechar() { movprod1_->Close(); }

bool AbaComprados::eventFilter(QObject* watched, QEvent* event)
{
    // No return here: the event goes on to the base class and the field still handles its own loss
    // of focus. The cast leaves out the grid, which shares this filter.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        corrigirDatas();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edtdtfcompras && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        processar();
        return true;
    }
    if (watched == dbgridprodcompras && key == Qt::Key_F2) {
        tela_.Exportar(*dbgridprodcompras);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
