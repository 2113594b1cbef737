#include "printing/TerminalImpressao.h"

#include "core/SettingsRow.h"
#include "core/udm.h"

namespace {

std::function<EstadoTerminalImpressao()>& fonte()
{
    static std::function<EstadoTerminalImpressao()> f;
    return f;
}

} // namespace

EstadoTerminalImpressao TerminalImpressao::atual()
{
    if (fonte())
        return fonte()();
    EstadoTerminalImpressao e;
    e.Terminal_Impressora_economico = PathSettings(dm().dblocal).get(PathField::Nao_Fiscal_Modo_economico);
    return e;
}

void TerminalImpressao::setFonte(std::function<EstadoTerminalImpressao()> f) { fonte() = std::move(f); }
