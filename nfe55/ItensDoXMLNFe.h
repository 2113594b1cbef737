#pragma once
// Item data moved between an NF-e document and other places: a document's
// items rebuilt from its authorized XML in the archive, and a document's
// items loaded into the sale being entered at this workstation.

// Rebuilds the items (`nfe1`) of the document `numero` from the archived
// file its `Arquivo_XML_Enviado` names, in one transaction: `nNF` from the
// note, the recipient's client code when a client has the note's CPF/CNPJ,
// one row per note item (the reference's product code, 0 when none; CST
// under the normal regime, CSOSN under "Simples"; the discount value in
// `VL_DESCONTO` and as a share of the products value in `desconto`). The
// totals are then recomputed, also when there is no archived note. False
// when no note was read.
bool RemontarItensNFe(int numero);

// Appends the items of the document `numero` to the sale being entered
// (`vendanfce`), first to last, without discounts; an item whose product
// does not exist gets a new product first (its code from the engine; the
// item's description, unit and barcode without accents, its price). The number of lines
// appended.
int CarregarItensNFeNaVenda(int numero);
