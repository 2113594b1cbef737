/*
 * Modal dialogs that let the user pick a printer, a printer model or a table row, and keep the
 * choice in a public member for the launcher to read after the dialog closes. Each fills or
 * focuses its list when shown, and buttons, keys and double-clicks end in the same two handlers,
 * one accepting and one cancelling. The cancelling handler also clears the choice, so an old one
 * cannot be taken for a new one. The two grid pickers share a base class and differ in their
 * query, their titles and, for one of them, how Enter is handled.
 */
#include "printing/ui/PrinterPickerForms.h"

#include "core/Database.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "printing/ui/PrinterPickers.h"
#include "core/ui/kit/Widgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// CustomizeWindowHint drops the default title-bar controls and only the title is put back. Without
// a close button, the user leaves through the handlers that set or clear the choice.
constexpr Qt::WindowFlags kJanela = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The label's width comes from the form's, so setFixedSize must run first: a form 460 wide gives a
// title of 430.
QLabel* Titulo(QWidget* form, const QString& texto, int y)
{
    QLabel* l = ui::label(form, texto);
    l->setFont(ui::pixelFont(16, true));
    l->setGeometry(15, y, form->width() - 30, 26);
    return l;
}

} // namespace

// --- Tfrmbuscaimpressoras ------------------------------------------------

Tfrmbuscaimpressoras::Tfrmbuscaimpressoras(QWidget* parent) : QDialog(parent, kJanela)
{
    setObjectName(QStringLiteral("frmbuscaimpressoras"));
    setWindowTitle(QStringLiteral("Impressoras"));
    setFixedSize(460, 400);
    Titulo(this, QStringLiteral("Impressoras instaladas no computador"), 10);
    portas = new QListWidget(this);
    portas->setObjectName(QStringLiteral("portas"));
    portas->setGeometry(15, 42, 430, 290);
    const OkCancelButtons b = addOkCancelButtons(
        *this, 75, 345, [this] { btokClick(); }, [this] { btvoltarClick(); });
    btok = b.ok;
    btvoltar = b.cancel;
    btvoltar->setObjectName(QStringLiteral("btvoltar"));
    btvoltar->setText(QStringLiteral("ESC - Voltar"));
    // The item is made current first because btokClick reads the choice from the list, not from
    // the signal.
    connect(portas, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        portas->setCurrentItem(item);
        btokClick();
    });
}

void Tfrmbuscaimpressoras::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // The list is filled at the first show only; showing the same form again keeps the rows and
    // the selection.
    if (!entrou) {
        entrou = true;
        portas->clear();
        for (const QString& nome : ImpressorasInstaladas())
            portas->addItem(nome);
        // Preselects the printer passed in, by exact name. When it is no longer installed, or none
        // was passed, no row is selected, so a confirmation without a pick cannot return some
        // other printer.
        const QList<QListWidgetItem*> atual = portas->findItems(porta_impressora, Qt::MatchExactly);
        if (!atual.isEmpty() && !porta_impressora.isEmpty())
            portas->setCurrentItem(atual.first());
        else
            portas->setCurrentRow(-1);
    }
    portas->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscaimpressoras::keyPressEvent(QKeyEvent* event)
{
    if (!pressOkCancelKey(
            *event, [this] { btokClick(); }, [this] { btvoltarClick(); }))
        QDialog::keyPressEvent(event);
}

void Tfrmbuscaimpressoras::btokClick()
{
    QListWidgetItem* item = portas->currentItem();
    // A list item can be current without being selected, so both are checked. OK with nothing
    // selected still accepts, with an empty name.
    porta_impressora = item && item->isSelected() ? item->text() : QString();
    accept();
}

void Tfrmbuscaimpressoras::btvoltarClick()
{
    // BuscarImpressora returns this field without looking at the dialog's result, so clearing it
    // is what makes a cancelled search give an empty name instead of the incoming one.
    porta_impressora.clear();
    reject();
}

