/*
 * Keeps the hook that opens the settings window in one function-local static, and retitles the
 * sales screen once that hook returns.
 */
#include "pos/ServicosConfiguracao.h"

#include "pos/GanchosDoPdv.h"
#include "pos/uprinc.h"

namespace {
std::function<void()>& janela()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void AbrirConfiguracoes()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!janela())
        return;
    janela()();
    RetitularTelaDeVendas();
}

void InstalarJanelaConfiguracoes(std::function<void()> abrir) { janela() = std::move(abrir); }

ListaDeGanchos GanchosDaConfiguracao() { return {{QStringLiteral("InstalarJanelaConfiguracoes"), bool(janela())}}; }

void RetitularTelaDeVendas()
{
    if (Tfrmprinc* f = frmprinc())
        f->AtualizarTitulo();
}
