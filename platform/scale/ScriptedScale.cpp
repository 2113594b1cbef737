/*
 * Replays queued weights through OnLePeso within the LePeso call itself, so the reading arrives
 * before it returns and failures surface as exceptions.
 */
#include "platform/scale/ScriptedScale.h"

void ScriptedScale::Ativar()
{
    chamadas << QStringLiteral("Ativar");
    if (falharAoAtivar)
        throw ScaleError("scripted port does not open");
    ativo_ = true;
}

void ScriptedScale::Desativar()
{
    chamadas << QStringLiteral("Desativar");
    ativo_ = false;
}

void ScriptedScale::LePeso(int timeoutMs)
{
    // Recorded before the checks, so a call that throws still appears in chamadas.
    chamadas << QStringLiteral("LePeso %1").arg(timeoutMs);
    if (!ativo_)
        throw ScaleError("scripted scale not active");
    if (leituras.isEmpty())
        throw ScaleTimeout("scripted scale: no reading left");
    const double peso = leituras.takeFirst();
    if (OnLePeso)
        OnLePeso(peso, QByteArray::number(peso, 'f', 3));
}