// --- Tfrmbuscamodelos -----------------------------------------------------

Tfrmbuscamodelos::Tfrmbuscamodelos(QWidget* parent) : QDialog(parent, kJanela)
{
    setObjectName(QStringLiteral("frmbuscamodelos"));
    setWindowTitle(QStringLiteral("Modelos de impressoras"));
    setFixedSize(360, 420);
    Titulo(this, QStringLiteral("MODELOS"), 10);
    impressoras = new QListWidget(this);
    impressoras->setObjectName(QStringLiteral("impressoras"));
    impressoras->setGeometry(15, 42, 330, 310);
    // The row number is the model index that gets stored, so this order must match the table in
    // ModeloDoIndice. Picking Epson, the fifth entry, yields 4; Custom Pos yields 7, the value
    // EscolherModeloImpressao tests for.
    impressoras->addItems({"Bematech", "Daruma", "Diebold", "Elgin Vox", "Epson", "Texto", "Epson P2", "Custom Pos",
                           "PosStar", "ZJiang", "GPrinter"});
    const OkCancelButtons b = addOkCancelButtons(
        *this, 25, 365, [this] { btokClick(); }, [this] { btcancelarClick(); });
    btok = b.ok;
    btok->setText(QStringLiteral("ENTER - OK"));
    btcancelar = b.cancel;
    btcancelar->setText(QStringLiteral("ESC- Cancelar"));
    connect(impressoras, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        impressoras->setCurrentItem(item);
        btokClick();
    });
}

void Tfrmbuscamodelos::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    impressoras->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscamodelos::keyPressEvent(QKeyEvent* event)
{
    if (!pressOkCancelKey(
            *event, [this] { btokClick(); }, [this] { btcancelarClick(); }))
        QDialog::keyPressEvent(event);
}

// Stores nothing: BuscarModeloImpressora reads the current row after the dialog ends and treats -1
// as no choice.
void Tfrmbuscamodelos::btokClick() { accept(); }

void Tfrmbuscamodelos::btcancelarClick()
{
    impressoras->setCurrentRow(-1);
    reject();
}

// --- the grid pickers -----------------------------------------------------

GradeDeEscolha::GradeDeEscolha(QWidget* parent, const QString& nome, const QString& titulo, const QString& rotulo,
                               const QString& nomeGrade, const QStringList& colunas)
    : QDialog(parent, kJanela)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setFixedSize(620, 420);
    Titulo(this, rotulo, 10);
    // Starts with no rows. The column count follows the header labels, so a subclass must pass one
    // label for each column its query shows, not counting the hidden first one.
    grade = new QTableWidget(0, static_cast<int>(colunas.size()), this);
    grade->setObjectName(nomeGrade);
    grade->setGeometry(15, 42, 590, 310);
    grade->setHorizontalHeaderLabels(colunas);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    // Tab then leaves the grid for the buttons instead of stepping through the cells.
    grade->setTabKeyNavigation(false);
    const OkCancelButtons b = addOkCancelButtons(
        *this, 155, 365, [this] { btokClick(); }, [this] { btvoltarClick(); });
    btok = b.ok;
    btvoltar = b.cancel;
    btvoltar->setObjectName(QStringLiteral("btvoltar"));
    btvoltar->setText(QStringLiteral("ESC - Voltar"));
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        grade->selectRow(linha);
        btokClick();
    });
}

void GradeDeEscolha::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Each show starts afresh: the old choice is dropped and the rows are read again. The reading
    // happens here and not in the constructor because a virtual call made there would not reach
    // the subclass's carregar.
    escolha.reset();
    grade->setRowCount(0);
    carregar();
    grade->resizeColumnsToContents();
    // Set after the columns are fitted to their contents, so that the last one takes the width
    // left over.
    grade->horizontalHeader()->setSectionResizeMode(grade->columnCount() - 1, QHeaderView::Stretch);
    // With the first row selected, OK works at once; an empty table leaves no current row and
    // btokClick then finds no choice.
    if (grade->rowCount() > 0)
        grade->selectRow(0);
    grade->setFocus();
    QDialog::showEvent(event);
}

