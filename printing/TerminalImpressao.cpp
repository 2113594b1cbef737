/*
 * Supplies the terminal state that printing reads, from an installed source or, failing that, from
 * the local settings.
 */
#include "printing/TerminalImpressao.h"

#include "printing/GanchosDaImpressao.h"

#include "core/SettingsRow.h"
#include "core/udm.h"

namespace {

std::function<std::optional<EstadoTerminalImpressao>()>& fonte()
{
    // Built on first use, so a source can be installed even during static initialisation.
    static std::function<std::optional<EstadoTerminalImpressao>()> f;
    return f;
}

} // namespace

EstadoTerminalImpressao TerminalImpressao::atual()
{
    // An installed source may still return nothing; the settings then apply.
    if (fonte())
        if (std::optional<EstadoTerminalImpressao> e = fonte()())
            return *e;
    EstadoTerminalImpressao e;
    e.Terminal_Impressora_economico = PathSettings(dm().dblocal).get(PathField::Nao_Fiscal_Modo_economico);
    return e;
}

void TerminalImpressao::InstalarFonte(std::function<std::optional<EstadoTerminalImpressao>()> f)
{
    fonte() = std::move(f);
}

ListaDeGanchos GanchosDoTerminalImpressao()
{
    return {{QStringLiteral("TerminalImpressao::InstalarFonte"), bool(fonte())}};
}
