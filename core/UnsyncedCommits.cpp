#include "core/UnsyncedCommits.h"

#include "core/Database.h"

#include <QSqlQuery>

namespace {

int synchronous(const QSqlDatabase& c)
{
    QSqlQuery q(c);
    return q.exec(QStringLiteral("PRAGMA synchronous")) && q.next() ? q.value(0).toInt() : -1;
}

void setSynchronous(const QSqlDatabase& c, int level)
{
    QSqlQuery q(c);
    q.exec(QStringLiteral("PRAGMA synchronous=%1").arg(level));
}

} // namespace

UnsyncedCommits::UnsyncedCommits(Database& db) : db_(db)
{
    // Inside a transaction the setting would only reach its commit halfway.
    if (db_.engine() != SqlEngine::SQLite || !db_.Connected() || db_.InTransaction())
        return;
    constexpr int normal = 1;
    before_ = synchronous(db_.connection());
    if (before_ > normal)
        setSynchronous(db_.connection(), normal);
    else
        before_ = -1;
}

UnsyncedCommits::~UnsyncedCommits()
{
    // A connection closed or opened again meanwhile has its own setting.
    if (before_ >= 0 && db_.Connected())
        setSynchronous(db_.connection(), before_);
}
