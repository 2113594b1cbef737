// Saving a sale into a tab and loading a tab into the sale, each beside the
// bare database work it stands on (bench/SideBySide.h: medians and ratio).
//   GravarComanda   50 lines saved as the next batch of an open tab: the
//                   journal in temp, one transaction with the code and
//                   record keys, the batch number, the add-on links and
//                   the totals (GravarItensComanda)
//     bare          one Transaction of the same 50 prepared pre1 inserts
//   CarregarComanda a 200-line tab (20 lines with an add-on) into an empty
//                   sale (LerComanda and CarregarItensPre)
//     bare          a select of the tab's rows and 200 prepared vendanfce
//                   inserts in one transaction of the workstation's database
// With QV_PG_HOST/PORT/USER naming a server both run again with the shop's
// database on PostgreSQL.
#include "bench/LojaDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/Transaction.h"
#include "tabs/CarregamentoPre.h"
#include "tabs/GravacaoPre.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LinhasGravadas = 50;
constexpr int LinhasCarregadas = 200;
constexpr int ComComplemento = 20;
constexpr int TabGravada = 1;
constexpr int TabCarregada = 2;

struct Shop : qvbench::LojaDeBancada {
    explicit Shop(bool naPostgres) : LojaDeBancada(naPostgres, QStringLiteral("qvbench_comandas"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        // Both tabs exist before any timing starts. The loop below fills lines for TabCarregada
        // alone, so TabGravada begins empty.
        for (const int n : {TabGravada, TabCarregada})
            b.Exec(QStringLiteral("insert into pre (numero,id1,id2,tipo_movimento,status) values (?,?,?,2,true)"),
                   {n, QStringLiteral("52000000000%1").arg(n), QString::number(n)});
        for (int i = 1; i <= LinhasCarregadas; ++i) {
            b.Exec(QStringLiteral("insert into pre1 (numero,codigo,ref,barra,descricao,un,qtde,valor_bruto_unitario,"
                                  "desconto_percentual,valor_liquido_unitario,valor_bruto_total,valor_liquido_total,"
                                  "pedido_numero,item_no_movimento,tipo_movimento,vendedor,Status_item) "
                                  "values (?,?,'REF','7890000000000','PRODUTO','UN',1,2,0,2,2,2,1,?,2,1,0)"),
                   {TabCarregada, i, (QStringLiteral("1") + QString::number(i)).toLongLong()});
            // The pre1 insert leaves item out, so the add-on reads it back from the stored row by
            // tab and item_no_movimento. Both statements must build that number the same way, or
            // the select matches nothing and no add-on is written.
            if (i % (LinhasCarregadas / ComComplemento) == 0)
                b.Exec(QStringLiteral("insert into pre3 (numero,item,codigo,descricao,valor) "
                                      "select numero,item,1,'BORDA',2.5 from pre1 where numero=? and "
                                      "item_no_movimento=?"),
                       {TabCarregada, (QStringLiteral("1") + QString::number(i)).toLongLong()});
        }
        tx.commit();
    }

    // The sale on the screen: 50 lines.
    void venda()
    {
        // Clearing first keeps the sale at exactly 50 lines however often this runs; it is the
        // untimed setup ahead of both sides, though only the data layer's side is there to save
        // the sale.
        dm.dblocal.Exec(QStringLiteral("delete from vendanfce"));
        Transaction tx(dm.dblocal);
        for (int i = 1; i <= LinhasGravadas; ++i)
            dm.dblocal.Exec(
                QStringLiteral("insert into vendanfce (item_na_venda,codigo,ref,barra,descricao,un,marca,"
                               "linha,qtde,valor_unitario,desconto_percentual,deconto_valor,"
                               "valor_liq_unitario,total_bruto,total_liquido,impressora) values "
                               "(?,?,'REF','7890000000000','PRODUTO','UN','MARCA','LINHA',1,2,0,0,2,2,2,0)"),
                {i, i});
        tx.commit();
    }

    // Writes constants and the loop counter instead of reading the sale, so only the inserts and
    // their commit are timed. The setup clears vendanfce but not pre1, so these rows stay: 40
    // rounds add 2000 to the tab.
    void gravarBare()
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        for (int i = 1; i <= LinhasGravadas; ++i)
            b.Exec(QStringLiteral("insert into pre1 (numero,codigo,ref,descricao,un,barra,marca,grupo,qtde,"
                                  "valor_bruto_unitario,desconto_percentual,desconto_valor,valor_liquido_unitario,"
                                  "valor_encargos_unitario,valor_bruto_total,valor_desconto_total,valor_encargos_total,"
                                  "valor_liquido_total,pedido_numero,impressora,impresso,etapa,tipo_movimento,vendedor,"
                                  "item_no_movimento,data_hora_pedido) values (?,?,'REF','PRODUTO','UN',"
                                  "'7890000000000','MARCA','LINHA',1,2,0,0,2,0,2,0,0,2,0,0,false,1,2,0,?,null)"),
                   {TabGravada, i, i});
        tx.commit();
    }

