// The program's start to its sales window on the second start of a program
// folder (the first, untimed, made its databases and files; the IBPT table
// is then marked current so that nothing is asked), beside a bare Qt
// window holding the sales window's widgets, painted (bench/InicioJanela.cpp).
// The two are started in turn, one at a time, on Qt's offscreen platform;
// each says when it is ready (bench/ProntoParaOBench.h). Printed: the
// medians and "ratio" (ours over the bare window) in wall time until ready
// and in the processor time used by then, each held to 2 ("bound").
#include "bench/SideBySide.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rounds = 31;

struct Partida {
    double parede = 0; // seconds until ready
    double processador = 0; // the program's processor seconds until ready
    int saida = 0;
};

// Starts `programa` in `pasta` and waits until it says it is ready, then
// until it ends.
Partida partida(const char* programa, const QString& pasta)
{
    int canal[2];
    if (::pipe(canal) != 0)
        throw std::runtime_error("pipe");
    const std::string fd = std::to_string(canal[1]);
    char* argv[] = {const_cast<char*>(programa), const_cast<char*>(fd.c_str()), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addchdir_np(&acoes, pasta.toLocal8Bit().constData());
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    Partida p;
    pid_t pid = 0;
    const auto inicio = std::chrono::steady_clock::now();
    const int erro = posix_spawn(&pid, programa, &acoes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(canal[1]);
    if (erro != 0) {
        ::close(canal[0]);
        throw std::runtime_error(std::string("cannot start ") + programa);
    }
    double processador = -1;
    if (::read(canal[0], &processador, sizeof processador) == sizeof processador) {
        p.parede = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        p.processador = processador;
    }
    ::close(canal[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    p.saida = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (processador < 0 && p.saida == 0)
        p.saida = 1;
    return p;
}

void Inicio(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir pasta;
    // The first start makes the program folder (it may ask about the IBPT
    // table, which is then marked current as a shop's would be).
    partida(QUORVEL_INICIO, pasta.path());
    {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(pasta.path()).filePath(QStringLiteral("dados/banco.db")).toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "update sistema set ibpt_vigencia='2099-12-31'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    if (partida(QUORVEL_INICIO, pasta.path()).saida != 0) {
        state.SkipWithError("the second start asked something or failed");
        return;
    }
    std::vector<double> nossaParede, nossoProcessador, nuaParede, nuoProcessador;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < Rounds; ++i) {
            for (int lado = 0; lado < 2; ++lado) {
                if ((lado == 0) == (i % 2 == 0)) {
                    const Partida p = partida(QUORVEL_INICIO, pasta.path());
                    if (p.saida != 0)
                        state.SkipWithError("a start failed");
                    nossaParede.push_back(p.parede);
                    nossoProcessador.push_back(p.processador);
                } else {
                    const Partida p = partida(JANELA_NUA, pasta.path());
                    nuaParede.push_back(p.parede);
                    nuoProcessador.push_back(p.processador);
                }
            }
        }
        state.SetIterationTime(qvbench::median(nossaParede));
    }
    qvbench::reportRatios(state, qvbench::median(nossaParede), qvbench::median(nuaParede),
                          qvbench::median(nossoProcessador), qvbench::median(nuoProcessador));
    qvbench::reportBound(state, 2, 2);
}

} // namespace

BENCHMARK(Inicio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
