/*
 * Keeps one replaceable launcher for each kind of form. Installers assign through the reference
 * the accessors return, and the opening functions test it before calling, because calling an empty
 * std::function throws.
 */
#include "tabs/ui/TelasAbas.h"

namespace TelasAbas {

namespace {

// The local static is built on first use, so an installer finds it ready however early it runs;
// the other accessors rely on the same.
IdentificacaoComanda& comandas()
{
    static IdentificacaoComanda f;
    return f;
}
IdentificacaoPreVenda& preVendas()
{
    static IdentificacaoPreVenda f;
    return f;
}
IdentificacaoPedido& pedidos()
{
    static IdentificacaoPedido f;
    return f;
}
UtilitarioAbas& utilitarios()
{
    static UtilitarioAbas f;
    return f;
}
BuscaOrcamento& buscas()
{
    static BuscaOrcamento f;
    return f;
}

} // namespace

void InstalarIdentificacaoComanda(IdentificacaoComanda form) { comandas() = std::move(form); }

TComanda identificarComanda(const TComanda& comanda)
{
    if (comandas())
        return comandas()(comanda);
    // Only `id1` is cleared, since a value left from before would read as a chosen tab.
    TComanda nenhuma = comanda;
    nenhuma.id1.clear();
    return nenhuma;
}

void InstalarIdentificacaoPreVenda(IdentificacaoPreVenda form) { preVendas() = std::move(form); }

TPre identificarPreVenda(const TPre& pre)
{
    if (preVendas())
        return preVendas()(pre);
    // Likewise, an `atendente` already in the record would pass for an identified pre-sale.
    TPre nenhuma = pre;
    nenhuma.atendente = 0;
    return nenhuma;
}

void InstalarIdentificacaoPedido(IdentificacaoPedido form) { pedidos() = std::move(form); }

// Without a launcher the answer is false and the order stays untouched.
bool identificarPedido(TPedido& pedido) { return pedidos() && pedidos()(pedido); }

void InstalarUtilitario(UtilitarioAbas tela) { utilitarios() = std::move(tela); }

void abrirUtilitario(Utilitario qual)
{
    if (utilitarios())
        utilitarios()(qual);
}

void InstalarBuscaOrcamento(BuscaOrcamento tela) { buscas() = std::move(tela); }

QString buscarOrcamento(const QString& identificador) { return buscas() ? buscas()(identificador) : QString(); }

} // namespace TelasAbas
