/*
 * Runs an incremental search over a data set and shows the result in the grid of a picker dialog.
 * Keys typed in the grid are caught by the dialog's event filter and collected in a read-only
 * search field. PesquisaIncremental turns such text into either a move to a matching row or a new
 * filter, and a changed filter closes and reopens the data set. The grid's model then resets,
 * which makes MostraNaGrade's handler arrange the columns if needed and put the grid back on the
 * data set's current row. The data set's record position and filter are thus the state that search
 * and grid share.
 */
#include "products/PickerFrame.h"

#include "core/DataSet.h"
#include "core/SqlLiteral.h"
#include "core/ui/ModalDialogs.h"
#include "products/JanelaProdutos.h"
#include "core/TextRoutines.h"

#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// Reopens the data set under `filtro`, an empty one switching filtering off. When it is open with
// that same filter and flag nothing is read and the current row stays, so callers that want the
// first row call First() themselves.
void aplicaFiltro(DataSet& dados, const QString& filtro)
{
    if (dados.Active() && dados.Filtered() == !filtro.isEmpty() && dados.Filter() == filtro)
        return;
    // The grid hears of the rows once they are read again, not of the closed
    // table between: its columns keep their order and widths instead of being
    // laid out and measured again on every keystroke.
    struct Silencio {
        DataSet& d;
        explicit Silencio(DataSet& dados) : d(dados) { d.DisableControls(); }
        // Runs when the function is left, after Open() or when a call before it throws, so the
        // controls do not stay disabled.
        ~Silencio() { d.EnableControls(); }
        Silencio(const Silencio&) = delete;
        Silencio& operator=(const Silencio&) = delete;
    } silencio(dados);
    dados.Close();
    dados.SetFilter(filtro);
    dados.SetFiltered(!filtro.isEmpty());
    dados.Open();
}

// Whether a row of the table under the base filter has a column of `chaves`
// starting with the text (upper case on both sides, as the locate compares):
// one indexed question to the database instead of reading every row.
bool algumComeco(DataSet& dados, const QString& filtroBase, const QStringList& chaves, const QString& texto)
{
    const QString prefixo = SqlLiteral::likeText(texto.toUpper()) + u'%';
    QStringList condicoes;
    SqlParams valores;
    for (const QString& chave : chaves) {
        // One placeholder and one value are added per key, in step; two keys give two conditions
        // joined by `or` and the same prefix twice.
        condicoes << QStringLiteral("upper(%1) like ? escape '!'").arg(SqlLiteral::identifier(chave.toLower()));
        valores.add(prefixo);
    }
    QString sql = QStringLiteral("select 1 from %1 where (%2)")
                      .arg(SqlLiteral::identifier(dados.TableName()), condicoes.join(QStringLiteral(" or ")));
    // The parentheses here and around the key conditions keep an `or` on either side from changing
    // what the `and` joins.
    if (!filtroBase.isEmpty())
        sql += QStringLiteral(" and (%1)").arg(DataSet::FilterAsSql(filtroBase));
    return !dados.GetDatabase()->Select(sql + QStringLiteral(" limit 1"), valores).rows.empty();
}

} // namespace

QString PadraoPesquisa(const QString& texto)
{
    QString p = texto;
    // Typed asterisks go first, so those left at the end are the ones added below.
    p.remove(u'*');
    p.replace(u' ', QStringLiteral("* "));
    p = p.trimmed();
    if (p.isEmpty())
        return p;
    // A trailing blank has already left its asterisk: "COCA " becomes "COCA* ", is trimmed to
    // "COCA*" and gets no second one.
    if (!p.endsWith(u'*'))
        p += u'*';
    return p;
}

// The outer parentheses keep the alternatives together when the caller joins them to a base filter
// with `and`. The column names go in as they stand; the pattern alone is quoted.
QString FiltroPalavras(const QString& padrao, const QStringList& colunas)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << QStringLiteral("(textsearch(%1 in %2))").arg(SqlLiteral::text(padrao), c);
    return QStringLiteral("(") + partes.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

