/*
 * Reads the expenses of a shift or of a range of dates with sums made by the database, and deletes
 * single expenses. Each summary builds its condition once and uses it for the total, the groups
 * and, for a period, the days, so its parts cover the same rows.
 */
#include "cash/DespesasPeriodo.h"

#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Transaction.h"

namespace {

QList<GrupoDespesas> grupos(Database& banco, const CondicaoSql& c)
{
    // A null group reads as an empty text. SQL groups null apart from an empty text, so two
    // entries with an empty name can come out.
    QList<GrupoDespesas> lista;
    for (const Row& r : banco
                            .Select(QStringLiteral("select grupo,sum(valor) total from despesas where ") + c.sql
                                        + QStringLiteral(" group by grupo order by grupo"),
                                    c.parametros())
                            .rows)
        lista << GrupoDespesas{r.at(0).toString(), CentavosDaColuna(r.at(1))};
    return lista;
}

} // namespace

CondicaoSql CondicaoDespesasTurno(int turno) { return {QStringLiteral("turno_numero=?"), {turno}}; }

CondicaoSql CondicaoDespesasPeriodo(const QDate& inicio, const QDate& fim)
{
    return {QStringLiteral("data>=? and data<=?"), {inicio, fim}};
}

ResumoDespesas DespesasDoTurno(Database& banco, int turno)
{
    const CondicaoSql c = CondicaoDespesasTurno(turno);
    ResumoDespesas r;
    // Grouping by the shift makes a shift without expenses return no row, which leaves the total
    // unset. A plain sum would return one row holding null.
    const RowSet t = banco.Select(QStringLiteral("select turno_numero,sum(valor) total from despesas where ") + c.sql
                                      + QStringLiteral(" group by turno_numero"),
                                  c.parametros());
    if (!t.rows.empty())
        r.total = CentavosDaColuna(t.rows.front().at(1));
    r.grupos = grupos(banco, c);
    return r;
}

ResumoDespesas DespesasDoPeriodo(Database& banco, const QDate& inicio, const QDate& fim)
{
    const CondicaoSql c = CondicaoDespesasPeriodo(inicio, fim);
    ResumoDespesas r;
    // Without a grouping this sum returns one row even for a period with no expenses.
    r.total = CentavosDaColuna(
        banco.SelectValue(QStringLiteral("select sum(valor) total from despesas where ") + c.sql, c.parametros()));
    r.grupos = grupos(banco, c);
    for (const Row& d : banco
                            .Select(QStringLiteral("select data,sum(valor) total from despesas where ") + c.sql
                                        + QStringLiteral(" group by data order by data"),
                                    c.parametros())
                            .rows) {
        const QDate dia = d.at(0).toDate();
        // The weekday's name is worked out from the date's short text form, not from the date
        // itself.
        r.dias << DiaDespesas{dia, DiaDaSemana(FormataDataCurta(dia)), CentavosDaColuna(d.at(1))};
    }
    return r;
}

bool ApagarDespesa(Database& banco, int numero)
{
    Transaction tx(banco);
    // The movement number is read first because the expense's row is the link to its cash line and
    // is gone after the deletion below.
    const RowSet d = banco.Select(QStringLiteral("select movimento from despesas where numero=?"), {numero});
    if (d.rows.empty())
        return false;
    // Only the expense's own line: an expense without a movement number
    // has none to remove.
    const QVariant movimento = d.rows.front().at(0);
    // The type in the condition keeps other kinds of entry with the same movement number in
    // `pdv1`.
    if (!movimento.isNull() && movimento.toDouble() > 0)
        banco.Exec(QStringLiteral("delete from pdv1 where movimento=? and tipo_lancamento=5"), {movimento.toDouble()});
    banco.Exec(QStringLiteral("delete from despesas where numero=?"), {numero});
    tx.commit();
    return true;
}
