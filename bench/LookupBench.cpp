// Finding a product by barcode in a 100,000-product catalogue: the shared
// lookup (which leaves the products table on the product, filtered and
// ordered as the screens expect) beside a bare prepared SQLite select of the
// same barcode, in the same run and on the same database file.
//   Barcode/Lookup       LocalizaProdutoPelaBarra, catalogue already read
//   Barcode/LookupCold   the same after the table was closed (it reads the
//                        whole catalogue again)
//   Barcode/BareSelect   sqlite3 prepared "select codigo from produtos where barra=?"
#include "bench/QtBenchmarkMain.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/SchemaManager.h"
#include "core/Transaction.h"
#include "core/udm.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Products = 100000;

QString barcode(int i) { return QString::number(7890000000000LL + i); }
// Spread over the catalogue, different on every call.
int pick(int n) { return static_cast<int>((static_cast<long long>(n) * 7919) % Products) + 1; }

struct Catalogue {
    QTemporaryDir dir;
    Tdm dm;
    Catalogue()
    {
        SetDm(&dm);
        dm.OpenLocal(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("dados"));
        dm.OpenSharedLocalMode(QDir(dir.path()).filePath(QStringLiteral("dados")));
        SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
        Transaction tx(dm.dbdados);
        for (int i = 1; i <= Products; ++i)
            dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo,barra,ref,descricao,venda,apagado) "
                                           "values (?,?,?,?,?,?)"),
                            {i, barcode(i), QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i), i * 0.5,
                             i % 50 == 0 ? QVariant(true) : QVariant()});
        tx.commit();
    }
    QString file() const { return Tdm::SharedDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("dados"))); }
};

std::unique_ptr<Catalogue> g_catalogue; // made by the first benchmark, closed before Qt ends

Catalogue& catalogue()
{
    if (!g_catalogue)
        g_catalogue = std::make_unique<Catalogue>();
    return *g_catalogue;
}

void Lookup(benchmark::State& state)
{
    catalogue();
    int n = 0;
    LocalizaProdutoPelaBarra(barcode(1)); // the table is read once
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(LocalizaProdutoPelaBarra(barcode(pick(++n))));
    state.SetItemsProcessed(state.iterations());
}

void LookupCold(benchmark::State& state)
{
    catalogue();
    int n = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        tblprod().Close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LocalizaProdutoPelaBarra(barcode(pick(++n))));
    }
    state.SetItemsProcessed(state.iterations());
}

void BareSelect(benchmark::State& state)
{
    const QByteArray file = catalogue().file().toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the catalogue");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select codigo from produtos where barra=?", -1, &st, nullptr);
    int n = 0;
    for ([[maybe_unused]] auto _ : state) {
        const QByteArray key = barcode(pick(++n)).toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(Lookup)->Name("Barcode/Lookup")->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupCold)->Name("Barcode/LookupCold")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareSelect)->Name("Barcode/BareSelect")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] { g_catalogue.reset(); });
}
