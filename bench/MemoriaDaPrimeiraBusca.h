#pragma once
// What a back-office screen's first product lookup by barcode adds to the
// resident memory (`tblprod` and its tax rows closed before it, the freed
// memory given back): "rss_growth_mb", held under 10 MB ("bound_mb"); the
// lookup's time is the iteration's.
#include "bench/MemoriaResidente.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"

#include <benchmark/benchmark.h>

namespace qvbench {

inline void MemoriaDaPrimeiraBusca(benchmark::State& state, const QString& barra)
{
    for ([[maybe_unused]] auto _ : state) {
        tblprod().Close();
        tblprod6().Close();
        LiberaMemoria();
        const double antes = residenteMb();
        state.SetIterationTime(secondsOf([&] {
            if (!LocalizaProdutoPelaBarra(barra))
                state.SkipWithError("product not found");
        }));
        state.counters["rss_growth_mb"] = residenteMb() - antes;
        state.counters["bound_mb"] = 10;
    }
}

} // namespace qvbench
