// Start-up of qvtool: `qvtool --help` and a minimal C program on the same
// libxml2 and OpenSSL, started alternately (output discarded); "ratio" is
// qvtool over the minimal program, in wall time and in the processor time of
// the started programs.
#include "bench/SideBySide.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Starts = 20;
constexpr int Rounds = 9;

void run(const char* program, const char* argument)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
}

template <typename Clock> void startups(benchmark::State& state)
{
    qvbench::sideBySide<Clock>(
        state, Rounds, [] {},
        [] {
            for (int i = 0; i < Starts; ++i)
                run(QVTOOL_PROGRAM, "--help");
        },
        [] {
            for (int i = 0; i < Starts; ++i)
                run(MINIMAL_PROGRAM, nullptr);
        });
    state.SetItemsProcessed(Starts);
}

// Wall time, as a user waits for it.
void BM_QvtoolStartup(benchmark::State& state) { startups<std::chrono::steady_clock>(state); }
BENCHMARK(BM_QvtoolStartup)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The started programs' processor time: on a busy machine wall time also
// counts the waits for a core, which grow with the work.
void BM_QvtoolStartupProcessador(benchmark::State& state) { startups<qvbench::ChildrenCpuClock>(state); }
BENCHMARK(BM_QvtoolStartupProcessador)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
