#pragma once
// The tax forecast of the product editor ("Trib. Previstos"): ICMS, PIS and
// COFINS on one unit sold at the price on screen, from the product's tax row
// and the shop's defaults.
#include "core/ProductTaxDefaults.h"

#include <optional>

struct DadosPrevisao {
    double venda = 0;
    double custo = 0;
    double custo_add = 0;
    TributosDoProduto codigos; // CEST, ANP, prod6 codes
    double icms = 0, red_bc = 0, pis = 0, cofins = 0; // prod6 rates, percent
    bool simplesNacional = true; // confignf.modalidade 0
    bool omitirIcmsEfetivo = false; // path.Omitir_ICMS_Efetivo
};

struct PrevisaoTributos {
    QString cstIcms; // the code the forecast used (a two-figure CST under the normal regime)
    double icms = 0;
    double pis = 0;
    double cofins = 0;
    double total = 0; // additional cost + the three taxes
    double margem = 0; // (price - (cost + total)) / price x 100
};

// Nothing when the price is 0 or less ("Valor de venda zerado, impossível
// calcular!").
std::optional<PrevisaoTributos> CalculaPrevisaoTributos(const DadosPrevisao& dados, const PadroesTributarios& padroes);
