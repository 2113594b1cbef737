#pragma once
// One database connection of the program (the shop's `banco` or the
// workstation's `dblocal`): opening on SQLite or PostgreSQL, statements in
// the old engine's SQL shape (rewritten by the dialect), scripts, and
// transactions. Every failure inside a transaction rolls the whole
// transaction back before the error travels up.
#include "core/ColumnCatalogue.h"
#include "core/DatabaseError.h"
#include "core/RowSet.h"
#include "core/SqlDialect.h"
#include "core/SqlParams.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class QSqlQuery;
class SqliteStatement;

struct DatabaseParams {
    SqlEngine engine = SqlEngine::SQLite;
    // SQLite: the database file.
    QString file;
    bool createIfMissing = true;
    int busyTimeoutMs = 30000;
    // PostgreSQL (client/server mode).
    QString host = QStringLiteral("127.0.0.1");
    int port = DefaultServerPort;
    QString user;
    QString password;
    QString database = QStringLiteral("nfce");
    int connectTimeoutSeconds = 10;

    static constexpr int DefaultServerPort = 12005;

    static DatabaseParams sqlite(const QString& file, bool createIfMissing = true);
    static DatabaseParams postgres(const QString& host, int port, const QString& user, const QString& password,
                                   const QString& database);
};

// Percentage done, 0 to 100.
using ProgressFn = std::function<void(int percent)>;

