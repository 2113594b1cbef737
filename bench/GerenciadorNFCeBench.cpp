// The NFC-e manager's filter over a month of 20,000 notes: "&Aplicar" (the
// bound filter on `tblnfce`, its detail, the totals walk and the order by
// note number) beside a bare sqlite3 select of the same rows in the same
// order, summing the same columns; in one run, on the same database file.
//   GerenciadorNFCe/FiltroETotais   ours_ms, raw_ms, ratio
#include "bench/QtBenchmarkMain.h"
#include "bench/LojaDeBancada.h"
#include "bench/SideBySide.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "nfce/ugerenciadornfce.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Notas = 20000;

// The shop with a month of notes.
void MesDeNotas(Database& banco)
{
    Transaction tx(banco);
    for (int i = 1; i <= Notas; ++i)
        banco.Exec(QStringLiteral("insert into nfce (numero,nfce_numero,nfce_data_emissao,nfce_hora_emissao,"
                                  "destinatario_codigo,total_vl_prod,total_vl_desconto,total_vl_arradondamento,"
                                  "NFCe_Transmitida,serie) values (?,?,?,?,?,?,?,?,?,1)"),
                   {i, Notas - i + 1, QDate(2026, 3, 1 + i % 31), QTime(8 + i % 12, i % 60), 1 + i % 50, 10.0 + i % 97,
                    i % 7 * 0.5, 0.01 * (i % 3), i % 10 != 0});
    tx.commit();
}

void FiltroETotais(benchmark::State& state)
{
    qvbench::LojaDeBancada loja(false, QStringLiteral("gerenciador"));
    MesDeNotas(loja.dm.dbdados);
    Tfrmgerenciadornfce form;
    form.edtdti->setText(QStringLiteral("01/03/2026"));
    form.edtdtf->setText(QStringLiteral("31/03/2026"));
    form.setOrdem(1);
    const QByteArray arquivo = loja.sharedFile().toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select * from nfce where nfce_data_emissao>=? and nfce_data_emissao<=? "
                       "order by nfce_numero",
                       -1, &st, nullptr);
    constexpr int produtos = 5, desconto = 6, arredondamento = 7; // columns of nfce
    double soma = 0;
    qvbench::sideBySide(
        state, 5, [] {}, [&form] { form.btaplicarClick(); },
        [&] {
            sqlite3_bind_text(st, 1, "2026-03-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, "2026-03-31", -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW)
                soma += sqlite3_column_double(st, produtos) - sqlite3_column_double(st, desconto)
                        - sqlite3_column_double(st, arredondamento);
            sqlite3_reset(st);
        });
    benchmark::DoNotOptimize(soma);
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["notas"] = form.tblnfce().RecordCount();
}

} // namespace

BENCHMARK(FiltroETotais)
    ->Name("GerenciadorNFCe/FiltroETotais")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv); }
