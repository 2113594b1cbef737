#pragma once
// Our layer and the raw library it wraps, measured in the same run: the two
// sides take turns, round after round (which one goes first alternates), so
// that a busy machine slows both alike; the medians and their ratio are
// reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace qvbench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

template <typename F> double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs ours() and raw() in turns `rounds` times each (setup() before each
// side, untimed) and reports "ours_ms", "raw_ms" (medians) and "ratio"
// (ours over raw). Register with ->Iterations(1)->UseManualTime().
template <typename Setup, typename Ours, typename Raw>
void sideBySide(benchmark::State& state, int rounds, Setup&& setup, Ours&& ours, Raw&& raw)
{
    std::vector<double> o, r;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            for (int side = 0; side < 2; ++side) {
                setup();
                if ((side == 0) == (i % 2 == 0))
                    o.push_back(secondsOf(ours));
                else
                    r.push_back(secondsOf(raw));
            }
        }
        state.SetIterationTime(median(o));
    }
    const double mo = median(o), mr = median(r);
    state.counters["ours_ms"] = mo * 1e3;
    state.counters["raw_ms"] = mr * 1e3;
    state.counters["ratio"] = mr > 0 ? mo / mr : 0;
}

} // namespace qvbench
