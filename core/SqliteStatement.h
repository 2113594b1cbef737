#pragma once
// One statement on SQLite's own interface, for the data layer's hot path:
// binds and reads the same values Qt's SQLite driver does, and fails with the
// same texts, without the driver's per-call record and value-list work.
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    enum class Compiled { Ok, Failed, Nothing };
    // Compiles one statement (Failed with error() set when it does not
    // compile or when more than blanks follow it; Nothing for blank text).
    // `keep` tells SQLite the statement will be run many times.
    Compiled prepare(sqlite3* db, const QString& sql, bool keep);

    // Runs the statement with these values (positional, in the engine's
    // form, alive until run returns); false with error() set on failure.
    // onRow is called on each row. The statement is reset afterwards, so it
    // holds no lock between runs.
    template <typename OnRow> bool run(const QVariantList& values, OnRow&& onRow);

    int columnCount() const;
    // Column names as the driver gives them (double quotes removed) and
    // their declared types (null when there is none).
    QString columnName(int i) const;
    const char* declaredType(int i) const;
    // A column of the current row, as the driver reads it.
    QVariant value(int i) const;
    // Rows changed by the last statement of the connection.
    int changes() const;

    const QString& error() const { return error_; }

private:
    bool bindAll(const QVariantList& values);
    // 1: a row, 0: done, -1: failed (error() set).
    int step();
    void reset();
    void setEngineError(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
};

template <typename OnRow> bool SqliteStatement::run(const QVariantList& values, OnRow&& onRow)
{
    if (!bindAll(values)) {
        reset();
        return false;
    }
    for (;;) {
        const int r = step();
        if (r > 0) {
            onRow();
            continue;
        }
        reset();
        return r == 0;
    }
}