void PesquisaIncremental(DataSet& dados, const QString& digitado, const QString& filtroBase, const QStringList& chaves,
                         const QStringList& colunas, bool desdeOFiltroBase)
{
    const QString texto = TextoDigitadoNaBusca(digitado);
    if (texto.isEmpty()) {
        aplicaFiltro(dados, filtroBase);
        dados.First();
        return;
    }
    const QString palavras = FiltroPalavras(PadraoPesquisa(texto), colunas);
    const QString narrowed = filtroBase.isEmpty() ? palavras : filtroBase + QStringLiteral(" and ") + palavras;
    // Typing on after a failed prefix search ends here: the words filter is replaced directly. If
    // some base row does start with the text, the base filter has to come back first, because that
    // row may be outside the narrowed list.
    if (desdeOFiltroBase && dados.Active() && dados.Filtered() && dados.Filter() != filtroBase
        && !algumComeco(dados, filtroBase, chaves, texto)) {
        // A list narrowed by words, and no row of the base starts with the
        // text: narrowed again without reading the whole base first.
        aplicaFiltro(dados, narrowed);
        dados.First();
        return;
    }
    // Without `desdeOFiltroBase` an open data set keeps its present filter, so the locate below
    // sees just the rows shown; a closed one must be opened before it can be searched.
    if (desdeOFiltroBase || !dados.Active())
        aplicaFiltro(dados, filtroBase);
    QStringList comecos;
    for (const QString& chave : chaves)
        if (!chave.isEmpty())
            comecos << chave;
    // The locate has already chosen the row, so First() must not follow.
    if (dados.LocateStart(comecos, texto))
        return;
    // `narrowed` is built from the base filter, not from the filter in force, so new words replace
    // the earlier ones instead of adding to them.
    aplicaFiltro(dados, narrowed);
    dados.First();
}

// --- ModeloDaGrade ----------------------------------------------------------

ModeloDaGrade::ModeloDaGrade(DataSet* dados, std::vector<std::pair<QString, QString>> colunas, QObject* parent)
    : DataSetModel(dados, parent), colunas_(std::move(colunas))
{
    // Reads the member because the parameter has been moved from. Keys are lower case, and lookups
    // must fold the field name the same way.
    for (const auto& [campo, titulo] : colunas_)
        titulos_.insert(campo.toLower(), titulo);
}

QVariant ModeloDaGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (Field* f = fieldAt(section)) {
            const auto it = titulos_.constFind(f->FieldName().toLower());
            if (it != titulos_.cend())
                return *it;
        }
    }
    return DataSetModel::headerData(section, orientation, role);
}

QVariant ModeloDaGrade::data(const QModelIndex& index, int role) const
{
    // `estilo` is asked first and role by role: if it gives a deactivated row a background but no
    // valid text colour, its background is used and the text still takes `textoApagada`.
    if (estilo && index.isValid()
        && (role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == Qt::FontRole)) {
        const QVariant v = estilo(index.row(), role);
        if (v.isValid())
            return v;
    }
    if (apagada && index.isValid() && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)
        && apagada(index.row()))
        return role == Qt::ForegroundRole ? QVariant(textoApagada) : QVariant(QColor(0xBF, 0xCD, 0xDB));
    return DataSetModel::data(index, role);
}

// Runs at every model reset, but an unchanged column count leaves order and widths alone, so what
// the user has moved or resized survives a new search. `arrumadas_` starts at -1, so the first
// call goes through.
void ModeloDaGrade::arrumar(QTableView& grade)
{
    if (columnCount() == arrumadas_) {
        // A grid first arranged without rows is measured again on its first rows.
        if (!medidaComLinhas_ && rowCount() > 0) {
            medidaComLinhas_ = true;
            mede(grade);
        }
        return;
    }
    arrumadas_ = columnCount();
    medidaComLinhas_ = rowCount() > 0;
    QHeaderView* h = grade.horizontalHeader();
    int visual = 0;
    for (const auto& [campo, titulo] : colunas_) {
        for (int c = 0; c < columnCount(); ++c) {
            Field* f = fieldAt(c);
            if (f && f->FieldName().compare(campo, Qt::CaseInsensitive) == 0) {
                // moveSection works on visual positions while `c` is logical. With fields A, B, C
                // and the columns C, A wanted, C moves from 2 to 0, giving C, A, B, and A then
                // stays at 1. A name without a field does not advance `visual`, so it leaves no
                // gap.
                h->moveSection(h->visualIndex(c), visual++);
                break;
            }
        }
    }
    for (int c = 0; c < columnCount(); ++c) {
        Field* f = fieldAt(c);
        grade.setColumnHidden(c, !f || !titulos_.contains(f->FieldName().toLower()));
    }
    mede(grade);
}

