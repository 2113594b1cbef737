/*
 * Searches the product catalogue through a grid on the shared table `tblprod` and returns the
 * chosen code. The first show runs FormActivate, which reopens the table with a row limit, an
 * index and the base filter; typing and the ordering keys then move within it. Confirming or
 * cancelling passes through done, where FormClose gives up the partial window, saves the grid
 * layout and restores the scale. The table is shared, so the filter and index set here outlast the
 * dialog.
 */
#include "products/ubuscaprod.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProdutoVenda.h"
#include "core/ProgramFolder.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "products/ProductTables.h"
#include "pos/TerminalState.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// What the grid reads at a time: a few screens of rows, never the catalogue.
constexpr int LinhasPorLeitura = 100;

// The grid's window given up: when it held only a part of its filter's rows,
// tblprod is opened on only the row it stands on, so that no screen that
// looks rows up in it later sees a part of a list as the whole.
void soltaTabela()
{
    // The limit is lifted first, so that a later opening reads without it. An empty table, or one
    // with nothing left to fetch in either direction, is already complete and stays as it is.
    // Otherwise, say 100 rows read out of 5000, it is reopened by the current row's `codigo` under
    // the same filter and index.
    DataSet& t = tblprod();
    t.SetRowLimit(0);
    if (!t.Active() || t.IsEmpty() || !(t.CanFetchMore() || t.CanFetchBefore()))
        return;
    AbreTabelaNaChave(t, t.Filtered() ? t.Filter() : QString(), t.IndexName(), QStringLiteral("codigo"),
                      t.FieldByName(QStringLiteral("codigo")).Value());
}

} // namespace

const QString Tfrmbuscaprod::kLayout = QStringLiteral("gridbuscaprodnfce.cnf");
const QString Tfrmbuscaprod::kLayoutAntigo = QStringLiteral("gridbuscaprodnfe.cnf");

Tfrmbuscaprod::Tfrmbuscaprod(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscaprod"), QStringLiteral("Pesquisa de produtos"),
                      QStringLiteral("Pesquisa no cadastro de produtos"), true, QSize(1000, 600))
{
    auto* rotulo = new QLabel(QStringLiteral("Ordenação"), this);
    rotulo->setGeometry(12, height() - 48, 80, 30);
    rgordenacao = new QComboBox(this);
    rgordenacao->setObjectName(QStringLiteral("rgordenacao"));
    rgordenacao->addItems(
        {QStringLiteral("F8 - Descrição"), QStringLiteral("F7 - Referência"), QStringLiteral("F9 - Grupo")});
    rgordenacao->setGeometry(92, height() - 48, 180, 30);
    rgordenacao->setFocusPolicy(Qt::NoFocus);
    criaGrade(tblprod(), {{"qtde", "Qtde"},
                          {"ref", "Referência"},
                          {"descricao", "Descrição da aplicação do produto"},
                          {"venda", "Preço R$"},
                          {"marca", "Fábrica/Marca"},
                          {"barra", "Cod. Barras"},
                          {"ncm", "NCM"},
                          {"linha", "Grupo"}});
    // The column's position is looked up at each call because the table is closed and reopened
    // while the grid exists; without an `ativo` field indexOf gives -1 and no row is marked.
    modelo_->apagada = [](int linha) {
        DataSet& t = tblprod();
        const int ativo = static_cast<int>(t.FieldNames().indexOf(QStringLiteral("ativo")));
        return ativo >= 0 && t.ValueAt(linha, ativo).toBool();
    };
    buscaPelaGrade(255);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
    // Before activation the table still belongs to whoever used it last, so a change of ordering
    // leaves it alone; FormActivate reads the ordering itself. Later changes also repeat the
    // search, because the text is looked up in the ordering's column.
    connect(rgordenacao, &QComboBox::currentIndexChanged, this, [this] {
        if (!ativado_)
            return;
        tblprod().SetIndexName(indice());
        edtbuscaChange();
    });
    const QString arquivo =
        QFile::exists(ProgramFolder::file(kLayout)) ? ProgramFolder::file(kLayout) : ProgramFolder::file(kLayoutAntigo);
    layout_ = GridLayoutFile::read(arquivo);
}

// Covers a form destroyed without passing through done; after a normal close the call does
// nothing. The grid still exists here, since child widgets are destroyed only after this body.
Tfrmbuscaprod::~Tfrmbuscaprod() { FormClose(); }

