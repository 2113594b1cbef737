// The data layer against the engines under it, in the same run: 10,000
// single-row inserts in one transaction, 10,000 keyed lookups of one column
// and 10,000 of a whole row of twenty columns of every kind a shop's table
// holds (texts, numbers, a flag, a date, a time, a moment), and 200 counter
// increments (ProximoCupom's step), each beside the same loop on the sqlite3
// C API (and on libpq's PQexecPrepared when QV_PG_HOST/QV_PG_PORT/QV_PG_USER
// name a server, as the test command's cluster does; a scratch database is
// made and dropped). The sides take turns; "ratio" is ours over raw.
// Also the keyed lookup through an open table (FindKey), on its own, and a
// list of 100,000 rows of the wide table read again and again (a year's
// notes listed by the managers): some columns through a data set, with a
// bound filter and without, and whole rows through a select, with the
// processor time of a reading and the resident memory after the readings
// (run alone, as a program reads it: with the programs' allocator settings,
// which stay for the cases after it).
#include "bench/MemoriaResidente.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/Transaction.h"
#include "platform/memory/AlocadorDoProcesso.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Rows is the size of the keyed tables as well as the number of operations in a round, which is
// why every key() finds its row.
constexpr int Rows = 10000;
constexpr int ListRows = 100000;
constexpr int Increments = 200;
constexpr int Rounds = 7;

// Visits the keys in a scattered order, so lookups do not profit from walking neighbouring rows.
// 7919 shares no factor with 10,000, so i from 1 to Rows gives each key from 1 to 10,000 exactly
// once: key(1) is 7920, key(2) is 5839 and key(10000) is 1. The largest product, 79,190,000, fits
// an int.
int key(int i) { return (i * 7919) % Rows + 1; }

// One engine's database, kept open across the benchmarks. db is declared after dir and so
// destroyed before it: the file is closed before its folder is removed.
struct Engine {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> db;
    // Stays empty for SQLite; a name here tells dropScratch() that a server database has to be
    // dropped.
    QString pgName;
    DatabaseParams admin;
};

std::map<SqlEngine, Engine>& engines()
{
    static std::map<SqlEngine, Engine> all;
    return all;
}

// Opens the engine's database on the first call and returns the same one afterwards. Null, with
// the reason in `why`, means that no server was named; a server that is named but fails is not
// reported this way.
Database* open(SqlEngine e, std::string* why)
{
    Engine& eng = engines()[e];
    if (eng.db)
        return eng.db.get();
    eng.db = std::make_unique<Database>(QStringLiteral("banco"));
    if (e == SqlEngine::SQLite) {
        eng.dir = std::make_unique<QTemporaryDir>();
        eng.db->Open(DatabaseParams::sqlite(QDir(eng.dir->path()).filePath(QStringLiteral("banco.db"))));
        return eng.db.get();
    }
    const QString host = qEnvironmentVariable("QV_PG_HOST");
    if (host.isEmpty()) {
        *why = "QV_PG_HOST not set: no PostgreSQL server";
        // Forgets the unopened object, or the next call would return it as if it were ready.
        eng.db.reset();
        return nullptr;
    }
    eng.admin = DatabaseParams::postgres(host, qEnvironmentVariableIntValue("QV_PG_PORT"),
                                         qEnvironmentVariable("QV_PG_USER", QStringLiteral("postgres")),
                                         qEnvironmentVariable("QV_PG_PASSWORD"), QStringLiteral("postgres"));
    // The process id keeps runs going on at the same time apart; the drop below clears a leftover
    // that had the same id.
    eng.pgName = QStringLiteral("qvbench_%1").arg(::getpid());
    // The server's own "postgres" database is used for this, since a database cannot be dropped or
    // created from a connection to itself.
    Database admin(QStringLiteral("postgres"));
    admin.Open(eng.admin);
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(eng.pgName));
    admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(eng.pgName));
    DatabaseParams p = eng.admin;
    p.database = eng.pgName;
    eng.db->Open(p);
    return eng.db.get();
}

