/*
 * Lets the operator pick a payment form or an instalment plan from a grid in a modal dialog. The
 * choice is not returned by the dialog: it is the record on which the shared table stands when the
 * dialog closes, and the launchers at the end report whether there is one. Showing a dialog runs
 * Ativar, which filters and reopens the table, so the launchers set the filter and the amount
 * before they run it. Cancelling puts a filter on a reserved code, so the launchers find no
 * record. These tables are shared, and their filter and position outlast the dialog.
 */
#include "payments/ubuscaforma.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/FieldText.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "payments/ColunasGrade.h"
#include "payments/FormasPagamento.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"
#include "core/Utf8.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// With these hints Qt draws a title bar without a close button.
constexpr Qt::WindowFlags kJanela = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The form's caption over its grid: bold, 16 pixels.
void titulo(QWidget* form, const QString& texto)
{
    QLabel* l = ui::label(form, texto);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(16);
    l->setFont(f);
    l->setGeometry(15, 10, form->width() - 30, 26);
}

// The form's read-only grid `dbgrid` at `onde`, over the data set, showing
// only `colunas` ("field=title").
void grade(QWidget* form, QTableView*& g, DataSetModel*& modelo, DataSet& ds, const QStringList& colunas,
           const QRect& onde)
{
    // The order matters: setModel gives the view a new selection model, so followSelection can
    // only be connected after it, and the columns are chosen once the model is in place.
    g = ui::readOnlyGrid(form, "dbgrid");
    g->setGeometry(onde);
    g->horizontalHeader()->setStretchLastSection(true);
    modelo = new DataSetModel(&ds, form);
    g->setModel(modelo);
    modelo->followSelection(g->selectionModel());
    MostrarColunas(*g, *modelo, colunas);
}

// Records count from 1 and grid rows from 0, so record 1 selects row 0; with no current record
// nothing is selected.
void selecionarAtual(QTableView* g, DataSet& ds)
{
    if (ds.RecNo() > 0)
        g->selectRow(ds.RecNo() - 1);
}

} // namespace

// --- Tfrmbuscaforma ----------------------------------------------------------

Tfrmbuscaforma::Tfrmbuscaforma(QWidget* parent) : Tfrmbuscaforma(parent, false) {}

// Builds both variants. The discount one is wider and has one more column and a label for the
// original amount; its grid ends at 42 + 282 = 324 to leave room for that label at 330. No rows
// are loaded here, as `filtro` is set only after construction.
Tfrmbuscaforma::Tfrmbuscaforma(QWidget* parent, bool comDesconto) : QDialog(parent, kJanela)
{
    setObjectName(comDesconto ? S("frmbuscaformacomdesconto") : S("frmbuscaforma"));
    setWindowTitle(QStringLiteral("Formas de Pagamento"));
    setFixedSize(comDesconto ? 620 : 520, 420);
    titulo(this, QStringLiteral("Formas de Pagamento"));
    QStringList colunas{QStringLiteral("atalho=Atalho"), QStringLiteral("descricao=Descrição"),
                        QStringLiteral("desc_evento=Ação da forma")};
    if (comDesconto) {
        colunas << QStringLiteral("valor_com_desconto_forma=Valor com Desconto R$");
        lbvalororiginal_ = new QLabel(this);
        lbvalororiginal_->setObjectName(S("lbvalororiginal"));
        lbvalororiginal_->setGeometry(15, 330, width() - 30, 20);
    }
    grade(this, dbgrid, modelo_, TabelaFormas(), colunas, QRect(15, 42, width() - 30, comDesconto ? 282 : 300));
    // The filter sees the keys before the grid, which would otherwise use letters for its own
    // search and Enter for itself.
    dbgrid->installEventFilter(this);
    const OkCancelButtons b = addOkCancelButtons(
        *this, width() / 2 - 150, 360, [this] { btokClick(); }, [this] { btcancelaClick(); });
    btok = b.ok;
    btok->setText(QStringLiteral("ENTER - Ok"));
    btcancela = b.cancel;
    btcancela->setObjectName(S("btcancela"));
    btcancela->setText(QStringLiteral("ESC - Cancelar"));
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });
}

