#pragma once
// How a program the start-up benchmark starts says it is ready: the
// processor time it has used so far (seconds, as a double) written to the
// pipe whose descriptor its first argument names. The benchmark reads it at
// once, so the wall time it measures ends there too; the program then ends
// as it would (untimed).
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace qvbench {

inline void AvisaPronto(int argc, char** argv)
{
    if (argc < 2)
        return;
    char* fim = nullptr;
    const long fd = std::strtol(argv[1], &fim, 10);
    if (fim == argv[1] || *fim != '\0' || fd < 0)
        return; // no pipe named: not started by the benchmark
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    const double segundos = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    [[maybe_unused]] const ssize_t n = ::write(static_cast<int>(fd), &segundos, sizeof segundos);
    ::close(static_cast<int>(fd));
}

} // namespace qvbench
