#pragma once
// main() of the benchmarks that use Qt: the registered benchmarks run inside
// a QCoreApplication (Qt SQL needs one); `cleanup` runs before it ends. The
// time zone is fixed as the programs fix it, so moments cost what they cost
// there.
#include "core/FusoHorarioDoProcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <type_traits>

// `App` may be QApplication for benchmarks of widgets: they run headless, on
// Qt's offscreen platform unless QT_QPA_PLATFORM names another.
template <class App = QCoreApplication>
int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {})
{
    FixaFusoHorarioDoProcesso();
    if (!std::is_same_v<App, QCoreApplication> && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanup)
        cleanup();
    return 0;
}