void ModeloDaGrade::mede(QTableView& grade)
{
    // Each column as wide as the rows on screen need, within reason.
    grade.resizeColumnsToContents();
    // Measured widths are held between 60 and 360 pixels: 25 becomes 60 and 500 becomes 360.
    for (int c = 0; c < columnCount(); ++c)
        if (!grade.isColumnHidden(c))
            grade.setColumnWidth(c, std::clamp(grade.columnWidth(c), 60, 360));
    if (esticada.isEmpty())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        Field* f = fieldAt(c);
        if (f && f->FieldName().compare(esticada, Qt::CaseInsensitive) == 0) {
            // The last section stops stretching only once the named field is found; otherwise it
            // goes on taking the spare width.
            grade.horizontalHeader()->setStretchLastSection(false);
            grade.horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

// --- QuadroDeEscolha ----------------------------------------------------------

QuadroDeEscolha::QuadroDeEscolha(QWidget* parent, const QString& nome, const QString& caption, const QString& titulo,
                                 bool comBusca, QSize tamanho)
    : QDialog(parent, kJanelaProduto)
{
    lbtitulo = MontaJanela(*this, nome, caption, titulo, tamanho);
    if (comBusca) {
        lbbusca = new QLabel(QStringLiteral("Pesquisar"), this);
        lbbusca->setGeometry(12, 42, 90, 26);
        edtbusca = new QLineEdit(this);
        edtbusca->setObjectName(QStringLiteral("edtbusca"));
        edtbusca->setGeometry(100, 42, width() - 112, 28);
        edtbusca->setReadOnly(true); // typed through the grid
        edtbusca->setFocusPolicy(Qt::NoFocus);
    }
    btok = new QPushButton(QStringLiteral("ENTER - Ok"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btvoltar = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvoltar->setObjectName(QStringLiteral("btvoltar"));
    const int y = height() - 52;
    btok->setGeometry(width() - 320, y, 150, 40);
    btvoltar->setGeometry(width() - 162, y, 150, 40);
    for (QPushButton* b : {btok, btvoltar}) {
        // Otherwise QDialog could let Enter click a button by itself; Enter is handled in
        // keyPressEvent, and without focus on the buttons the keyboard stays with the grid.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The lambda calls the virtual method at click time, when the derived picker is fully built.
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvoltar, &QPushButton::clicked, this, [this] { btvoltarClick(); });
}

QRect QuadroDeEscolha::corpo() const
{
    // The body starts 8 pixels below the search field (42 + 28 + 8) or at 44 without one. In a
    // window 480 high it ends at 418 either way, 10 above the buttons at 428.
    const int topo = edtbusca ? 78 : 44;
    return {12, topo, width() - 24, height() - topo - 62};
}

ModeloDaGrade* MostraNaGrade(QTableView& grade, DataSet& dados, std::vector<std::pair<QString, QString>> colunas,
                             const QString& esticada)
{
    // The grid is the model's parent and so deletes it; setModel alone takes no ownership.
    auto* modelo = new ModeloDaGrade(&dados, std::move(colunas), &grade);
    modelo->esticada = esticada;
    grade.setModel(modelo);
    // Must follow setModel, which gives the grid a new selection model.
    modelo->followSelection(grade.selectionModel());
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setSelectionMode(QAbstractItemView::SingleSelection);
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade.setTabKeyNavigation(false);
    grade.verticalHeader()->hide();
    grade.verticalHeader()->setDefaultSectionSize(24);
    grade.setWordWrap(false);
    grade.horizontalHeader()->setStretchLastSection(true);
    grade.setStyleSheet(QStringLiteral("QTableView::item:selected { background: navy; color: white; }"));
    // The grid's current row is the data set's, also after it is read again.
    QTableView* g = &grade;
    auto acompanha = [modelo, g] {
        // Arranging comes first because logicalIndex(0) below asks for the leftmost column as
        // arranged. RecNo counts from 1 and model rows from 0.
        modelo->arrumar(*g);
        DataSet* ds = modelo->dataSet();
        if (ds && ds->Active() && !ds->IsEmpty())
            g->setCurrentIndex(modelo->index(ds->RecNo() - 1, g->horizontalHeader()->logicalIndex(0)));
    };
    QObject::connect(modelo, &QAbstractItemModel::modelReset, g, acompanha);
    acompanha();
    // A data set read as a window reads the rows before its first when the
    // grid reaches its top; the rows on screen stay where they were.
    QObject::connect(g->verticalScrollBar(), &QScrollBar::valueChanged, g, [modelo, g](int valor) {
        DataSet* ds = modelo->dataSet();
        if (valor != g->verticalScrollBar()->minimum() || !ds || !ds->Active() || !ds->CanFetchBefore())
            return;
        // The scroll bar counts rows here: at value 0 with 50 rows read, the old top row is now at
        // 50. Setting that value fires this handler again, which returns because it is no longer
        // at the minimum.
        if (const int lidas = ds->FetchBefore(); lidas > 0)
            g->verticalScrollBar()->setValue(valor + lidas);
    });
    return modelo;
}

QTableView* QuadroDeEscolha::criaGrade(DataSet& dados, std::vector<std::pair<QString, QString>> colunas)
{
    dbgrid = new QTableView(this);
    dbgrid->setObjectName(QStringLiteral("dbgrid"));
    dbgrid->setGeometry(corpo());
    modelo_ = MostraNaGrade(*dbgrid, dados, std::move(colunas));
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });
    // The filter lets the dialog see keys before the grid uses them; it recognises the grid by
    // `dbgrid`, and typed text stays off until buscaPelaGrade gives a limit above 0.
    dbgrid->installEventFilter(this);
    return dbgrid;
}

void QuadroDeEscolha::buscaPelaGrade(ushort ultimoCaractere) { ultimoCaractere_ = ultimoCaractere; }

void QuadroDeEscolha::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); break;
    case Qt::Key_Escape: btvoltarClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

bool QuadroDeEscolha::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dbgrid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Checked before teclaDaGrade, so a picker cannot take over Enter or Escape there.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
        keyPressEvent(k);
        return true;
    }
    if (teclaDaGrade(*k))
        return true;
    if (!edtbusca || ultimoCaractere_ == 0)
        return false;
    if (k->key() == Qt::Key_Backspace) {
        QString t = edtbusca->text();
        t.chop(1);
        // setText emits textChanged but not textEdited, so a listener to the search field needs
        // the former.
        edtbusca->setText(t);
        return true;
    }
    const QString typed = k->text();
    // Shift and the keypad may be held; combinations with Ctrl or Alt are left to the grid.
    if (typed.size() == 1 && (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        const ushort c = typed.at(0).unicode();
        // The limit is compared with the character as typed, before toUpper: a limit of 'Z' (90)
        // would refuse 'a' (97).
        if (c >= 32 && c <= ultimoCaractere_) {
            if (c != u'"')
                edtbusca->setText(edtbusca->text() + typed.toUpper());
            // A dropped double quote is consumed too, so the grid does not start its own keyboard
            // search with it.
            return true;
        }
    }
    return false;
}
