/*
 * Runs the fiscal report for a period and shows it as one grid of products with five totals below.
 * The dates go through corrigirDatas into ProcessarGerencial, which is handed both the main and
 * the local database; gerencial_ then reads the local `gerencial` table into the grid through
 * GradeColunas, while the totals come straight from the returned struct. A run starts from the
 * button or from Enter in the final date. The data set has to be closed before a run and opened
 * again after it, and the results panel stays hidden until the first run ends.
 */
#include "cash/ui/AbaGerencial.h"

#include "cash/Gerencial.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

AbaGerencial::AbaGerencial(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), gerencial_(new DataSet(QStringLiteral("tblgerencial"), this))
{
    setObjectName(QStringLiteral("tbgerencial"));
    using namespace componentes;
    // Bound to the local database, the same one processar hands to ProcessarGerencial. The query
    // is only set here: the data set stays closed until processar opens it, so building the tab
    // reads no rows.
    gerencial_->SetDatabase(&dm().dblocal);
    gerencial_->SetSQL(QStringLiteral("select * from gerencial order by codigo"));

    edtdti_gerencial = ui::dateField(this, "edtdti_gerencial");
    edtdtf_gerencial = ui::dateField(this, "edtdtf_gerencial");
    edtdti_gerencial->setText(PrimeiroDiaDoMes());
    edtdtf_gerencial->setText(UltimoDiaDoMes());
    auto* btbuscadata = botao(this, "btbuscadatagerencial", QStringLiteral("..."));
    btbuscadata->setFixedWidth(30);
    btprocessar_gerencial = botao(this, "btprocessar_gerencial", QStringLiteral("Processar relatório"));
    barra_gerencial = new QProgressBar(this);
    barra_gerencial->setObjectName(QStringLiteral("barra_gerencial"));
    barra_gerencial->hide();
    // The tab's own filter goes on after LigarCampo. Qt calls the filter installed last first, so
    // eventFilter below sees a key in these fields before a filter that was installed earlier.
    for (QLineEdit* e : {edtdti_gerencial, edtdtf_gerencial}) {
        tela.LigarCampo(e);
        e->installEventFilter(this);
    }
    connect(btbuscadata, &QPushButton::clicked, this,
            [this] { tela_.EscolherPeriodo(edtdti_gerencial, edtdtf_gerencial); });
    connect(btprocessar_gerencial, &QPushButton::clicked, this, &AbaGerencial::processar);
    auto* explicacao = new QLabel(
        QStringLiteral("Este relatório é composto pelas compras e vendas de produtos realizadas com  NF-e e NFC-e,\n"
                       "representando um balanço fiscal entre compras e vendas."),
        this);
    explicacao->setObjectName(QStringLiteral("lbexplicacaogerencial"));
    ui::setTone(*explicacao, ui::Tone::Navy);

    // The grid, the export button and the totals are all children of this panel, so one hide or
    // show covers the whole result area.
    pngerencial = new QWidget(this);
    pngerencial->setObjectName(QStringLiteral("pngerencial"));
    dbgridgerencial = grade(pngerencial, "dbgridgerencial");
    // Each pair is a field of the query and its heading, and the order of the pairs is the order
    // of the columns. The width set further down finds its column by the heading "Descrição", so a
    // change of that heading has to be made in both places.
    auto* colunas = new GradeColunas(gerencial_,
                                     {{"codigo", "Código"},
                                      {"ref", "Referência"},
                                      {"barra", "Cod.Barra"},
                                      {"descricao", "Descrição"},
                                      {"un", "UN"},
                                      {"marca", "Marca/Fábrica"},
                                      {"qtde_nfe", "Qtd.Nfe"},
                                      {"qtde_nfce", "Qtd.NFCe"},
                                      {"qtde_compra", "Qtd.Compra"},
                                      {"qtde_nf", "Qtd.Orcam."},
                                      {"qtde_saida", "Qtd.Saida"},
                                      {"vl_nfe", "NFe R$"},
                                      {"vl_nfce", "NFCe R$"},
                                      {"vl_nf", "Orçame.R$"},
                                      {"vl_compra", "Compras R$"},
                                      {"vl_saida", "Total Saida R$"},
                                      {"vl_saida_fiscal", "Saída Fiscal R$"},
                                      {"qtde_saida_fiscal", "Qtde.Venda fiscal"},
                                      {"diferenca_qtde", "Deiferença Qtde."},
                                      {"diferenca_valor", "Diferenca R$"}},
                                     this);
    colunas->corDaFonte = componentes::apagadoEmVermelho;
    tela.LigarLayout(*dbgridgerencial, *colunas, QStringLiteral("dbgridgerencial.cnf"),
                     [](QTableView& g) { GradeColunas::largura(g, "Descrição", 240); });
    colunas->mostraEm(*dbgridgerencial);
    tela.LigarGrade(dbgridgerencial);
    dbgridgerencial->installEventFilter(this);
    auto* btexportar = botao(pngerencial, "btexportacsv_gerencial", QStringLiteral("F2 - Exportar"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridgerencial); });
    edttotal_venda_nfce = total(pngerencial, "edttotal_venda_nfce");
    edttotal_venda_nfe = total(pngerencial, "edttotal_venda_nfe");
    edttotal_venda_nf = total(pngerencial, "edttotal_venda_nf");
    edttotal_compras = total(pngerencial, "edttotal_compras");
    edttotal_diferenca = total(pngerencial, "edttotal_diferenca");

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(rotulado(this, QStringLiteral("Data início"), edtdti_gerencial));
    periodo->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtf_gerencial));
    periodo->addWidget(btbuscadata, 0, Qt::AlignBottom);
    periodo->addWidget(btprocessar_gerencial, 0, Qt::AlignBottom);
    periodo->addWidget(barra_gerencial, 1, Qt::AlignBottom);
    periodo->addWidget(explicacao, 2, Qt::AlignBottom);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btexportar, 0, Qt::AlignBottom);
    rodape->addStretch();
    rodape->addWidget(rotulado(pngerencial, QStringLiteral("NFCe R$"), edttotal_venda_nfce));
    rodape->addWidget(rotulado(pngerencial, QStringLiteral("NF-e R$"), edttotal_venda_nfe));
    rodape->addWidget(rotulado(pngerencial, QStringLiteral("Orcamentos R$"), edttotal_venda_nf));
    rodape->addWidget(rotulado(pngerencial, QStringLiteral("Compras R$"), edttotal_compras));
    rodape->addWidget(rotulado(pngerencial, QStringLiteral("Diferença R$"), edttotal_diferenca));
    auto* lp = new QVBoxLayout(pngerencial);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(dbgridgerencial, 1);
    lp->addLayout(rodape);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(periodo);
    componentes::resultadosNoLayout(*l, *pngerencial);
    // Nothing has been run yet, so the grid and the totals would be empty; processar shows the
    // panel at its end.
    pngerencial->hide();
}

