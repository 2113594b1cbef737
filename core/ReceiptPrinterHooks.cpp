#include "core/ReceiptPrinterHooks.h"

#include "core/GanchosDoNucleo.h"

#include <stdexcept>

namespace ReceiptPrinterHooks {

namespace {

Services& installed()
{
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

void InstalarImpressoraCupom(Services services) { installed() = std::move(services); }

bool ImprimirArquivoRaw(const QString& arquivo, const QString& impressora)
{
    return required(installed().ImprimirArquivoRaw)(arquivo, impressora);
}

void AbrirGavetaDinheiro() { required(installed().AbrirGavetaDinheiro)(); }

void CortarPapelImpressora() { required(installed().CortarPapelImpressora)(); }

ListaDeGanchos ganchos()
{
    const Services& s = installed();
    const bool todos = s.ImprimirArquivoRaw && s.AbrirGavetaDinheiro && s.CortarPapelImpressora;
    return {{QStringLiteral("ReceiptPrinterHooks::InstalarImpressoraCupom"), todos}};
}

} // namespace ReceiptPrinterHooks
