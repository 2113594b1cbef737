#include "products/PickerFrame.h"

#include "core/DataSet.h"
#include "core/SqlLiteral.h"
#include "core/ui/ModalDialogs.h"

#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags kJanela = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void aplicaFiltro(DataSet& dados, const QString& filtro)
{
    if (dados.Active() && dados.Filtered() == !filtro.isEmpty() && dados.Filter() == filtro)
        return;
    dados.Close();
    dados.SetFilter(filtro);
    dados.SetFiltered(!filtro.isEmpty());
    dados.Open();
}

} // namespace

QString PadraoPesquisa(const QString& texto)
{
    QString p = texto;
    p.remove(u'*');
    p.replace(u' ', QStringLiteral("* "));
    p = p.trimmed();
    if (p.isEmpty())
        return p;
    if (!p.endsWith(u'*'))
        p += u'*';
    return p;
}

QString FiltroPalavras(const QString& padrao, const QStringList& colunas)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << QStringLiteral("(textsearch(%1 in %2))").arg(SqlLiteral::text(padrao), c);
    return QStringLiteral("(") + partes.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

void PesquisaIncremental(DataSet& dados, const QString& texto, const QString& filtroBase, const QString& chave,
                         const QStringList& colunas)
{
    if (texto.isEmpty()) {
        aplicaFiltro(dados, filtroBase);
        dados.First();
        return;
    }
    if (!dados.Active())
        aplicaFiltro(dados, filtroBase);
    if (!chave.isEmpty() && dados.Locate(chave, texto, LocateOptions{true, true}))
        return;
    const QString palavras = FiltroPalavras(PadraoPesquisa(texto), colunas);
    aplicaFiltro(dados, filtroBase.isEmpty() ? palavras : filtroBase + QStringLiteral(" and ") + palavras);
    dados.First();
}

// --- ModeloDaGrade ----------------------------------------------------------

ModeloDaGrade::ModeloDaGrade(DataSet* dados, std::vector<std::pair<QString, QString>> colunas, QObject* parent)
    : DataSetModel(dados, parent), colunas_(std::move(colunas))
{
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
    if (apagada && index.isValid() && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)
        && apagada(index.row()))
        return role == Qt::ForegroundRole ? QVariant(QColor(Qt::gray)) : QVariant(QColor(0xBF, 0xCD, 0xDB));
    return DataSetModel::data(index, role);
}

void ModeloDaGrade::arrumar(QTableView& grade)
{
    if (columnCount() == arrumadas_)
        return;
    arrumadas_ = columnCount();
    QHeaderView* h = grade.horizontalHeader();
    int visual = 0;
    for (const auto& [campo, titulo] : colunas_) {
        for (int c = 0; c < columnCount(); ++c) {
            Field* f = fieldAt(c);
            if (f && f->FieldName().compare(campo, Qt::CaseInsensitive) == 0) {
                h->moveSection(h->visualIndex(c), visual++);
                break;
            }
        }
    }
    for (int c = 0; c < columnCount(); ++c) {
        Field* f = fieldAt(c);
        grade.setColumnHidden(c, !f || !titulos_.contains(f->FieldName().toLower()));
    }
    // Each column as wide as the rows on screen need, within reason.
    grade.resizeColumnsToContents();
    for (int c = 0; c < columnCount(); ++c)
        if (!grade.isColumnHidden(c))
            grade.setColumnWidth(c, std::clamp(grade.columnWidth(c), 60, 360));
}

// --- QuadroDeEscolha ----------------------------------------------------------

QuadroDeEscolha::QuadroDeEscolha(QWidget* parent, const QString& nome, const QString& caption, const QString& titulo,
                                 bool comBusca, QSize tamanho)
    : QDialog(parent, kJanela)
{
    setObjectName(nome);
    setWindowTitle(caption);
    setFixedSize(tamanho);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xDC, 0xE6, 0xF0));
    setPalette(p);
    lbtitulo = new QLabel(titulo, this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    lbtitulo->setGeometry(0, 0, width(), 34);
    lbtitulo->setAlignment(Qt::AlignCenter);
    lbtitulo->setStyleSheet(
        QStringLiteral("background: navy; color: white; font-weight: bold; font-size: 16px; padding: 4px"));
    if (comBusca) {
        auto* rotulo = new QLabel(QStringLiteral("Pesquisar"), this);
        rotulo->setGeometry(12, 42, 90, 26);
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
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvoltar, &QPushButton::clicked, this, [this] { btvoltarClick(); });
}

QRect QuadroDeEscolha::corpo() const
{
    const int topo = edtbusca ? 78 : 44;
    return {12, topo, width() - 24, height() - topo - 62};
}

QTableView* QuadroDeEscolha::criaGrade(DataSet& dados, std::vector<std::pair<QString, QString>> colunas)
{
    dbgrid = new QTableView(this);
    dbgrid->setObjectName(QStringLiteral("dbgrid"));
    dbgrid->setGeometry(corpo());
    modelo_ = new ModeloDaGrade(&dados, std::move(colunas), dbgrid);
    dbgrid->setModel(modelo_);
    modelo_->followSelection(dbgrid->selectionModel());
    dbgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrid->setTabKeyNavigation(false);
    dbgrid->verticalHeader()->hide();
    dbgrid->setWordWrap(false);
    dbgrid->horizontalHeader()->setStretchLastSection(true);
    dbgrid->setStyleSheet(QStringLiteral("QTableView::item:selected { background: navy; color: white; }"));
    // The grid's current row is the data set's, also after it is read again.
    auto acompanha = [this] {
        modelo_->arrumar(*dbgrid);
        DataSet* ds = modelo_->dataSet();
        if (ds && ds->Active() && !ds->IsEmpty())
            dbgrid->setCurrentIndex(modelo_->index(ds->RecNo() - 1, dbgrid->horizontalHeader()->logicalIndex(0)));
    };
    connect(modelo_, &QAbstractItemModel::modelReset, dbgrid, acompanha);
    acompanha();
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });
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
        edtbusca->setText(t);
        return true;
    }
    const QString typed = k->text();
    if (typed.size() == 1 && (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        const ushort c = typed.at(0).unicode();
        if (c >= 32 && c <= ultimoCaractere_) {
            if (c != u'"')
                edtbusca->setText(edtbusca->text() + typed.toUpper());
            return true;
        }
    }
    return false;
}
