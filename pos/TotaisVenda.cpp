#include "pos/TotaisVenda.h"

#include "core/AbntRounding.h"
#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "pos/NeighbourServices.h"
#include "pos/PromocoesVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

#include <algorithm>

namespace {

Currency soma(const QString& sql) { return MoedaDaColuna(dm().dblocal.SelectValue(sql)); }

// The lines' values of one expression, summed after rounding each.
double somaArredondada(const QString& expressao, int casas)
{
    const RowSet rs = dm().dblocal.Select(QStringLiteral("select %1 from vendanfce").arg(expressao));
    double t = 0;
    for (const Row& r : rs.rows)
        t += ArredondaABNT(r.value(0).toDouble(), casas);
    return t;
}

TotaisDasLinhas totaisDasLinhas()
{
    TotaisDasLinhas t;
    for (const Row& r : dm().dblocal.Select(QStringLiteral("select total_bruto,total_liquido from vendanfce")).rows)
        t.somar(r.value(0), r.value(1));
    return t;
}

QString rotuloTaxa(Currency taxa)
{
    const ConfignfSettings confignf(dm().dbdados);
    const QString valor = FormataValor(taxa).trimmed();
    switch (confignf.get(ConfignfField::tipo_taxa_servico)) {
    case 0:
    case 2: return QStringLiteral("(+)Taxa de serviços -> R$ ") + valor;
    case 1:
    case 3: {
        // The fee's product (reference and description), as the settings
        // row shows it beside its code.
        const RowSet produto = dm().dbdados.Select(QStringLiteral("select ref,descricao from produtos where codigo=?"),
                                                   {confignf.get(ConfignfField::codigo_taxa_servico)});
        const Row vazio{QVariant(), QVariant()};
        const Row& p = produto.rows.empty() ? vazio : produto.rows.front();
        return QStringLiteral("(+)") + p.value(0).toString() + QStringLiteral(" ") + p.value(1).toString()
               + QStringLiteral(" -> R$ ") + valor;
    }
    default: return QString();
    }
}

SaleScreenView* destinoDaTaxa(int destino)
{
    if (destino == 0)
        return HasTerminalState() ? terminal().tela : nullptr;
    if (destino == 1)
        return TouchItemsView();
    return nullptr;
}

void mostraTaxa(SaleScreenView* tela, const QString& texto)
{
    if (tela)
        tela->ShowText(QStringLiteral("lbtaxa_servicos"), texto);
}

// The sale's total on the items' net totals `liquido` (promotions applied).
TotalVenda totalSobreItens(int destino, Currency liquido)
{
    const TerminalState& s = terminal();
    TotalVenda r;
    if (s.Terminal_Tipo_de_Movimento == 3)
        r.total = Centavos(s.Terminal_Vl_Frete);
    r.total += liquido;
    if (s.Terminal_Taxa_de_Servicos && s.Terminal_Tipo_de_Movimento < 5) {
        // A tenth of an amount in cents is exact at Currency's four decimals.
        const Currency taxa = r.total / 10;
        if (destino == 0 || destino == 1)
            r.taxa_servicos = rotuloTaxa(taxa);
        mostraTaxa(destinoDaTaxa(destino), r.taxa_servicos);
        r.total += taxa;
    } else {
        if (destino == 1)
            mostraTaxa(TouchItemsView(), QString());
        mostraTaxa(s.tela, QString());
    }
    return r;
}

QString textoDaQuantidade(const QVariant& soma)
{
    return soma.isNull() ? QStringLiteral("0.00") : FormataValor(soma.toDouble());
}

} // namespace

TotalVenda CalcularTotalVenda(int destino)
{
    // A wholesale promotion is applied only to a line it names (vendanfce5,
    // kind 1): without one, applying them changes nothing.
    if (dm().dblocal.SelectValue(QStringLiteral("select exists(select 1 from vendanfce5 where tipo=1)")).toBool())
        AplicarPromocoesAtacado();
    return totalSobreItens(destino, TotalLiquidoVenda());
}

