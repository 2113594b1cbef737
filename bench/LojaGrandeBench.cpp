// The back office of a shop of a real size (bench/LojaGrande.h: a year of
// 1,000,000 sales, 100,000 products, 200,000 clients, 50,000 purchases,
// 100,000 NF-e), each path beside the bare SQL that gives the same rows in
// the same order, the two taking turns (bench/SideBySide.h: medians and
// their ratio), on SQLite and, with QV_PG_HOST/PORT/USER naming a server, on
// PostgreSQL:
//   ClientePorCodigo   LocalizaCliente (the client's row on `tblcli`, as
//                      the counter and the ledgers ask for it) beside a bare
//                      select of the client's row by its key
//   MemoriaDoCliente   what the first LocalizaCliente of a session adds to
//                      the resident memory (rss_growth_mb)
//   FichaDoCliente     the client's ledger opening on its client (the window
//                      made before) beside the bare selects of the client's
//                      row and of its ledger lines
#include "bench/ConsultaCrua.h"
#include "bench/LojaGrande.h"
#include "bench/MemoriaResidente.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "clients/ui/uconvenio.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<qvbench::LojaGrande> g_loja;

void fim() { g_loja.reset(); }

// The shop on that engine (the one made before when it is on it).
qvbench::LojaGrande* loja(benchmark::State& state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return nullptr;
    }
    if (!g_loja || g_loja->postgres != postgres) {
        fim();
        g_loja = std::make_unique<qvbench::LojaGrande>(postgres);
    }
    return g_loja.get();
}

// Clients spread over the registry, different on every call.
int cliente(const qvbench::LojaGrande& l, int n)
{
    return static_cast<int>((static_cast<long long>(n) * 7919) % l.tamanho.clientes) + 1;
}

// One in ten clients has a ledger.
int clienteComFicha(const qvbench::LojaGrande& l, int n) { return 10 * (1 + (n * 7919) % (l.tamanho.clientes / 10)); }

const std::string kClientePorCodigo = "select * from cliente where codigo=?";

void ClientePorCodigo(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    int n = 0, codigo = 0;
    qvbench::sideBySide(
        state, 2000, [&] { codigo = cliente(*l, ++n); },
        [&] {
            if (!LocalizaCliente(codigo) || tblcli().FieldByName(QStringLiteral("nome")).AsString().isEmpty())
                state.SkipWithError("client not found");
        },
        [&] { cru.linhas(kClientePorCodigo, {QByteArray::number(codigo)}); });
}

void MemoriaDoCliente(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    for ([[maybe_unused]] auto _ : state) {
        tblcli().Close();
        LiberaMemoria();
        const double antes = qvbench::residenteMb();
        const double segundos = qvbench::secondsOf([&] {
            if (!LocalizaCliente(cliente(*l, 7)))
                state.SkipWithError("client not found");
        });
        state.SetIterationTime(segundos);
        state.counters["rss_growth_mb"] = qvbench::residenteMb() - antes;
    }
}

void FichaDoCliente(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    int n = 0, codigo = 0;
    std::unique_ptr<Tfrmconvenio> ficha;
    qvbench::sideBySide(
        state, 100,
        [&] {
            codigo = clienteComFicha(*l, ++n);
            ficha = std::make_unique<Tfrmconvenio>();
            ficha->cliente = QString::number(codigo);
        },
        [&] { ficha->FormActivate(); },
        [&] {
            cru.linhas(kClientePorCodigo, {QByteArray::number(codigo)});
            cru.linhas("select nro,codigo,data,vencimento,dt_quitacao,qtde,descricao,documento,idconvenio,ref,debito,"
                       "credito,desconto,movimento,tipo_lancamento,baixado from ficha where codigo=? and data>=? and "
                       "data<=? order by data,nro",
                       {QByteArray::number(codigo), "2000-01-01", "2099-12-31"});
        });
    ficha.reset();
}

void registra(const char* nome, void (*f)(benchmark::State&, bool), bool postgres, benchmark::TimeUnit unidade)
{
    benchmark::RegisterBenchmark((std::string(nome) + (postgres ? "/PostgreSQL" : "/SQLite")).c_str(),
                                 [f, postgres](benchmark::State& s) { f(s, postgres); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(unidade);
}

} // namespace

int main(int argc, char** argv)
{
    // Every case on one engine, then on the other: one shop at a time.
    for (const bool postgres : {false, true}) {
        registra("ClientePorCodigo", ClientePorCodigo, postgres, benchmark::kMicrosecond);
        registra("MemoriaDoCliente", MemoriaDoCliente, postgres, benchmark::kMillisecond);
        registra("FichaDoCliente", FichaDoCliente, postgres, benchmark::kMillisecond);
    }
    return runQtBenchmarks<QApplication>(argc, argv, fim);
}
