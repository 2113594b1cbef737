// Finding a product by barcode (LocalizaProdutoPelaBarra, which leaves the
// products table on the product, deleted products hidden, and reads its tax
// row) in a catalogue of 100,000 and of 1,000,000 products, beside bare
// prepared SQLite selects on the same database file:
//   Barcode/Lookup       in the list a screen shows of the catalogue (read
//                        once before)
//   Barcode/BareSelect   "select codigo from produtos where barra=?"
//   FirstLookup/<n>      a screen's first lookup (the table closed before
//                        each) beside the bare selects of the same rows: the
//                        product's by its barcode and its tax rows
//                        (bench/SideBySide.h, held to 2: "bound")
//   FirstLookupMemory/<n>  what that first lookup adds to the resident
//                        memory (rss_growth_mb, held under 10 MB: "bound_mb")
#include "bench/MemoriaDaPrimeiraBusca.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/SchemaManager.h"
#include "core/udm.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kCatalogo = 100000;

QString barcode(int i) { return QString::number(7890000000000LL + i); }

struct Catalogue {
    QTemporaryDir dir;
    Tdm dm;
    const int products;
    explicit Catalogue(int produtos) : products(produtos)
    {
        SetDm(&dm);
        dm.OpenLocal(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("dados"));
        dm.OpenSharedLocalMode(QDir(dir.path()).filePath(QStringLiteral("dados")));
        SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
        // One statement for the whole catalogue: one in fifty deleted, one
        // in ten with a tax row.
        dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo,barra,ref,descricao,venda,apagado) "
                                       "with recursive s(i) as (select 1 union all select i+1 from s where i<%1) "
                                       "select i,cast(7890000000000+i as text),'R'||i,'PRODUTO '||i,i*0.5,"
                                       "case when i%50=0 then 1 end from s")
                            .arg(produtos));
        dm.dbdados.Exec(
            QStringLiteral("insert into prod6 (codigo,cfop,cst_icms) select codigo,'5102','102' from produtos "
                           "where codigo%10=0"));
    }
    ~Catalogue() { SetDm(nullptr); }
    QString file() const { return Tdm::SharedDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("dados"))); }
    // Spread over the catalogue, different on every call; never a deleted one.
    int pick(int n) const
    {
        const int p = static_cast<int>((static_cast<long long>(n) * 7919) % products) + 1;
        return p % 50 == 0 ? p - 1 : p;
    }
};

std::unique_ptr<Catalogue> g_catalogue; // closed before Qt ends

Catalogue& catalogue(int produtos)
{
    if (!g_catalogue || g_catalogue->products != produtos) {
        g_catalogue.reset();
        g_catalogue = std::make_unique<Catalogue>(produtos);
    }
    return *g_catalogue;
}

// Statements prepared once on a raw connection of their own, every column
// of every row read.
class BareSelects {
public:
    explicit BareSelects(const QString& file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, "select codigo from produtos where barra=?", -1, &codigo_, nullptr);
        sqlite3_prepare_v2(db_, "select * from produtos where barra=?", -1, &produto_, nullptr);
        sqlite3_prepare_v2(db_, "select * from prod6 where codigo=?", -1, &impostos_, nullptr);
    }
    ~BareSelects()
    {
        for (sqlite3_stmt* st : {codigo_, produto_, impostos_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    BareSelects(const BareSelects&) = delete;
    BareSelects& operator=(const BareSelects&) = delete;

    void codigo(const QByteArray& barra) { run(codigo_, barra); }
    // The product's row by its barcode, then its tax rows.
    void produto(const QByteArray& barra)
    {
        sqlite3_bind_text(produto_, 1, barra.constData(), static_cast<int>(barra.size()), SQLITE_TRANSIENT);
        sqlite3_int64 codigo = 0;
        while (sqlite3_step(produto_) == SQLITE_ROW) {
            codigo = sqlite3_column_int64(produto_, 0);
            readColumns(produto_);
        }
        sqlite3_reset(produto_);
        sqlite3_bind_int64(impostos_, 1, codigo);
        while (sqlite3_step(impostos_) == SQLITE_ROW)
            readColumns(impostos_);
        sqlite3_reset(impostos_);
    }

private:
    static void readColumns(sqlite3_stmt* st)
    {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT
                                         ? static_cast<const void*>(sqlite3_column_text(st, c))
                                         : static_cast<const void*>(nullptr));
    }
    void run(sqlite3_stmt* st, const QByteArray& chave)
    {
        sqlite3_bind_text(st, 1, chave.constData(), static_cast<int>(chave.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            readColumns(st);
        sqlite3_reset(st);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* codigo_ = nullptr;
    sqlite3_stmt* produto_ = nullptr;
    sqlite3_stmt* impostos_ = nullptr;
};

void Lookup(benchmark::State& state)
{
    const Catalogue& c = catalogue(kCatalogo);
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QStringLiteral("barra")); // the screen's list
    int n = 0;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(LocalizaProdutoPelaBarra(barcode(c.pick(++n))));
    state.SetItemsProcessed(state.iterations());
}

void BareSelect(benchmark::State& state)
{
    const Catalogue& c = catalogue(kCatalogo);
    BareSelects bare(c.file());
    int n = 0;
    for ([[maybe_unused]] auto _ : state)
        bare.codigo(barcode(c.pick(++n)).toUtf8());
    state.SetItemsProcessed(state.iterations());
}

void FirstLookup(benchmark::State& state)
{
    const Catalogue& c = catalogue(static_cast<int>(state.range(0)));
    BareSelects bare(c.file());
    int n = 0;
    QString barra;
    qvbench::sideBySide(
        state, 1000,
        [&] {
            tblprod().Close();
            barra = barcode(c.pick(++n));
        },
        [&] {
            if (!LocalizaProdutoPelaBarra(barra))
                state.SkipWithError("product not found");
        },
        [&] { bare.produto(barra.toUtf8()); });
    qvbench::reportBound(state, 2);
}

void FirstLookupMemory(benchmark::State& state)
{
    const Catalogue& c = catalogue(static_cast<int>(state.range(0)));
    qvbench::MemoriaDaPrimeiraBusca(state, barcode(c.pick(7)));
}

} // namespace

BENCHMARK(Lookup)->Name("Barcode/Lookup")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSelect)->Name("Barcode/BareSelect")->Unit(benchmark::kMicrosecond);
// Each size's cases together: the catalogue is made once per size.
BENCHMARK(FirstLookupMemory)->Arg(kCatalogo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstLookup)->Arg(kCatalogo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstLookupMemory)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstLookup)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] { g_catalogue.reset(); });
}
