#include "cash/LinhaVendida.h"

QString ComDescontoDaLinha(const QString& linha)
{
    return QStringLiteral("(%1.qtde*%1.valor_bruto_unitario*(1-coalesce(%1.desconto_percentual,0)/100))").arg(linha);
}

QString RateioDaLinha()
{
    return QStringLiteral("coalesce(coalesce(cupom.arredondamento,0)*%1/nullif((select sum(%2) from cupom1 outra "
                          "where outra.numero=cupom1.numero),0),0)")
        .arg(ComDescontoDaLinha(), ComDescontoDaLinha(QStringLiteral("outra")));
}

QString LiquidoDaLinha() { return QStringLiteral("(%1-%2)").arg(ComDescontoDaLinha(), RateioDaLinha()); }
