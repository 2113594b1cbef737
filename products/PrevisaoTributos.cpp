/*
 * Turns one product's price, costs and rates into rounded taxes, their total and the margin, once
 * ResolveTributos has settled the codes that decide which taxes apply.
 */
#include "products/PrevisaoTributos.h"

#include "core/AbntRounding.h"

std::optional<PrevisaoTributos> CalculaPrevisaoTributos(const DadosPrevisao& d, const PadroesTributarios& padroes)
{
    if (d.venda <= 0)
        return std::nullopt;
    PrevisaoTributos p;
    const TributosResolvidos codigos = ResolveTributos(d.codigos, padroes, true);
    p.cstIcms = codigos.icms;
    // A code of 0 becomes 00, and text that is no number does too.
    if (!d.simplesNacional)
        p.cstIcms = QString::number(p.cstIcms.trimmed().toInt()).rightJustified(2, u'0');

    if (!d.simplesNacional && d.icms > 0) {
        double base = d.venda;
        if (d.red_bc > 0)
            base -= base * d.red_bc / 100;
        if (p.cstIcms == QLatin1String("60") && !d.omitirIcmsEfetivo)
            base = 0;
        // With a price of 100, a reduction of 40 and a rate of 18, the base is 60 and the ICMS
        // 10.8.
        p.icms = ArredondaABNT(base * d.icms / 100, 3);
    }
    if (codigos.pis_cofins == QLatin1String("01") || codigos.pis_cofins == QLatin1String("99")) {
        p.pis = ArredondaABNT(d.venda * d.pis / 100, 3);
        p.cofins = ArredondaABNT(d.venda * d.cofins / 100, 2);
    }
    p.total = d.custo_add + p.cofins + p.pis + p.icms;
    p.margem = (d.venda - (d.custo + p.total)) / d.venda * 100;
    return p;
}
