#pragma once
// A Qt item model over a DataSet: one row per row of the data set, one
// column per visible field, the fields' display texts. It follows the data
// set's changes (open, filter, post, delete ...) on its own.
#include "core/DataSet.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPointer>

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return ds_; }
    // The field shown in a column.
    Field* fieldAt(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A data set read as a window (DataSet::SetRowLimit) reads on as the
    // view scrolls to its end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A grid's current row and the data set's current row move together
    // (clicking a row moves the data set; moving the data set selects the row).
    void followSelection(QItemSelectionModel* selection);

    // Role of the field's value (not its text).
    static constexpr int ValueRole = Qt::UserRole + 1;

private:
    void reset();

    QPointer<DataSet> ds_;
    QVector<int> columns_; // field index per column
    int rows_ = 0;
    bool syncing_ = false;
};
