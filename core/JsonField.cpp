/*
 * Finds a member by searching for its quoted name and copies the characters that follow, up to a
 * delimiter chosen by the mode.
 */
#include "core/JsonField.h"

QString LerCampoJSON(const QString& campo, const QString& json, int modo)
{
    // The colon must touch the closing quote: with a blank between them the member counts as
    // absent.
    const QString chave = u'"' + campo + QStringLiteral("\":");
    const qsizetype achou = json.indexOf(chave);
    if (achou < 0)
        return {};
    qsizetype i = achou + chave.size();
    QString valor;
    if (modo == 1) {
        for (; i < json.size() && json[i] != u',' && json[i] != u'}'; ++i)
            valor += json[i];
        return valor;
    }
    const qsizetype abre = json.indexOf(u'"', i);
    if (abre < 0)
        return {};
    for (i = abre + 1; i < json.size() && json[i] != u'"'; ++i)
        valor += json[i];
    return valor;
}
