/*
 * Presents a DataSet to Qt views as a flat table. The model caches the indexes of the visible
 * fields and a row count; reset() rebuilds both, and the data set's row signals then keep the
 * count in step, while cell contents are read from the data set on demand. Each insertion or
 * removal arrives as a pair of signals, before and after, which must come in that order because
 * they open and close Qt's own begin and end calls. followSelection() couples a view's current row
 * with the data set's, and syncing_ keeps a move on one side from echoing back from the other.
 */
#include "core/DataSetModel.h"

#include "core/NumberText.h"

namespace {

// A stored quantity or stock figure, by the names the shop's tables and
// reports give them ("qtde", "qtd_vendida", "quantidade", "estoque_minimo").
bool CampoDeQuantidade(const QString& nome)
{
    const QString n = nome.toLower();
    // "qtd" and "quantidade" count anywhere in the name, "estoque" only at its start:
    // "estoque_minimo" matches, "valor_estoque" does not.
    return n.contains(QLatin1String("qtd")) || n.contains(QLatin1String("quantidade"))
           || n.startsWith(QLatin1String("estoque"));
}

} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    connect(ds_, &DataSet::rowsReset, this, &DataSetModel::reset);
    connect(ds_, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rows_ && !columns_.isEmpty())
            emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
    });
    connect(ds_, &DataSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(ds_, &DataSet::rowInserted, this, [this](int) {
        // The count is refreshed only between the begin and end calls, so rowCount() still gives
        // the old figure when beginInsertRows() runs, as Qt requires.
        rows_ = ds_->RecordCount();
        endInsertRows();
    });
    connect(ds_, &DataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(ds_, &DataSet::rowRemoved, this, [this](int) {
        rows_ = ds_->RecordCount();
        endRemoveRows();
    });
    connect(ds_, &DataSet::rowsAboutToBeAdded, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(ds_, &DataSet::rowsAdded, this, [this] {
        rows_ = ds_->RecordCount();
        endInsertRows();
    });
    // The data set may already be open, in which case no signal would come to fill the model.
    reset();
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && ds_ && ds_->Active() && ds_->CanFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    // rows_ is left alone here; it changes only in reset() and in the row signal handlers.
    if (canFetchMore(parent))
        ds_->FetchMore();
}

void DataSetModel::reset()
{
    beginResetModel();
    columns_.clear();
    rows_ = 0;
    // A closed data set leaves the model with no rows and no columns. With fields 0, 1 and 2 and
    // field 1 hidden, columns_ becomes {0, 2}, so column 1 shows field 2. Visible is read only
    // here, so a later change to it shows after the next reset.
    if (ds_ && ds_->Active()) {
        for (int i = 0; i < ds_->FieldCount(); ++i)
            if (ds_->Fields(i).Visible)
                columns_ << i;
        rows_ = ds_->RecordCount();
    }
    endResetModel();
}

Field* DataSetModel::fieldAt(int column) const
{
    if (!ds_ || column < 0 || column >= columns_.size())
        return nullptr;
    return &ds_->Fields(columns_[column]);
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // ds_ turns null when the data set is destroyed, and a view may still ask with an index from
    // before that.
    if (!ds_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_.size() || !ds_->Active())
        return QVariant();
    const int field = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        // A number's text is padded to a fixed width for the old fixed-pitch
        // listings; in a cell the padding would only push the figure into
        // the column's elision.
        const Field& f = ds_->Fields(field);
        const FieldType t = f.DataType();
        // A yes/no column reads in the operator's words, not the stored ones.
        if (t == FieldType::Boolean && !f.OnGetText) {
            const QVariant v = ds_->ValueAt(index.row(), field);
            // Null is tested first, since toBool() on a null value gives false and the cell would
            // read "Não".
            return v.isNull() ? QString() : v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
        }
        // A quantity reads with three decimals, as on every other screen,
        // not in the shortest text of its figure ("306,9" beside "2,000").
        if (IsFloatType(t) && !f.OnGetText && CampoDeQuantidade(f.FieldName())) {
            const QVariant v = ds_->ValueAt(index.row(), field);
            return v.isNull() ? QString() : FormataNumero(v.toDouble(), 3);
        }
        const QString texto = ds_->DisplayTextAt(index.row(), field);
        // Only numbers are trimmed; blanks around other text are part of the value.
        return IsIntegerType(t) || IsFloatType(t) ? texto.trimmed() : texto;
    }
    case ValueRole: return ds_->ValueAt(index.row(), field);
    case Qt::TextAlignmentRole: {
        const FieldType t = ds_->Fields(field).DataType();
        if (IsIntegerType(t) || IsFloatType(t))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default: return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (Field* f = fieldAt(section))
        return f->DisplayLabel;
    return QVariant();
}

void DataSetModel::followSelection(QItemSelectionModel* selection)
{
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // RecNo counts from 1 and model rows from 0, so row 4 is record 5. When they already agree
        // there is nothing to move.
        if (syncing_ || !ds_ || !ds_->Active() || !current.isValid() || current.row() + 1 == ds_->RecNo())
            return;
        syncing_ = true;
        try {
            ds_->SetRecNo(current.row() + 1);
        } catch (...) {
            // Left set after an exception, the flag would block both directions from then on.
            syncing_ = false;
            throw;
        }
        syncing_ = false;
    });
    connect(ds_, &DataSet::scrolled, selection, [this, selection](int row) {
        if (syncing_ || row < 0 || row >= rows_ || columns_.isEmpty())
            return;
        syncing_ = true;
        // This fires currentRowChanged, whose handler returns at once because syncing_ is set.
        selection->setCurrentIndex(index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    });
}
