#pragma once
// Production guides: one guide per production printer among a document's
// items, for the printers this workstation maps in `impressoes`. The builders
// only fill the list (nothing is printed or written); ImprimeGuiasProducao
// (core) prints it. A document that does not exist, or has no item with a
// production printer, leaves the list untouched.
#include "core/SharedRecords.h"

#include <QString>

// Batch `pedido_numero` of the tab `numero` (its items of kind 2 not yet
// printed): "-PED-" guides with the commands and widths of each printer.
void ImprimirGuiaProducaoComanda(const QString& numero, const QString& pedido_numero, TLista_Guia_Producao& lista);
// The recorded sale `numero`: "-CUPOM-" guides.
void ImprimirGuiaProducaoVenda(const QString& numero, TLista_Guia_Producao& lista);
// Every item of the order or pre-sale `numero`: "-PRE-" guides.
void ImprimirGuiaProducaoPre(const QString& numero, TLista_Guia_Producao& lista);

// Installs the receipt layer as the line printer of ImprimeGuiasProducao:
// each guide is one job; a printer that fails is logged here and told by
// ImprimeGuiasProducao in one notice.
void InstalarImpressoraGuias();
