#pragma once
// What a database's own catalogue says about its tables: columns with our
// types and declared lengths, the primary key and the named indexes. Read
// once per table and kept until the schema changes.
#include "core/FieldType.h"
#include "core/SqlDialect.h"

#include <QSqlDatabase>
#include <memory>
#include <unordered_map>

class ColumnCatalogue {
public:
    ColumnCatalogue(SqlEngine engine, QString connectionName);

    // nullptr when the table does not exist. Names are case-insensitive.
    const TableInfo* table(const QString& name);
    bool hasTable(const QString& name) { return table(name) != nullptr; }
    QStringList tableNames();

    // Forget everything (after DDL).
    void invalidate();
    // Changes with every invalidate() and differs between catalogues (even
    // one made where an earlier one stood): what was taken from table()
    // holds while it stays the same.
    quint64 generation() const { return generation_; }

    TableLookup lookup()
    {
        return [this](const QString& name) { return table(name); };
    }

private:
    std::unique_ptr<TableInfo> readSQLite(const QString& name);
    std::unique_ptr<TableInfo> readPostgres(const QString& name);
    QSqlDatabase db() const;

    SqlEngine engine_;
    QString connectionName_;
    std::unordered_map<std::string, std::unique_ptr<TableInfo>> tables_; // lower-case name
    quint64 generation_ = 0;
};
