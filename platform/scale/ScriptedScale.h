#pragma once
// A scale for tests: each LePeso reports the next scripted reading (a time-out
// when the script is used up); Ativar fails when told to. Calls are recorded.
#include "platform/scale/Scale.h"

#include <QList>
#include <QStringList>

class ScriptedScale final : public Scale {
public:
    QList<double> leituras; // what the next LePeso calls report, in order
    bool falharAoAtivar = false;
    QStringList chamadas; // "Ativar", "Desativar", "LePeso 1000"

    bool Ativo() const override { return ativo_; }
    void Ativar() override;
    void Desativar() override;
    void LePeso(int timeoutMs) override;

private:
    bool ativo_ = false;
};
