// The sales window at the checkout: a catalogue of 100,000 and of 1,000,000
// products built here, 50 lines already on screen. Each pair runs our path
// and the bare database work it stands on in turns (bench/SideBySide.h) and
// prints both medians and their ratio.
//   Barcode   LocalizaProdutoVendaPelaBarra (the sale road's keyed lookup)
//             beside a bare indexed sqlite3 select by `barra` of the same
//             product
//   BarcodeToLine  the lookup and CarregarProdutoItem (the product's line
//             values) beside one bare indexed select of the product's and
//             its tax row's columns
//   BarcodeToLineValues  the same beside one bare select of every value
//             the line takes (also its package, kit and promotion marks and
//             its NCM's IBPT rates, which our select reads too)
//   ScanToLine  Enter on a GTIN in the item field until `edttotal` shows the
//             new total, beside the bare work of a line: BarcodeToLine's
//             select of the product's columns and a bare sqlite3 insert of
//             the same `vendanfce` row
//   FirstBarcodeMemory  what the first barcode of a session adds to the
//             program's resident memory (rss_growth_mb), at 1,000 and at
//             1,000,000 products
// With QV_PG_HOST/PORT/USER naming a server the pairs run again with the
// catalogue on PostgreSQL (the bare lookup through libpq's PQexecPrepared);
// the lines of the sale stay in the workstation's SQLite database.
#include "bench/QtBenchmarkMain.h"
#include "bench/LinhaBruta.h"
#include "bench/LojaDeBancada.h"
#include "bench/MemoriaResidente.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "pos/uprinc.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int LinesOnScreen = 50;

QString barcode(int i) { return QString::number(7890000000000LL + i); }

struct Checkout : qvbench::LojaDeBancada {
    std::unique_ptr<Tfrmprinc> form;
    const int products;
    Checkout(bool naPostgres, int produtos)
        : LojaDeBancada(naPostgres, QStringLiteral("qvbench_vendas")), products(produtos)
    {
        {
            Transaction tx(dm.dbdados);
            for (int i = 1; i <= products; ++i)
                dm.dbdados.Exec(
                    QStringLiteral("insert into produtos (codigo,barra,ref,descricao,un,venda,qtde,apagado) "
                                   "values (?,?,?,?,'UN',?,100,false)"),
                    {i, barcode(i), QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i), 1 + i % 97});
            tx.commit();
        }
        ConfignfSettings(dm.dbdados).setValue(QStringLiteral("Desativar_AutoCadastro"), true);
        form = std::make_unique<Tfrmprinc>();
        setFrmprinc(form.get());
        tblvenda().Open();
        tblvenda2().Open();
        form->mostrarGradeVenda();
        LimparItem();
        PrepararProximoItem();
        toFifty();
    }
    ~Checkout()
    {
        setFrmprinc(nullptr);
        form.reset();
    }
    int pick(int n) const { return static_cast<int>((static_cast<long long>(n) * 7919) % products) + 1; }
    // Back to the 50 lines the screen holds before each scan.
    void toFifty()
    {
        dm.dblocal.Exec(QStringLiteral("delete from vendanfce where item_na_venda>?"), {LinesOnScreen});
        const int have = dm.dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt();
        for (int i = have + 1; i <= LinesOnScreen; ++i)
            dm.dblocal.Exec(QStringLiteral("insert into vendanfce (item_na_venda,codigo,barra,descricao,qtde,"
                                           "valor_unitario,valor_liq_unitario,total_liquido,total_bruto) values "
                                           "(?,?,?,'PRODUTO',1,2,2,2,2)"),
                            {i, pick(i), barcode(pick(i))});
        tblvenda().Refresh();
    }
};

std::unique_ptr<Checkout> g_checkout;
bool g_postgres = false;
int g_products = 0;

// Closes the checkout (its PostgreSQL database goes with it).
void fimDoCheckout() { g_checkout.reset(); }

// One checkout at a time (the data module is the program's one instance).
Checkout* checkout(benchmark::State& state, bool postgres, int products)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return nullptr;
    }
    if (!g_checkout || g_postgres != postgres || g_products != products) {
        fimDoCheckout();
        g_postgres = postgres;
        g_products = products;
        g_checkout = std::make_unique<Checkout>(postgres, products);
    }
    return g_checkout.get();
}

