// The product list over a 100,000-product catalogue. Each pair runs the
// list's path and the bare database work it stands on in turns
// (bench/SideBySide.h) and prints both medians and their ratio:
//   Abrir     the list's first activation (every product not deleted, by
//             description, in the grid) beside a bare sqlite3 select of the
//             same rows stepped to the end
//   Prefixo   a description's start typed in the search (the cursor moves
//             over the rows already read) beside a bare indexed select of the
//             first row with that start
//   Palavras  "CHA VER" typed (no description starts so: the word search
//             narrows the list) beside a bare select of the same rows with
//             LIKE patterns
#include "bench/QtBenchmarkMain.h"
#include "bench/LojaDeBancada.h"
#include "bench/SideBySide.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/Transaction.h"
#include "products/uprod.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Products = 100000;

// Descriptions of two words of a small vocabulary around a number, so that
// words repeat as in a shop ("CHAVE 123 VERDE", "CHA 77 MATE") and no
// description starts with "CHA VER".
const char* const kPalavras[] = {"ARROZ", "FEIJAO", "CHAVE",  "VERDE", "CHA",   "MATE",  "VERMELHO", "AZUL",
                                 "CAFE",  "LEITE",  "SABAO",  "PAPEL", "COPO",  "PRATO", "VERNIZ",   "CHAPA",
                                 "MOLHO", "SAL",    "ACUCAR", "OLEO",  "VINHO", "SUCO",  "AGUA",     "PAO"};
constexpr int kPalavrasQtde = static_cast<int>(sizeof kPalavras / sizeof kPalavras[0]);

QString descricao(int i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kPalavras[i % kPalavrasQtde]))
        .arg(i)
        .arg(QLatin1String(kPalavras[(i / kPalavrasQtde) % kPalavrasQtde]));
}

struct Catalogo : qvbench::LojaDeBancada {
    Catalogo() : LojaDeBancada(false, QStringLiteral("qvbench_lista"))
    {
        Transaction tx(dm.dbdados);
        for (int i = 1; i <= Products; ++i)
            dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo,barra,ref,descricao,un,custo,venda,qtde,"
                                           "apagado) values (?,?,?,?,'UN',?,?,10,false)"),
                            {i, QString::number(7890000000000LL + i), QStringLiteral("R%1").arg(i), descricao(i),
                             1 + i % 50, 2 + i % 97});
        tx.commit();
    }
};

std::unique_ptr<Catalogo> g_catalogo;
void fimDoCatalogo() { g_catalogo.reset(); }
Catalogo& catalogo()
{
    if (!g_catalogo)
        g_catalogo = std::make_unique<Catalogo>();
    return *g_catalogo;
}

// A bare connection to the shop's file with one prepared statement, stepped
// to the end (each column read, as a grid reads its rows).
class Bare {
public:
    Bare(const Catalogo& c, const char* sql)
    {
        sqlite3_open_v2(c.sharedFile().toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr);
    }
    ~Bare()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    [[gnu::noinline]] int run(const QByteArray& texto = {})
    {
        if (!texto.isNull())
            sqlite3_bind_text(st_, 1, texto.constData(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st_, c));
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

void Abrir(benchmark::State& state)
{
    Catalogo& c = catalogo();
    Bare bare(c, "select * from produtos where coalesce(apagado,0)<>1 order by descricao");
    std::unique_ptr<Tfrmprod> lista;
    qvbench::sideBySide(
        state, 15, [&] { lista.reset(); },
        [&] {
            lista = std::make_unique<Tfrmprod>();
            lista->FormActivate();
            if (tblprod().RecordCount() != Products)
                state.SkipWithError("the list does not show the catalogue");
        },
        [&] { benchmark::DoNotOptimize(bare.run()); });
    lista.reset();
}

void Prefixo(benchmark::State& state)
{
    Catalogo& c = catalogo();
    Bare bare(c, "select * from produtos where descricao>=? and coalesce(apagado,0)<>1 order by descricao limit 1");
    Tfrmprod lista;
    lista.FormActivate();
    int n = 0;
    QString texto;
    qvbench::sideBySide(
        state, 200,
        [&] {
            lista.edtbusca->blockSignals(true);
            lista.edtbusca->clear();
            lista.edtbusca->blockSignals(false);
            texto = QStringLiteral("%1 %2").arg(QLatin1String(kPalavras[n % kPalavrasQtde])).arg(1 + n % 9);
            ++n;
        },
        [&] {
            lista.edtbusca->setText(texto);
            if (tblprod().RecordCount() != Products)
                state.SkipWithError("a description's start narrowed the list");
        },
        [&] { benchmark::DoNotOptimize(bare.run(texto.toUtf8())); });
}

void Palavras(benchmark::State& state)
{
    Catalogo& c = catalogo();
    Bare bare(c, "select * from produtos where coalesce(apagado,0)<>1 and (descricao like 'CHA%' or descricao like "
                 "'% CHA%') and (descricao like 'VER%' or descricao like '% VER%') order by descricao");
    Tfrmprod lista;
    lista.FormActivate();
    const int esperadas = bare.run();
    qvbench::sideBySide(
        state, 25, [&] { lista.edtbusca->clear(); },
        [&] {
            lista.edtbusca->setText(QStringLiteral("CHA VER"));
            if (tblprod().RecordCount() != esperadas)
                state.SkipWithError("the word search found other rows than the bare select");
        },
        [&] { benchmark::DoNotOptimize(bare.run()); });
}

} // namespace

BENCHMARK(Abrir)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Prefixo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Palavras)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv, fimDoCatalogo); }
