#pragma once
// Our layer and the raw library it wraps, measured in the same run: the two
// sides take turns, round after round (which one goes first alternates), so
// that a busy machine slows both alike; the medians and their ratio are
// reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace qvbench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// A clock over a count of processor time (user and kernel mode, page faults
// included): on a machine shared with other work it leaves out the time
// spent waiting for a core, which wall time cannot.
template <std::chrono::nanoseconds (*Read)()> struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock, duration>;
    static time_point now() { return time_point(Read()); }
};

// What the whole program has used (all its threads).
inline std::chrono::nanoseconds processCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
using ProcessCpuClock = CpuClock<processCpuTime>;

// What the kernel did for the whole program (all its threads): its time in
// kernel mode, as the kernel accounts it, and the page faults it served
// without reading the disk. Beside the processor time they tell system
// calls and faults (a shared mapping written again after the disk caught
// up, memory given back and taken again) from the program's own work.
struct KernelShare {
    double seconds = 0;
    double faults = 0;
    static KernelShare now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) * 1e-6, double(u.ru_minflt)};
    }
};

// What the programs it started have used, once ended and waited for.
inline std::chrono::nanoseconds childrenCpuTime()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return time(u.ru_utime) + time(u.ru_stime);
}
using ChildrenCpuClock = CpuClock<childrenCpuTime>;

template <typename Clock = std::chrono::steady_clock, typename F> double secondsOf(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The counters of a side-by-side run from its medians in seconds: wall
// ("ours_ms", "raw_ms", "ratio") and processor time ("ours_cpu_ms",
// "raw_cpu_ms", "ratio_cpu").
inline void reportRatios(benchmark::State& state, double ours, double raw, double oursCpu, double rawCpu)
{
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
    state.counters["ours_cpu_ms"] = oursCpu * 1e3;
    state.counters["raw_cpu_ms"] = rawCpu * 1e3;
    state.counters["ratio_cpu"] = rawCpu > 0 ? oursCpu / rawCpu : 0;
}

// The bound the ratios are held to, printed beside them: "bound" for the
// wall-time ratio and, when given, "bound_cpu" for the processor-time one;
// "within_bound" is 1 when every ratio named is at most its bound, else 0.
// (Call after the ratios are reported.)
inline void reportBound(benchmark::State& state, double wall, double cpu = 0)
{
    state.counters["bound"] = wall;
    bool within = state.counters["ratio"].value <= wall;
    if (cpu > 0) {
        state.counters["bound_cpu"] = cpu;
        within = within && state.counters["ratio_cpu"].value <= cpu;
    }
    state.counters["within_bound"] = within ? 1 : 0;
}

// Runs ours() and raw() in turns `rounds` times each (setup() before each
// side, untimed) and reports "ours_ms", "raw_ms" (medians) and "ratio"
// (ours over raw), in wall time unless another Clock is named; beside them
// the same in the program's processor time ("ours_cpu_ms", "raw_cpu_ms",
// "ratio_cpu": what a machine busy with other work cannot lengthen; work a
// database server does for either side is not in it), and the medians of
// its kernel part ("ours_sys_ms", "raw_sys_ms") and of the page faults
// ("ours_faults", "raw_faults"). Register with
// ->Iterations(1)->UseManualTime().
template <typename Clock = std::chrono::steady_clock, typename Setup, typename Ours, typename Raw>
void sideBySide(benchmark::State& state, int rounds, Setup&& setup, Ours&& ours, Raw&& raw)
{
    struct Side {
        std::vector<double> time, cpu, sys, faults;
    } o, r;
    const auto timed = [](auto&& f, Side& side) {
        const KernelShare kernelStart = KernelShare::now();
        const auto cpuStart = ProcessCpuClock::now();
        side.time.push_back(secondsOf<Clock>(f));
        side.cpu.push_back(std::chrono::duration<double>(ProcessCpuClock::now() - cpuStart).count());
        const KernelShare kernelEnd = KernelShare::now();
        side.sys.push_back(kernelEnd.seconds - kernelStart.seconds);
        side.faults.push_back(kernelEnd.faults - kernelStart.faults);
    };
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            for (int side = 0; side < 2; ++side) {
                setup();
                if ((side == 0) == (i % 2 == 0))
                    timed(ours, o);
                else
                    timed(raw, r);
            }
        }
        state.SetIterationTime(median(o.time));
    }
    reportRatios(state, median(o.time), median(r.time), median(o.cpu), median(r.cpu));
    state.counters["ours_sys_ms"] = median(o.sys) * 1e3;
    state.counters["raw_sys_ms"] = median(r.sys) * 1e3;
    state.counters["ours_faults"] = median(o.faults);
    state.counters["raw_faults"] = median(r.faults);
}

} // namespace qvbench
