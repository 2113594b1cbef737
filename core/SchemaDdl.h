#pragma once
// The DDL of the manifest's tables, as text, for each engine. Names are not
// quoted, so PostgreSQL folds them to lower case exactly as it folds the
// program's unquoted statements.
#include "core/SchemaManifest.h"
#include "core/SqlEngine.h"

#include <QString>
#include <QStringList>

class SchemaDdl {
public:
    // A table or column name as the DDL writes it: folded to lower case for
    // PostgreSQL, as given for SQLite.
    static QString identifier(const char* name, SqlEngine engine);

    // The type a column is declared with ("VARCHAR(20)", "double precision"...).
    static QString columnType(const SchemaColumn& column, SqlEngine engine);
    // "name type [PRIMARY KEY]" as it appears in CREATE TABLE.
    static QString columnDefinition(const SchemaTable& table, const SchemaColumn& column, SqlEngine engine);

    // CREATE TABLE, then its indexes and what its AutoInc key needs.
    static QStringList createTable(const SchemaTable& table, SqlEngine engine);
    // ALTER TABLE ... ADD COLUMN, for a column missing from an existing table.
    static QStringList addColumn(const SchemaTable& table, const SchemaColumn& column, SqlEngine engine);
    static QString createIndex(const SchemaTable& table, const SchemaIndex& index, SqlEngine engine);

    // The engine-wide name of an index: "ix_" + table + "_" + index name, lower case.
    static QString indexName(const SchemaTable& table, const SchemaIndex& index);

    // PostgreSQL only: an AutoInc column is an integer fed by a sequence
    // through a trigger, so that an insert that leaves it empty gets the next
    // number while an explicit number (taken from a counter) is kept and moves
    // the sequence past it. SQLite's INTEGER PRIMARY KEY does both by itself.
    static QString autoIncFunction(); // CREATE FUNCTION qv_autoinc()
    static QString autoIncSequenceName(const SchemaTable& table, const SchemaColumn& column);
    static QString autoIncTriggerName(const SchemaTable& table);
    static QStringList autoIncSupport(const SchemaTable& table, const SchemaColumn& column);
};