// Closes each database before dropping it, because PostgreSQL refuses to drop one that still has
// sessions. The raw connections must be gone too; they are locals of the benchmark functions, so
// they end with each case.
void dropScratch()
{
    for (auto& [e, eng] : engines()) {
        if (eng.db)
            eng.db->Close();
        if (!eng.pgName.isEmpty()) {
            Database admin(QStringLiteral("postgres"));
            admin.Open(eng.admin);
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(eng.pgName));
        }
    }
    // Destroys the SQLite databases and, with them, their temporary folders.
    engines().clear();
}

// The raw side's connection to the same database.
class Raw {
public:
    virtual ~Raw() = default;
    // Both versions throw std::runtime_error with the engine's message when the statement fails.
    virtual void exec(const char* sql) = 0;
    virtual void inserts() = 0; // Rows inserts into bench, in one transaction
    virtual void lookups() = 0; // Rows keyed reads of bench.descricao
    virtual void wholeRows() = 0; // Rows keyed reads of a whole row of largo
    virtual void increments() = 0; // Increments of sistema.cupom, one transaction each
};

// Opens its own connection to the file our Database also has open, so a write transaction left
// open on one side would block writes on the other.
class RawSQLite : public Raw {
public:
    explicit RawSQLite(const QString& file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &db_) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        // This class's own exec: no virtual call from a constructor.
        RawSQLite::exec("PRAGMA journal_mode=WAL");
        // Applies to this connection only: each commit waits for the disk, a cost that dominates
        // where every increment is its own transaction.
        RawSQLite::exec("PRAGMA synchronous=FULL");
    }
    ~RawSQLite() override { sqlite3_close_v2(db_); }
    void exec(const char* sql) override
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void inserts() override
    {
        // Takes the write lock at the start, so a conflict shows up here and not halfway through
        // the inserts.
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = prepare("insert into bench (codigo,descricao,valor) values (?,?,?)");
        char text[32];
        for (int i = 1; i <= Rows; ++i) {
            const int n = std::snprintf(text, sizeof text, "PRODUTO %d", i);
            sqlite3_bind_int(s, 1, i);
            // SQLite keeps the pointer without copying. That holds because the buffer is not
            // rewritten until the step has run and the statement was reset.
            sqlite3_bind_text(s, 2, text, n, SQLITE_STATIC);
            sqlite3_bind_double(s, 3, i * 1.25);
            if (sqlite3_step(s) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db_));
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        exec("COMMIT");
    }
    void lookups() override
    {
        // Prepared once per round, inside the measured time, then reused for all the keys.
        sqlite3_stmt* s = prepare("select descricao from bench where codigo=?");
        for (int i = 1; i <= Rows; ++i) {
            sqlite3_bind_int(s, 1, key(i));
            if (sqlite3_step(s) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    void wholeRows() override
    {
        sqlite3_stmt* s = prepare("select * from largo where codigo=?");
        for (int i = 1; i <= Rows; ++i) {
            sqlite3_bind_int(s, 1, key(i));
            // Asking for text makes SQLite convert the numeric columns, so each column costs a
            // full read; an SQL null comes back as a null pointer.
            if (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    void increments() override
    {
        sqlite3_stmt* up = prepare("update sistema set cupom=cupom+1");
        sqlite3_stmt* read = prepare("select cupom from sistema");
        for (int i = 0; i < Increments; ++i) {
            // The update and the read share one transaction, so no other writer can change the
            // counter between them and the value read is the one just written.
            exec("BEGIN IMMEDIATE");
            sqlite3_step(up);
            sqlite3_reset(up);
            if (sqlite3_step(read) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_int64(read, 0));
            sqlite3_reset(read);
            exec("COMMIT");
        }
        sqlite3_finalize(up);
        sqlite3_finalize(read);
    }

private:
    // The caller owns the statement and must finalize it.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return s;
    }
    sqlite3* db_ = nullptr;
};

class RawPostgres : public Raw {
public:
    explicit RawPostgres(const DatabaseParams& p)
    {
        // Every value quoted: an empty password must not swallow the next key.
        const auto quoted = [](QString v) {
            // Backslashes are doubled first; done second, that step would also double the ones
            // added before the quotes. For example a'b\c becomes 'a\'b\\c'.
            return u'\'' + v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'")) + u'\'';
        };
        // The last three values go in through one arg() call, so a percent sign with a digit in
        // the password is not taken for a placeholder.
        const std::string info = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                     .arg(quoted(p.host))
                                     .arg(p.port)
                                     .arg(quoted(p.user), quoted(p.password), quoted(p.database))
                                     .toStdString();
        conn_ = PQconnectdb(info.c_str());
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
        // Prepared on the server once per connection, before any timing. The tables must already
        // exist, which is why prepared() creates them before calling rawFor().
        prepare("ins", "insert into bench (codigo,descricao,valor) values ($1,$2,$3)");
        prepare("sel", "select descricao from bench where codigo=$1");
        prepare("largo", "select * from largo where codigo=$1");
        prepare("up", "update sistema set cupom=cupom+1");
        prepare("read", "select cupom from sistema");
    }
    ~RawPostgres() override { PQfinish(conn_); }
    void exec(const char* sql) override { check(PQexec(conn_, sql)); }
    void inserts() override
    {
        exec("BEGIN");
        char codigo[16], descricao[32], valor[32];
        // Points at the three buffers, so rewriting them in the loop changes the parameters
        // without rebuilding this array.
        const char* values[] = {codigo, descricao, valor};
        for (int i = 1; i <= Rows; ++i) {
            std::snprintf(codigo, sizeof codigo, "%d", i);
            std::snprintf(descricao, sizeof descricao, "PRODUTO %d", i);
            // Seventeen significant digits carry a double through text and back without loss.
            std::snprintf(valor, sizeof valor, "%.17g", i * 1.25);
            check(PQexecPrepared(conn_, "ins", 3, values, nullptr, nullptr, 0));
        }
        exec("COMMIT");
    }
    void lookups() override
    {
        char codigo[16];
        const char* values[] = {codigo};
        for (int i = 1; i <= Rows; ++i) {
            std::snprintf(codigo, sizeof codigo, "%d", key(i));
            PGresult* r = PQexecPrepared(conn_, "sel", 1, values, nullptr, nullptr, 0);
            // The value is read before check(), which frees the result it points into.
            if (PQntuples(r) > 0)
                benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
            check(r);
        }
    }
    void wholeRows() override
    {
        char codigo[16];
        const char* values[] = {codigo};
        for (int i = 1; i <= Rows; ++i) {
            std::snprintf(codigo, sizeof codigo, "%d", key(i));
            PGresult* r = PQexecPrepared(conn_, "largo", 1, values, nullptr, nullptr, 0);
            // Row 0 is read without a test: fillWide() loaded the codes 1 to Rows, and key() stays
            // within them.
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
            check(r);
        }
    }
    void increments() override
    {
        for (int i = 0; i < Increments; ++i) {
            // Each increment takes four exchanges with the server. The update's row lock lasts
            // until the commit, so the read returns this increment's own value.
            exec("BEGIN");
            check(PQexecPrepared(conn_, "up", 0, nullptr, nullptr, nullptr, 0));
            check(PQexecPrepared(conn_, "read", 0, nullptr, nullptr, nullptr, 0));
            exec("COMMIT");
        }
    }

private:
    // No parameter types are given; the server infers them from the columns they are used with.
    void prepare(const char* name, const char* sql) { check(PQprepare(conn_, name, sql, 0, nullptr)); }
    // Takes ownership of the result and frees it on both paths, so callers must not touch it
    // afterwards. Selects end in PGRES_TUPLES_OK and other statements in PGRES_COMMAND_OK. A null
    // result counts as a failure, as libpq reports a fatal status for it.
    void check(PGresult* r)
    {
        const ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }
    PGconn* conn_ = nullptr;
};

// The raw side is built from the parameters of the open Database, so both sides work on the same
// data.
std::unique_ptr<Raw> rawFor(Database& db)
{
    if (db.dialect().isSQLite())
        return std::make_unique<RawSQLite>(db.params().file);
    return std::make_unique<RawPostgres>(db.params());
}

// Drops and recreates the three tables, so a case never sees rows left by the one before it.
void freshTables(Database& db)
{
    db.Exec(QStringLiteral("DROP TABLE IF EXISTS bench"));
    // REAL is an eight-byte number in SQLite but a four-byte one in PostgreSQL, hence the two type
    // names.
    db.Exec(QStringLiteral("CREATE TABLE bench (codigo INTEGER PRIMARY KEY, descricao VARCHAR(40), valor %1)")
                .arg(db.dialect().isSQLite() ? QStringLiteral("REAL") : QStringLiteral("double precision")));
    // A shop table's row: texts, whole numbers, amounts, a flag, a date, a
    // time of day and a moment, some of them empty.
    const bool sqlite = db.dialect().isSQLite();
    db.Exec(QStringLiteral("DROP TABLE IF EXISTS largo"));
    // The column order is part of the contract: fillWide() inserts without naming the columns.
    db.Exec(
        QStringLiteral("CREATE TABLE largo (codigo INTEGER PRIMARY KEY, nome VARCHAR(80), endereco VARCHAR(50), "
                       "numero VARCHAR(10), bairro VARCHAR(30), cidade VARCHAR(30), uf VARCHAR(2), fone VARCHAR(50), "
                       "email VARCHAR(60), cnpj VARCHAR(20), dia_vencimento INTEGER, limite %1, frete %1, "
                       "ativo BOOLEAN, fornecedor BOOLEAN, cadastro DATE, hora TIME, alterado %2, obs TEXT, "
                       "referencia VARCHAR(60))")
            .arg(sqlite ? QStringLiteral("REAL") : QStringLiteral("double precision"),
                 sqlite ? QStringLiteral("TIMESTAMP") : QStringLiteral("timestamp")));
    db.Exec(QStringLiteral("DROP TABLE IF EXISTS sistema"));
    db.Exec(QStringLiteral("CREATE TABLE sistema (cupom INTEGER)"));
    // Exactly one row, since the increments update the table without a where clause.
    db.Exec(QStringLiteral("insert into sistema (cupom) values (0)"));
}

// Serves both as preparation for the lookups and as the measured side of Inserts, so its rows must
// match those of Raw::inserts(). The table must be empty, as codigo is the primary key.
void fill(Database& db)
{
    Transaction tx(db);
    for (int i = 1; i <= Rows; ++i)
        db.Exec(QStringLiteral("insert into bench (codigo,descricao,valor) values (?,?,?)"),
                {i, QStringLiteral("PRODUTO %1").arg(i), i * 1.25});
    tx.commit();
}

// Writes codes 1 to `rows` with values derived from the code, so each run loads the same data. Row
// 10, for example, gets due day 11, limit 503, freight 4.5, both flags true and a note. Freight is
// null in every third row, and the note is null except in every fifth. The time of day starts at
// 08:00 and adds less than ten hours, so it never passes midnight.
void fillWide(Database& db, int rows)
{
    Transaction tx(db);
    const QDateTime alterado(QDate(2024, 5, 17), QTime(14, 32, 7, 250));
    for (int i = 1; i <= rows; ++i)
        db.Exec(QStringLiteral("insert into largo values (?,?,?,?,?,?,'SP',?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {i, QStringLiteral("CLIENTE %1 DA SILVA").arg(i), QStringLiteral("RUA DAS FLORES %1").arg(i % 500),
                 QString::number(i % 2000), QStringLiteral("CENTRO"), QStringLiteral("SAO PAULO"),
                 QStringLiteral("(11) 5555-%1").arg(i % 10000, 4, 10, QChar(u'0')),
                 QStringLiteral("cliente%1@loja.com").arg(i), QStringLiteral("%1").arg(i, 11, 10, QChar(u'0')),
                 1 + i % 28, 500.0 + i % 7, i % 3 ? QVariant(4.5) : QVariant(), i % 2 == 0, i % 10 == 0,
                 QDate(2024, 1, 1).addDays(i % 366), QTime(8, 0).addSecs(i % 36000), alterado.addSecs(i),
                 i % 5 ? QVariant() : QVariant(QStringLiteral("CLIENTE ANTIGO")), QStringLiteral("PERTO DA PRACA")});
    tx.commit();
}

// An overload instead of a default argument, because compare() takes a pointer to a function with
// the database as its one parameter.
void fillWide(Database& db) { fillWide(db, Rows); }

// The database of engine e with fresh tables and its raw connection; null
// (and the benchmark skipped) without a server.
Database* prepared(benchmark::State& state, SqlEngine e, std::unique_ptr<Raw>& raw)
{
    std::string why;
    Database* db = open(e, &why);
    if (!db) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    // The tables come before the raw connection, whose PostgreSQL version prepares statements
    // against them.
    freshTables(*db);
    raw = rawFor(*db);
    return db;
}

// Ours beside the raw loop on engine e, with fresh tables (filled first when
// `filled`); setup runs untimed before each side.
template <typename Setup, typename Ours, typename RawLoop>
void compare(benchmark::State& state, SqlEngine e, bool filled, int items, Setup&& setup, Ours&& ours,
             RawLoop&& rawLoop, void (*fillOther)(Database&) = nullptr)
{
    // Local on purpose: the raw connection closes when the case ends, ahead of the next case's
    // table drops and of dropScratch().
    std::unique_ptr<Raw> raw;
    Database* db = prepared(state, e, raw);
    if (!db)
        return;
    if (filled)
        fill(*db);
    // Runs once, after the tables are made and outside the rounds.
    if (fillOther)
        fillOther(*db);
    // The setup goes through our Database for both sides, so the raw side starts from the same
    // state.
    qvbench::sideBySide(
        state, Rounds, [&] { setup(*db); }, [&] { ours(*db); }, [&] { rawLoop(*raw); });
    // Counts one pass of the loop, not the passes of all rounds.
    state.SetItemsProcessed(items);
}

void Inserts(benchmark::State& state, SqlEngine e)
{
    // The delete before each side is required: both insert the codes 1 to Rows, and the second
    // would otherwise hit the primary key.
    compare(
        state, e, false, Rows, [](Database& db) { db.Exec(QStringLiteral("delete from bench")); }, fill,
        [](Raw& raw) { raw.inserts(); });
}

void Lookups(benchmark::State& state, SqlEngine e)
{
    // Built outside the loop, so making the string is not part of a lookup's time.
    const QString sql = QStringLiteral("select descricao from bench where codigo=?");
    compare(
        state, e, true, Rows, [](Database&) {},
        [&](Database& db) {
            for (int i = 1; i <= Rows; ++i)
                benchmark::DoNotOptimize(db.SelectValue(sql, {key(i)}));
        },
        [](Raw& raw) { raw.lookups(); });
}

void WholeRows(benchmark::State& state, SqlEngine e)
{
    const QString sql = QStringLiteral("select * from largo where codigo=?");
    // bench is left empty here; fillWide at the end loads the table this case reads.
    compare(
        state, e, false, Rows, [](Database&) {},
        [&](Database& db) {
            for (int i = 1; i <= Rows; ++i)
                benchmark::DoNotOptimize(db.Select(sql, {key(i)}).rows.size());
        },
        [](Raw& raw) { raw.wholeRows(); }, fillWide);
}

void CounterIncrements(benchmark::State& state, SqlEngine e)
{
    // Nothing is reset between sides: each goes on from the counter's last value, which does not
    // change the work done.
    compare(
        state, e, false, Increments, [](Database&) {},
        [](Database& db) {
            for (int i = 0; i < Increments; ++i)
                benchmark::DoNotOptimize(Counters::next(db, "cupom"));
        },
        [](Raw& raw) { raw.increments(); });
}

// Has no raw side to compare with. The raw connection is opened only because prepared() makes one,
// and it stays idle.
void TableFindKey(benchmark::State& state, SqlEngine e)
{
    std::unique_ptr<Raw> raw;
    Database* db = prepared(state, e, raw);
    if (!db)
        return;
    fill(*db);
    DataSet t(QStringLiteral("tblbench"));
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("bench"));
    // The table is opened once, before the timing, so the loop measures the search and the field
    // read alone.
    t.Open();
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 1; i <= Rows; ++i) {
            t.FindKey({key(i)});
            benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("descricao")).AsString());
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// How the long list is read.
enum class Leitura { SomeColumnsFiltered, SomeColumns, WholeRows };

// Reads the same 100,000 rows in each pass, in the way `leitura` chooses, and reports processor
// time and memory.
void LongList(benchmark::State& state, SqlEngine e, Leitura leitura)
{
    // Comes before the rows are loaded, so the loading and the readings run under the same
    // allocator settings.
    qvplatform::AjustaAlocadorDoProcesso();
    std::unique_ptr<Raw> raw;
    Database* db = prepared(state, e, raw);
    if (!db)
        return;
    fillWide(*db, ListRows);
    DataSet t(QStringLiteral("tbllargo"));
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("largo"));
    // Five of the table's twenty columns are read with the rows; the WholeRows case does not use
    // this table object.
    t.SetColumnsReadWithRows({QStringLiteral("nome"), QStringLiteral("cidade"), QStringLiteral("limite"),
                              QStringLiteral("cadastro"), QStringLiteral("ativo")});
    if (leitura == Leitura::SomeColumnsFiltered) {
        // The condition matches every row, so the filtered and unfiltered cases return the same
        // list and differ only in the cost of the bound filter.
        t.SetFilter(QStringLiteral("codigo>=?"), {1});
        t.SetFiltered(true);
    }
    const QString sql = QStringLiteral("select * from largo where codigo>=? order by codigo");
    // The peak is reset after the load, so that filling the table does not count towards it.
    qvbench::zeraPico();
    const double antes = qvbench::residenteMb();
    qint64 linhas = 0;
    for ([[maybe_unused]] auto _ : state) {
        // Processor time of this process: waiting for the server, or the work the server does, is
        // not included.
        const auto inicio = qvbench::ProcessCpuClock::now();
        if (leitura == Leitura::WholeRows) {
            linhas += qint64(db->Select(sql, {1}).rows.size());
        } else {
            // Closing first makes each pass read the rows again instead of finding the table
            // already open.
            t.Close();
            t.Open();
            linhas += t.RecordCount();
        }
        // The cases are registered with UseManualTime, so this is the time the library reports.
        state.SetIterationTime(std::chrono::duration<double>(qvbench::ProcessCpuClock::now() - inicio).count());
    }
    // Rows summed over all passes: ten readings of 100,000 make 1,000,000 items.
    state.SetItemsProcessed(linhas);
    state.counters["antes_mb"] = antes;
    // Taken while the table is still open, so in the column cases it includes the rows of the last
    // reading.
    state.counters["depois_mb"] = qvbench::residenteMb();
    state.counters["pico_mb"] = qvbench::picoMb();
}

} // namespace

