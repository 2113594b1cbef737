#include "cash/LinhaVendida.h"

QString ComDescontoDaLinha(const QString& linha)
{
    return QStringLiteral("(%1.qtde*%1.valor_bruto_unitario*(1-coalesce(%1.desconto_percentual,0)/100))").arg(linha);
}

// The sale's lines are summed only for a sale with a rounding: most sales
// have none, and that sum per line was four fifths of a year's report.
QString RateioDaLinha()
{
    return QStringLiteral("case when coalesce(cupom.arredondamento,0)=0 then 0 else "
                          "coalesce(cupom.arredondamento*%1/nullif((select sum(%2) from cupom1 outra "
                          "where outra.numero=cupom1.numero),0),0) end")
        .arg(ComDescontoDaLinha(), ComDescontoDaLinha(QStringLiteral("outra")));
}

QString LiquidoDaLinha() { return QStringLiteral("(%1-%2)").arg(ComDescontoDaLinha(), RateioDaLinha()); }
