// The sales window at the checkout: a 100,000-product catalogue, 50 lines
// already on screen. Each pair runs our path and the bare database work it
// stands on in turns (bench/SideBySide.h) and prints both medians and their
// ratio.
//   Barcode   LocalizaProdutoPelaBarra beside a bare indexed sqlite3 select by
//             `barra` of the same product
//   ScanToLine  Enter on a GTIN in the item field until `edttotal` shows the
//             new total, beside a bare sqlite3 insert of the same `vendanfce`
//             row
// With QV_PG_HOST/PORT/USER naming a server the pairs run again with the
// catalogue on PostgreSQL (the bare lookup through libpq's PQexecPrepared);
// the lines of the sale stay in the workstation's SQLite database.
#include "bench/QtBenchmarkMain.h"
#include "bench/LojaDeBancada.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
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
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Products = 100000;
constexpr int LinesOnScreen = 50;

QString barcode(int i) { return QString::number(7890000000000LL + i); }
int pick(int n) { return static_cast<int>((static_cast<long long>(n) * 7919) % Products) + 1; }

struct Checkout : qvbench::LojaDeBancada {
    std::unique_ptr<Tfrmprinc> form;
    explicit Checkout(bool naPostgres) : LojaDeBancada(naPostgres, QStringLiteral("qvbench_vendas"))
    {
        {
            Transaction tx(dm.dbdados);
            for (int i = 1; i <= Products; ++i)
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

// Closes the checkout (its PostgreSQL database goes with it).
void fimDoCheckout() { g_checkout.reset(); }

// One checkout at a time (the data module is the program's one instance).
Checkout* checkout(benchmark::State& state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return nullptr;
    }
    if (!g_checkout || g_postgres != postgres) {
        fimDoCheckout();
        g_postgres = postgres;
        g_checkout = std::make_unique<Checkout>(postgres);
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
            return;
        }
        sqlite3_open_v2(c.sharedFile().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db_, "select codigo from produtos where barra=?", -1, &st_, nullptr);
    }
    ~BareLookup()
    {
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

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    PGconn* pg_ = nullptr;
};

sqlite3* openRaw(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void Barcode(benchmark::State& state, bool postgres)
{
    Checkout* c = checkout(state, postgres);
    if (!c)
        return;
    BareLookup bare(*c);
    int n = 0;
    QString key;
    LocalizaProdutoPelaBarra(barcode(1)); // the table is read once, as on a running screen
    qvbench::sideBySide(
        state, 2000, [&] { key = barcode(pick(++n)); },
        [&] { benchmark::DoNotOptimize(LocalizaProdutoPelaBarra(key)); }, [&] { bare.find(key); });
}

void ScanToLine(benchmark::State& state, bool postgres)
{
    Checkout* pc = checkout(state, postgres);
    if (!pc)
        return;
    Checkout& c = *pc;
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
            produto = pick(++n);
            antes = c.form->edttotal->text();
        },
        [&] {
            c.form->edtref->setText(barcode(produto));
            c.form->edtrefKeyPress(QChar(13));
            if (c.form->edttotal->text() == antes)
                state.SkipWithError("the total did not change");
        },
        [&] {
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

BENCHMARK_CAPTURE(Barcode, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanToLine, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Barcode, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanToLine, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The sales window needs a widgets application; no screen is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runQtBenchmarks<QApplication>(argc, argv, fimDoCheckout);
}