// Closing and reopening reads the rows afresh and replaces whatever filter an earlier cancel left
// on the table. An empty `filtro` shows all forms.
void Tfrmbuscaforma::Ativar()
{
    DataSet& f = TabelaFormas();
    f.Close();
    f.SetFilter(filtro);
    f.SetFiltered(!filtro.isEmpty());
    f.Open();
    f.First();
    selecionarAtual(dbgrid, f);
}

void Tfrmbuscaforma::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    Ativar();
    // Shortcuts, Enter and ESC are caught on the grid only, so it must hold the focus from the
    // start.
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

// Leaves the table where it stands; that position is the choice.
void Tfrmbuscaforma::btokClick()
{
    LiberaMemoria();
    accept();
}

// No row is expected to match this code, so the table looks empty to the launcher and the last
// selected form is not taken for a choice.
void Tfrmbuscaforma::btcancelaClick()
{
    DataSet& f = TabelaFormas();
    f.SetFilter(S("codigo=-999"));
    f.SetFiltered(true);
    LiberaMemoria();
    reject();
}

// A shortcut selects and confirms in one step: "d" looks for "D" in `atalho` and closes the dialog
// when it is found.
void Tfrmbuscaforma::TeclaNaGrade(const QString& caractere)
{
    DataSet& f = TabelaFormas();
    const DataSet::Bookmark onde = f.GetBookmark();
    if (f.Locate(S("atalho"), caractere.toUpper())) {
        btokClick();
        return;
    }
    // Puts the table back on the row the operator had before the failed search.
    f.GotoBookmark(onde);
    currentSound().beep();
    MostraAlerta(QStringLiteral("Sem associação para este atalho !"), 0);
}

bool Tfrmbuscaforma::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgrid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tested before the shortcuts, so that the confirming and cancelling keys are never looked
        // up as one.
        if (pressOkCancelKey(
                *k, [this] { btokClick(); }, [this] { btcancelaClick(); }))
            return true;
        const QString t = k->text();
        // Only one printable Latin-1 character counts as a shortcut. Arrow keys carry no text and
        // go on to the grid, as do control characters, which lie below 32.
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() <= 255) {
            TeclaNaGrade(t);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Tfrmbuscaformacomdesconto -------------------------------------------------

Tfrmbuscaformacomdesconto::Tfrmbuscaformacomdesconto(QWidget* parent) : Tfrmbuscaforma(parent, true)
{
    lbvalororiginal = lbvalororiginal_;
}

// The original amount is handed over before the base Ativar reopens the table, so the rows are
// loaded with it already set.
void Tfrmbuscaformacomdesconto::Ativar()
{
    DefineValorOriginalDaForma(valororiginal);
    lbvalororiginal->setText(QStringLiteral("Valor Original: ") + FloatToStrBR(valororiginal));
    Tfrmbuscaforma::Ativar();
}

// --- Tfrmbuscapgto ------------------------------------------------------------------

DataSet& TabelaParcelamentos() { return dm().Tabela(S("tblpgto"), dm().dbdados, S("desdobra")); }

Tfrmbuscapgto::Tfrmbuscapgto(QWidget* parent) : QDialog(parent, kJanela)
{
    setObjectName(S("frmbuscapgto"));
    setWindowTitle(QStringLiteral("Seleção de parcelamento"));
    setFixedSize(620, 430);
    titulo(this, QStringLiteral("Seleção de parcelamento"));
    grade(this, dbgrid, modelo_, TabelaParcelamentos(),
          {QStringLiteral("codigo=Código"), QStringLiteral("descricao=Descrição"), QStringLiteral("parcelas=Qtde"),
           QStringLiteral("periodo=Período"), QStringLiteral("partida=Primeira"), QStringLiteral("juro=Juros %")},
          QRect(15, 42, 590, 280));
    dbgrid->installEventFilter(this);
    cbjuros = new QCheckBox(QStringLiteral("F2 - Desativar a taxa de juros para o parcelamento"), this);
    cbjuros->setObjectName(S("cbjuros"));
    cbjuros->setGeometry(15, 330, 590, 24);
    // Without focus of its own the box cannot take the keyboard from the grid, whose filter
    // handles F2, Enter and ESC.
    cbjuros->setFocusPolicy(Qt::NoFocus);
    const OkCancelButtons b = addOkCancelButtons(
        *this, 160, 370, [this] { btokClick(); }, [this] { btvoltaClick(); });
    btok = b.ok;
    btok->setText(QStringLiteral("ENTER - Ok"));
    btvolta = b.cancel;
    btvolta->setObjectName(S("btvolta"));
    btvolta->setText(QStringLiteral("ESC - Voltar"));
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });
}