void AbaGerencial::corrigirDatas() { componentes::corrigirPeriodo(edtdti_gerencial, edtdtf_gerencial); }

// Dates first, then the run, then the totals, and the grid last. The totals are taken from the
// result of the run and not summed from the grid's rows.
void AbaGerencial::processar()
{
    // Needed although the fields are corrected when they lose the focus: Enter in the final date
    // gets here with the focus still in the field, so no FocusOut has come yet.
    corrigirDatas();
    // Closed so that the grid doesn't hold the rows of the previous run while the new one is
    // worked out.
    gerencial_->Close();
    TotaisGerencial t;
    {
        // The inner block sets the life of emCurso: it ends at the closing brace, before the
        // totals are written, and also when an exception leaves the block. That is why `t` is
        // declared outside.
        const componentes::RelatorioEmCurso emCurso(btprocessar_gerencial, barra_gerencial);
        t = ProcessarGerencial(dm().dbdados, dm().dblocal, TextoParaData(edtdti_gerencial->text()),
                               TextoParaData(edtdtf_gerencial->text()), componentes::progresso(barra_gerencial));
    }
    using componentes::moeda;
    edttotal_venda_nfce->setText(moeda(t.nfce));
    edttotal_venda_nfe->setText(moeda(t.nfe));
    edttotal_venda_nf->setText(moeda(t.nf));
    edttotal_compras->setText(moeda(t.compras));
    edttotal_diferenca->setText(moeda(t.diferenca));
    // Opening repeats the query, which is what brings the new rows into the grid; without it the
    // data set would stay closed after the run.
    componentes::abrirComExibicao(*gerencial_, QStringLiteral("gerencial"));
    gerencial_->First();
    // The panel is shown before the grid is given the focus, as a hidden widget can't take the
    // keyboard. With the focus there, F2 exports at once.
    pngerencial->show();
    dbgridgerencial->setFocus();
}

// Closes the data set only. The dates, the totals and the visible panel stay as they are, and the
// next processar opens the data set again.
void AbaGerencial::fechar() { gerencial_->Close(); }

// Watches the two date fields and the grid. Returning true keeps a key from the widget; everything
// else goes to the base class.
bool AbaGerencial::eventFilter(QObject* watched, QEvent* event)
{
    // There is no return here on purpose of the flow: the event goes on to the base class, and the
    // field still handles its own loss of focus. The grid is watched too, but it fails the cast.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        corrigirDatas();
    // Past this point the event is known to be a key press, which the cast to QKeyEvent below
    // relies on.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key and Key_Enter the one on the numeric keypad, so both have to be
    // tested.
    if (watched == edtdtf_gerencial && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        processar();
        return true;
    }
    if (watched == dbgridgerencial && key == Qt::Key_F2) {
        tela_.Exportar(*dbgridgerencial);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
