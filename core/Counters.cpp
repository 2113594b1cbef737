/*
 * Hands out sequence numbers from the counter columns of sistema. The named functions at the end
 * go through Counters::next, which is a take() of one; take() advances the requested columns with
 * one update, reads them back with one select and works out from the final values which numbers
 * were granted. Only counters that were NULL or passed through 0 need a second update. atLeast()
 * stands apart and only raises a column.
 */
#include "core/Counters.h"

#include "core/Transaction.h"
#include "core/udm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Counters {

qint64 next(Database& banco, const char* column)
{
    std::vector<Take> one{{column, 1, {}}};
    take(banco, one);
    return one.front().numbers.front();
}

namespace {

// The update and the select of a set of counters, made once: a sale takes
// the same three every time.
struct TextosDosContadores {
    std::vector<std::string> colunas;
    QString update;
    QString select;
};

const TextosDosContadores& textosDos(const std::vector<const char*>& colunas)
{
    // Kept per thread, so no lock is needed, and limited to eight sets with the oldest dropped
    // first. The order of the columns counts in the comparison. The reference returned holds only
    // until the next call, which may move or erase entries.
    thread_local std::vector<TextosDosContadores> feitos;
    const auto mesmas = [&colunas](const TextosDosContadores& t) {
        return std::equal(t.colunas.cbegin(), t.colunas.cend(), colunas.cbegin(), colunas.cend(),
                          [](const std::string& a, const char* b) { return a == b; });
    };
    for (const TextosDosContadores& t : feitos)
        if (mesmas(t))
            return t;
    if (feitos.size() >= 8)
        feitos.erase(feitos.begin());
    TextosDosContadores t{{colunas.cbegin(), colunas.cend()}, {}, {}};
    for (const char* coluna : colunas) {
        const QLatin1String c(coluna);
        t.update += (t.update.isEmpty() ? QStringLiteral("update sistema set ") : QStringLiteral(",")) + c + u'=' + c
                    + QStringLiteral("+?");
        t.select += (t.select.isEmpty() ? QStringLiteral("select ") : QStringLiteral(",")) + c;
    }
    t.select += QStringLiteral(" from sistema");
    feitos.push_back(std::move(t));
    return feitos.back();
}

} // namespace

void take(Database& banco, std::vector<Take>& takes)
{
    std::vector<const char*> colunas;
    SqlParams counts;
    for (const Take& t : takes) {
        if (t.count <= 0)
            continue;
        colunas.push_back(t.column);
        counts.add(t.count);
    }
    if (colunas.empty())
        return;
    // Copies of the kept texts: the data layer knows a text it saw by its
    // buffer.
    const TextosDosContadores& textos = textosDos(colunas);
    const QString update = textos.update;
    const QString select = textos.select;
    Transaction tx(banco);
    // Updating before selecting takes the write lock first, so the values read back already
    // include this call's own advance. The counts bind in the order of the columns.
    banco.Exec(update, counts);
    const RowSet read = banco.Select(select);
    QStringList restarted;
    SqlParams ends;
    int i = 0;
    for (Take& t : takes) {
        t.numbers.clear();
        if (t.count <= 0)
            continue;
        // The index advances only for takes with a positive count, since the others have no column
        // in the select.
        const QVariant after = read.rows.empty() ? QVariant() : read.rows.front().value(i++);
        // As next() one call at a time: NULL stays NULL and restarts at 1,
        // so does a count that crosses 0; without the row every call gets 1.
        qint64 x = after.isNull() ? 0 : after.toLongLong() - t.count;
        bool null = after.isNull();
        for (int k = 0; k < t.count; ++k) {
            // A column reading 12 after a count of 3 started at 9 and gives 10, 11, 12. One
            // reading 2 started at -1: the step to 0 becomes 1, so the numbers are 1, 2, 3, and
            // the column must then be corrected to 3.
            x = null ? 1 : (x + 1 == 0 ? 1 : x + 1);
            null = read.rows.empty();
            t.numbers.push_back(x);
        }
        if (!read.rows.empty() && (after.isNull() || x != after.toLongLong())) {
            restarted << QLatin1String(t.column) + QStringLiteral("=?");
            ends.add(x);
        }
    }
    if (!restarted.isEmpty())
        banco.Exec(QStringLiteral("update sistema set ") + restarted.join(u','), ends);
    tx.commit();
}

void atLeast(Database& banco, const char* column, qint64 value)
{
    const QString c = QString::fromLatin1(column);
    // NULL counts as 0, so a positive value also fills a column that was never set, while 0 or
    // less leaves it NULL.
    banco.Exec(QStringLiteral("update sistema set %1=? where coalesce(%1,0)<?;").arg(c), {value, value});
}

} // namespace Counters

namespace {
int next(const char* column) { return static_cast<int>(Counters::next(dm().dbdados, column)); }
} // namespace

// A double holds whole numbers exactly up to 2 to the power 53, so the conversion loses nothing
// below that.
double ProximoMovimento() { return static_cast<double>(Counters::next(dm().dbdados, "movimento")); }

int ProximoCupom() { return next("CUPOM_Seq_Numero"); }
int ProximoTicket() { return next("TICKET_Seq_Numero"); }
int ProximoCaixa() { return next("CAIXA_Seq_Numero"); }
int ProximoContaPagar() { return next("CP_Seq_Numero"); }
int ProximoCodigoBarras() { return next("PRODUTOS_Seq_Codigo_Barras"); }
int ProximaCompra() { return next("COMPRA_Seq_Numero"); }
int ProximoTurno() { return next("TURNO_Seq_Numero"); }
int ProximoCodigoCliente() { return next("CLIENTES_Seq_Codigo"); }
int ProximoLoteFicha() { return next("LOTE_FICHA_Seq_Numero"); }
int ProximaPre() { return next("PRE_Seq_Numero"); }