TotalVenda TotalVendaSobreItens(int destino, Currency liquido) { return totalSobreItens(destino, liquido); }

TotalEQuantidade CalcularTotalEQuantidade(int destino)
{
    // A wholesale promotion is applied only to a line it names (vendanfce5,
    // kind 1): without one, applying them changes nothing and the lines'
    // values and quantities are read together.
    if (dm().dblocal.SelectValue(QStringLiteral("select exists(select 1 from vendanfce5 where tipo=1)")).toBool()) {
        TotalVenda total = CalcularTotalVenda(destino);
        return {std::move(total), TotalQuantidadeTexto()};
    }
    TotaisDasLinhas t;
    QVariant quantidade;
    for (const Row& r :
         dm().dblocal.Select(QStringLiteral("select total_bruto,total_liquido,qtde from vendanfce")).rows) {
        t.somar(r.value(0), r.value(1));
        if (!r.value(2).isNull())
            quantidade = quantidade.toDouble() + r.value(2).toDouble();
    }
    return {totalSobreItens(destino, t.liquido), textoDaQuantidade(quantidade)};
}

TotalEQuantidade TotalEQuantidadeSemLinhas(int destino)
{
    return {totalSobreItens(destino, Currency()), textoDaQuantidade(QVariant())};
}

QString TotalQuantidadeTexto()
{
    return textoDaQuantidade(dm().dblocal.SelectValue(QStringLiteral("select sum(qtde) qtde from vendanfce")));
}

QString ContadorDeItens(const QString& quantidade)
{
    return QString::number(TextoParaValor(quantidade), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

Currency TaxaServico() { return Centavos(somaArredondada(QStringLiteral("total_liquido"), 3) / 10); }

void TotaisDasLinhas::somar(const QVariant& b, const QVariant& l)
{
    // Each line is put in cents once, as the note states its item (its
    // value and its discount); the sale's figures are the sums of those, so
    // that the customer pays what the items come to.
    const double vb = b.isNull() ? 0.0 : b.toDouble();
    const double vl = l.isNull() ? 0.0 : l.toDouble();
    const Currency valor = Centavos(vb);
    const Currency desconto = Centavos(vb - vl);
    bruto += valor;
    descontos += desconto;
    if (!l.isNull())
        liquido += valor - desconto;
}

Currency TotalBrutoVenda() { return totaisDasLinhas().bruto; }

Currency TotalDescontosVenda() { return totaisDasLinhas().descontos; }

Currency TotalLiquidoVenda() { return totaisDasLinhas().liquido; }

Currency TotalPagamentosNFe() { return soma(QStringLiteral("select sum(valor_pgto_nfe) total from vendanfce1")); }

Currency TotalAcrescimosPagamentos() { return soma(QStringLiteral("select sum(acrescimo_v) total from vendanfce1")); }

bool VendaComConvenio()
{
    return !dm().dblocal.SelectValue(QStringLiteral("select evento from vendanfce1 where evento=2")).isNull();
}

bool PagamentoComConvenio(const QList<TPgto>& tblpgto)
{
    return std::any_of(tblpgto.begin(), tblpgto.end(), [](const TPgto& p) { return p.evento == 2; });
}

void MostrarTroco(Currency valor) { saleScreens().ShowChange(FormataValor(valor)); }

void MostrarStatusProduto()
{
    if (HasTerminalState() && terminal().tela)
        terminal().tela->ShowText(QStringLiteral("status"), QStringLiteral("Produto"), TextColor::Navy);
}

void MostrarTipoMovimento()
{
    const TerminalState& s = terminal();
    if (s.tela)
        s.tela->ShowText(QStringLiteral("lbtipo_de_venda"),
                         NomeTipoMovimento(s.Terminal_Tipo_de_Movimento, s.Terminal_Vl_Frete));
}
