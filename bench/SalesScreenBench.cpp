// The sales window at the checkout: a 100,000-product catalogue, 50 lines
// already on screen. Each pair runs our path and the bare database work it
// stands on in turns (bench/SideBySide.h) and prints both medians and their
// ratio.
//   Barcode   LocalizaProdutoPelaBarra beside a bare indexed sqlite3 select by
//             `barra` of the same product
//   ScanToLine  Enter on a GTIN in the item field until `edttotal` shows the
//             new total, beside a bare sqlite3 insert of the same `vendanfce`
//             row
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Products = 100000;
constexpr int LinesOnScreen = 50;

QString barcode(int i) { return QString::number(7890000000000LL + i); }
int pick(int n) { return static_cast<int>((static_cast<long long>(n) * 7919) % Products) + 1; }

struct Checkout {
    QTemporaryDir dir;
    Tdm dm;
    std::unique_ptr<Tfrmprinc> form;
    Checkout()
    {
        SetDm(&dm);
        ProgramFolder::set(dir.path());
        dm.OpenLocal(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("dados"));
        QDir(dir.path()).mkpath(QStringLiteral("qvd_log"));
        dm.OpenSharedLocalMode(QDir(dir.path()).filePath(QStringLiteral("dados")));
        SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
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
        SetDm(nullptr);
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
    QString sharedFile() const { return Tdm::SharedDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("dados"))); }
    QString localFile() const { return Tdm::LocalDatabaseFile(dir.path()); }
};

std::unique_ptr<Checkout> g_checkout;

Checkout& checkout()
{
    if (!g_checkout)
        g_checkout = std::make_unique<Checkout>();
    return *g_checkout;
}

sqlite3* openRaw(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void Barcode(benchmark::State& state)
{
    Checkout& c = checkout();
    sqlite3* db = openRaw(c.sharedFile());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select codigo from produtos where barra=?", -1, &st, nullptr);
    int n = 0;
    QString key;
    LocalizaProdutoPelaBarra(barcode(1)); // the table is read once, as on a running screen
    qvbench::sideBySide(
        state, 2000, [&] { key = barcode(pick(++n)); },
        [&] { benchmark::DoNotOptimize(LocalizaProdutoPelaBarra(key)); },
        [&] {
            const QByteArray k = key.toUtf8();
            sqlite3_bind_text(st, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            sqlite3_reset(st);
        });
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void ScanToLine(benchmark::State& state)
{
    Checkout& c = checkout();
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

BENCHMARK(Barcode)->Name("SalesScreen/Barcode")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanToLine)->Name("SalesScreen/ScanToLine")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The sales window needs a widgets application; no screen is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runQtBenchmarks<QApplication>(argc, argv, [] { g_checkout.reset(); });
}
