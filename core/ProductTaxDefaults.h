#pragma once
// The tax codes a product carries into a sale line, the NFC-e and the tax
// forecast: its own (`produtos.ncm`, `prod6.cst_icms`, `prod6.cfop`,
// `prod6.cst_pis_cofins`) and, where they are empty, the shop's defaults of
// `confignf`. A code that stays empty after both is left empty here, except
// the NCM ("00000000") and the PIS/COFINS CST ("07"); callers that need a
// code of their own for an empty one apply it themselves.
#include <QString>

class Database;

// What the product has (empty texts where it has nothing).
struct TributosDoProduto {
    QString ncm;
    QString cest;
    QString anp; // prod6.ANP
    QString cst_icms; // prod6.cst_icms
    QString cfop; // prod6.cfop
    QString cst_pis_cofins; // prod6.cst_pis_cofins
};

// The defaults of `confignf` that the four rules read.
struct PadroesTributarios {
    QString NCM_Padrao;
    QString NFCe_CSOSN_Com_ST, NFCe_CSOSN_Sem_ST, NFCe_CSOSN_Produtos_Com_ANP;
    QString NFCe_CFOP_Com_ST, NFCe_CFOP_Sem_ST, NFCe_CFOP_Produtos_Com_ANP;
    QString PIS_COFINS_CST;

    // Read from the shop's `confignf` row.
    static PadroesTributarios doBanco(Database& banco);
};

struct TributosResolvidos {
    QString ncm;
    QString icms; // CSOSN or CST
    QString cfop;
    QString pis_cofins;
};

// 1. NCM: the product's, else NCM_Padrao, else "00000000".
// 2. ICMS: prod6.cst_icms, else the CSOSN "with ST" for a product with a
//    CEST and "without ST" otherwise. `anpNoIcms` adds the tax forecast's
//    rule: without a CEST, a product with an ANP code takes the ANP CSOSN.
// 3. CFOP: prod6.cfop, else with a CEST the ANP CFOP when it has an ANP code
//    or the "with ST" one; without a CEST the "without ST" one.
// 4. PIS/COFINS: prod6.cst_pis_cofins, else PIS_COFINS_CST, else "07".
TributosResolvidos ResolveTributos(const TributosDoProduto& produto, const PadroesTributarios& padroes,
                                   bool anpNoIcms = false);