// Each side-by-side case on both engines: one run of the rounds.
#define QV_SIDE_BY_SIDE(fn) \
    BENCHMARK_CAPTURE(fn, SQLite, SqlEngine::SQLite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(fn, PostgreSQL, SqlEngine::PostgreSQL) \
        ->Iterations(1) \
        ->UseManualTime() \
        ->Unit(benchmark::kMillisecond)

// These four take their rounds inside compare(), unlike TableFindKey below, where the library
// picks the number of iterations.
QV_SIDE_BY_SIDE(Inserts);
QV_SIDE_BY_SIDE(Lookups);
QV_SIDE_BY_SIDE(WholeRows);
QV_SIDE_BY_SIDE(CounterIncrements);
BENCHMARK_CAPTURE(TableFindKey, SQLite, SqlEngine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableFindKey, PostgreSQL, SqlEngine::PostgreSQL)->Unit(benchmark::kMillisecond);
// Processor time of a reading; ten readings of each.
#define QV_LONG_LIST(name, leitura) \
    BENCHMARK_CAPTURE(LongList, name##SQLite, SqlEngine::SQLite, leitura) \
        ->Iterations(10) \
        ->UseManualTime() \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(LongList, name##PostgreSQL, SqlEngine::PostgreSQL, leitura) \
        ->Iterations(10) \
        ->UseManualTime() \
        ->Unit(benchmark::kMillisecond)
// Registered last, so the allocator settings LongList makes do not reach the cases above.
QV_LONG_LIST(SomeColumnsFiltered, Leitura::SomeColumnsFiltered);
QV_LONG_LIST(SomeColumns, Leitura::SomeColumns);
QV_LONG_LIST(WholeRows, Leitura::WholeRows);

// dropScratch has to be handed over: a temporary folder would go away with its object, but the
// scratch database would stay on the server.
int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, dropScratch); }
