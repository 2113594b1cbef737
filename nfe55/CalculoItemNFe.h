#pragma once
// An NF-e item computed from its stored `nfe1` row on its document's terms,
// and the computed columns it keeps: the one place the item form's save and
// the totals' recomputation share, so a row computed by either is the same.
#include "nfe55/ItemTax.h"
#include "nfe55/TabelasNFe.h"

class LinhaLida;

// What an item's computation takes from its document and the shop.
struct DocumentoDoCalculo {
    bool rateioNaBaseIcms = false; // nfe.incluir_frete_na_bcicms
    bool rateioNaBaseST = false; // nfe.incluir_frete_na_bcicmsst
    bool simples = false; // confignf.modalidade below 1
    bool consumidorFinal = false; // nfe.NFe_Consumidor_Final
    bool consumidorOutraUF = false; // ConsumidorDeOutraUF of the recipient
};

DocumentoDoCalculo LerDocumentoDoCalculo(int numero);

// The computation's input from the item's row: its typed values and rates,
// its freight and expense shares.
ItemTaxInput EntradaDoItemNFe(const LinhaLida& item, const DocumentoDoCalculo& documento);

// The columns of `nfe1` the computation fills (every one but VL_PROD, the
// weight of the shares): the bases, values and shares as the note writes
// them, the credit of CSOSN 101 and the item's total.
ColunasNFe ColunasCalculadasItemNFe(const ItemTaxResult& r);
