#pragma once
// Creates or upgrades a database to the schema manifest at start-up.
//
//   SchemaManager::createOrUpgrade(dm().dbdados, SchemaDatabase::Banco);
//   SchemaManager::createOrUpgrade(dm().dblocal, SchemaDatabase::Local);
//
// Everything runs in one transaction: missing tables are created, missing
// columns and indexes added, the single-row tables get their row, and the
// database records the manifest version it now matches. Running it on a
// database that is already up to date changes nothing. Columns and tables the
// manifest does not know are left alone.
#include "core/SchemaManifest.h"

#include <QSqlDatabase>
#include <QStringList>

class Database;

struct SchemaUpgradeResult {
    int fromVersion = 0; // 0: the database had no version record
    int toVersion = 0;
    QStringList statements; // what was run; empty when nothing changed
    bool changed() const { return !statements.isEmpty(); }
};

class SchemaManager {
public:
    // Throws qvfiscal::EQvException with a message for the operator when a
    // statement fails (after rolling everything back) or when the database was
    // brought up by a newer program.
    static SchemaUpgradeResult createOrUpgrade(Database& db, SchemaDatabase which);
    // The same on a bare connection (tools, tests of the schema itself).
    static SchemaUpgradeResult createOrUpgrade(QSqlDatabase db, SchemaDatabase which);

    // The table where a database records its schema version.
    static constexpr const char* kVersionTable = "qv_schema_version";
};
