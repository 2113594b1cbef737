#pragma once
// What tells a cached read of a table from a stale one (the settings rows
// are read once and shared while it stays the same), and a way for tests to
// see what a road reads.
#include <QString>
#include <QtGlobal>
#include <functional>

class Database;

// Changes at once with every write to `table` (INSERT, UPDATE, DELETE) run
// through this connection and with every rollback, schema change or new
// connection; the commits of other connections or workstations are looked
// for at most once per TableOutsideChangesInterval (the table's change count
// below where the schema keeps one; else SQLite: the file's data version,
// PostgreSQL: the table's row versions), so a change saved elsewhere is seen
// within that time.
QString TableVersion(Database& db, const QString& table);
constexpr int TableOutsideChangesInterval = 500; // milliseconds

// The tables whose changes the schema counts, one row each in
// kTableChangeCounts (`tabela`, `versao`), moved by triggers on every
// write to the table (of `sistema`, to any column but its counters): the
// settings rows. Their cached reads stay current across the commits other
// workstations make to any other table, or to the counters.
inline constexpr const char* kTableChangeCounts = "qv_versao_tabela";
inline constexpr const char* kTablesWithChangeCounts[] = {"sistema", "confignf", "path"};

// The same version in its parts, to keep and compare without building a
// text (the settings rows ask for it several times per scan). A default
// stamp matches no version.
struct TableVersionStamp {
    quint64 connection = 0; // the connection's serial, from 1
    quint64 own = 0; // this connection's writes, rollbacks, resets
    QString outside; // what the database last said of other commits
    bool operator==(const TableVersionStamp&) const = default;
};
TableVersionStamp TableVersionOf(Database& db, const QString& table);

// What of TableVersion asks nothing of the database, for all the
// connection's tables at once: changes with every write to any table
// through this connection and with every rollback, schema change or new
// connection, never with other connections' commits.
quint64 ConnectionOwnWrites(Database& db);

// Changes with every new connection (another one, or this one opened again)
// and with every rollback or schema change through it, never with its
// commits: what was learnt of the database under one value may not hold
// under the next (the program started again, a file put back).
quint64 ConnectionEpoch(Database& db);

// Every statement the connections of this thread are asked to run, before
// it runs; empty: none (tests count what a road reads).
using StatementObserver = std::function<void(const Database&, const QString& sql)>;
void SetStatementObserver(StatementObserver observer);
