#pragma once
// While one lives, the commits of an SQLite database return without waiting
// for the disk (synchronous=NORMAL; the database is opened with FULL). Its
// write-ahead log is written in order, so such a commit becomes lasting with
// the next one that waits, and a loss of power may undo it only together
// with everything after it. For bookkeeping whose loss a lasting mark
// already recovers (the work tables cleared after a recorded sale while the
// mark still names it); never for the commit a later step relies on.
// Nothing changes on PostgreSQL. Outside any transaction only.
class Database;

class UnsyncedCommits {
public:
    explicit UnsyncedCommits(Database& db);
    ~UnsyncedCommits();
    UnsyncedCommits(const UnsyncedCommits&) = delete;
    UnsyncedCommits& operator=(const UnsyncedCommits&) = delete;

private:
    Database& db_;
    int before_ = -1; // the setting found, -1 when nothing was changed
};
