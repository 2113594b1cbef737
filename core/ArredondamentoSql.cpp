#include "core/ArredondamentoSql.h"

QString ArredondaABNTEmSql(const SqlDialect& dialeto, const QString& expressao, int casas)
{
    if (dialeto.isSQLite())
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(kFuncaoArredondaABNT), expressao).arg(casas);
    // The program's own steps in doubles: the value in units of the last
    // figure kept, rounded to 9 decimals of them (the binary noise dropped),
    // then up above half, and at half (within 1e-6) to the even figure.
    const QString x = QStringLiteral("coalesce((%1),0)").arg(expressao);
    const QString t = QStringLiteral("round(abs(%1)*cast(1e%2 as double precision))").arg(x).arg(casas + 9);
    const QString q = QStringLiteral("floor(%1/1e9)").arg(t);
    const QString f = QStringLiteral("(%1-%2*1e9)").arg(t, q);
    return QStringLiteral("(sign(%1)*(%2+case when %3>500001000 or (%3>=500000000 and mod(cast(%2 as bigint),2)=1) "
                          "then 1 else 0 end)/cast(1e%4 as double precision))")
        .arg(x, q, f)
        .arg(casas);
}
