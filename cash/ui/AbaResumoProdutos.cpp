/*
 * Builds a tab that lists a shift's products above a summary by group, with a row of money totals
 * and buttons below. The constructor only sets up the data sets, grids and signals; no data is
 * read until mostrar runs. mostrar follows the selected shift, has the work table rebuilt, reopens
 * both data sets and fills the totals from the figures the rebuild returns. Printing and export
 * then work on what mostrar left on screen, so it has to run before them. fechar closes the data
 * sets again, and the next mostrar reopens them.
 */
#include "cash/ui/AbaResumoProdutos.h"

#include "cash/ResumoCaixa.h"
#include "cash/ResumoProdutosTurno.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/kit/Style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

// Both data sets are children of this widget, so Qt deletes them with it. The screen is held by
// reference and has to outlive the tab's use of it.
AbaResumoProdutos::AbaResumoProdutos(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), movprod_(new DataSet(QStringLiteral("tblmovprod"), this)),
      grupos_(new DataSet(QStringLiteral("qrresumolinhasturno"), this))
{
    setObjectName(QStringLiteral("tbresumoprodutos"));
    using namespace componentes;
    movprod_->SetDatabase(&dm().dblocal);
    movprod_->SetTableName(QStringLiteral("movprod"));
    // The SQL is set once and takes no shift number here, so the summary is refreshed by closing
    // and reopening the data set, as mostrar does.
    grupos_->SetDatabase(&dm().dblocal);
    grupos_->SetSQL(ConsultaResumoGrupos());

    dbgridresumoprod = grade(this, "dbgridresumoprod");
    auto* produtos = new GradeColunas(movprod_,
                                      {{"ref", "Referência"},
                                       {"barra", "Cod.Barras"},
                                       {"descricao", "Descrição"},
                                       {"un", "UN"},
                                       {"qtde", "Qtde."},
                                       {"custo", "Custo R$"},
                                       {"valor", "Valor R$"},
                                       {"marca", "Marca / Fábricante"},
                                       {"ncm", "NCM"},
                                       {"codigo", "Código"},
                                       {"qtde_cupom", "Qt.Mov."},
                                       {"linha", "Grupo"},
                                       {"qtde_nfce", "Qt.NFCe"},
                                       {"vl_nfce", "Vl.NFCe R$"},
                                       {"qtde_nfe", "Qt.NFe"},
                                       {"vl_nfe", "Vl.NFe R$"},
                                       {"qtde_orcamento", "Qt.Orçamentos"},
                                       {"vl_orcamento", "Vl.Orçamentos R$"},
                                       {"codigo_vendedor", "Cod.Vendedor"},
                                       {"nome_vendedor", "Nome do Vendedor"},
                                       {"estoque", "Estoque"}},
                                      this);
    // A product marked deleted since the sale, in red.
    produtos->corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        // The column is looked up by name on every call. indexOf gives -1 when the data set has no
        // such field, and the row then keeps its normal colour.
        const int c = d.FieldNames().indexOf(QStringLiteral("apagado"));
        if (c >= 0 && d.ValueAt(linha, c).toBool())
            return QColor(Qt::red);
        return std::nullopt;
    };
    // The column is found by its header text, not its field name, so a header renamed in the list
    // above has to be renamed here too.
    tela.LigarLayout(*dbgridresumoprod, *produtos, QStringLiteral("dbgridresumoprodresumo.cnf"),
                     [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); });
    produtos->mostraEm(*dbgridresumoprod);

    DBGrid2 = grade(this, "DBGrid2");
    auto* grupos = new GradeColunas(grupos_,
                                    {{"linha", "Grupo"},
                                     {"qtde", "Qtde."},
                                     {"custo", "Custo R$"},
                                     {"valor", "Venda R$"},
                                     {"qtde_cupom", "Qtd.Mov."},
                                     {"qtde_nfce", "Qt.NFCe"},
                                     {"vl_nfce", "Vl.NFCe R$"},
                                     {"qtde_orcamento", "Qt.Orçamento"},
                                     {"vl_orcamento", "Orçamentos R$"}},
                                    this);
    grupos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Grupo", 180); };
    grupos->mostraEm(*DBGrid2);

    edtvenda = total(this, "edtvenda");
    edtcusto = total(this, "edtcusto");
    edtlucro = total(this, "edtlucro");
    edttotal_turno_nfce = total(this, "edttotal_turno_nfce");
    edttotal_turno_nfe = total(this, "edttotal_turno_nfe");
    edttotal_turno_naofiscal = total(this, "edttotal_turno_naofiscal");
    btexportar = botao(this, "btexportarresumoprod", QStringLiteral("F2 - Exportar"));
    btimprimir = botao(this, "btimprimirlistagem", QStringLiteral("Imprimir listagem 80mm"));
    btvoltar = botao(this, "btvoltarresumoprod", QStringLiteral("ESC - Voltar"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridresumoprod); });
    connect(btimprimir, &QPushButton::clicked, this, &AbaResumoProdutos::imprimirListagem);
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);
    // The filter sits on both grids, so F2 works whichever of them has the focus.
    for (QTableView* g : {dbgridresumoprod, DBGrid2}) {
        tela.LigarGrade(g);
        g->installEventFilter(this);
    }

    auto* totais = new QHBoxLayout;
    auto* nfe = rotulado(this, QStringLiteral("NFe R$"), edttotal_turno_nfe);
    for (QWidget* w :
         {rotulado(this, QStringLiteral("Venda R$"), edtvenda), rotulado(this, QStringLiteral("Custo R$"), edtcusto),
          rotulado(this, QStringLiteral("Lucro R$"), edtlucro),
          rotulado(this, QStringLiteral("NFCe R$"), edttotal_turno_nfce), nfe,
          rotulado(this, QStringLiteral("Orçamentos R$"), edttotal_turno_naofiscal)})
        totais->addWidget(w);
    // Hides the caption together with its edit. The explicit hide holds when the tab is shown, and
    // the layout gives the widget no room; mostrar still fills the edit.
    nfe->hide();
    totais->addStretch();
    for (QPushButton* b : {btexportar, btimprimir, btvoltar})
        totais->addWidget(b, 0, Qt::AlignBottom);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    // The factors 5 and 2 share out the height: of 700 free pixels the products get about 500 and
    // the groups about 200, while the totals row keeps its natural height.
    l->addWidget(dbgridresumoprod, 5);
    l->addWidget(DBGrid2, 2);
    l->addLayout(totais);
}

