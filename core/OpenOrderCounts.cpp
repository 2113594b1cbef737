/*
 * Counts rows and sums amounts of `pre` under a condition on its rows. The functions without a
 * DataSet argument share `qru`, so each call replaces the query and rows the previous one left
 * there. The overloads taking a DataSet query dbdados with the filter's bound values and leave
 * `qru` alone. Both kinds of total end in porTipo().
 */
#include "core/OpenOrderCounts.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/udm.h"

namespace {

// Bare conditions without "where": onde() adds it, while QtdeMesasOcupadas writes its own.
const QString Comandas = QStringLiteral("tipo_movimento=2 and status=true");
const QString PreVendas = QStringLiteral("tipo_movimento=1 and status=true");
const QString Pedidos = QStringLiteral("tipo_movimento=3 and status=true");

// The condition of what `tblpre` shows now; empty when it shows every row.
QString filtroDaPre()
{
    // A filter text that is switched off or blank counts as no condition, so the whole table is
    // taken.
    DataSet& t = tblpre();
    return t.Filtered() && !t.Filter().trimmed().isEmpty() ? DataSet::FilterAsSql(t.Filter()) : QString();
}

QString onde(const QString& condicao) { return condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao; }

// The result is the number of rows, not a value read from them, so the SQL must return one row per
// thing counted; a "select count(*)" here would give 1.
int conta(const QString& sql)
{
    DataSet& q = dm().qru;
    q.Close();
    q.SetSQL(sql);
    q.Open();
    return q.RecordCount();
}

int contaPre(const QString& condicao) { return conta(QStringLiteral("select numero from pre") + onde(condicao)); }

Currency porTipo(Currency produtos, Currency cancelados, int tipo)
{
    // With produtos 100 and cancelados 15, tipo 0 gives 85, 1 gives 15, 2 gives 100 and 3 gives 0.
    switch (tipo) {
    case 0: return produtos - cancelados;
    case 1: return cancelados;
    case 2: return produtos;
    default: return Currency();
    }
}

Currency total(const QString& condicao, int tipo)
{
    DataSet& q = dm().qru;
    q.Close();
    q.SetSQL(QStringLiteral("select sum(produtos) total,sum(produtos_cancelados) cancelamentos from pre")
             + onde(condicao));
    q.Open();
    return porTipo(MoedaDaColuna(q.FieldByName(QStringLiteral("total")).Value()),
                   MoedaDaColuna(q.FieldByName(QStringLiteral("cancelamentos")).Value()), tipo);
}

// The condition of what the view shows and its bound values.
std::pair<QString, SqlParams> filtroDe(DataSet& pre)
{
    // Text and values are dropped together, so no value is bound to a statement without its
    // placeholders.
    if (!pre.Filtered() || pre.Filter().trimmed().isEmpty())
        return {};
    return {onde(DataSet::FilterAsSql(pre.Filter())), SqlParams(pre.FilterValues())};
}

} // namespace

int QtdeComandasAbertas() { return contaPre(Comandas); }
int QtdePreVendasAbertas() { return contaPre(PreVendas); }
int QtdePedidosAbertos() { return contaPre(Pedidos); }

int QtdeMesasOcupadas()
{
    // Three open tabs on one id3 and one on another make two groups, hence 2.
    return conta(QStringLiteral("select id3,count(id3) mesas from pre where ") + Comandas
                 + QStringLiteral(" group by(id3)"));
}

int QtdePreFiltradas() { return contaPre(filtroDaPre()); }

Currency TotalComandasAbertas(int tipo) { return total(Comandas, tipo); }
Currency TotalPreVendasAbertas(int tipo) { return total(PreVendas, tipo); }
Currency TotalPedidosAbertos(int tipo) { return total(Pedidos, tipo); }
Currency TotalPreFiltradas(int tipo) { return total(filtroDaPre(), tipo); }

int QtdePreFiltradas(DataSet& pre)
{
    const auto [condicao, valores] = filtroDe(pre);
    return dm().dbdados.SelectValue(QStringLiteral("select count(*) from pre") + condicao, valores).toInt();
}

Currency TotalPreFiltradas(DataSet& pre, int tipo)
{
    const auto [condicao, valores] = filtroDe(pre);
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select sum(produtos),sum(produtos_cancelados) from pre") + condicao, valores);
    // A sum without "group by" yields one row even when nothing matches, so this guards front()
    // against a result with no rows at all.
    return r.rows.empty()
               ? Currency()
               : porTipo(MoedaDaColuna(r.rows.front().value(0)), MoedaDaColuna(r.rows.front().value(1)), tipo);
}
