#include "products/GanchosDosProdutos.h"

#include <QString>

namespace {

ImpressaoDANFeCompra& Impressao()
{
    static ImpressaoDANFeCompra impressao;
    return impressao;
}

} // namespace

void InstalarImpressaoDANFeCompra(ImpressaoDANFeCompra impressao) { Impressao() = std::move(impressao); }

void ImprimirDANFeCompra()
{
    if (Impressao())
        Impressao()();
}

ListaDeGanchos GanchosDosProdutos() { return {{QStringLiteral("InstalarImpressaoDANFeCompra"), bool(Impressao())}}; }
