// Recording a 1-, 50- and 500-item cash sale (not fiscal; no charge, nothing
// printed).
// Each pair runs our path and the bare database work it stands on in turns
// (bench/SideBySide.h) and prints both medians and their ratio.
//   GravarVenda  the whole recording: numbers from the counters, the journal
//                in temp, its run in one transaction, the work tables cleared
//   Bare         one Transaction writing the same cupom, cupom1, cupom2,
//                cupom5 and pdv1 rows and the stock updates with prepared
//                (bound) statements
// With QV_PG_HOST/PORT/USER naming a server the pair runs again with the
// shop's database on PostgreSQL.
#include "bench/QtBenchmarkMain.h"
#include "bench/LojaDeBancada.h"
#include "bench/SideBySide.h"
#include "core/Transaction.h"
#include "pos/GravacaoVenda.h"
#include "pos/TerminalState.h"

#include <QDate>
#include <QTime>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

struct Shop : qvbench::LojaDeBancada {
    TerminalState terminal;
    int bareNumber = 1000000;
    const int Items;

    Shop(bool naPostgres, int itens) : LojaDeBancada(naPostgres, QStringLiteral("qvbench_gravacao")), Items(itens)
    {
        {
            Transaction tx(dm.dbdados);
            for (int i = 1; i <= Items; ++i)
                dm.dbdados.Exec(
                    QStringLiteral("insert into produtos (codigo,barra,descricao,un,venda,custo,qtde,apagado) "
                                   "values (?,?,?,'UN',2,1,1000000,false)"),
                    {i, QString::number(7890000000000LL + i), QStringLiteral("PRODUTO %1").arg(i)});
            dm.dbdados.Exec(QStringLiteral("insert into cliente (codigo,nome) values (1,'CONSUMIDOR')"));
            dm.dbdados.Exec(QStringLiteral("insert into formas (codigo,descricao,evento,forma_nfce) "
                                           "values (1,'DINHEIRO',0,0)"));
            tx.commit();
        }
        dm.dblocal.Exec(QStringLiteral("update path set NFCE_Fiscal_NaoFiscal=1"));
        terminal.Terminal_numero_do_turno = 1;
        terminal.login.Usuario_principal_codigo = 1;
        SetTerminalState(&terminal);
    }
    ~Shop() { SetTerminalState(nullptr); }
    // The sale on the screen: its lines and one cash payment of their total.
    void fillSale()
    {
        dm.dblocal.ExecScript(QStringLiteral("delete from vendanfce;delete from vendanfce1;"));
        Transaction tx(dm.dblocal);
        for (int i = 1; i <= Items; ++i)
            dm.dblocal.Exec(QStringLiteral("insert into vendanfce (item_na_venda,codigo,barra,descricao,un,qtde,"
                                           "valor_original,valor_unitario,valor_liq_unitario,total_liquido,total_bruto,"
                                           "desconto_percentual,codigo_da_unidade,qtde_de_unidades_vendidas) "
                                           "values (?,?,?,'PRODUTO','UN',1,2,2,2,2,2,0,?,1)"),
                            {i, i, QString::number(7890000000000LL + i), i});
        dm.dblocal.Exec(QStringLiteral("insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido) "
                                       "values ('DINHEIRO',0,?,?,?)"),
                        {2.0 * Items, 2.0 * Items, 2.0 * Items});
        tx.commit();
        // At the counter the last line was written seconds before the sale
        // is recorded: the disk's work for these writes is over before the
        // timed part starts (a file made while the file system still
        // commits them would wait for that, on our side only).
        ::sync();
    }
    // The same rows through one transaction of bound statements.
    void bare()
    {
        Database& b = dm.dbdados;
        const int numero = ++bareNumber;
        const QDate hoje = QDate::currentDate();
        const QTime agora = QTime::currentTime();
        Transaction tx(b);
        b.Exec(
            QStringLiteral("insert into cupom (numero,data,hora,codigo,produtos,desconto,encargos,arredondamento,total,"
                           "movimento,terminal,turno_numero,codigo_func,tipo_de_venda,endereco_entrega,vl_frete) "
                           "values (?,?,?,1,?,0,0,0,?,?,'PC',1,1,0,null,0)"),
            {numero, hoje, agora, 2.0 * Items, 2.0 * Items, static_cast<double>(numero)});
        b.Exec(QStringLiteral("insert into cupom5 (numero,ordem_no_turno,numero_do_turno,data) values (?,1,1,?)"),
               {numero, hoje});
        for (int i = 1; i <= Items; ++i) {
            b.Exec(QStringLiteral("insert into cupom1 (item,numero,codigo,barra,qtde,custo,valor_bruto_unitario,"
                                  "desconto_percentual,valor_arredondamento_unitario,codigo_func,tipo_de_venda,"
                                  "vl_encargos,impressora) values (?,?,?,?,1,1,2,0,0,1,0,0,0)"),
                   {(QString::number(numero) + QString::number(i)).toLongLong(), numero, i,
                    QString::number(7890000000000LL + i)});
            b.Exec(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null"), {i});
            b.Exec(QStringLiteral("update produtos set qtde=qtde-1 where codigo=?"), {i});
        }
        b.Exec(QStringLiteral("insert into pdv1 (numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,"
                              "cupom_numero,tipo_lancamento,codigo_operador,codigo_func) "
                              "values (1,?,?,'DINHEIRO',?,0,?,?,0,0,1)"),
               {hoje, agora, 2.0 * Items, static_cast<double>(numero), numero});
        b.Exec(QStringLiteral("insert into cupom2 (numero,dup,venc,valor,forma,evento,vl_pgto,tpIntegra,CNPJ,indPag,"
                              "tBand,liquido,cAut,NSU,E2E) values (?,'5100000000000',?,?,'DINHEIRO',0,?,null,'',"
                              "null,null,?,'','','')"),
               {numero, hoje, 2.0 * Items, 2.0 * Items, 2.0 * Items});
        tx.commit();
    }
};

std::unique_ptr<Shop> g_shop;

void fim() { g_shop.reset(); }

void Recording(benchmark::State& state, bool postgres, int items)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return;
    }
    fim();
    g_shop = std::make_unique<Shop>(postgres, items);
    Shop& s = *g_shop;
    qvbench::sideBySide(
        state, items > 100 ? 10 : 40, [&] { s.fillSale(); },
        [&] {
            if (!GravarVenda(false))
                state.SkipWithError("the sale was not recorded");
        },
        [&] { s.bare(); });
}

} // namespace

BENCHMARK_CAPTURE(Recording, SQLite_1, false, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, SQLite_50, false, 50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, SQLite_500, false, 500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, PostgreSQL_50, true, 50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, PostgreSQL_500, true, 500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }
