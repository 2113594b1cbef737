#include "core/UnsyncedCommits.h"

#include "core/Database.h"

// The level is read once per connection (the database keeps it) and set on
// SQLite's own interface: this runs several times per sale, and the driver's
// query objects cost several times the pragma itself.
UnsyncedCommits::UnsyncedCommits(Database& db) : db_(db)
{
    // Inside a transaction the setting would only reach its commit halfway.
    if (db_.engine() != SqlEngine::SQLite || !db_.Connected() || db_.InTransaction())
        return;
    constexpr int normal = 1;
    before_ = db_.synchronousLevel();
    if (before_ > normal)
        db_.setSynchronousLevel(normal);
    else
        before_ = -1;
}

UnsyncedCommits::~UnsyncedCommits()
{
    // A connection closed or opened again meanwhile has its own setting.
    if (before_ < 0 || !db_.Connected())
        return;
    db_.setSynchronousLevel(before_);
}