QString Tfrmbuscaprod::indice() const
{
    switch (rgordenacao->currentIndex()) {
    case 1: return QStringLiteral("ref");
    case 2: return QStringLiteral("linha");
    default: return QStringLiteral("descricao");
    }
}

// The caller's text is appended as it stands, without parentheses: "linha='A'" gives
// "apagado<>true and linha='A'". A text of blanks only counts as no filter.
QString Tfrmbuscaprod::filtroBase() const
{
    return filtroprod.trimmed().isEmpty() ? QStringLiteral("apagado<>true")
                                          : QStringLiteral("apagado<>true and ") + filtroprod;
}

void Tfrmbuscaprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscaprod::FormActivate()
{
    ativado_ = true;
    escolha.reset();
    if (HasTerminalState()) {
        // The earlier state is remembered so that FormClose turns the scale back on only if it was
        // on before.
        balancaEstavaAtiva_ = terminal().balanca_ativa;
        terminal().balanca_ativa = false;
    }
    DataSet& t = tblprod();
    t.SetRowLimit(LinhasPorLeitura); // (also for the display columns' first open)
    LigaExibicaoProdutos();
    t.Close();
    t.SetIndexName(indice());
    t.SetFilter(filtroBase());
    t.SetFiltered(true);
    t.Open();
    t.First();
    GridLayoutFile::apply(*dbgrid, layout_); // the grid has its columns now
}

void Tfrmbuscaprod::edtbuscaChange()
{
    // The ordering's column is the one a text is looked up in.
    PesquisaIncremental(tblprod(), edtbusca->text(), filtroBase(), QStringList{indice()},
                        {QStringLiteral("descricao"), QStringLiteral("ref"), QStringLiteral("barra")});
}

bool Tfrmbuscaprod::teclaDaGrade(QKeyEvent& event)
{
    // The ordering keys only move the combo box, whose change signal does the rest, so pressing
    // the key of the current ordering has no effect. F12 likewise reaches the search through
    // textChanged.
    switch (event.key()) {
    case Qt::Key_F8: rgordenacao->setCurrentIndex(0); return true;
    case Qt::Key_F7: rgordenacao->setCurrentIndex(1); return true;
    case Qt::Key_F9: rgordenacao->setCurrentIndex(2); return true;
    case Qt::Key_F12: edtbusca->clear(); return true;
    default: return false;
    }
}

void Tfrmbuscaprod::btokClick()
{
    DataSet& t = tblprod();
    if (!t.Active() || t.IsEmpty())
        return btvoltarClick();
    // Read before accept, because accept leads to FormClose, which may reopen the table.
    escolha = t.FieldByName(QStringLiteral("codigo")).AsInteger();
    accept();
}

// Leaves the table open on no row. BuscarProduto compares this exact filter text to see whether
// the cancel has already run, so both places must change together.
void Tfrmbuscaprod::btvoltarClick()
{
    escolha.reset();
    DataSet& t = tblprod();
    t.Close();
    t.SetRowLimit(0);
    t.SetFilter(QStringLiteral("apagado<>true and codigo=-999999"));
    t.SetFiltered(true);
    t.Open();
    reject();
}

// Both accept and reject arrive here, so the clean-up runs for either answer.
void Tfrmbuscaprod::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// Acts once, and only after an activation: a form never shown must not overwrite the saved layout
// with that of an unprepared grid. done and the destructor both call it, and `fechado_` makes the
// second call harmless.
void Tfrmbuscaprod::FormClose()
{
    if (fechado_ || !ativado_)
        return;
    fechado_ = true;
    soltaTabela();
    GridLayoutFile::write(ProgramFolder::file(kLayout), GridLayoutFile::capture(*dbgrid));
    if (HasTerminalState() && balancaEstavaAtiva_)
        terminal().balanca_ativa = true;
    LiberaMemoria();
}

std::optional<int> BuscarProduto(const QString& filtroprod)
{
    Tfrmbuscaprod form(ModalDialogs::mainWindow());
    form.filtroprod = filtroprod;
    ModalDialogs::exec(form, {form.windowTitle()});
    // A missing choice means cancel, whatever the dialog's result. The filter test keeps
    // btvoltarClick from running a second time after an ordinary cancel.
    if (!form.escolha) {
        // A responder that left the form open cancels it, as ESC would.
        if (form.result() != QDialog::Accepted
            && tblprod().Filter() != QLatin1String("apagado<>true and codigo=-999999"))
            form.btvoltarClick();
        return std::nullopt;
    }
    return form.escolha;
}
