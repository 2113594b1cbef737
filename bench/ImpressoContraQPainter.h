#pragma once
// The print-out benchmarks: a note's print-out written to an in-memory PDF
// through the whole layout, beside a bare QPainter drawing the texts (and,
// where asked, the images) of the same laid-out pages (bench/QPainterPuro.h),
// in turns (bench/SideBySide.h); the counters give both medians, their ratio
// and the number of pages.
#include "bench/QPainterPuro.h"
#include "bench/SideBySide.h"
#include "fiscal/nfe/NFe.h"
#include "platform/report/PageModel.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>

namespace qvbench {

// `Impresso` prints through ImprimirDANFEPDF(std::ostream&, TNFe*).
template <class Impresso> struct ImpressoDeBancada {
    qvfiscal::TNFe nota;
    Impresso impresso;
    qvreport::PageDocument paginas; // laid out once, for the bare side
    bool imagens = false;

    std::size_t Pdf()
    {
        std::ostringstream pdf;
        impresso.ImprimirDANFEPDF(pdf, &nota);
        return pdf.str().size();
    }
    void ContraQPainter(benchmark::State& state)
    {
        sideBySide(
            state, 15, [] {}, [&] { benchmark::DoNotOptimize(Pdf()); },
            [&] { benchmark::DoNotOptimize(PaginasComQPainterPuro(paginas, imagens)); });
        state.counters["paginas"] = static_cast<double>(paginas.pages.size());
    }
};

// main() of a print-out benchmark: one benchmark `nome`, run once with manual
// time, in a headless GUI application (the layout measures fonts).
inline int ExecutarImpresso(int argc, char** argv, const char* nome, std::function<void(benchmark::State&)> corpo)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark(nome, [corpo](benchmark::State& state) { corpo(state); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qvbench
