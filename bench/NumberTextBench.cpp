// FormataValor and TextoParaValor run for every grid cell and typed amount.
#include "core/NumberText.h"

#include <benchmark/benchmark.h>

static void BM_FormataValor(benchmark::State& state)
{
    double v = 0.005;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(FormataValor(v));
        // Each pass formats another amount (0.005, 1234.572, 2469.139), so the magnitude grows
        // with the iteration count.
        v += 1234.567;
    }
}
BENCHMARK(BM_FormataValor);

static void BM_TextoParaValor(benchmark::State& state)
{
    // Built once outside the loop, so the timing covers parsing alone, on text with currency
    // prefix, thousands points and decimal comma.
    const QString text = QStringLiteral("R$ 1.234.567,89");
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(TextoParaValor(text));
}
BENCHMARK(BM_TextoParaValor);

static void BM_ValorParaSQL(benchmark::State& state)
{
    double v = 0.1;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(ValorParaSQL(v));
        // Repeated binary addition leaves tiny residues, so later values are rarely exact
        // two-decimal amounts.
        v += 17.33;
    }
}
BENCHMARK(BM_ValorParaSQL);
