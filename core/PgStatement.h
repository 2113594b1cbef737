#pragma once
// One statement prepared on PostgreSQL's own interface (libpq), for the data
// layer's hot path: Qt's driver runs a prepared statement as the text
// "EXECUTE name(values)", which the server parses on every call. This one is
// run with its values apart from the text. It sends and reads only what it
// can send and read exactly as the driver does; anything else (a value or a
// result column of another kind) is left to the driver.
#include "core/RowSet.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct pg_conn;
struct pg_result;

class PgStatement {
public:
    PgStatement() = default;
    ~PgStatement();
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    enum class Outcome { Ok, Failed, Driver };
    // Prepares the statement ('?' already numbered $1, $2 …). Failed with
    // error() set when the server refuses it; Driver when a result column is
    // of a type read here otherwise than by the driver (or there is no
    // connection to use).
    Outcome prepare(pg_conn* conn, const QString& sql);
    // The result columns, typed as the driver's record types them.
    const QVector<FieldDef>& fields() const { return fields_; }

    // Runs the statement with these values (positional, in the engine's
    // form). Driver when a value would not reach the server as the driver
    // sends it (nothing was run); Failed with error() set on failure. The
    // rows stay readable until the next run or clear().
    Outcome run(const QVariantList& values);
    int rowCount() const;
    // A column of a row, as the driver reads it.
    QVariant value(int row, int col) const;
    // The same column in the form the data layer keeps for a column of
    // `type` (SqlDialect::fromEngine of value()), read straight from the
    // server's text where the two agree: no value made twice per cell.
    QVariant valueAs(int row, int col, FieldType type) const;
    // Rows changed, as the driver counts them (none for a statement that
    // returns rows).
    int affected() const;
    void clear();

    const QString& error() const { return error_; }

private:
    void setError(const char* what);

    pg_conn* conn_ = nullptr;
    QByteArray name_;
    pg_result* result_ = nullptr;
    std::vector<unsigned> paramTypes_;
    std::vector<unsigned> columnTypes_;
    QVector<FieldDef> fields_;
    QString error_;
};
