/*
 * Builds the SQL that recomputes the totals of a `pre` row from its `pre1` items, and the test for
 * freight already on a coupon. For tipo_movimento 3 the `pre8` delivery fees join `liquido` only
 * while that test fails, so the update and TaxaEntregaCobrada share one condition.
 */
#include "core/TotaisPre.h"

#include "core/Database.h"

QString SqlTotaisPre()
{
    // A sum over no rows is null in SQL; the coalesce stores 0 instead.
    const auto soma = [](const char* coluna, const char* estado) {
        return QStringLiteral("coalesce((select sum(%1) from pre1 where pre1.numero=pre.numero and %2),0)")
            .arg(QLatin1String(coluna), QLatin1String(estado));
    };
    // An item with a null status counts as active.
    const char* ativos = "coalesce(pre1.Status_item,0)=0";
    return QStringLiteral("update pre set produtos=") + soma("valor_bruto_total", ativos)
           + QStringLiteral(",produtos_cancelados=") + soma("valor_liquido_total", "pre1.Status_item=1")
           + QStringLiteral(",encargos=") + soma("valor_encargos_total", ativos) + QStringLiteral(",descontos=")
           + soma("valor_desconto_total", ativos) + QStringLiteral(",liquido=") + soma("valor_liquido_total", ativos)
           + QStringLiteral("+(case when pre.tipo_movimento=3 and not ")
           + SqlTaxaEntregaCobrada(QStringLiteral("pre.numero"))
           + QStringLiteral(" then coalesce((select sum(entrega_taxa_entrega) from pre8 where "
                            "pre8.numero=pre.numero),0) else 0 end) where numero=?;");
}

QString SqlTotaisPre(qint64 numero)
{
    // Replaces every "?", which works while the final "where numero=?" holds the only one.
    QString sql = SqlTotaisPre();
    return sql.replace(QLatin1Char('?'), QString::number(numero));
}

QString SqlTaxaEntregaCobrada(const QString& numero)
{
    // A null venda_estornada is read as false, so such a coupon still counts.
    return QStringLiteral("exists(select 1 from cupom1 i join cupom c on c.numero=i.numero where i.PRE_Numero=")
           + numero + QStringLiteral(" and c.vl_frete>0 and coalesce(c.venda_estornada,false)<>true)");
}

bool TaxaEntregaCobrada(Database& banco, qint64 numero)
{
    return banco
               .SelectValue(QStringLiteral("select count(*) from pre where numero=? and ")
                                + SqlTaxaEntregaCobrada(QStringLiteral("pre.numero")),
                            {numero})
               .toInt()
           > 0;
}
