#pragma once
// main() of the benchmarks that use Qt: the registered benchmarks run inside
// a QCoreApplication (Qt SQL needs one); `cleanup` runs before it ends.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {})
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanup)
        cleanup();
    return 0;
}