    // The rows are read in full from the shop's database before the transaction opens on the
    // workstation's, the only one written to. Lines are numbered from 1 in item order, and just
    // the code is carried over from each row.
    void carregarBare()
    {
        const RowSet itens =
            dm.dbdados.Select(QStringLiteral("select * from pre1 where numero=? order by item"), {TabCarregada});
        Transaction tx(dm.dblocal);
        int n = 0;
        for (const Row& r : itens.rows)
            dm.dblocal.Exec(QStringLiteral("insert into vendanfce (item_na_venda,codigo,qtde,valor_unitario,"
                                           "valor_liq_unitario,total_bruto,total_liquido) values (?,?,1,2,2,2,2)"),
                            {++n, r.value(itens.fieldIndex(QStringLiteral("codigo")))});
        tx.commit();
    }
};

// Held at file level so that fim, a plain function without arguments, can release it. Saving and
// Loading each replace it with a freshly filled shop.
std::unique_ptr<Shop> g_shop;

void fim() { g_shop.reset(); }

// True means the benchmark is already marked as skipped and the caller must return before building
// a Shop. An empty QV_PG_HOST counts as unset, and SQLite runs pass straight through.
bool semServidor(benchmark::State& state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return true;
    }
    return false;
}

void Saving(benchmark::State& state, bool postgres)
{
    if (semServidor(state, postgres))
        return;
    // The old shop has to go first: make_unique builds the new one before the assignment destroys
    // the old, and both would be alive under the same name.
    fim();
    g_shop = std::make_unique<Shop>(postgres);
    Shop& s = *g_shop;
    // Names the tab by the id1 and id2 the Shop constructor stored for TabGravada; the two places
    // must change together.
    TComanda c;
    c.id1 = QStringLiteral("520000000001");
    c.id2 = QString::number(TabGravada);
    c.status = true;
    qvbench::sideBySide(
        state, 40, [&] { s.venda(); }, [&] { GravarItensComanda(c); }, [&] { s.gravarBare(); });
}

void Loading(benchmark::State& state, bool postgres)
{
    if (semServidor(state, postgres))
        return;
    fim();
    g_shop = std::make_unique<Shop>(postgres);
    Shop& s = *g_shop;
    // Both tables are emptied before each side, so neither loads on top of the lines the other has
    // just written.
    qvbench::sideBySide(
        state, 40, [&] { s.dm.dblocal.ExecScript(QStringLiteral("delete from vendanfce;delete from vendanfce2;")); },
        [&] {
            // The tab is read first, and its items are loaded only if that succeeds. The expected
            // count is 200, not 220: the 20 add-ons are not counted as lines. A failure marks the
            // run as skipped, but the remaining rounds still run.
            if (!LerComanda(TabCarregada)
                || CarregarItensPre(TabCarregada, TipoPre::Comanda, ItensACarregar::AtivosOuMarcados)
                       != LinhasCarregadas)
                state.SkipWithError("the tab was not loaded");
        },
        [&] { s.carregarBare(); });
}

} // namespace

// One iteration is enough because sideBySide repeats the 40 rounds itself and hands over the
// median as manual time.
BENCHMARK_CAPTURE(Saving, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saving, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Loading, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Loading, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Passing fim lets the last shop be released without waiting for static destruction, which comes
// only after main returns.
int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }
