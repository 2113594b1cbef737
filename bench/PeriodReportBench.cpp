// The period reports over a year of a shop, each beside the bare SQL
// aggregate of the same figures (bench/SideBySide.h: medians and ratio):
//   Produtos  the products sold in the year (ProcessarProdutos: every item
//             line read and summed per product, seller and shift, movprod1
//             written in one local transaction, the group, sale-type and
//             package summaries)
//     bare    one select of the sums per product (group by cupom1.codigo)
//   Receitas  the sales of the year (ProcessarReceitas: totals,
//             cancellations, forms, shifts and sale types)
//     bare    one select of the sums of cupom
// The year: 100,000 sales of 3 lines (300,000 lines) over 365 shifts, 40
// sellers and 1,000 products, one sale in fifty reversed. With
// QV_PG_HOST/PORT/USER naming a server both run again on PostgreSQL.
#include "bench/LojaDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/ReceitasPeriodo.h"
#include "core/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Vendas = 100000;
constexpr int LinhasPorVenda = 3;
constexpr int Turnos = 365;
constexpr int Vendedores = 40;
constexpr int Produtos = 1000;
const QDate kInicio(2024, 1, 1);
const QDate kFim(2024, 12, 30);

struct Shop : qvbench::LojaDeBancada {
    explicit Shop(bool naPostgres) : LojaDeBancada(naPostgres, QStringLiteral("qvbench_periodo"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        for (int v = 1; v <= Vendedores; ++v)
            b.Exec(QStringLiteral("insert into usuarios (codigo,nome,comissao) values (?,?,2)"),
                   {v, QStringLiteral("VENDEDOR %1").arg(v)});
        for (int p = 1; p <= Produtos; ++p)
            b.Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,linha,qtde,apagado) values "
                                  "(?,?,?,'UN',?,100,false)"),
                   {p, QStringLiteral("R%1").arg(p), QStringLiteral("PRODUTO %1").arg(p),
                    QStringLiteral("GRUPO %1").arg(p % 20)});
        for (int t = 1; t <= Turnos; ++t)
            b.Exec(QStringLiteral("insert into pdv (numero,data_abertura,hora_abertura,nome_do_computador) values "
                                  "(?,?,'08:00:00','CAIXA01_AA')"),
                   {t, kInicio.addDays(t - 1)});
        for (int n = 1; n <= Vendas; ++n) {
            const int turno = 1 + (n - 1) * Turnos / Vendas;
            b.Exec(QStringLiteral("insert into cupom (numero,data,hora,turno_numero,produtos,total,tipo_de_venda,"
                                  "venda_estornada,nfce_numero) values (?,?,'12:00:00',?,30.75,30.75,?,?,?)"),
                   {n, kInicio.addDays(turno - 1), turno, n % 3, n % 50 == 0, n % 2 ? QVariant(n) : QVariant()});
            b.Exec(QStringLiteral("insert into cupom2 (numero,forma,valor) values (?,?,30.75)"),
                   {n, n % 2 ? QStringLiteral("DINHEIRO") : QStringLiteral("PIX")});
            for (int i = 0; i < LinhasPorVenda; ++i)
                b.Exec(QStringLiteral("insert into cupom1 (numero,codigo,barra,qtde,custo,valor_bruto_unitario,"
                                      "desconto_percentual,valor_arredondamento_unitario,codigo_func) values "
                                      "(?,?,'7890000000000',1.5,4,6.85,0,0,?)"),
                       {n, 1 + (n * LinhasPorVenda + i) % Produtos, 1 + n % Vendedores});
        }
        tx.commit();
    }
};

std::unique_ptr<Shop> g_shop;

void fim() { g_shop.reset(); }

Shop* loja(benchmark::State& state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return nullptr;
    }
    if (!g_shop || g_shop->postgres != postgres) {
        fim();
        g_shop = std::make_unique<Shop>(postgres);
    }
    return g_shop.get();
}

void ProdutosDoPeriodo(benchmark::State& state, bool postgres)
{
    Shop* s = loja(state, postgres);
    if (!s)
        return;
    FiltroProdutos f;
    f.inicio = kInicio;
    f.fim = kFim;
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            if (ProcessarProdutos(s->dm.dbdados, s->dm.dblocal, f).linhas == 0)
                state.SkipWithError("no line read");
        },
        [&] {
            s->dm.dbdados.Select(
                QStringLiteral("select cupom1.codigo,sum(cupom1.qtde),sum(cupom1.qtde*cupom1.custo),"
                               "sum(cupom1.qtde*(cupom1.valor_bruto_unitario-cupom1.valor_arredondamento_unitario-"
                               "cupom1.valor_bruto_unitario*cupom1.desconto_percentual/100)),count(*) from cupom1 "
                               "inner join cupom on cupom.numero=cupom1.numero where cupom.venda_estornada<>true "
                               "and cupom.data>=? and cupom.data<=? group by cupom1.codigo"),
                {kInicio, kFim});
        });
}

void ReceitasDoPeriodo(benchmark::State& state, bool postgres)
{
    Shop* s = loja(state, postgres);
    if (!s)
        return;
    const FiltroReceitas f{kInicio, kFim, TipoMovimento::Tudo, {}};
    qvbench::sideBySide(
        state, 5, [] {},
        [&] {
            if (ProcessarReceitas(s->dm.dbdados, f).qtde_vendas == 0)
                state.SkipWithError("no sale listed");
        },
        [&] {
            s->dm.dbdados.Select(QStringLiteral("select count(*),sum(produtos),sum(desconto),sum(arredondamento),"
                                                "sum(encargos),sum(vl_frete),sum(vl_despesas),sum(total) from cupom "
                                                "where venda_estornada<>true and data>=? and data<=?"),
                                 {kInicio, kFim});
        });
}

} // namespace

BENCHMARK_CAPTURE(ProdutosDoPeriodo, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReceitasDoPeriodo, SQLite, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProdutosDoPeriodo, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReceitasDoPeriodo, PostgreSQL, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }
