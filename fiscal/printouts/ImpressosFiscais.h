#pragma once
// The fiscal data module's print-outs with their design values, created and
// registered at start-up (RegistroImpressosFiscais) so that the data module
// reaches them through base pointers. `danfe` is the A4 DANFE component:
// receipt stub at the foot, no invoice block, margins 5/5/7.5/7.5 mm,
// quantities with 4 and unit values with 5 decimals. `danfece` is the
// roll DANFCe (74 mm, item lines in a monospace 9 px face, trade name,
// continuous form); `danfeceqr` the A4 DANFCe (margins 0.6/0.51/0.8/0.8 mm,
// quantities and unit values with two decimals).
#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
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
    TQvNFeDANFCeFortes& danfece() { return *Fdanfece; }
    TQvNFeDANFCeFortesA4& danfeceqr() { return *Fdanfeceqr; }

private:
    std::unique_ptr<TQvNFeDANFeRL> Fdanfe;
    std::unique_ptr<TQvNFeDANFCeFortes> Fdanfece;
    std::unique_ptr<TQvNFeDANFCeFortesA4> Fdanfeceqr;
};

// The report forms of this library, by class name.
void RegistrarFormulariosDANFe();

// Start-up: the form classes of this library and the program's print-outs
// (kept until the program ends). Safe to call more than once.
void RegistrarImpressosFiscais();

} // namespace qvfiscal
