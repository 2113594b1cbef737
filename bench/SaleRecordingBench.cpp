// Recording a 1-, 50- and 500-item cash sale (not fiscal; no charge, nothing
// printed).
// Each pair runs our path and the bare database work it stands on in turns
// (bench/SideBySide.h) and prints both medians and their ratio, in wall and
// in processor time.
//   GravarVenda  the whole recording: numbers from the counters, the journal
//                in temp, its run in one transaction, the work tables cleared
//   Bare         one transaction of the raw library (sqlite3, or libpq on
//                PostgreSQL) writing the same cupom, cupom1, cupom2, cupom5
//                and pdv1 rows and the stock updates with statements
//                prepared once and bound
// With QV_PG_HOST/PORT/USER naming a server the pair runs again with the
// shop's database on PostgreSQL. The 50-item sale on SQLite is held to 2 in
// wall time and 2.25 in processor time ("bound", "bound_cpu"): the journal
// and the marks that let a sale survive a power cut are in ours only.
#include "bench/QtBenchmarkMain.h"
#include "bench/LojaDeBancada.h"
#include "bench/SideBySide.h"
#include "core/Transaction.h"
#include "pos/GravacaoVenda.h"
#include "pos/TerminalState.h"

#include <QDate>
#include <QTime>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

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
};

// The same rows through one transaction of the raw library, each statement
// prepared once and its values bound (as text on PostgreSQL, as libpq takes
// them).
class BareRecording {
public:
    explicit BareRecording(const Shop& s) : items_(s.Items)
    {
        if (s.postgres) {
            QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                   .arg(s.pg.host)
                                   .arg(s.pg.port)
                                   .arg(s.pg.user, s.pg.database);
            if (!s.pg.password.isEmpty())
                conninfo += QStringLiteral(" password=") + s.pg.password;
            pg_ = PQconnectdb(conninfo.toUtf8().constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                throw std::runtime_error(PQerrorMessage(pg_));
        } else {
            sqlite3_open_v2(s.sharedFile().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(db_, 5000);
            // As the program's connection: the same journal and the same wait for the disk.
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
        }
        for (const char* sql : kStatements)
            prepare(sql);
    }
    ~BareRecording()
    {
        for (sqlite3_stmt* st : sqlite_)
            sqlite3_finalize(st);
        sqlite3_close_v2(db_);
        if (pg_)
            PQfinish(pg_);
    }
    BareRecording(const BareRecording&) = delete;
    BareRecording& operator=(const BareRecording&) = delete;

    void record(int numero)
    {
        const std::string n = std::to_string(numero), hoje = QDate::currentDate().toString(Qt::ISODate).toStdString(),
                          agora = QTime::currentTime().toString(u"hh:mm:ss.zzz").toStdString(),
                          total = std::to_string(2 * items_);
        exec(pg_ ? "BEGIN" : "BEGIN IMMEDIATE");
        run(0, {n, hoje, agora, total, total, n});
        run(1, {n, hoje});
        for (int i = 1; i <= items_; ++i) {
            const std::string codigo = std::to_string(i);
            run(2, {n + codigo, n, codigo, std::to_string(7890000000000LL + i)});
            run(3, {codigo});
            run(4, {codigo});
        }
        run(5, {hoje, agora, total, n, n});
        run(6, {n, hoje, total, total, total});
        exec("COMMIT");
    }

private:
    static constexpr const char* kStatements[] = {
        "insert into cupom (numero,data,hora,codigo,produtos,desconto,encargos,arredondamento,total,movimento,terminal,"
        "turno_numero,codigo_func,tipo_de_venda,endereco_entrega,vl_frete) values (?,?,?,1,?,0,0,0,?,?,'PC',1,1,0,"
        "null,0)",
        "insert into cupom5 (numero,ordem_no_turno,numero_do_turno,data) values (?,1,1,?)",
        "insert into cupom1 (item,numero,codigo,barra,qtde,custo,valor_bruto_unitario,desconto_percentual,"
        "valor_arredondamento_unitario,codigo_func,tipo_de_venda,vl_encargos,impressora) values (?,?,?,?,1,1,2,0,0,1,0,"
        "0,0)",
        "update produtos set qtde=0 where codigo=? and qtde is null",
        "update produtos set qtde=qtde-1 where codigo=?",
        "insert into pdv1 (numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,cupom_numero,"
        "tipo_lancamento,codigo_operador,codigo_func) values (1,?,?,'DINHEIRO',?,0,?,?,0,0,1)",
        "insert into cupom2 (numero,dup,venc,valor,forma,evento,vl_pgto,tpIntegra,CNPJ,indPag,tBand,liquido,cAut,NSU,"
        "E2E) values (?,'5100000000000',?,?,'DINHEIRO',0,?,null,'',null,null,?,'','','')",
    };

    void exec(const char* sql)
    {
        if (pg_) {
            PGresult* r = PQexec(pg_, sql);
            PQclear(r);
        } else if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    void prepare(const char* sql)
    {
        if (pg_) {
            std::string texto;
            int p = 0;
            for (const char* c = sql; *c; ++c)
                texto += *c == '?' ? "$" + std::to_string(++p) : std::string(1, *c);
            PQclear(PQprepare(pg_, ("s" + std::to_string(pgCount_++)).c_str(), texto.c_str(), 0, nullptr));
            return;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite_.push_back(st);
    }
    // Statement `i` with these values; on SQLite each bound as the type it
    // reads as (whole numbers as integers, amounts as reals, others as text).
    void run(int i, const std::vector<std::string>& values)
    {
        if (pg_) {
            std::vector<const char*> v;
            for (const std::string& s : values)
                v.push_back(s.c_str());
            PGresult* r = PQexecPrepared(pg_, ("s" + std::to_string(i)).c_str(), static_cast<int>(v.size()), v.data(),
                                         nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            PQclear(r);
            if (status != PGRES_COMMAND_OK)
                throw std::runtime_error(PQerrorMessage(pg_));
            return;
        }
        sqlite3_stmt* st = sqlite_[size_t(i)];
        for (size_t p = 0; p < values.size(); ++p) {
            const std::string& s = values[p];
            char* fim = nullptr;
            const long long inteiro = std::strtoll(s.c_str(), &fim, 10);
            if (!s.empty() && *fim == '\0' && s.size() < 13)
                sqlite3_bind_int64(st, static_cast<int>(p + 1), inteiro);
            else
                sqlite3_bind_text(st, static_cast<int>(p + 1), s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(st);
    }

    const int items_;
    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
    std::vector<sqlite3_stmt*> sqlite_;
    int pgCount_ = 0;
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
    BareRecording bare(s);
    qvbench::sideBySide(
        state, items > 100 ? 30 : 40, [&] { s.fillSale(); },
        [&] {
            if (!GravarVenda(false))
                state.SkipWithError("the sale was not recorded");
        },
        [&] { bare.record(++s.bareNumber); });
    if (!postgres && items == 50)
        qvbench::reportBound(state, 2, 2.25);
}

} // namespace

BENCHMARK_CAPTURE(Recording, SQLite_1, false, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, SQLite_50, false, 50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, SQLite_500, false, 500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, PostgreSQL_50, true, 50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recording, PostgreSQL_500, true, 500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }
