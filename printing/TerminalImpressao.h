#pragma once
// What the documents need of the sales screen's terminal state: the economy
// mode of receipts (`Terminal_Impressora_economico`) and the logged-in
// operator. The start-up installs the sales screen's terminal state as its
// source; while there is none (no source, or no terminal state yet) the
// economy mode is the setting `path.Nao_Fiscal_Modo_economico` and the
// operator is unknown (code 0, no name).
#include <QString>

#include <functional>
#include <optional>

struct EstadoTerminalImpressao {
    bool Terminal_Impressora_economico = false;
    int operador_codigo = 0;
    QString operador_nome;
};

class TerminalImpressao {
public:
    static EstadoTerminalImpressao atual();
    static void InstalarFonte(std::function<std::optional<EstadoTerminalImpressao>()> fonte);
};
