/*
 * Holds the one routine that prints a purchase's DANFE and reports which hooks are filled;
 * installing, printing and reporting all go through the std::function kept by Impressao().
 */
#include "products/GanchosDosProdutos.h"

#include "products/uprod.h"

#include <QString>

namespace {

ImpressaoDANFeCompra& Impressao()
{
    // Built on the first call, so installing works whatever the order of static initialisation; it
    // starts empty, which ImprimirDANFeCompra tests before calling.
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

// Each screen on its own: an installer that leaves one out is named.
ListaDeGanchos GanchosDosProdutos()
{
    const TelasDoCadastro& t = telasDoCadastro();
    // Each flag is read at the time of the call, so a list taken before installation shows false.
    return {
        {QStringLiteral("InstalarImpressaoDANFeCompra"), bool(Impressao())},
        {QStringLiteral("telasDoCadastro().ExportarBalancas"), bool(t.ExportarBalancas)},
        {QStringLiteral("telasDoCadastro().ExportarTerminais"), bool(t.ExportarTerminais)},
        {QStringLiteral("telasDoCadastro().BlocoH"), bool(t.BlocoH)},
        {QStringLiteral("telasDoCadastro().HistoricoProduto"), bool(t.HistoricoProduto)},
        {QStringLiteral("telasDoCadastro().Promocao"), bool(t.Promocao)},
        {QStringLiteral("telasDoCadastro().TodasPromocoes"), bool(t.TodasPromocoes)},
    };
}
