#pragma once
// A consistent copy of the shop's database while other workstations may
// still be writing it: SQLite's online backup of banco.db (local mode) or a
// pg_dump of the database (client/server mode).
#include "core/Database.h"

#include <QString>

class DatabaseSnapshot {
public:
    // Copies the SQLite database `source` into the new file `target` as of
    // one moment (a writer's open transaction is not part of it); the copy
    // uses a rollback journal, so it is one self-contained file. Throws
    // EInOutError on failure.
    static void copySqlite(const QString& source, const QString& target);

    // `pg_dump --format=custom` of the database into `target`; the password
    // goes through the environment, never on the command line. Throws
    // EInOutError when the dump fails.
    static void dumpPostgres(const DatabaseParams& params, const QString& target);
    // The pg_dump program on the PATH; empty when there is none.
    static QString pgDumpProgram();
};
