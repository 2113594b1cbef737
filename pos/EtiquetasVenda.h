#pragma once
// Labels around the sales screen: the print list made of the sale in
// progress, and the one-off reload of the label data-field catalogue from
// the updater's script.
#include "pos/ServicosImpressao.h"

#include <QList>

// One row per whole unit of each line (3,9 gives 3, 0,75 none), in line
// order, with the line's unit price after discount as `preco`.
QList<EtiquetaProduto> EtiquetasDaVenda();
// The print list handed to the label screen (when the printing subsystem
// installed it).
void ImprimirEtiquetasDaVenda();
// The label button: a sale without lines gets "Selecione produtos para
// imprimir !".
void btetiquetasClick();

// When `etiq2` lacks the row of codigo 64 and the program folder holds
// "etiq2.txt": "delete from etiq2;" and the script run in one transaction;
// the file is deleted only after that committed. A failing script leaves
// `etiq2` and the file as they were (the error reaches the caller).
void RecarregarCamposEtiqueta();
