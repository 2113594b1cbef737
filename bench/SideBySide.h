#pragma once
// Our layer and the raw library it wraps, measured in the same run: the two
// sides take turns, round after round (which one goes first alternates), so
// that a busy machine slows both alike; the medians and their ratio are
// reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace qvbench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The processor time the whole program has used (its threads, in user and
// kernel mode, page faults included): on a machine shared with other work it
// leaves out the time spent waiting for a core, which wall time cannot.
struct ProcessCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ProcessCpuClock, duration>;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

template <typename Clock = std::chrono::steady_clock, typename F> double secondsOf(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs ours() and raw() in turns `rounds` times each (setup() before each
// side, untimed) and reports "ours_ms", "raw_ms" (medians) and "ratio"
// (ours over raw), in wall time unless another Clock is named. Register with
// ->Iterations(1)->UseManualTime().
template <typename Clock = std::chrono::steady_clock, typename Setup, typename Ours, typename Raw>
void sideBySide(benchmark::State& state, int rounds, Setup&& setup, Ours&& ours, Raw&& raw)
{
    std::vector<double> o, r;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            for (int side = 0; side < 2; ++side) {
                setup();
                if ((side == 0) == (i % 2 == 0))
                    o.push_back(secondsOf<Clock>(ours));
                else
                    r.push_back(secondsOf<Clock>(raw));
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