// The bare keyed read of the catalogue, on the engine that holds it.
class BareLookup {
public:
    explicit BareLookup(const Checkout& c)
    {
        if (c.postgres) {
            QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                   .arg(c.pg.host)
                                   .arg(c.pg.port)
                                   .arg(c.pg.user, c.pg.database);
            if (!c.pg.password.isEmpty())
                conninfo += QStringLiteral(" password=") + c.pg.password;
            pg_ = PQconnectdb(conninfo.toUtf8().constData());
            PQclear(PQprepare(pg_, "barra", "select codigo from produtos where barra=$1", 1, nullptr));
            PQclear(PQprepare(pg_, "linha",
                              QByteArray::fromStdString(qvbench::selectDaLinha("barra")).replace('?', "$1").constData(),
                              1, nullptr));
            PQclear(PQprepare(
                pg_, "valores",
                QByteArray::fromStdString(qvbench::selectDosValoresDaLinha("barra")).replace('?', "$1").constData(), 1,
                nullptr));
            return;
        }
        sqlite3_open_v2(c.sharedFile().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db_, "select codigo from produtos where barra=?", -1, &st_, nullptr);
        sqlite3_prepare_v2(db_, qvbench::selectDaLinha("barra").c_str(), -1, &line_, nullptr);
        sqlite3_prepare_v2(db_, qvbench::selectDosValoresDaLinha("barra").c_str(), -1, &values_, nullptr);
    }
    ~BareLookup()
    {
        sqlite3_finalize(values_);
        sqlite3_finalize(line_);
        sqlite3_finalize(st_);
        sqlite3_close(db_);
        if (pg_)
            PQfinish(pg_);
    }
    BareLookup(const BareLookup&) = delete;
    BareLookup& operator=(const BareLookup&) = delete;
    void find(const QString& barra)
    {
        const QByteArray k = barra.toUtf8();
        if (pg_) {
            const char* values[] = {k.constData()};
            PGresult* r = PQexecPrepared(pg_, "barra", 1, values, nullptr, nullptr, 0);
            benchmark::DoNotOptimize(PQntuples(r));
            PQclear(r);
            return;
        }
        sqlite3_bind_text(st_, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st_) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st_, 0));
        sqlite3_reset(st_);
    }
    // Every column of the line's row read as its type.
    void line(const QString& barra) { read(barra, "linha", line_); }
    // Every value the line takes, read as its type.
    void values(const QString& barra) { read(barra, "valores", values_); }

