#pragma once
// The fiscal data module's print-outs with their design values, created and
// registered at start-up (RegistroImpressosFiscais) so that the data module
// reaches them through base pointers. `danfe` is the A4 DANFE component:
// receipt stub at the foot, no invoice block, margins 5/5/7.5/7.5 mm,
// quantities with 4 and unit values with 5 decimals.
#include "fiscal/services/QvNFeDANFeRLClass.h"

#include <memory>

namespace qvfiscal {

class ImpressosFiscais {
public:
    ImpressosFiscais();
    ~ImpressosFiscais(); // removes the registrations
    ImpressosFiscais(const ImpressosFiscais&) = delete;
    ImpressosFiscais& operator=(const ImpressosFiscais&) = delete;

    TQvNFeDANFeRL& danfe() { return *Fdanfe; }

private:
    std::unique_ptr<TQvNFeDANFeRL> Fdanfe;
};

// The report forms of this library, by class name.
void RegistrarFormulariosDANFe();

// Start-up: the form classes of this library and the program's print-outs
// (kept until the program ends). Safe to call more than once.
void RegistrarImpressosFiscais();

} // namespace qvfiscal
