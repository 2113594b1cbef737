// Start-up of qvtool: `qvtool --help` and a minimal C program on the same
// libxml2 and OpenSSL, started alternately one at a time (output discarded);
// "ratio" is qvtool over the minimal program (medians of single starts), in
// wall time and in the processor time of the started programs. Single starts
// in turn see the machine alike: batches of starts drifted apart on a virtual
// machine by a tenth of the ratio from run to run.
#include "bench/SideBySide.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rounds = 201;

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
        state, Rounds, [] {}, [] { run(QVTOOL_PROGRAM, "--help"); }, [] { run(MINIMAL_PROGRAM, nullptr); });
    state.SetItemsProcessed(1);
}

// Wall time, as a user waits for it.
void BM_QvtoolStartup(benchmark::State& state) { startups<std::chrono::steady_clock>(state); }
BENCHMARK(BM_QvtoolStartup)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The started programs' processor time: on a busy machine wall time also
// counts the waits for a core, which grow with the work.
void BM_QvtoolStartupProcessador(benchmark::State& state) { startups<qvbench::ChildrenCpuClock>(state); }
BENCHMARK(BM_QvtoolStartupProcessador)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