// Offers only the plans the filter lets through, those with `tipo` 0 or null, and replaces the
// filter that btvoltaClick leaves behind.
void Tfrmbuscapgto::Ativar()
{
    DataSet& t = TabelaParcelamentos();
    t.Close();
    t.SetFilter(S("tipo=0 or tipo=null"));
    t.SetFiltered(true);
    t.Open();
    t.First();
    selecionarAtual(dbgrid, t);
}

void Tfrmbuscapgto::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    Ativar();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscapgto::btokClick()
{
    // The interest choice is stored only on confirmation, and also when the box is clear, so a
    // setting from an earlier sale does not linger. Going back leaves the stored value alone.
    if (HasTerminalState())
        terminal().Desativar_Juros_no_Parcelamento = cbjuros->isChecked();
    LiberaMemoria();
    accept();
}

// As when a form is cancelled: the reserved code empties the table, and EscolherParcelamento
// returns false.
void Tfrmbuscapgto::btvoltaClick()
{
    DataSet& t = TabelaParcelamentos();
    t.SetFilter(S("codigo=-999999"));
    t.SetFiltered(true);
    LiberaMemoria();
    reject();
}

bool Tfrmbuscapgto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgrid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // F2 switches the interest box while the selected row stays as it is.
        if (k->key() == Qt::Key_F2) {
            cbjuros->toggle();
            return true;
        }
        if (pressOkCancelKey(
                *k, [this] { btokClick(); }, [this] { btvoltaClick(); }))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- launchers ------------------------------------------------------------------------

bool EscolherForma(const QString& filtro)
{
    Tfrmbuscaforma form(ModalDialogs::mainWindow());
    form.filtro = filtro;
    ModalDialogs::exec(form, {form.windowTitle()});
    DataSet& f = TabelaFormas();
    // The table decides, not the dialog's result: it is empty after a cancel or when the filter
    // let no form through, and a record without a code does not count either.
    return !f.IsEmpty() && !f.FieldByName(S("codigo")).AsString().isEmpty();
}

bool EscolherFormaComDesconto(const QString& filtro, double valororiginal)
{
    Tfrmbuscaformacomdesconto form(ModalDialogs::mainWindow());
    form.filtro = filtro;
    // Must be set before exec, because Ativar reads it while the dialog is being shown.
    form.valororiginal = valororiginal;
    ModalDialogs::exec(form, {form.windowTitle(), FormataNumero(valororiginal, 2)});
    DataSet& f = TabelaFormas();
    return !f.IsEmpty() && !f.FieldByName(S("codigo")).AsString().isEmpty();
}

bool EscolherParcelamento()
{
    Tfrmbuscapgto form(ModalDialogs::mainWindow());
    form.consulta = true;
    ModalDialogs::exec(form, {form.windowTitle()});
    DataSet& t = TabelaParcelamentos();
    // On true the caller reads the chosen plan from the current record of TabelaParcelamentos.
    return !t.IsEmpty() && !t.FieldByName(S("codigo")).AsString().isEmpty();
}
