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
// for at most once per TableOutsideChangesInterval (SQLite: the file's data
// version; PostgreSQL: the table's row versions), so a change saved
// elsewhere is seen within that time.
QString TableVersion(Database& db, const QString& table);
constexpr int TableOutsideChangesInterval = 500; // milliseconds

// The part of TableVersion that asks nothing of the database: changes with
// every write to `table` through this connection and with every rollback,
// schema change or new connection, never with other connections' commits.
quint64 TableOwnWrites(Database& db, const QString& table);

// Every statement the connections of this thread are asked to run, before
// it runs; empty: none (tests count what a road reads).
using StatementObserver = std::function<void(const Database&, const QString& sql)>;
void SetStatementObserver(StatementObserver observer);
