#pragma once
// The settings rows `path` (this workstation, dblocal), `sistema` and
// `confignf` (the company, banco), read once and kept until reload().
//
//   PathSettings path(dm().dblocal);
//   if (path.get(PathField::NFCE_Fiscal_NaoFiscal) == 0) ...   // int
//   if (path.get(PathField::nfce_preview)) ...                 // bool
//   path.set(PathField::dados, folder);   // "update path set dados=?"
//
// Reading follows the old field texts: a Boolean is true only when its text
// is "TRUE" in any case (an empty field is false), an integer that is empty
// or not a number reads 0, a float 0, a text "". A column name spelt wrong
// does not compile; code that only has a name uses the by-name readers,
// which check the name against the schema.
#include "core/SettingsColumns.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>

class Database;

template <ColumnType Type> struct SettingValue;
template <> struct SettingValue<ColumnType::Boolean> {
    using type = bool;
};
template <> struct SettingValue<ColumnType::Integer> {
    using type = int;
};
template <> struct SettingValue<ColumnType::AutoInc> {
    using type = int;
};
template <> struct SettingValue<ColumnType::LargeInt> {
    using type = qint64;
};
template <> struct SettingValue<ColumnType::Float> {
    using type = double;
};
template <> struct SettingValue<ColumnType::String> {
    using type = QString;
};
template <> struct SettingValue<ColumnType::Memo> {
    using type = QString;
};
template <> struct SettingValue<ColumnType::Date> {
    using type = QDate;
};
template <> struct SettingValue<ColumnType::Time> {
    using type = QTime;
};
template <> struct SettingValue<ColumnType::TimeStamp> {
    using type = QDateTime;
};

// One settings row, untyped: the values by column name.
class SettingsRowData {
public:
    SettingsRowData(const char* table, Database& db);

    // Reads the row again from the database (other screens or workstations
    // may have changed it). Throws qvfiscal::EQvException when it cannot.
    void reload();
    bool loaded() const { return loaded_; }
    const QString& table() const { return table_; }

    // The stored value (NULL when empty); reloads first when never loaded.
    QVariant value(const QString& column) const;
    // The field's text as the old screens read it: "True"/"False" for a
    // Boolean, "" for an empty field.
    QString text(const QString& column) const;
    bool boolean(const QString& column) const;
    int integer(const QString& column) const;
    qint64 largeInteger(const QString& column) const;
    double number(const QString& column) const;
    QDate date(const QString& column) const;
    QTime time(const QString& column) const;
    QDateTime timeStamp(const QString& column) const;

    // "update <table> set <column>=?" with the value bound (the data layer
    // converts it for the column); a NULL variant empties the field. Creates
    // the row first when the table has none.
    // Throws for a column the table does not have or when the update fails.
    void setValue(const QString& column, const QVariant& value);
    // Several columns in one statement ("update <table> set a=?,b=?"), all
    // values bound; creates the row first when the table has none.
    void setValues(const QList<QPair<QString, QVariant>>& values);

private:
    const SchemaColumn& schemaColumn(const QString& column) const;
    void load() const;
    void ensureLoaded() const;

    QString table_;
    Database& db_;
    // The row as last read: a cache, so reading a setting stays a const operation.
    mutable QHash<QString, QVariant> values_; // by lower-case column name
    mutable bool loaded_ = false;
};

template <SettingsTable Table> class SettingsRow : public SettingsRowData {
public:
    explicit SettingsRow(Database& db) : SettingsRowData(tableName(), db) {}

    template <ColumnType Type> typename SettingValue<Type>::type get(SettingColumn<Table, Type> column) const
    {
        const QString name = QString::fromLatin1(column.name);
        if constexpr (Type == ColumnType::Boolean)
            return boolean(name);
        else if constexpr (Type == ColumnType::Integer || Type == ColumnType::AutoInc)
            return integer(name);
        else if constexpr (Type == ColumnType::LargeInt)
            return largeInteger(name);
        else if constexpr (Type == ColumnType::Float)
            return number(name);
        else if constexpr (Type == ColumnType::Date)
            return date(name);
        else if constexpr (Type == ColumnType::Time)
            return time(name);
        else if constexpr (Type == ColumnType::TimeStamp)
            return timeStamp(name);
        else
            return value(name).isNull() ? QString() : value(name).toString();
    }

    template <ColumnType Type> void set(SettingColumn<Table, Type> column, const typename SettingValue<Type>::type& v)
    {
        setValue(QString::fromLatin1(column.name), QVariant::fromValue(v));
    }

    template <ColumnType Type> void clear(SettingColumn<Table, Type> column)
    {
        setValue(QString::fromLatin1(column.name), QVariant());
    }

    template <ColumnType Type> bool isEmpty(SettingColumn<Table, Type> column) const
    {
        return value(QString::fromLatin1(column.name)).isNull();
    }

    static constexpr const char* tableName()
    {
        if constexpr (Table == SettingsTable::Path)
            return "path";
        else if constexpr (Table == SettingsTable::Sistema)
            return "sistema";
        else
            return "confignf";
    }
};

using PathSettings = SettingsRow<SettingsTable::Path>;
using SistemaSettings = SettingsRow<SettingsTable::Sistema>;
using ConfignfSettings = SettingsRow<SettingsTable::Confignf>;

// A port setting: the column's value when it is a port (1 to 65535),
// otherwise (empty, 0, out of range) the default.
template <SettingsTable Table, class Column>
int PortaConfigurada(const SettingsRow<Table>& row, Column column, int padrao)
{
    const int p = row.get(column);
    return p > 0 && p < 65536 ? p : padrao;
}
