#pragma once
// One statement on SQLite's own interface, for the data layer's hot path:
// binds and reads the same values Qt's SQLite driver does, and fails with the
// same texts, without the driver's per-call record and value-list work.
#include "core/FieldType.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;
class TextArena;
namespace qvplatform {
struct SqliteColumnReaders;
}

// The SQLite connection under a Qt connection; null on another engine.
sqlite3* sqliteHandle(const QSqlDatabase& db);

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

    // Runs the statement with `count` values: bindOne(p) binds the value of
    // parameter p (from 1) through the bind calls below and returns what
    // they return. False with error() set when the count is not the
    // statement's, a value is refused or the run fails. onRow is called on
    // each row. The statement is reset afterwards, so it holds no lock
    // between runs.
    template <typename BindOne, typename OnRow> bool run(qsizetype count, BindOne&& bindOne, OnRow&& onRow);

    // One value, as the driver binds it (v in the engine's form, alive until
    // run returns).
    bool bind(int p, const QVariant& v);
    bool bindNull(int p);
    bool bindInt64(int p, qint64 v);
    bool bindDouble(int p, double v);
    // s stays alive until run returns.
    bool bindText(int p, QStringView s);

    int columnCount() const;
    // Column names as the driver gives them (double quotes removed) and
    // their declared types (null when there is none).
    QString columnName(int i) const;
    const char* declaredType(int i) const;
    // A column of the current row, as the driver reads it.
    QVariant value(int i) const;
    // The same as SqlDialect::fromEngine(value(i), type), the common cases
    // read straight as their type; a text column's texts laid in `texts`.
    QVariant valueAs(int i, FieldType type, TextArena& texts) const;
    // Rows changed by the last statement of the connection.
    int changes() const;

    const QString& error() const { return error_; }

private:
    bool bound(int rc);
    // False with error() set when the statement takes another count of values.
    bool startBinding(qsizetype count);
    // 1: a row, 0: done, -1: failed (error() set).
    int step();
    void reset();
    void setEngineError(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    const qvplatform::SqliteColumnReaders* read_ = nullptr;
    QString error_;
    // Each text parameter's UTF-8 form, kept (with its room) from run to run.
    std::vector<std::string> utf8_;
};

template <typename BindOne, typename OnRow> bool SqliteStatement::run(qsizetype count, BindOne&& bindOne, OnRow&& onRow)
{
    if (!startBinding(count))
        return false;
    for (int p = 1; p <= count; ++p) {
        if (!bindOne(p)) {
            reset();
            return false;
        }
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
