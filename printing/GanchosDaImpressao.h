#pragma once
// The hooks of `printing`: the terminal it prints for, the printer's notice
// and question, the preview without a printer and the label printer's port.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDoTerminalImpressao();
ListaDeGanchos GanchosDaImpressaoDeTexto();
ListaDeGanchos GanchosDosDocumentosVenda();

// All of them.
ListaDeGanchos GanchosDaImpressao();