private:
    void read(const QString& barra, const char* pgName, sqlite3_stmt* st)
    {
        const QByteArray k = barra.toUtf8();
        if (pg_) {
            const char* values[] = {k.constData()};
            PGresult* r = PQexecPrepared(pg_, pgName, 1, values, nullptr, nullptr, 0);
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
            PQclear(r);
            return;
        }
        sqlite3_bind_text(st, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        qvbench::lerLinhaBruta(st);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    sqlite3_stmt* line_ = nullptr;
    sqlite3_stmt* values_ = nullptr;
    PGconn* pg_ = nullptr;
};

sqlite3* openRaw(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void Barcode(benchmark::State& state, bool postgres, int products)
{
    Checkout* c = checkout(state, postgres, products);
    if (!c)
        return;
    BareLookup bare(*c);
    int n = 0;
    QString key;
    LocalizaProdutoVendaPelaBarra(barcode(1));
    qvbench::sideBySide(
        state, 2000, [&] { key = barcode(c->pick(++n)); },
        [&] { benchmark::DoNotOptimize(LocalizaProdutoVendaPelaBarra(key)); }, [&] { bare.find(key); });
}

// The lookup and the line's values beside `bareRead` of the same product.
void barcodeToLine(benchmark::State& state, bool postgres, int products, void (BareLookup::*bareRead)(const QString&))
{
    Checkout* c = checkout(state, postgres, products);
    if (!c)
        return;
    BareLookup bare(*c);
    int n = 0;
    QString key;
    qvbench::sideBySide(
        state, 2000, [&] { key = barcode(c->pick(++n)); },
        [&] {
            if (!LocalizaProdutoVendaPelaBarra(key)
                || !CarregarProdutoItem(tblprodvenda().FieldByName(QStringLiteral("codigo")).AsString(), 0))
                state.SkipWithError("product not found");
        },
        [&] { (bare.*bareRead)(key); });
}

void BarcodeToLine(benchmark::State& state, bool postgres, int products)
{
    barcodeToLine(state, postgres, products, &BareLookup::line);
}

void BarcodeToLineValues(benchmark::State& state, bool postgres, int products)
{
    barcodeToLine(state, postgres, products, &BareLookup::values);
}

void FirstBarcodeMemory(benchmark::State& state, int products)
{
    Checkout* c = checkout(state, false, products);
    if (!c)
        return;
    for ([[maybe_unused]] auto _ : state) {
        tblprodvenda().Close();
        tblprod().Close();
        LiberaMemoria();
        const double antes = qvbench::residenteMb();
        const auto inicio = std::chrono::steady_clock::now();
        if (!LocalizaProdutoVendaPelaBarra(barcode(c->pick(7)))
            || !CarregarProdutoItem(tblprodvenda().FieldByName(QStringLiteral("codigo")).AsString(), 0))
            state.SkipWithError("product not found");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        state.counters["rss_growth_mb"] = qvbench::residenteMb() - antes;
    }
}

void ScanToLine(benchmark::State& state, bool postgres, int products)
{
    Checkout* pc = checkout(state, postgres, products);
    if (!pc)
        return;
    Checkout& c = *pc;
    BareLookup bare(c);
    sqlite3* db = openRaw(c.localFile());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into vendanfce (item_na_venda,codigo,barra,ref,descricao,un,qtde,preco_cadastro,"
                       "valor_original,valor_unitario,desconto_percentual,deconto_valor,valor_liq_unitario,"
                       "total_liquido,total_bruto,ncm,tributo_percentual,tributo_valor,CSOSN_CST,CFOP,"
                       "CST_PIS_COFINS,custo,Tipo_Produto,impressora,codigo_da_unidade,qtde_de_unidades_vendidas) "
                       "values (?,?,?,?,?,'UN',1,?,?,?,0,0,?,?,?,'00000000',0,0,'400','102','07',0,0,0,?,1)",
                       -1, &st, nullptr);
    int n = 0;
    int produto = 0;
    QString antes;
    qvbench::sideBySide(
        state, 200,
        [&] {
            c.toFifty();
            produto = c.pick(++n);
            antes = c.form->edttotal->text();
        },
        [&] {
            c.form->edtref->setText(barcode(produto));
            c.form->edtrefKeyPress(QChar(13));
            if (c.form->edttotal->text() == antes)
                state.SkipWithError("the total did not change");
        },
        [&] {
            bare.line(barcode(produto));
            const double preco = 1 + produto % 97;
            sqlite3_bind_int(st, 1, LinesOnScreen + 1);
            sqlite3_bind_int(st, 2, produto);
            const QByteArray barra = barcode(produto).toUtf8();
            const QByteArray ref = QStringLiteral("R%1").arg(produto).toUtf8();
            const QByteArray descricao = QStringLiteral("PRODUTO %1").arg(produto).toUtf8();
            sqlite3_bind_text(st, 3, barra.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, descricao.constData(), -1, SQLITE_TRANSIENT);
            for (int i = 6; i <= 11; ++i)
                sqlite3_bind_double(st, i, preco);
            sqlite3_bind_int(st, 12, produto);
            sqlite3_step(st);
            sqlite3_reset(st);
        });
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

BENCHMARK_CAPTURE(FirstBarcodeMemory, SQLite_1k, 1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Barcode, SQLite_100k, false, 100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLine, SQLite_100k, false, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLineValues, SQLite_100k, false, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanToLine, SQLite_100k, false, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstBarcodeMemory, SQLite_1M, 1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Barcode, SQLite_1M, false, 1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLine, SQLite_1M, false, 1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLineValues, SQLite_1M, false, 1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Barcode, PostgreSQL_100k, true, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLine, PostgreSQL_100k, true, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarcodeToLineValues, PostgreSQL_100k, true, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanToLine, PostgreSQL_100k, true, 100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv, fimDoCheckout); }
