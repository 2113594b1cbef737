/*
 * Keeps one process-wide set of printer routines and forwards each call to the installed one.
 * Every forwarding call passes through required(), while ganchos() only reports which routines are
 * present and throws nothing for an absent one.
 */
#include "core/ReceiptPrinterHooks.h"

#include "core/GanchosDoNucleo.h"

#include <stdexcept>

namespace ReceiptPrinterHooks {

namespace {

Services& installed()
{
    // Built on first use, so installing does not depend on the order in which static objects are
    // initialised.
    static Services s;
    return s;
}

template <class F> const F& required(const F& f)
{
    if (!f)
        throw std::logic_error("Impressão de recibos não instalada");
    return f;
}

} // namespace

// Replaces the whole set: a routine left empty here is no longer installed, even if an earlier
// call had given it.
void InstalarImpressoraCupom(Services services) { installed() = std::move(services); }

bool ImprimirArquivoRaw(const QString& arquivo, const QString& impressora)
{
    return required(installed().ImprimirArquivoRaw)(arquivo, impressora);
}

void AbrirGavetaDinheiro() { required(installed().AbrirGavetaDinheiro)(); }

void CortarPapelImpressora() { required(installed().CortarPapelImpressora)(); }

// Each routine on its own: an installer that leaves one out is named.
ListaDeGanchos ganchos()
{
    const Services& s = installed();
    return {
        {QStringLiteral("ReceiptPrinterHooks::Services.ImprimirArquivoRaw"), bool(s.ImprimirArquivoRaw)},
        {QStringLiteral("ReceiptPrinterHooks::Services.AbrirGavetaDinheiro"), bool(s.AbrirGavetaDinheiro)},
        {QStringLiteral("ReceiptPrinterHooks::Services.CortarPapelImpressora"), bool(s.CortarPapelImpressora)},
    };
}

} // namespace ReceiptPrinterHooks
