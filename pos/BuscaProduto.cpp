/*
 * Builds the prefix term once and repeats the same quoted literal for three columns; an empty text
 * gives the bare term '*'.
 */
#include "pos/BuscaProduto.h"

#include "core/SqlLiteral.h"

QString FiltroBuscaProduto(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char(' '), QStringLiteral("* "));
    const QString termo = SqlLiteral::text(t + QLatin1Char('*'));
    return QStringLiteral("((TEXTSEARCH (") + termo + QStringLiteral(" in descricao)) or (TEXTSEARCH (") + termo
           + QStringLiteral(" in ref)) or (TEXTSEARCH (") + termo + QStringLiteral(" in barra)))");
}
