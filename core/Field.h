#pragma once
// One column of a DataSet, read and written at the current row with the old
// text semantics (see FieldText.h):
//   dm().tblpath.FieldByName("dados").AsString()
//   tbl.FieldByName("qtde").SetAsFloat(2.5);
#include "core/FieldType.h"
#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;

enum class FieldKind { Data, Calculated, Lookup };

class Field {
public:
    Field(DataSet& owner, QString name, FieldType type, int size, FieldKind kind);

    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }
    FieldKind Kind() const { return kind_; }
    // Where a data field's value stands in its data set's stored rows (-1:
    // none, as for a calculated or lookup field).
    int Column() const { return column_; }
    DataSet& DataSetOwner() const { return *owner_; }

    // Reading (at the current row; NULL reads as "", 0, false).
    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    qvfiscal::Currency AsCurrency() const;
    bool AsBoolean() const;
    qvfiscal::TDateTime AsDateTime() const;
    // The text a grid shows: OnGetText when set, else AsString.
    QString DisplayText() const;

    // Writing (the data set must be in Edit or Insert state).
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(qvfiscal::Currency value);
    void SetAsBoolean(bool value);
    // 0 (not set) stores NULL.
    void SetAsDateTime(qvfiscal::TDateTime value);
    void Clear();

    // Display: a handler that turns the field into its grid text (money
    // text, a code's name, ...); it never changes data.
    std::function<QString(const Field&)> OnGetText;
    bool Visible = true;
    QString DisplayLabel;
    int DisplayWidth = 0;

private:
    friend class DataSet;
    QVariant converted(const QVariant& value) const;

    DataSet* owner_;
    QString name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    int index_ = -1; // position in the data set's field list
    int column_ = -1; // position in the stored row (data fields)
    // Calculated: the value from the current row.
    std::function<QVariant(DataSet&)> calc_;
    // Lookup: key fields here, the other data set, its key fields, the result.
    QString lookupKeys_;
    QPointer<DataSet> lookupDataSet_;
    QString lookupDataSetKeys_;
    QString lookupResult_;
};
