#include "tabs/ui/TelasAbas.h"

#include "core/ui/Alerts.h"

namespace TelasAbas {

namespace {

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
ExtratoComanda& extratos()
{
    static ExtratoComanda f;
    return f;
}

} // namespace

void setIdentificacaoComanda(IdentificacaoComanda form) { comandas() = std::move(form); }

TComanda identificarComanda(const TComanda& comanda)
{
    if (comandas())
        return comandas()(comanda);
    AvisoFuncaoIndisponivel();
    TComanda nenhuma = comanda;
    nenhuma.id1.clear();
    return nenhuma;
}

void setIdentificacaoPreVenda(IdentificacaoPreVenda form) { preVendas() = std::move(form); }

TPre identificarPreVenda(const TPre& pre)
{
    if (preVendas())
        return preVendas()(pre);
    AvisoFuncaoIndisponivel();
    TPre nenhuma = pre;
    nenhuma.atendente = 0;
    return nenhuma;
}

void setExtratoComanda(ExtratoComanda extrato) { extratos() = std::move(extrato); }

void imprimirExtratoComanda(int numero)
{
    if (extratos())
        extratos()(numero);
    else
        AvisoFuncaoIndisponivel();
}

} // namespace TelasAbas
