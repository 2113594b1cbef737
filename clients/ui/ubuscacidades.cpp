/*
 * Searches the shared municipality table while the user types on the grid: the event filter hands
 * keys to Digita, which edits the search box, and the box's change signal runs edtbuscaChange to
 * move to a match or narrow the list. The form stores no answer; Escolha reads the table's current
 * row, so it has to be called before something else moves or refilters that table. Cancelling
 * empties the table by a filter, which is what makes the answer empty.
 */
#include "clients/ui/ubuscacidades.h"

#include "core/ui/GradeColunas.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/SqlLiteral.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/TextRoutines.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The table closed and read again under that filter (none when empty), in
// name order.
void abre(DataSet& t, const QString& filtro)
{
    // Closed first, so that filter and order are both in place when Open reads the rows.
    t.Close();
    t.SetFilter(filtro);
    t.SetFiltered(!filtro.isEmpty());
    t.SetIndexName(QStringLiteral("cidade"));
    t.Open();
}

} // namespace

Tfrmbuscacidades::Tfrmbuscacidades(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscacidades"));
    setWindowTitle(QString::fromUtf8("Pesquisa municípios"));
    edtbusca = ui::textField(this, "edtbusca");
    // Disabled to leave the focus on the grid; setText still emits textChanged, so the search runs
    // all the same.
    edtbusca->setEnabled(false);
    dbgrid = ui::grid(this, "dbgrid");

    modelo_ = new GradeColunas(&tblcidades(), {{"id", "Código"}, {"cidade", "Cidade"}, {"uf", "UF"}}, this);
    // The widths go into a callback because the table may still be closed, without columns, while
    // the form is being built.
    modelo_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Código", 80);
        GradeColunas::largura(g, "Cidade", 320);
        GradeColunas::largura(g, "UF", 40);
    };
    modelo_->mostraEm(*dbgrid);

    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::label(this, QStringLiteral("Procurar por:")));
    busca->addWidget(edtbusca, 1);
    QHBoxLayout* botoes = keyButtonRow(
        *this, {{btok, "btok", QStringLiteral("ENTER - Ok")}, {btvolta, "btvolta", QStringLiteral("ESC - Voltar")}},
        {.inFocusChain = false});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(dbgrid, 1);
    layout->addLayout(botoes);
    resize(540, 460);

    // Lets the form see the keys before the grid does, ahead of the view's own search by typed
    // letters.
    dbgrid->installEventFilter(this);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscacidades::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &Tfrmbuscacidades::btvoltaClick);
    connect(this, &QDialog::finished, this, [] { LiberaMemoria(); });
}

void Tfrmbuscacidades::showEvent(QShowEvent* event)
{
    // BuscarMunicipio activates the form before showing it; the flag keeps the show from reading
    // the table a second time.
    if (!ativado_)
        FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscacidades::FormActivate()
{
    ativado_ = true;
    DataSet& t = tblcidades();
    abre(t, filtro);
    t.First();
}

bool Tfrmbuscacidades::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dbgrid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return true;
    case Qt::Key_Escape: btvoltaClick(); return true;
    // Keys that Digita declines are passed on, so the arrows and page keys still move the row.
    default: return Digita(k->key(), k->text());
    }
}

bool Tfrmbuscacidades::Digita(int tecla, const QString& texto)
{
    // On an empty box nothing is cut and no change is signalled, but the key still counts as
    // taken.
    if (tecla == Qt::Key_Backspace) {
        QString t = edtbusca->text();
        t.chop(1);
        edtbusca->setText(t);
        return true;
    }
    if (texto.size() != 1)
        return false;
    const QChar c = texto.at(0);
    // Unaccented letters and the blank are accepted; a digit or an accented letter is left to the
    // grid, so the ã of São is not added to the text.
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (!letra && c != u' ')
        return false;
    edtbusca->setText(edtbusca->text() + c.toUpper());
    return true;
}

void Tfrmbuscacidades::edtbuscaChange()
{
    DataSet& t = tblcidades();
    const QString texto = TextoDigitadoNaBusca(edtbusca->text());
    if (texto.isEmpty()) {
        // The caller's filter goes too.
        abre(t, QString());
        t.First();
        return;
    }
    // Locate needs an open table, as when the box changes before the first activation.
    if (!t.Active())
        abre(t, filtro);
    // Looks among the rows now listed, so after a text search has narrowed the list, a longer text
    // is first tried within it. On a match the list stays and just the current row moves.
    if (t.Locate(QStringLiteral("cidade"), texto, LocateOptions{false, true}))
        return;
    // The text search replaces the caller's filter instead of adding to it. The typed text becomes
    // part of the filter's own text, hence the literal built by SqlLiteral.
    abre(t, QStringLiteral("textsearch(%1 in cidade)").arg(SqlLiteral::text(texto)));
    t.First();
}

void Tfrmbuscacidades::btokClick() { accept(); }

void Tfrmbuscacidades::btvoltaClick()
{
    // Without this the row that was current would still be returned by Escolha after a cancel. The
    // shared table stays under this filter until it is opened again.
    abre(tblcidades(), QStringLiteral("id='xxxxxx'"));
    reject();
}

std::optional<std::pair<QString, QString>> Tfrmbuscacidades::Escolha() const
{
    DataSet& t = tblcidades();
    if (!t.Active() || t.IsEmpty())
        return std::nullopt;
    const QString cidade = t.FieldByName(QStringLiteral("cidade")).AsString();
    // A row with a blank city name counts as no choice.
    if (cidade.isEmpty())
        return std::nullopt;
    return std::make_pair(cidade, t.FieldByName(QStringLiteral("uf")).AsString());
}

std::optional<std::pair<QString, QString>> BuscarMunicipio(const QString& filtro)
{
    Tfrmbuscacidades f(ModalDialogs::mainWindow());
    // Has to be set before FormActivate, which opens the table under it.
    f.filtro = filtro;
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
    return f.Escolha();
}
