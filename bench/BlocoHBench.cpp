// The inventory block H file over 5,000 products with movements after the
// date (sales, purchases, losses, some counts): the run with four workers
// beside the same run with one, in turns (bench/SideBySide.h); "ratio" is
// four over one in wall time, so below 1 means the workers pay off.
#include "bench/LojaDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/Clock.h"
#include "core/Transaction.h"
#include "products/ublocoh.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Also the number of items the four-worker run must produce.
constexpr int Products = 5000;
const QDate kData(2025, 12, 31);

// Fills the shop's database once; both sides of the comparison then read the same rows.
struct Loja : qvbench::LojaDeBancada {
    Loja() : LojaDeBancada(false, QStringLiteral("qvbench_blocoh"))
    {
        Database& b = dm.dbdados;
        // All rows and indexes go in under one transaction, so the load pays for a single commit.
        Transaction tx(b);
        int numero = 0;
        for (int c = 1; c <= Products; ++c) {
            // Stock runs from 0 to 39 and the price from 1 to 30: product 40 gets stock 0 and
            // price 11.
            b.Exec(QStringLiteral("insert into produtos (codigo,descricao,un,qtde,venda,apagado) values "
                                  "(?,?,'UN',?,?,false)"),
                   {c, QStringLiteral("PRODUTO %1").arg(c), c % 40, 1 + c % 30});
            // Three sales per product, dated 11, 21 and 31 December 2025, with quantities 1, 2 and
            // 3.
            for (int d = 0; d < 3; ++d) {
                // Runs on across products, so it is unique for the receipt and for its item; it
                // ends at 15,000.
                ++numero;
                b.Exec(QStringLiteral("insert into cupom (numero,data,hora) values (?,?,'10:00:00')"),
                       {numero, kData.addDays(-20 + d * 10)});
                b.Exec(QStringLiteral("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values "
                                      "(?,?,?,?,?)"),
                       {numero, numero, c, 1 + d, 2.5 + d});
            }
            // The purchase falls on 3 January 2026 and the loss on 4 January, both after the
            // block's date.
            b.Exec(QStringLiteral("insert into compra1 (numero,codigo,qtde,data_compra,compra_baixada) values "
                                  "(1,?,?,?,?)"),
                   {c, 5, kData.addDays(3), true});
            b.Exec(QStringLiteral("insert into perdas (codigo,data,qtde) values (?,?,1)"), {c, kData.addDays(4)});
            // Every tenth product also gets a count on 6 January, 500 in all.
            if (c % 10 == 0)
                b.Exec(QStringLiteral("insert into inventario (codigo,data,hora,qtde_anterior,qtde_atual) values "
                                      "(?,?,'09:00:00',10,12)"),
                       {c, kData.addDays(6)});
        }
        // Created after the inserts, so each index is built once instead of being updated row by
        // row.
        for (const char* indice : {"create index if not exists bench_cupom1_codigo on cupom1 (codigo)",
                                   "create index if not exists bench_cupom_data on cupom (data)",
                                   "create index if not exists bench_compra1_codigo on compra1 (codigo)"})
            b.Exec(QLatin1String(indice));
        tx.commit();
    }
};

std::unique_ptr<Loja> g_loja;
void fimDaLoja() { g_loja.reset(); }

void QuatroContraUm(benchmark::State& state)
{
    // Built on the first run, outside the timed sides.
    if (!g_loja)
        g_loja = std::make_unique<Loja>();
    // The date set here is later than the shop's last movement, whatever day the bench runs on.
    const ClockOverride relogio(QDate(2026, 1, 15));
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            // The size check keeps a run that lost products from passing as a fast one.
            ProcessamentoBlocoH run(kData, true, 4);
            run.executar();
            if (static_cast<int>(run.itens().size()) != Products)
                state.SkipWithError("not every product was worked out");
        },
        [] {
            ProcessamentoBlocoH run(kData, true, 1);
            run.executar();
        });
}

} // namespace

// One iteration is enough because the three rounds are taken inside sideBySide().
BENCHMARK(QuatroContraUm)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv, fimDaLoja); }
