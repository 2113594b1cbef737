/*
 * Ties a recorded sale back to the records and items it paid, through one query that both entry
 * points share and read by column position. LerItensPagosDaVenda turns each row into a record
 * number and, where reopening is barred, a text saying why; it writes nothing. ReabrirItensPagos
 * hands SQL text to the callback, items first and then their records, and does not test the
 * impediments itself, so they must be known to be empty beforehand.
 */
#include "pos/ItensPagosDaVenda.h"

#include "core/Database.h"
#include "core/TotaisPre.h"

#include <set>

namespace {

QString numero(const QVariant& v) { return QString::number(v.toLongLong()); }

// The sale's back-links with what each item and its record are now.
RowSet vinculos(Database& banco, int venda)
{
    // Left joins keep a row for a link whose item or record is gone: a null i.item (column 9) or
    // p.numero (column 3) is how the deletion shows.
    return banco.Select(
        QStringLiteral(
            "select c.PRE_Numero,c.PRE_Item,i.Status_item,p.numero,p.status,p.id1,p.tipo_movimento,"
            "p.id3,p.id_pre,i.item from cupom1 c left join pre1 i on i.numero=c.PRE_Numero and i.item=c.PRE_Item "
            "left join pre p on p.numero=c.PRE_Numero where c.numero=? and c.PRE_Numero is not null "
            "order by c.PRE_Numero,c.PRE_Item"),
        {venda});
}

// Why an item the sale paid is no longer its paid item.
QString situacaoDoItem(bool apagado, int status)
{
    // Tested before the status, because a deleted item's null status reads as 0 and would get the
    // default text.
    if (apagado)
        return QStringLiteral("foi apagado");
    switch (status) {
    case 1: return QStringLiteral("foi cancelado");
    case 4: return QStringLiteral("foi transferido");
    default: return QStringLiteral("não está mais pago");
    }
}

} // namespace

ItensPagosDaVenda LerItensPagosDaVenda(Database& banco, int venda)
{
    ItensPagosDaVenda out;
    std::set<qint64> registros;
    std::set<qint64> vistos; // closed records whose code was looked at
    for (const Row& r : vinculos(banco, venda).rows) {
        const qint64 pre = r.value(0).toLongLong();
        registros.insert(pre);
        // One text stands for the whole deleted record: three items paid from it give three rows
        // but a single impediment, and none is tested further.
        if (r.value(3).isNull()) {
            if (vistos.insert(pre).second)
                out.impedimentos << QStringLiteral("Registro %1: foi apagado").arg(pre);
            continue;
        }
        // Status 2 is the paid state. Item 3 of record 12 with status 4 gives "Registro 12: o ítem
        // 3 foi transferido".
        if (r.value(2).toInt() != 2)
            out.impedimentos << QStringLiteral("Registro %1: o ítem %2 %3")
                                    .arg(pre)
                                    .arg(numero(r.value(1)), situacaoDoItem(r.value(9).isNull(), r.value(2).toInt()));
        const QString id1 = r.value(5).toString();
        // The order of the tests matters: a record enters `vistos` only once it is known to be
        // closed with a code, so the query runs at most once per record.
        if (!r.value(4).toBool() && !id1.isEmpty() && vistos.insert(pre).second
            && !banco
                    .Select(QStringLiteral("select numero from pre where id1=? and numero<>? and status=true"),
                            {id1, pre})
                    .rows.empty())
            out.impedimentos
                << QStringLiteral("Registro %1: o código %2 está em outro registro aberto").arg(pre).arg(id1);
    }
    out.registros = QList<qint64>(registros.cbegin(), registros.cend());
    return out;
}

void ReabrirItensPagos(Database& banco, int venda, const std::function<void(const QString&)>& linha)
{
    const RowSet rs = vinculos(banco, venda);
    // The status condition leaves alone an item that stopped being paid before the statement runs.
    for (const Row& r : rs.rows)
        linha(QStringLiteral("update pre1 set Status_item=0 where numero=") + numero(r.value(0))
              + QStringLiteral(" and item=") + numero(r.value(1)) + QStringLiteral(" and Status_item=2;"));
    // Then each record once, its totals from all its items open again.
    std::set<qint64> reabertos;
    for (const Row& r : rs.rows) {
        if (!reabertos.insert(r.value(0).toLongLong()).second)
            continue;
        // The status is the one read before any statement was issued. A record already open skips
        // this block and only has its totals redone.
        if (!r.value(4).toBool()) {
            linha(QStringLiteral("update pre set status=true where numero=") + numero(r.value(0)) + u';');
            // A tab sits at its table again; a pre-sale holds its card again.
            const QString mesa = r.value(7).toString().trimmed();
            if (r.value(6).toInt() == 2 && !mesa.isEmpty())
                linha(QStringLiteral("update locais set status=2 where local_mesa=")
                      + QString::number(mesa.toLongLong()) + u';');
            const QString id1 = r.value(5).toString();
            // The card number is `id_pre` without its first character, and the conversion drops
            // leading zeros: "10042" becomes 42.
            if (r.value(6).toInt() == 1 && id1.startsWith(QLatin1String("571")))
                linha(QStringLiteral("update cartao_prevenda set aberto=true where numero=")
                      + QString::number(r.value(8).toString().mid(1).toLongLong()) + u';');
        }
        linha(SqlTotaisPre(r.value(0).toLongLong()));
    }
}
