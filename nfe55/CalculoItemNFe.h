#pragma once
// An NF-e item computed from its stored `nfe1` row on its document's terms,
// and the computed columns it keeps: the one place the item form's save and
// the totals' recomputation share, so a row computed by either is the same.
#include "nfe55/ItemTax.h"
#include "nfe55/TabelasNFe.h"

#include <QVariant>

class LinhaLida;

// What an item's computation takes from its document and the shop.
struct DocumentoDoCalculo {
    bool rateioNaBaseIcms = true; // nfe.incluir_frete_na_bcicms
    bool rateioNaBaseST = true; // nfe.incluir_frete_na_bcicmsst
    bool simples = false; // confignf.modalidade below 1
    bool consumidorFinal = false; // nfe.NFe_Consumidor_Final
    bool consumidorOutraUF = false; // ConsumidorDeOutraUF of the recipient
    double creditoSN = 0; // confignf.NFe_Aliquota_Aproveitamento_ICMS, the shop's Simples credit rate
};

DocumentoDoCalculo LerDocumentoDoCalculo(int numero);

// One of the document's boxes that put the freight and other expenses into
// the ICMS or the ST base: they are part of both bases by law, so a box
// never set stands ticked; only an operator's choice takes them out.
bool RateioNaBase(const QVariant& caixa);

// The Simples credit rate of an item (`pCredSN`): its own, or the shop's
// when the item never had one (an item made from a sale).
double CreditoSNDoItem(const QVariant& pCredSN, const DocumentoDoCalculo& documento);

// The reduction of an item's ST base (`pRedBCST`): its own, or, for an item
// stored before the two reductions were typed apart, its own base's.
double ReducaoSTDoItem(const QVariant& pRedBCST, double pRedBC);

// The computation's input from the item's row: its typed values and rates,
// its freight and expense shares.
ItemTaxInput EntradaDoItemNFe(const LinhaLida& item, const DocumentoDoCalculo& documento);

// The columns of `nfe1` the computation fills (every one but VL_PROD, the
// weight of the shares): the bases, values and shares as the note writes
// them, the ST reduction and the Simples credit as applied, and the item's
// total.
ColunasNFe ColunasCalculadasItemNFe(const ItemTaxResult& r);
