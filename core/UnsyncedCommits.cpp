#include "core/UnsyncedCommits.h"

#include "core/Database.h"
#include "core/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

namespace {

// On SQLite's own interface: the setting is read and set at each sale, and
// the driver's query objects cost several times the pragma itself.
int synchronous(sqlite3* db)
{
    int level = -1;
    const auto onRow = [](void* out, int columns, char** values, char**) {
        if (columns > 0 && values[0])
            *static_cast<int*>(out) = static_cast<int>(std::strtol(values[0], nullptr, 10));
        return 0;
    };
    return sqlite3_exec(db, "PRAGMA synchronous", onRow, &level, nullptr) == SQLITE_OK ? level : -1;
}

void setSynchronous(sqlite3* db, int level)
{
    const std::string sql = "PRAGMA synchronous=" + std::to_string(level);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace

UnsyncedCommits::UnsyncedCommits(Database& db) : db_(db)
{
    // Inside a transaction the setting would only reach its commit halfway.
    if (db_.engine() != SqlEngine::SQLite || !db_.Connected() || db_.InTransaction())
        return;
    constexpr int normal = 1;
    sqlite3* const handle = sqliteHandle(db_.connection());
    before_ = handle ? synchronous(handle) : -1;
    if (before_ > normal)
        setSynchronous(handle, normal);
    else
        before_ = -1;
}

UnsyncedCommits::~UnsyncedCommits()
{
    // A connection closed or opened again meanwhile has its own setting.
    if (before_ < 0 || !db_.Connected())
        return;
    if (sqlite3* const handle = sqliteHandle(db_.connection()))
        setSynchronous(handle, before_);
}
