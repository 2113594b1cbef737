#pragma once
// The hooks of `products`: the DANFE of a purchase's note, which the NF-e
// documents' screens (a later room) print, and the later screens the
// catalogue list opens (`telasDoCadastro()`, uprod.h, filled by
// `InstalarProdutos`). Filled only from ProgramStartup (tests install their
// own); the purchases include this header.
#include "core/Ganchos.h"

#include <functional>

// The DANFE of the note the NF-e component holds, on the workstation's
// printer and layout (the purchases' "DANFE" button and CTRL+P).
using ImpressaoDANFeCompra = std::function<void()>;
void InstalarImpressaoDANFeCompra(ImpressaoDANFeCompra impressao);
// Prints it through the installed routine; without one nothing is printed.
void ImprimirDANFeCompra();

ListaDeGanchos GanchosDosProdutos();
