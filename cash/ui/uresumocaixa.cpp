/*
 * Runs the reports window: it builds the tab tree, refreshes the tab that comes to the front and
 * gives the tabs common focus, key, period and grid layout handling. The first activation picks
 * the working shift, opens the shift table and lets the tabs load; before it, aoMostrarAba does
 * nothing. Later activations mainly repeat the quieting of the sales screen and the clearing of
 * the product filter. Closing passes through done, which runs FormClose once: layouts are written
 * while the grids still have columns, then the tables close and the sales screen's timer restarts.
 */
#include "cash/ui/uresumocaixa.h"

#include "cash/ui/AbaAgrupamento.h"
#include "cash/ui/AbaComprados.h"
#include "cash/ui/AbaComprar.h"
#include "cash/ui/AbaEntregas.h"
#include "cash/ui/AbaEstatistica.h"
#include "cash/ui/AbaEstoque.h"
#include "cash/ui/AbaFormasPeriodo.h"
#include "cash/ui/AbaGerencial.h"
#include "cash/ui/AbaHorario.h"
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/AbaResumoProdutos.h"
#include "cash/ui/AbaSintetico.h"
#include "cash/ui/AbasDespesas.h"
#include "cash/ui/AbasTurno.h"
#include "cash/ui/Componentes.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridExport.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/EtapasProducao.h"
#include "pos/TerminalState.h"
#include "pos/uprinc.h"
#include "core/ui/kit/Style.h"
#include "core/ui/kit/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Relatórios");
const QColor kCorFocada(Qt::white); // the window colour
const QColor kCorDeixada(212, 208, 200); // the inactive-border grey

// Changes only the Base role, the background of edits and item views, on a copy of the widget's
// palette; the other colours of the widget stay.
void pintar(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

} // namespace

// FormClose sets the table name back to `cupom`, the one given here, so a change of name in the
// two places must go together.
DataSet& tblcupomRelatorios() { return dm().Tabela(QStringLiteral("tblcupom"), dm().dbdados, QStringLiteral("cupom")); }

DataSet& tblpdvRelatorios() { return dm().Tabela(QStringLiteral("tblpdv"), dm().dbdados, QStringLiteral("pdv")); }

// FormClose does not read this list: it writes what LigarLayout registered, in the order of
// registration. A name added here saves nothing until a grid is linked to that file.
const QStringList& Tfrmresumocaixa::ArquivosLayout()
{
    static const QStringList arquivos{
        QStringLiteral("dbgridcupomresumo.cnf"),      QStringLiteral("dbgridprodcupomresumo.cnf"),
        QStringLiteral("dbgridresumoprodresumo.cnf"), QStringLiteral("dbgridresumoprodgeralresumo.cnf"),
        QStringLiteral("dbgridcupomgeralresumo.cnf"), QStringLiteral("dbgridprodcupomgeralresumo.cnf"),
        QStringLiteral("dbgridgerencial.cnf"),        QStringLiteral("dbgridestoque.cnf"),
        QStringLiteral("dbgridvendasvendedor.cnf"),   QStringLiteral("dbgridcomprar.cnf")};
    return arquivos;
}

