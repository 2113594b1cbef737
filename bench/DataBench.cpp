// The data layer on both engines, side by side: 10,000 single-row inserts in
// one transaction, and 10,000 keyed lookups (by statement and through an open
// table). PostgreSQL runs when QV_PG_HOST/QV_PG_PORT/QV_PG_USER name a server
// (as the test command's cluster); a scratch database is made and dropped.
#include "bench/QtBenchmarkMain.h"
#include "core/DataSet.h"
#include "core/Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

constexpr int Rows = 10000;

struct Engine {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> db;
    QString pgName;
    DatabaseParams admin;
};

std::map<SqlEngine, Engine>& engines()
{
    static std::map<SqlEngine, Engine> all;
    return all;
}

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
        eng.db.reset();
        return nullptr;
    }
    eng.admin = DatabaseParams::postgres(host, qEnvironmentVariableIntValue("QV_PG_PORT"),
                                         qEnvironmentVariable("QV_PG_USER", QStringLiteral("postgres")),
                                         qEnvironmentVariable("QV_PG_PASSWORD"), QStringLiteral("postgres"));
    eng.pgName = QStringLiteral("qvbench_%1").arg(::getpid());
    Database admin(QStringLiteral("postgres"));
    admin.Open(eng.admin);
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(eng.pgName));
    admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(eng.pgName));
    DatabaseParams p = eng.admin;
    p.database = eng.pgName;
    eng.db->Open(p);
    return eng.db.get();
}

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
    engines().clear();
}

void freshTable(Database& db)
{
    db.Exec(QStringLiteral("DROP TABLE IF EXISTS bench"));
    db.Exec(QStringLiteral("CREATE TABLE bench (codigo INTEGER PRIMARY KEY, descricao VARCHAR(40), valor %1)")
                .arg(db.dialect().isSQLite() ? QStringLiteral("REAL") : QStringLiteral("double precision")));
}

void fill(Database& db)
{
    Transaction tx(db);
    for (int i = 1; i <= Rows; ++i)
        db.Exec(QStringLiteral("insert into bench (codigo,descricao,valor) values (?,?,?)"),
                {i, QStringLiteral("PRODUTO %1").arg(i), i * 1.25});
    tx.commit();
}

void Inserts(benchmark::State& state, SqlEngine e)
{
    std::string why;
    Database* db = open(e, &why);
    if (!db) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(*db);
        state.ResumeTiming();
        fill(*db);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Lookups(benchmark::State& state, SqlEngine e)
{
    std::string why;
    Database* db = open(e, &why);
    if (!db) {
        state.SkipWithError(why.c_str());
        return;
    }
    freshTable(*db);
    fill(*db);
    for (auto _ : state) {
        for (int i = 1; i <= Rows; ++i)
            benchmark::DoNotOptimize(
                db->SelectValue(QStringLiteral("select descricao from bench where codigo=?"), {(i * 7919) % Rows + 1}));
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void TableFindKey(benchmark::State& state, SqlEngine e)
{
    std::string why;
    Database* db = open(e, &why);
    if (!db) {
        state.SkipWithError(why.c_str());
        return;
    }
    freshTable(*db);
    fill(*db);
    DataSet t(QStringLiteral("tblbench"));
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("bench"));
    t.Open();
    for (auto _ : state) {
        for (int i = 1; i <= Rows; ++i) {
            t.FindKey({(i * 7919) % Rows + 1});
            benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("descricao")).AsString());
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK_CAPTURE(Inserts, SQLite, SqlEngine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Inserts, PostgreSQL, SqlEngine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lookups, SQLite, SqlEngine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lookups, PostgreSQL, SqlEngine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableFindKey, SQLite, SqlEngine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableFindKey, PostgreSQL, SqlEngine::PostgreSQL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, dropScratch); }
