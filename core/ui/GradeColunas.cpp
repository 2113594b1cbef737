#include "core/ui/GradeColunas.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/Field.h"
#include "core/NumberText.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

GradeColunas::GradeColunas(DataSet* dados, Colunas colunas, QObject* parent)
    : QSortFilterProxyModel(parent), dados_(dados), fonte_(new DataSetModel(dados, this)), colunas_(std::move(colunas))
{
    setSourceModel(fonte_);
    connect(fonte_, &QAbstractItemModel::modelReset, this, [this] { invalidateColumnsFilter(); });
}

int GradeColunas::posicao(int sourceColumn) const
{
    const Field* f = fonte_->fieldAt(sourceColumn);
    if (!f)
        return -1;
    // Asked for every column of every header and cell: each field's place is
    // looked up once, for as long as that field stands in that column.
    if (static_cast<size_t>(sourceColumn) >= posicoes_.size())
        posicoes_.resize(static_cast<size_t>(sourceColumn) + 1);
    Posicao& p = posicoes_[static_cast<size_t>(sourceColumn)];
    if (p.campo == f)
        return p.posicao;
    p = {f, -1};
    for (size_t i = 0; i < colunas_.size() && p.posicao < 0; ++i)
        if (f->FieldName().compare(QLatin1String(colunas_[i].first), Qt::CaseInsensitive) == 0)
            p.posicao = static_cast<int>(i);
    return p.posicao;
}

bool GradeColunas::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    return posicao(sourceColumn) >= 0;
}

int GradeColunas::fonteDaColuna(int section) const
{
    // The proxy's columns are the accepted source columns in their order.
    int visto = -1;
    for (int c = 0; c < fonte_->columnCount(); ++c)
        if (posicao(c) >= 0 && ++visto == section)
            return c;
    return -1;
}

QVariant GradeColunas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const int c = fonteDaColuna(section);
        if (c >= 0)
            return QString::fromUtf8(colunas_[posicao(c)].second);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

std::optional<QString> GradeColunas::textoDeDinheiro(const QModelIndex& index) const
{
    // A column captioned in reais shows every figure as money ("50,00", not
    // "50" beside "12,5"), unless its field formats its own text.
    const int c = mapToSource(index).column();
    const int p = posicao(c);
    if (p < 0 || !QString::fromUtf8(colunas_[static_cast<size_t>(p)].second).contains(QStringLiteral("R$")))
        return std::nullopt;
    const Field* f = fonte_->fieldAt(c);
    if (!f || f->OnGetText || !(IsIntegerType(f->DataType()) || IsFloatType(f->DataType())))
        return std::nullopt;
    const QVariant v = mapToSource(index).data(DataSetModel::ValueRole);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return FormataNumero(v.toDouble(), 2);
}

QVariant GradeColunas::data(const QModelIndex& index, int role) const
{
    if (role == Qt::FontRole && negrito && dados_ && dados_->Active() && negrito(*dados_, mapToSource(index).row())) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::ForegroundRole && corDaFonte && dados_ && dados_->Active())
        if (const std::optional<QColor> cor = corDaFonte(*dados_, mapToSource(index).row()))
            return QBrush(*cor);
    if (role == Qt::BackgroundRole && corDeFundo && dados_ && dados_->Active())
        if (const std::optional<QColor> cor = corDeFundo(*dados_, mapToSource(index).row()))
            return QBrush(*cor);
    if (role == Qt::DisplayRole)
        if (const std::optional<QString> dinheiro = textoDeDinheiro(index))
            return *dinheiro;
    return QSortFilterProxyModel::data(index, role);
}

