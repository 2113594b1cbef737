#pragma once
// What a database actually holds: its tables, their columns with the declared
// types, and its index and trigger names, read from the engine's own catalogue
// (sqlite_master / PRAGMA table_info, information_schema / pg_catalog).
#include "core/SchemaDdl.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

struct CatalogueColumn {
    QString name; // as the engine reports it (PostgreSQL: folded to lower case)
    QString declaredType; // "VARCHAR(20)", "INTEGER" / "character varying", "integer"...
    int length = 0; // declared length of a text column, 0 otherwise
    bool primaryKey = false;
    bool identity = false; // PostgreSQL identity column
    QString defaultValue; // empty when the column has none
};

class SchemaCatalogue {
public:
    // Throws qvfiscal::EQvException when the catalogue cannot be read.
    static SchemaCatalogue read(QSqlDatabase db);

    SqlEngine engine() const { return engine_; }
    bool hasTable(const QString& name) const { return tables_.contains(name.toLower()); }
    QList<CatalogueColumn> columns(const QString& table) const { return tables_.value(table.toLower()); }
    const CatalogueColumn* column(const QString& table, const QString& column) const;
    bool hasIndex(const QString& name) const { return indexes_.contains(name.toLower()); }
    bool hasTrigger(const QString& name) const { return triggers_.contains(name.toLower()); }
    // The triggers whose (lower-case) names start so.
    QStringList triggersStartingWith(const QString& prefix) const;
    bool hasFunction(const QString& name) const { return functions_.contains(name.toLower()); }
    QStringList tableNames() const { return tables_.keys(); }

    static SqlEngine engineOf(const QSqlDatabase& db); // throws for other drivers

private:
    SqlEngine engine_ = SqlEngine::SQLite;
    QHash<QString, QList<CatalogueColumn>> tables_; // by lower-case table name, in column order
    QSet<QString> indexes_;
    QSet<QString> triggers_;
    QSet<QString> functions_;
};
