// The tax computation of a 500-item NF-e as the item form and the editor do
// it: 500 item computations (ABNT rounding at every step) and the totals
// recomputation of those rows on SQLite (RecalcularTotaisNFe: items
// renumbered, freight and expense shares, each item computed again on them,
// header sums, in one transaction),
// beside the same formulas on plain doubles without rounding and a bare
// sqlite3 transaction updating the 500 rows; both in turns
// (bench/SideBySide.h), with the medians and their ratio.
#include "bench/LojaDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "bench/SqliteBruto.h"
#include "core/Transaction.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/ItemTax.h"

#include <QDate>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Itens = 500;
constexpr int Documento = 1;

struct Loja : qvbench::LojaDeBancada {
    Loja() : LojaDeBancada(false, QStringLiteral("qvbench_nfeitem"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        b.Exec(QStringLiteral("insert into nfe (numero,cNF,nNF,natOp,dEmi,tpNF,uf,Total_ICMSTot_vFrete,"
                              "Total_ICMSTot_vOutro) values (?,31415,42,'VENDA',?,0,'SP',50,20)"),
               {Documento, QDate::currentDate()});
        for (int i = 1; i <= Itens; ++i)
            b.Exec(QStringLiteral("insert into nfe1 (numero,item,codigo,cfop,ref,descricao,un,qtde,valor,desconto,"
                                  "csosn,VL_PROD,TOTAL_Vl_Prod) values (?,?,?,'102',?,'PRODUTO','UN',3,3.333,10,"
                                  "'10',10,10)"),
                   {Documento, i, i, QStringLiteral("R%1").arg(i)});
        tx.commit();
    }
};

ItemTaxInput Entrada(int i)
{
    ItemTaxInput e;
    e.qtde = 1 + i % 7;
    e.valor = 3.333 + i * 0.01;
    e.descontoPerc = i % 3;
    e.ipiPerc = 10;
    e.incluirIpi = true;
    e.icmsPerc = 18;
    e.reducaoPerc = 10;
    e.reducaoSTPerc = 10;
    e.destinoPerc = 12;
    e.mvaPerc = 40;
    e.cst = QStringLiteral("10");
    e.cstIpi = QStringLiteral("50");
    e.cstPisCofins = QStringLiteral("01");
    e.consumidorOutraUF = true;
    e.pisPerc = 1.65;
    e.cofinsPerc = 7.6;
    e.fcpPerc = 2;
    e.partilhaDestinoPerc = 100;
    e.tributosPerc = 17;
    return e;
}

// The formulas of the computation without any rounding.
double Cru(const ItemTaxInput& e)
{
    const double g = e.qtde * e.valor, d = g * e.descontoPerc / 100, n = g - d;
    const double ipi = (n + e.rateio) * e.ipiPerc / 100;
    double b = e.icmsPerc > 0 ? n + (e.incluirIpi ? ipi : 0) + (e.rateioNaBaseIcms ? e.rateio : 0) : 0;
    b -= b * e.reducaoPerc / 100;
    const double icms = b * e.icmsPerc / 100, di = b * e.destinoPerc / 100;
    const double dif = icms >= di ? 0 : di - icms;
    const double ost = n + ipi + (e.rateioNaBaseST ? e.rateio : 0);
    double bst = ost * e.mvaPerc / 100 + ost;
    bst -= bst * e.reducaoSTPerc / 100;
    const double st = std::max(0.0, bst * e.destinoPerc / 100 - icms);
    // CST 10: the fund goes with the substitution.
    const double fcp = bst * e.fcpPerc / 100, part = dif * e.partilhaDestinoPerc / 100;
    const double total = g + ipi + st + fcp, pis = (n + e.rateio) * e.pisPerc / 100;
    const double cofins = (n + e.rateio) * e.cofinsPerc / 100;
    return n * e.tributosPerc / 100 + total + pis + cofins + fcp + part + (dif - part);
}

class SQLiteCru {
public:
    explicit SQLiteCru(const QString& arquivo) : b_(arquivo) {}

    // The 500 rows' item number and shares in one transaction.
    void atualizar()
    {
        b_.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(b_.db(),
                           "update nfe1 set item=?,VL_Frete_Distribuido=?,VL_Despesas_Distribuido=? "
                           "where numero=? and codigo=?",
                           -1, &s, nullptr);
        for (int i = 1; i <= Itens; ++i) {
            sqlite3_bind_int(s, 1, i);
            sqlite3_bind_double(s, 2, 0.1);
            sqlite3_bind_double(s, 3, 0.04);
            sqlite3_bind_int(s, 4, Documento);
            sqlite3_bind_int(s, 5, i);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        b_.exec("COMMIT");
    }

private:
    qvbench::SqliteBruto b_;
};

std::unique_ptr<Loja> g_loja;

void fim() { g_loja.reset(); }

void Calculo(benchmark::State& state)
{
    fim();
    g_loja = std::make_unique<Loja>();
    SQLiteCru cru(g_loja->sharedFile());
    std::vector<ItemTaxInput> entradas;
    for (int i = 0; i < Itens; ++i)
        entradas.push_back(Entrada(i));
    double soma = 0;
    qvbench::sideBySide(
        state, 20, [] {},
        [&] {
            for (const ItemTaxInput& e : entradas)
                soma += calc(e).totalItem.toDouble();
            RecalcularTotaisNFe(Documento);
        },
        [&] {
            for (const ItemTaxInput& e : entradas)
                soma += Cru(e);
            cru.atualizar();
        });
    benchmark::DoNotOptimize(soma);
}

} // namespace

BENCHMARK(Calculo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }
