#pragma once
// The fiscal data module's print-outs with their design values, created and
// registered at start-up (RegistroImpressosFiscais) so that the data module
// reaches them through base pointers. `danfe` is the A4 DANFE component:
// receipt stub at the foot, no invoice block, margins 5/5/7.5/7.5 mm,
// quantities with 4 and unit values with 5 decimals. `danfece` is the
// roll DANFCe (74 mm, item lines in a monospace 9 px face, trade name,
// continuous form); `danfeceqr` the A4 DANFCe (margins 0.6/0.51/0.8/0.8 mm,
// quantities and unit values with two decimals). `danfece_ESC_POS` is the
// DANFCe for receipt printers (NFC-e, trade name, no item adjustments,
// continuous form, margins 0.8/0.8/0.3/0.3 mm) linked to the driver
// `impressora` (ESC/POS, line spacing 30, QR model 2, module width 4, level
// 0, no cut); the program sets the driver's port before each print.
#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "fiscal/printouts/QvNFeDANFeESCPOS.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "platform/escpos/PosPrinter.h"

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
    TQvNFeDANFeESCPOS& danfece_ESC_POS() { return *Fdanfece_ESC_POS; }
    qvescpos::PosPrinter& impressora() { return *Fimpressora; }

private:
    std::unique_ptr<TQvNFeDANFeRL> Fdanfe;
    std::unique_ptr<TQvNFeDANFCeFortes> Fdanfece;
    std::unique_ptr<TQvNFeDANFCeFortesA4> Fdanfeceqr;
    std::unique_ptr<qvescpos::PosPrinter> Fimpressora;
    std::unique_ptr<TQvNFeDANFeESCPOS> Fdanfece_ESC_POS;
};

// The program's receipt-printer driver of the DANFCe (`impressora`); null
// before InstalarImpressosFiscais.
qvescpos::PosPrinter* ImpressoraDANFCe();

// The report forms of this library, by class name.
void InstalarFormulariosDANFe();

// Start-up: the form classes of this library and the program's print-outs
// (kept until the program ends). Safe to call more than once.
void InstalarImpressosFiscais();

} // namespace qvfiscal
