#pragma once
// The receipt printer as the layers below the printing subsystem reach it
// (the NFC-e printing sends its DANFCe file raw, then opens the drawer or
// cuts): the printing subsystem installs its routines at start-up. Without
// them printing throws std::logic_error.
#include "core/GanchosDoNucleo.h"

#include <QString>

#include <functional>

namespace ReceiptPrinterHooks {

struct Services {
    // The file's bytes as one raw job to the printer (empty: the
    // workstation's); false when nothing was printed.
    std::function<bool(const QString& arquivo, const QString& impressora)> ImprimirArquivoRaw;
    std::function<void()> AbrirGavetaDinheiro;
    std::function<void()> CortarPapelImpressora;
};

bool ImprimirArquivoRaw(const QString& arquivo, const QString& impressora);
void AbrirGavetaDinheiro();
void CortarPapelImpressora();

} // namespace ReceiptPrinterHooks
