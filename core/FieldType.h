#pragma once
// Column types as the program sees them, whatever engine stores them, and
// what the engines' catalogues say about a table.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

enum class FieldType {
    Unknown,
    String, // text with a declared length
    Memo, // text without a length
    Integer, // 32-bit
    LargeInt, // 64-bit
    AutoInc, // integer the engine assigns when none is given
    Float,
    Currency, // stored with four decimals
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

bool IsTextType(FieldType t);
bool IsIntegerType(FieldType t);
bool IsFloatType(FieldType t);
const char* FieldTypeName(FieldType t);

// A declared type as either engine reports it ("VARCHAR(40)", "character
// varying", "NUMERIC(15,4)", "BOOLEAN", ...) to our type; size gets the
// declared text length when there is one.
FieldType FieldTypeFromDeclared(const QString& declared, int* size = nullptr, int scale = -1);

struct ColumnInfo {
    QString name; // as the engine reports it
    FieldType type = FieldType::Unknown;
    int size = 0; // declared length of text columns, 0 = none
    bool primaryKey = false;
    bool notNull = false;
    bool hidden = false; // surrogate key the program's screens never show
};

struct TableInfo {
    QString name;
    QVector<ColumnInfo> columns;
    QStringList primaryKey;
    // index name (lower case) -> its columns in order
    QHash<QString, QStringList> indexes;

    int indexOf(const QString& column) const; // case-insensitive; -1 when missing
    const ColumnInfo* column(const QString& name) const;
};

// Name of the surrogate key added to tables that have no key of their own:
// screens and positional inserts never see it.
inline constexpr const char* HiddenKeyColumn = "qv_id";

using TableLookup = std::function<const TableInfo*(const QString& table)>;
