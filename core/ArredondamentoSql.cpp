#include "core/ArredondamentoSql.h"

QString ArredondaABNTEmSql(const SqlDialect& dialeto, const QString& expressao, int casas)
{
    const QString c = QString::number(casas);
    if (dialeto.isSQLite())
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(kFuncaoArredondaABNT), expressao, c);
    // A value already on the grid is itself; otherwise round() goes half away
    // from zero, and a tie whose last kept figure is even is taken back.
    const QString x = QStringLiteral("coalesce((%1),0)").arg(expressao);
    const QString escala = QStringLiteral("1") + QString(casas, u'0');
    const QString n = QStringLiteral("cast(%1 as numeric)*%2").arg(x, escala);
    return QStringLiteral("(case when %1*%2=trunc(%1*%2) then %1 else cast(round(cast(%1 as numeric),%3)-case when "
                          "abs(%4-trunc(%4))=0.5 and mod(trunc(%4),2)=0 then sign(%4)/%2 else 0 end as double "
                          "precision) end)")
        .arg(x, escala, c, n);
}
