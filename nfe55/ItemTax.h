#pragma once
// The values of one NF-e item as the item form computes them while the
// operator moves between its fields: gross value, discount, net value,
// approximate taxes, IPI, the ICMS base and value, the ICMS at the
// destination rate and the interstate difference with its sharing, the
// substitution (ST) base and value, the item total, PIS, COFINS and the
// poverty fund. Every money value is rounded to 2 decimals by ABNT NBR 5891
// as soon as it is computed, and the next step works on the rounded value
// (the form writes each one into its field and reads it back). The typed
// rates and amounts enter rounded as their fields show them: quantity 3
// decimals, unit price 5, discount, PIS and COFINS 3, every other rate 2.
#include <QString>

struct ItemTaxInput {
    double qtde = 0;
    double valor = 0; // unit price
    double descontoPerc = 0;
    double ipiPerc = 0;
    bool incluirIpi = false; // "Incluir o IPI na base do ICMS"
    double icmsPerc = 0;
    double reducaoPerc = 0; // base reduction
    double destinoPerc = 0; // ICMS rate of the destination (also the ST rate)
    double mvaPerc = 0;
    QString cst; // CST or CSOSN as typed
    double pisPerc = 0;
    double cofinsPerc = 0;
    double fcpPerc = 0;
    double partilhaDestinoPerc = 0; // the destination's share of the difference
    double tributosPerc = 0; // approximate taxes (IBPT)
    // The freight and expense share added to each base (0 for none).
    double freteBaseIcms = 0;
    double freteBaseST = 0;
};

struct ItemTaxResult {
    // The typed values as their fields show them.
    double qtde = 0, valor = 0, descontoPerc = 0;
    double bruto = 0; // G: quantity x unit price
    double desconto = 0; // D
    double liquido = 0; // G - D
    double tributos = 0; // approximate taxes over the net value
    double ipi = 0;
    double baseIcms = 0;
    double icms = 0;
    double icmsDestino = 0; // the base at the destination rate
    double diferenca = 0; // destination ICMS above the ICMS, else 0
    bool substituicao = false; // the code carries ST
    double baseST = 0;
    double icmsST = 0;
    double totalItem = 0; // G + IPI + ICMS ST
    double pis = 0, cofins = 0, fcp = 0;
    double partilhaDestino = 0;
    double partilhaOrigemPerc = 0;
    double partilhaOrigem = 0;
};

// The CST 10, 30 or 70 (read as an integer, so "010" counts) or the CSOSN
// "201", "202" or "203": the codes that carry ICMS substitution.
bool CodigoComSubstituicao(const QString& cst);

ItemTaxResult calc(const ItemTaxInput& input);
