#pragma once
// The consumption-tax reform on the NFC-e (the selective tax IS and the
// goods-and-services taxes IBS and CBS of each item) and the note's totals.
#include "fiscal/nfe/NFe.h"

#include <QString>

// The reform is on from 2026 (by the program's clock) when the shop's
// setting `confignf.aliqfixasreformatrib2026` is on.
bool ReformaTributariaAtiva();

// The reform values of a product (`prod9`), read as stored.
struct TributacaoReforma {
    QString cstis, cclasstribis, cstcbs, cclasstribcbs;
    double aliqis = 0, aliqisespec = 0;
    double aliqibsuf = 0, aliqdifibsuf = 0, vldevtribibsuf = 0, aliqredibsuf = 0, aliqefetibsuf = 0;
    double aliqibsmun = 0, aliqdifibsmun = 0, vldevtribibsmun = 0, aliqredibsmun = 0, aliqefetibsmun = 0;
    double aliqcbs = 0, aliqdifcbs = 0, vldevtribcbs = 0, aliqredcbs = 0, aliqefetcbs = 0;
};

// The product's `prod9` row; all empty and zero when it has none.
TributacaoReforma LerTributacaoReforma(int codigo);

// The item's line as the reform groups use it: quantity q, gross unit value
// vBU, the line's discount and the product's taxable-unit factor
// (`prod6.Qtde_Trib`, 0 when not set).
struct LinhaReforma {
    double q = 0;
    double vBU = 0;
    double desconto = 0;
    double qtdeTrib = 0;
};

// Fills imposto.ISel and imposto.IBSCBS of an item whose PIS, COFINS and
// ICMS are already set. Unknown CST texts raise.
void GruposReforma(qvfiscal::TDetCollectionItem& det, const TributacaoReforma& p, const LinhaReforma& linha);

// What the reform groups take of an item: its gross value (the IS base),
// its discount and the quantity of the IS group.
struct BaseReforma {
    double vBruto = 0;
    double desconto = 0;
    double qTrib = 0;
};
// The same groups from the item's base as given (the NF-e items carry their
// own gross value and quantity).
void GruposReformaDaBase(qvfiscal::TDetCollectionItem& det, const TributacaoReforma& p, const BaseReforma& base);

// The reform totals of a note whose ICMS totals are set: the item values
// rounded as they are added, and vNFTot (ICMSTot.vNF plus the state and
// municipal IBS, the CBS and the IS).
void TotalizarReforma(qvfiscal::TNFe& nfe);

// Sums the items and payments of the note into its totals and settles the
// change: payments above the note's value give pag.vTroco, payments below it
// raise the first payment. With the reform on, its totals and vNFTot too.
void TotalizarNFCe(qvfiscal::TNFe& nfe, bool reforma);
// The same on the first note of the fiscal data module's NFC-e component.
void TotalizarNFCe();