void AbaResumoProdutos::mostrar()
{
    // Comes first because the rebuild below takes its shift number from the screen.
    tela_.SeguirTurnoSelecionado();
    tela_.titulo->setText(QStringLiteral("Processando movimento..."));
    ui::setTone(*tela_.titulo, ui::Tone::Alert);
    // Paints the notice at once. The rebuild runs before control returns to the event loop, so a
    // queued update would only appear after the work was over.
    tela_.titulo->repaint();
    // Neither data set stays open on the old rows while the table is rebuilt; both are reopened
    // afterwards to read the new ones.
    movprod_->Close();
    grupos_->Close();
    const ProdutosTurno p = RefazerMovprod(tela_.numero_do_turno, LeitorMovprod::ResumoProdutos);
    componentes::abrirComExibicao(*movprod_, QStringLiteral("movprod"));
    componentes::abrirComExibicao(*grupos_, QStringLiteral("qrresumolinhasturno"));
    edtvenda->setText(FormataValor(p.venda).trimmed());
    edtcusto->setText(FormataValor(p.custo).trimmed());
    // Profit is worked out from the figures, not from the formatted texts: sales of 150 and cost
    // of 90 give 60, and a cost above the sales gives a negative result.
    edtlucro->setText(FormataValor(p.venda - p.custo).trimmed());
    edttotal_turno_nfce->setText(FormataValor(p.nfce).trimmed());
    edttotal_turno_nfe->setText(FormataValor(p.nfe).trimmed());
    edttotal_turno_naofiscal->setText(FormataValor(p.orcamentos).trimmed());
    tela_.titulo->setText(QStringLiteral("Relatórios"));
    ui::setTone(*tela_.titulo, ui::Tone::Plain);
    movprod_->First();
}

void AbaResumoProdutos::imprimirListagem()
{
    // Passes the texts as displayed, so the printed totals match the screen.
    ImprimirListagemProdutosTurno(edttotal_turno_nfce->text(), edttotal_turno_naofiscal->text());
}

void AbaResumoProdutos::fechar()
{
    // The total edits keep their last texts; only the rows are released.
    movprod_->Close();
    grupos_->Close();
}

bool AbaResumoProdutos::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must stay first, since the cast is valid only for a key event. Modifiers are
    // not checked, so Shift+F2 exports as well.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // Exports the product grid even when the key was pressed in the group grid. Returning true
        // keeps the key from reaching the grid; other events go on as usual.
        tela_.Exportar(*dbgridresumoprod);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