void GradeColunas::mostraEm(QTableView& grade)
{
    grade.setModel(this);
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setSelectionMode(QAbstractItemView::SingleSelection);
    grade.verticalHeader()->hide();
    grade.verticalHeader()->setDefaultSectionSize(24);
    grade.horizontalHeader()->setStretchLastSection(true);
    // Keep the data set's row and the grid's row together through the proxy.
    connect(grade.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (!atual.isValid() || !dados_ || !dados_->Active())
            return;
        const int linha = mapToSource(atual).row() + 1;
        if (linha != dados_->RecNo())
            dados_->SetRecNo(linha);
    });
    QTableView* g = &grade;
    auto segue = [this, g] {
        if (!dados_ || !dados_->Active() || dados_->RecNo() < 1)
            return;
        // (Through a column the grid shows: the data set's first may be hidden.)
        const int coluna = fonteDaColuna(0);
        if (coluna < 0)
            return;
        const QModelIndex i = mapFromSource(fonte_->index(dados_->RecNo() - 1, coluna));
        // A first current cell goes to the column shown first, so the grid
        // does not scroll sideways to a column the layout moved to the end.
        if (i.isValid() && g->currentIndex().row() != i.row())
            g->setCurrentIndex(index(i.row(), g->currentIndex().isValid() ? g->currentIndex().column()
                                                                          : g->horizontalHeader()->logicalIndex(0)));
    };
    connect(dados_, &DataSet::scrolled, this, segue);
    connect(fonte_, &QAbstractItemModel::modelReset, this, segue);
    grade_ = &grade;
    // Reading the rows again resets the header: keep its order and widths.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (arranjada_ && columnCount() > 0)
            antesDoReinicio_ = GridLayoutFile::capture(*grade_);
    });
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        if (!antesDoReinicio_.isEmpty() && columnCount() > 0 && columnCount() == colunasArranjadas_)
            GridLayoutFile::apply(*grade_, antesDoReinicio_);
        arranja();
    });
    connect(this, &QAbstractItemModel::columnsInserted, this, &GradeColunas::arranja);
    arranja();
}

QList<GridColumnLayout> GradeColunas::layoutDesenhado() const
{
    QList<GridColumnLayout> l;
    for (size_t i = 0; i < colunas_.size(); ++i)
        l << GridColumnLayout{QString::fromUtf8(colunas_[i].second), 0, static_cast<int>(i)};
    return l;
}

void GradeColunas::largura(QTableView& grade, const char* titulo, int pixels)
{
    for (int s = 0; grade.model() && s < grade.model()->columnCount(); ++s)
        if (grade.model()->headerData(s, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
            grade.horizontalHeader()->resizeSection(s, pixels);
}

void GradeColunas::larguraMinima(QTableView& grade, const char* titulo, const QString& amostra)
{
    grade.ensurePolished();
    // The text's advance, the cell's margins on both sides and the grid line.
    const int margem = grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1;
    const int precisa = grade.fontMetrics().horizontalAdvance(amostra) + 2 * margem + 2;
    QHeaderView* h = grade.horizontalHeader();
    for (int s = 0; grade.model() && s < grade.model()->columnCount(); ++s)
        if (grade.model()->headerData(s, Qt::Horizontal).toString() == QString::fromUtf8(titulo)
            && h->sectionSize(s) < precisa)
            h->resizeSection(s, precisa);
}

void GradeColunas::larguras(QTableView& grade, std::initializer_list<std::pair<const char*, int>> colunas)
{
    for (const auto& [titulo, pixels] : colunas)
        largura(grade, titulo, pixels);
}

void GradeColunas::arranja()
{
    // Arranged once, and again when the data set came back with other
    // columns (display columns added after it first opened).
    if (!grade_ || columnCount() == 0 || (arranjada_ && columnCount() == colunasArranjadas_))
        return;
    arranjada_ = true;
    colunasArranjadas_ = columnCount();
    // The designed order on screen (by field: two columns may share a caption).
    QHeaderView* h = grade_->horizontalHeader();
    int visual = 0;
    for (size_t i = 0; i < colunas_.size(); ++i)
        for (int s = 0; s < columnCount(); ++s)
            if (posicao(fonteDaColuna(s)) == static_cast<int>(i)) {
                h->moveSection(h->visualIndex(s), visual++);
                break;
            }
    if (aoTerColunas)
        aoTerColunas(*grade_);
}
