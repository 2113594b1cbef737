#pragma once
// The fiscal data module and the terminal state of a command that builds or
// issues notes, for its run (the shared instances while it lives).
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"

namespace qvtool {

class ModuloFiscal {
public:
    ModuloFiscal()
    {
        SetTerminalState(&estado_);
        SetDmfiscal(&fiscal_);
        fiscal_.CarregarConfiguracaoNF();
    }
    ~ModuloFiscal()
    {
        SetDmfiscal(nullptr);
        SetTerminalState(nullptr);
    }
    ModuloFiscal(const ModuloFiscal&) = delete;
    ModuloFiscal& operator=(const ModuloFiscal&) = delete;

private:
    TerminalState estado_;
    Tdmfiscal fiscal_;
};

} // namespace qvtool
