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
//   PosicaoEstoque     the stock position of the whole catalogue (its local
//                      table written) beside one bare statement giving each
//                      product's last count and its purchases and fiscal
//                      exits after it (rss_peak_mb: the most resident memory
//                      the report held)
#include "bench/ConsultaCrua.h"
#include "bench/LojaGrande.h"
#include "bench/MemoriaResidente.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "cash/PosicaoEstoque.h"
#include "clients/ui/uconvenio.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/udm.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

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

// Each product's last count (the row `r`) joined to the rows of `tabela`,
// in the form each engine runs best.
std::string ultimaContagem(bool postgres, const char* tabela)
{
    const std::string t = tabela;
    if (postgres)
        return "left join (select i.* from inventario i inner join (select codigo,max(numero) numero from inventario "
               "where tipo=0 group by codigo) u on u.numero=i.numero) r on r.codigo="
               + t + ".codigo";
    return "left join inventario r on r.numero=(select max(u.numero) from inventario u where u.codigo=" + t
           + ".codigo and u.tipo=0)";
}

// A movement after the count (`op` ">" strictly, ">=" at or after).
std::string depois(const std::string& d, const std::string& h, const char* op)
{
    return "(r.codigo is null or r.data is null or " + d + ">r.data or (" + d + "=r.data and " + h + op
           + "coalesce(r.hora,'00:00:01')))";
}

std::string posicaoCrua(bool postgres)
{
    return "select p.codigo,p.ref,p.descricao,p.un,p.barra,p.marca,p.custo,p.venda,p.apagado,r.data,r.hora,"
           "r.qtde_atual,p.qtde,c.q,c.v,c.d,s.q,s.v,s.d,e.q,e.v,e.d from produtos p "
           + ultimaContagem(postgres, "p")
           + " left join (select compra1.codigo,sum(compra1.qtde) q,sum(compra1.qtde*compra1.custo) v,"
             "max(compra1.data_entrada) d from compra1 "
           + ultimaContagem(postgres, "compra1") + " where "
           + depois("compra1.data_entrada", "compra1.hora_entrada", ">")
           + " group by compra1.codigo) c on c.codigo=p.codigo left join (select nfce1.codigo,sum(nfce1.qtde) q,"
             "sum(nfce1.valor_liquido_unitario*nfce1.qtde) v,max(nfce.nfce_data_emissao) d from nfce1 inner join nfce "
             "on nfce.numero=nfce1.numero "
           + ultimaContagem(postgres, "nfce1")
           + " where nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true and nfce.NFCE_Numero_Inutilizado<>true "
             "and not exists (select 1 from cupom where cupom.numero=nfce.NFCE_Numero_da_Venda and "
             "cupom.venda_estornada=true) and "
           + depois("nfce.nfce_data_emissao", "nfce.nfce_hora_emissao", ">=")
           + " group by nfce1.codigo) s on s.codigo=p.codigo left join (select nfe1.codigo,sum(case when nfe.tpNF=0 "
             "then nfe1.qtde else -nfe1.qtde end) q,sum(case when nfe.tpNF=0 then nfe1.valor*nfe1.qtde else "
             "-nfe1.valor*nfe1.qtde end) v,max(nfe.dEmi) d from nfe1 inner join nfe on nfe.numero=nfe1.numero "
           + ultimaContagem(postgres, "nfe1")
           + " where nfe.enviada=true and nfe.cancelada<>true and "
             "nfe.inutilizada<>true and "
           + depois("nfe.dEmi", "nfe.hEmi", ">=") + " group by nfe1.codigo) e on e.codigo=p.codigo order by p.codigo";
}

void PosicaoEstoque(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    const std::string sql = posicaoCrua(postgres);
    double pico = 0;
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            qvbench::zeraPico();
            const double antes = qvbench::residenteMb();
            if (ProcessarPosicaoEstoque(dm().dbdados, dm().dblocal) != l->tamanho.produtos)
                state.SkipWithError("not every product listed");
            pico = std::max(pico, qvbench::picoMb() - antes);
        },
        [&] {
            if (cru.linhas(sql) != l->tamanho.produtos)
                state.SkipWithError("not every product in the bare rows");
        });
    state.counters["rss_peak_mb"] = pico;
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
        registra("PosicaoEstoque", PosicaoEstoque, postgres, benchmark::kSecond);
    }
    return runQtBenchmarks<QApplication>(argc, argv, fim);
}