void GradeDeEscolha::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With teclasProprias_ off, Enter gets QDialog's own handling instead of btokClick. Other keys
    // still go through pressOkCancelKey.
    if (enter && !teclasProprias_)
        return QDialog::keyPressEvent(event);
    if (!pressOkCancelKey(
            *event, [this] { btokClick(); }, [this] { btvoltarClick(); }))
        QDialog::keyPressEvent(event);
}

void GradeDeEscolha::btokClick()
{
    const int linha = grade->currentRow();
    // Without a usable row the dialog is still accepted, but `escolha` stays empty; launchers must
    // therefore test both the result and `escolha`.
    if (linha < 0 || !grade->item(linha, 0)) {
        escolha.reset();
    } else {
        // Code and name travel in the first cell's user data, put there by Preencher, so this does
        // not depend on which columns are visible.
        const QTableWidgetItem* item = grade->item(linha, 0);
        escolha = std::make_pair(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toString());
    }
    accept();
}

void GradeDeEscolha::btvoltarClick()
{
    escolha.reset();
    reject();
}

namespace {

// Column 0 of the query is the code and is not shown; the others move one place left. The row (5,
// 5, "Cozinha") with colunaNome 2 shows "5" and "Cozinha", and its first cell carries 5 and
// "Cozinha" for btokClick. A query therefore needs at least two columns to give a row that can be
// chosen.
void Preencher(QTableWidget& grade, const RowSet& rs, int colunaNome)
{
    // The rows must exist before setItem can place anything in them; the grid then owns the items.
    grade.setRowCount(static_cast<int>(rs.rows.size()));
    for (int r = 0; r < static_cast<int>(rs.rows.size()); ++r) {
        const Row& row = rs.rows[static_cast<size_t>(r)];
        for (int c = 1; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(row.at(c).toString());
            if (c == 1) {
                item->setData(Qt::UserRole, row.at(0).toInt());
                item->setData(Qt::UserRole + 1, row.at(colunaNome).toString());
            }
            grade.setItem(r, c - 1, item);
        }
    }
}

} // namespace

Tfrmmodelos::Tfrmmodelos(QWidget* parent)
    : GradeDeEscolha(parent, QStringLiteral("frmmodelos"), QStringLiteral("Seleção de modelos de impressoras"),
                     QStringLiteral("Modelo da Impressora  CUSTOM POS"), QStringLiteral("dbgridmodelos"),
                     {QStringLiteral("Modelo de equipamento"), QStringLiteral("Gaveta"), QStringLiteral("Guilhotina"),
                      QStringLiteral("Cod. Barras")})
{
    btok->setText(QStringLiteral("&Ok"));
    teclasProprias_ = false; // only the buttons and the double-click choose
}

void Tfrmmodelos::carregar()
{
    // Five columns for four headers, the code being hidden. The 1 makes `descricao` the name of
    // the choice.
    Preencher(*grade,
              dm().dblocal.Select(QStringLiteral("select codigo, descricao, gaveta, guilhotina, barras from iescpos "
                                                 "order by codigo")),
              1);
}

Tfrmimpressoras::Tfrmimpressoras(QWidget* parent)
    : GradeDeEscolha(parent, QStringLiteral("frmimpressoras"), QStringLiteral("Seleção de impressoras"),
                     QStringLiteral("Seleção de Impressora"), QStringLiteral("dbgridimpressoras"),
                     {QStringLiteral("Código"), QStringLiteral("Descrição da impressora")})
{}

void Tfrmimpressoras::carregar()
{
    // `codigo` is selected twice: once as the hidden code, once to fill the visible first column.
    // The name is therefore column 2.
    Preencher(*grade,
              dm().dbdados.Select(QStringLiteral("select codigo, codigo, descricao from impressoras order by codigo")),
              2);
}