class Database {
public:
    // `name` names the database in messages ("banco", "dblocal"); each
    // instance gets its own Qt connection.
    explicit Database(QString name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws EDatabaseError when the database cannot be reached.
    void Open(const DatabaseParams& params);
    void Close();
    bool Connected() const { return open_; }
    // PostgreSQL: the server dropped the connection; the next statement
    // connects again.
    bool ConnectionLost() const { return lost_; }

    const QString& name() const { return name_; }
    const DatabaseParams& params() const { return params_; }
    SqlEngine engine() const { return dialect_.engine(); }
    const SqlDialect& dialect() const { return dialect_; }
    QSqlDatabase connection() const;
    ColumnCatalogue& catalogue();

    // One statement; returns the number of rows it changed.
    int Exec(const QString& sql, const SqlParams& params = {});
    // The rows of one SELECT. A column the engine declares no type for (an
    // expression on SQLite) is typed by the values it holds, unless `readAs`
    // names a type for its place (Unknown: none): then its values are read
    // straight as that type, as a caller that would convert them to it
    // anyway has them, and its field has that type.
    RowSet Select(const QString& sql, const SqlParams& params = {}, std::span<const FieldType> readAs = {});
    // First column of the first row; null when there is no row.
    QVariant SelectValue(const QString& sql, const SqlParams& params = {});
    // Several statements separated by ';' (outside quotes), all or none:
    // they run in one transaction (within the current one when there is
    // one). `progress` gets the percentage after each statement.
    void ExecScript(const QString& script, const ProgressFn& progress = {});

private:
    // What is kept of one statement text: its rewrite, what kind of
    // statement it is, the columns its '?' feed and, once prepared, the
    // prepared statement with the types of its result columns.
    struct Statement;

public:
    // One statement text that a caller runs many times in a row with
    // positional values (a journal's lines of one shape, in their
    // transaction): the text is looked up, rewritten and prepared on its
    // first run only; later runs bind their values on the prepared
    // statement. Each run is the same as Exec(sql(), values), failures
    // included.
    class Repeated {
    public:
        explicit Repeated(QString sql) : sql_(std::move(sql)) {}
        const QString& sql() const { return sql_; }

    private:
        friend class Database;
        QString sql_;
        // What the text was found as, while its connection's statements
        // stay what they were then (kept_ is that connection's
        // statementsKept_, unique to it and to that time).
        Statement* statement_ = nullptr;
        quint64 kept_ = 0;
        // The count of writes to the table it writes, null for none.
        quint64* writes_ = nullptr;
    };
    void ExecRepeated(Repeated& r, std::span<const QVariant* const> values);
    // The same with the values themselves in a row.
    void ExecRepeated(Repeated& r, std::span<const QVariant> values);

    // Forget what was read of the schema (after DDL run on connection()).
    void SchemaChanged() { afterSchemaChange(); }

    // Transactions. A transaction started while one is open joins it (only
    // the outermost commit writes). Prefer the scoped Transaction.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return depth_ > 0; }
    // SQLite: the connection's PRAGMA synchronous level, read once and then
    // known until a PRAGMA runs through this object, connection() hands the
    // connection out or it is opened again; -1 when it cannot be read.
    int synchronousLevel();
    // Sets it (applied as the statement is compiled, so never kept prepared).
    void setSynchronousLevel(int level);
    // Runs `f` once the outermost transaction has committed (at once when no
    // transaction is open); a transaction that rolls back forgets it. For
    // what may follow only a lasting change: a journal file deleted once
    // its statements are in.
    void RunAfterCommit(std::function<void()> f);
    // Serialises the writers of one key (a record's code or number) until
    // the current transaction ends: on PostgreSQL a transaction-level
    // advisory lock on a stable hash of the key (another key rarely shares
    // it, and then only waits too); on SQLite the write transaction
    // (BEGIN IMMEDIATE) already holds the whole database. Only inside a
    // transaction.
    void LockKey(const QString& key);
    // Changes each time an outermost transaction starts (scoped objects
    // use it to tell their transaction from a later one).
    quint64 transactionGeneration() const { return generation_; }

private:
    Statement& statement(const QString& sql);
    void prepare(Statement& st, bool viaDriver);
    void forgetStatements();
    int execRewritten(const QString& original, const SqlParams& params, RowSet* rows,
                      std::span<const FieldType> readAs = {});
    int execSQLite(Statement& st, const SqlParams& params, RowSet* rows, std::span<const FieldType> readAs);
    // Binds value p (from 1) of `count` on `s` as bindValue's engine form
    // would be: the plain cases straight, the others converted and kept in
    // `held` until the run is over.
    bool bindPositional(SqliteStatement& s, const Statement& st, int p, const QVariant& v, QVariantList& held,
                        qsizetype count) const;
    // Makes `r` point at its statement, prepared; false when its runs must
    // take the general road (not SQLite, a schema change, a pragma).
    bool findRepeated(Repeated& r);
    int execQuery(Statement& st, const SqlParams& params, RowSet* rows, std::span<const FieldType> readAs = {});
    void bindAndRun(QSqlQuery& q, const Statement& st, const SqlParams& params);
    // By value: a failure may close the connection, and the statements with it.
    [[noreturn]] void fail(QString message, QString sql);
    void afterSchemaChange();
    void rawExec(const QString& sql);
    // The connection for this object's own use (connection() forgets the
    // synchronous level: whoever takes it may change it).
    QSqlDatabase ownConnection() const;
    // BEGIN, COMMIT or ROLLBACK; false with the driver's error text.
    enum class Control { Begin, Commit, Rollback };
    bool control(Control c, const QString& sql, QString* error);
    void reconnectIfLost();
    void setUpSQLite();
    void setUpPostgres();
    QVariant bindValue(const QVariant& v, const ColumnInfo* column) const;

    QString name_;
    QString connectionName_;
    DatabaseParams params_;
    SqlDialect dialect_{SqlEngine::SQLite};
    std::unique_ptr<ColumnCatalogue> catalogue_;
    bool open_ = false;
    bool lost_ = false;
    int depth_ = 0;
    // The synchronous level known, -1 not known.
    mutable int synchronous_ = -1;
    quint64 generation_ = 0;
    std::vector<std::function<void()>> afterCommit_;
    // SQLite: the transaction statements, prepared once per connection.
    std::array<std::unique_ptr<SqliteStatement>, 3> control_;

    // Statements by their text (one key for the rewrite and the prepared
    // statement); the prepared ones also in use order, most recent first.
    std::unordered_map<QString, std::unique_ptr<Statement>> statements_;
    std::list<Statement*> preparedOrder_;
    // Changes whenever a statement is forgotten or its prepared form
    // released, to a value no connection had before: a Repeated found
    // before is looked up again.
    quint64 statementsKept_;
    void statementsChanged();
    // The texts asked for last, each held (so its buffer is not reused)
    // beside its statement: a caller that keeps its text and passes it
    // again (a data set's select per filter shape) is found by the buffer,
    // without hashing and comparing the whole text.
    struct RecentText {
        QString text;
        Statement* statement = nullptr;
    };
    std::array<RecentText, 8> recent_;
    size_t recentNext_ = 0;
    void forgetRecent(const Statement* statement);
};
