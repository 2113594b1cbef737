// The table map and the tab utility on screen, each beside the bare Qt or
// database work it stands on (bench/SideBySide.h: medians and ratio).
//   MapaMesas          the map activated with 100 tables: read, laid out,
//                      one coloured button each and the return button
//     bare             100 bare QPushButtons made on a widget
//   UtilitarioComandas a 200-item tab shown in the utility: its views
//                      read, the item model with every cell's text and
//                      colours, and "Selecionado R$" (50 items marked)
//     bare             a select of the tab's 200 rows
// Offscreen; the shop on SQLite.
#include "bench/LojaDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/ComputerName.h"
#include "core/Transaction.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/umesas.h"
#include "tabs/ui/uutilcomandas.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Mesas = 100;
constexpr int Itens = 200;
constexpr int Marcados = 50;
constexpr int Comanda = 7;

struct Shop : qvbench::LojaDeBancada {
    Shop() : LojaDeBancada(false, QStringLiteral("qvbench_mapa"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        for (int m = 1; m <= Mesas; ++m)
            b.Exec(QStringLiteral("insert into locais (local_mesa,descricao,status) values (?,?,?)"),
                   {m, QStringLiteral("MESA %1").arg(m), m % 4});
        b.Exec(QStringLiteral("insert into pre (numero,id1,id2,id3,tipo_movimento,status,liquido,produtos) values "
                              "(?,'5200000000078','7','3',2,true,400,400)"),
               {Comanda});
        for (int i = 1; i <= Itens; ++i) {
            b.Exec(QStringLiteral("insert into pre1 (numero,codigo,descricao,un,qtde,valor_bruto_unitario,"
                                  "valor_liquido_unitario,valor_bruto_total,valor_liquido_total,pedido_numero,"
                                  "vendedor,Status_item) values (?,?,'PRODUTO','UN',1,2,2,2,2,?,1,?)"),
                   {Comanda, i, 1 + i / 20, i % 5});
        }
        tx.commit();
    }
    void marcar()
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        b.Exec(QStringLiteral("delete from pre11"));
        b.Exec(QStringLiteral("insert into pre11 (numero,item,terminal) select numero,item,? from pre1 where "
                              "numero=? and item<=?"),
               {NomeDoComputador(), Comanda, Marcados});
        tx.commit();
    }
};

void MapaMesas(benchmark::State& state)
{
    Shop s;
    QWidget painel;
    qvbench::sideBySide(
        state, 30, [] {},
        [&] {
            Tfrmmesas mapa;
            mapa.resize(1366, 768);
            mapa.FormActivate();
            if (mapa.lista_botoes_mesas.size() != Mesas + 1)
                state.SkipWithError("the map has not every table");
        },
        [&] {
            QWidget w(&painel);
            for (int i = 0; i < Mesas; ++i)
                new QPushButton(QString::number(i), &w);
        });
}

void UtilitarioComandas(benchmark::State& state)
{
    Shop s;
    qvbench::sideBySide(
        state, 20, [&] { s.marcar(); },
        [&] {
            // Activation forgets the marks: they are made again as an operator would find them.
            Tfrmutilcomandas u;
            u.FormActivate();
            s.marcar();
            u.vistas().tblpre.Locate(QStringLiteral("numero"), Comanda);
            u.AtualizarResumo();
            const QAbstractItemModel* m = u.DBGridprodcomanda->model();
            int celulas = 0;
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    celulas += m->index(r, c).data().isValid() + m->index(r, c).data(Qt::BackgroundRole).isValid();
            if (m->rowCount() != Itens || celulas == 0)
                state.SkipWithError("the tab's items are not shown");
        },
        [&] {
            if (s.dm.dbdados.Select(QStringLiteral("select * from pre1 where numero=?"), {Comanda}).rows.size()
                != Itens)
                state.SkipWithError("the bare select missed rows");
        });
}

} // namespace

BENCHMARK(MapaMesas)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UtilitarioComandas)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv); }