Tfrmresumocaixa::Tfrmresumocaixa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmresumocaixa"));
    setWindowTitle(kTitulo);
    resize(998, 704);

    titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFixedHeight(30);
    ui::setRole(*titulo, ui::Role::Heading);

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    // This page must be added first: aoMostrarAba takes index 0 of `pgc` to be the shift page and
    // looks at the inner tabs only then.
    auto* caixa = ui::page(*pgc, "tbcaixa", QStringLiteral("Turno - Caixa"));
    pgccaixa = new QTabWidget(caixa);
    pgccaixa->setObjectName(QStringLiteral("pgccaixa"));
    auto* l = new QVBoxLayout(caixa);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pgccaixa);

    movimentos = new AbaMovimentosTurno(*this, pgccaixa);
    pgccaixa->addTab(movimentos, QStringLiteral("Relação de movimentos"));
    resumoProdutos = new AbaResumoProdutos(*this, pgccaixa);
    pgccaixa->addTab(resumoProdutos, QStringLiteral("Resumo de produtos"));
    despesasTurno = new AbaDespesasTurno(*this, pgccaixa);
    pgccaixa->addTab(despesasTurno, QStringLiteral("Despesas"));
    vendedores = new AbaVendedoresTurno(*this, pgccaixa);
    // This pointer and `pgcdetalhevendas` have no initial value and belong to their tabs; both
    // must be copied before the loop at the end of the constructor uses them.
    pgcvendedores = vendedores->pgcvendedores;
    pgccaixa->addTab(vendedores, QStringLiteral("Lista por vendedor"));
    turnos = new AbaTurnos(*this, pgccaixa);
    pgccaixa->addTab(turnos, QStringLiteral("Relação de turnos"));
    entregas = new AbaEntregas(*this, pgccaixa);
    pgccaixa->addTab(entregas, QStringLiteral("Entregas"));
    perdas = new AbaPerdasTurno(*this, pgccaixa);
    pgccaixa->addTab(perdas, QStringLiteral("Saída avulsa do estoque"));
    tiposVenda = new AbaTiposVendaTurno(*this, pgccaixa);
    pgccaixa->addTab(tiposVenda, QStringLiteral("Resumo de Tipos de Vendas"));

    movimentosPeriodo = new AbaMovimentosPeriodo(*this, pgc);
    pgc->addTab(movimentosPeriodo, QStringLiteral("Movimentos"));
    pgcdetalhevendas = movimentosPeriodo->pgcdetalhevendas;
    produtosPeriodo = new AbaProdutosPeriodo(*this, pgc);
    pgc->addTab(produtosPeriodo, QStringLiteral("Relação geral de produtos"));
    // The group drill-down of "Movimentos" reads and processes the products report.
    connect(movimentosPeriodo, &AbaMovimentosPeriodo::detalharGrupo, produtosPeriodo,
            &AbaProdutosPeriodo::detalharGrupo);
    comprados = new AbaComprados(*this, pgc);
    pgc->addTab(comprados, QStringLiteral("Produtos comprados"));
    gerencial = new AbaGerencial(*this, pgc);
    pgc->addTab(gerencial, QStringLiteral("Relatório Gerencial"));
    estoque = new AbaEstoque(*this, pgc);
    pgc->addTab(estoque, QStringLiteral("Estoque"));
    despesasPeriodo = new AbaDespesasPeriodo(*this, pgc);
    pgc->addTab(despesasPeriodo, QStringLiteral("Despesas"));
    formasPeriodo = new AbaFormasPeriodo(*this, pgc);
    pgc->addTab(formasPeriodo, QStringLiteral("Movimento de Formas"));
    comprar = new AbaComprar(*this, pgc);
    pgc->addTab(comprar, QStringLiteral("Rel. p/comprar"));
    estatistica = new AbaEstatistica(*this, pgc);
    pgc->addTab(estatistica, QStringLiteral("Estatística de venda"));
    sintetico = new AbaSintetico(*this, pgc);
    pgc->addTab(sintetico, QStringLiteral("Sintético de Produtos"));
    agrupamento = new AbaAgrupamento(*this, pgc);
    pgc->addTab(agrupamento, QStringLiteral("Análise de produtos vendidos - Agrupamento"));
    horario = new AbaHorario(*this, pgc);
    pgc->addTab(horario, QStringLiteral("Análise de produtos vendidos - horário"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(titulo);
    layout->addWidget(pgc);

    for (QTabWidget* t : {pgc, pgccaixa, pgcvendedores, pgcdetalhevendas})
        t->setCurrentIndex(0);
    // Connected after the indexes are set, so building the tabs triggers no loading; the first
    // load comes from FormActivate.
    connect(pgc, &QTabWidget::currentChanged, this, [this] { aoMostrarAba(); });
    connect(pgccaixa, &QTabWidget::currentChanged, this, [this] { aoMostrarAba(); });
}

Tfrmresumocaixa::~Tfrmresumocaixa() = default;

int Tfrmresumocaixa::TurnoDoTerminal() { return terminal().Terminal_numero_do_turno; }

// The table stands on some row even when nobody chose one, for instance after a Locate that found
// nothing, so the position counts only once `selecionou_` is true. A closed or empty table also
// gives 0.
int Tfrmresumocaixa::TurnoSelecionado() const
{
    DataSet& pdv = tblpdvRelatorios();
    if (!selecionou_ || !pdv.Active() || pdv.IsEmpty())
        return 0;
    return pdv.FieldByName(QStringLiteral("numero")).AsInteger();
}

// With 12 as the working shift, a selected 15 makes it 15, while a selection of 0 leaves 12 in
// place.
void Tfrmresumocaixa::SeguirTurnoSelecionado()
{
    const int selecionado = TurnoSelecionado();
    if (selecionado != 0 && selecionado != numero_do_turno)
        numero_do_turno = selecionado;
}

void Tfrmresumocaixa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// The `entrou` test leaves the first activation to showEvent, whichever of the two events arrives
// first.
bool Tfrmresumocaixa::event(QEvent* event)
{
    // Back from a window it opened (the sale viewer, the shift summary).
    if (event->type() == QEvent::WindowActivate && entrou)
        FormActivate();
    return QDialog::event(event);
}

// Runs at every activation, so what stands outside the `entrou` block must bear repetition; the
// block itself sets the window up once.
void Tfrmresumocaixa::FormActivate()
{
    if (Tfrmprinc* principal = frmprinc()) {
        principal->timer->stop();
        principal->dbgridagenda->hide();
    }
    DataSet& prod = tblprod();
    if (prod.Filtered() || !prod.Filter().isEmpty()) {
        prod.SetFiltered(false);
        prod.SetFilter(QString());
    }
    // Only a 0 is replaced, so a shift set by the opener or taken over by SeguirTurnoSelecionado
    // survives later activations.
    if (numero_do_turno == 0)
        numero_do_turno = TurnoDoTerminal();
    if (!entrou) {
        // Set before the rest of the block because aoMostrarAba, called at its end, returns at
        // once while this is false.
        entrou = true;
        cancelar = false;
        resize(998, 704);
        if (QWidget* principal = ModalDialogs::mainWindow())
            move(principal->geometry().center() - rect().center());
        DataSet& pdv = tblpdvRelatorios();
        // The table is closed and its filter removed before it is opened again, so that the search
        // below looks through all the shifts and not through what an earlier use left filtered.
        pdv.Close();
        pdv.SetFiltered(false);
        pdv.SetFilter(QString());
        componentes::abrirComExibicao(pdv, QStringLiteral("pdv"));
        // The search result decides whether a shift counts as selected. The signal is connected
        // only afterwards: row moves made by opening and searching would otherwise pass for a
        // choice of the operator and set the flag even when the shift was not found.
        selecionou_ = pdv.Locate(QStringLiteral("numero"), numero_do_turno);
        connect(&pdv, &DataSet::scrolled, this, [this] { selecionou_ = true; });
        aoMostrarAba();
        movimentos->DBGridcupom->setFocus();
    }
    update();
}

// Refreshes the visible tab only, so hidden tabs cost no queries until they are opened. The guard
// drops calls from before the first activation and from after the closing, when the work tables
// are already shut. Period tabs that are not named here get no call when they come to the front.
void Tfrmresumocaixa::aoMostrarAba()
{
    if (!entrou || fechado_)
        return;
    if (pgc->currentWidget() == produtosPeriodo)
        produtosPeriodo->mostrar();
    if (pgc->currentWidget() == comprados)
        comprados->mostrar();
    if (pgc->currentWidget() == comprar)
        comprar->mostrar();
    if (pgc->currentWidget() == agrupamento)
        agrupamento->mostrar();
    if (pgc->currentIndex() != 0)
        return;
    QWidget* aba = pgccaixa->currentWidget();
    if (aba == movimentos)
        movimentos->mostrar();
    else if (aba == resumoProdutos)
        resumoProdutos->mostrar();
    else if (aba == vendedores)
        vendedores->mostrar();
    else if (aba == turnos)
        turnos->mostrar();
    else if (aba == perdas)
        perdas->mostrar();
    else if (aba == tiposVenda)
        tiposVenda->mostrar();
    else if (aba == despesasTurno)
        despesasTurno->mostrar();
    else if (aba == entregas)
        entregas->mostrar();
}

// Paints the edit as unfocused at once, since no FocusOut comes before its first use; from then on
// eventFilter does the colours and keys.
void Tfrmresumocaixa::LigarCampo(QLineEdit* campo)
{
    pintar(campo, kCorDeixada);
    campo->installEventFilter(this);
}

void Tfrmresumocaixa::LigarGrade(QTableView* grade)
{
    pintar(grade, kCorDeixada);
    grade->installEventFilter(this);
}

// Serves every widget linked through LigarCampo or LigarGrade. Colour changes let the event go on
// to the widget, while a handled key returns true and ends there.
bool Tfrmresumocaixa::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: pintar(w, kCorFocada); break;
    case QEvent::FocusOut:
        pintar(w, kCorDeixada);
        // Any linked edit that loses the focus starts the correction, not only the two date edits;
        // grids do not.
        if (qobject_cast<QLineEdit*>(w))
            CorrigirDatas();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            Fechar();
            return true;
        }
        // Enter is consumed here because a QDialog would otherwise press its default button. The
        // arrows move between edits only; in a grid they keep moving the row.
        if (qobject_cast<QLineEdit*>(w)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                focusNextChild();
                return true;
            }
            if (key == Qt::Key_Up) {
                focusPreviousChild();
                return true;
            }
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmresumocaixa::CorrigirDatas()
{
    // Both pointers are null until a tab supplies its edits, and other linked edits can lose the
    // focus before that.
    if (edtdti && edtdtf)
        componentes::corrigirPeriodo(edtdti, edtdtf);
}

// When the dialog is left without a period, both edits keep their text; they are never filled
// singly.
void Tfrmresumocaixa::EscolherPeriodo(QLineEdit* inicial, QLineEdit* final)
{
    TSelecaoPeriodo periodo;
    SelecionarPeriodo(periodo);
    if (!periodo.definido)
        return;
    inicial->setText(periodo.inicial.toString(QStringLiteral("dd/MM/yyyy")));
    final->setText(periodo.final.toString(QStringLiteral("dd/MM/yyyy")));
}

void Tfrmresumocaixa::Exportar(QTableView& grade) { ExportaExcel(grade); }

// The file is read once, here, and the list is copied into the callback and into `layouts_`, where
// FormClose falls back on it. The designed widths go first so that the saved layout overrides
// them. Grid and model are kept as plain pointers and must live until FormClose has run.
void Tfrmresumocaixa::LigarLayout(QTableView& grade, GradeColunas& modelo, const QString& arquivo,
                                  std::function<void(QTableView&)> larguras)
{
    QList<GridColumnLayout> lido = GridLayoutFile::read(ProgramFolder::file(arquivo));
    modelo.aoTerColunas = [lido, larguras](QTableView& g) {
        if (larguras)
            larguras(g);
        GridLayoutFile::apply(g, lido);
    };
    layouts_ << Layout{&grade, &modelo, arquivo, lido};
}

void Tfrmresumocaixa::Fechar() { reject(); }

// In Qt, accept, reject and the window's close button all end here, which makes it the one place
// for the closing steps.
void Tfrmresumocaixa::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void Tfrmresumocaixa::FormClose()
{
    // The flag is never reset, so the steps run once per object and a closed window cannot load
    // its tabs again: each opening needs a new object.
    if (fechado_)
        return;
    fechado_ = true;
    // The layouts first: a grid without its rows has no columns to save.
    for (const Layout& l : std::as_const(layouts_)) {
        // A grid with columns saves what is on screen. One that was never filled writes back the
        // layout read from its file, so an unopened tab does not lose it; if nothing was read, the
        // designed layout is written.
        const QList<GridColumnLayout> colunas = l.modelo->columnCount() > 0 ? GridLayoutFile::capture(*l.grade)
                                                : !l.lido.isEmpty()         ? l.lido
                                                                            : l.modelo->layoutDesenhado();
        GridLayoutFile::write(ProgramFolder::file(l.arquivo), colunas);
    }

    DataSet& cupom = tblcupomRelatorios();
    // The tabs let go of the sales table before it is closed and given its own name and no filter
    // again, the state its next user starts from.
    movimentos->fecharDetalhes();
    movimentosPeriodo->fechar();
    cupom.Close();
    cupom.SetTableName(QStringLiteral("cupom"));
    cupom.SetFiltered(false);
    cupom.SetFilter(QString());
    LiberaMemoria();

    resumoProdutos->fechar();
    produtosPeriodo->fechar();
    estatistica->fechar();
    estoque->fechar();
    comprados->fechar();
    gerencial->fechar();
    comprar->fechar();
    sintetico->fechar();
    agrupamento->fechar();
    turnos->fechar();

    RestaurarConsultaEntregas();
    if (Tfrmprinc* principal = frmprinc()) {
        // The handler is also called directly, so the sales screen is refreshed now and not only
        // after the first timer interval.
        principal->timer->start();
        principal->timerTimer();
    }
}
