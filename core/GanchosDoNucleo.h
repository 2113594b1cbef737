#pragma once
// The hooks of `core`: the screens the shared lookups and the maker's
// services open, and the receipt printer the fiscal printing reaches.
#include "core/Ganchos.h"

namespace LookupScreens {
ListaDeGanchos ganchos();
}
namespace MakerScreens {
ListaDeGanchos ganchos();
}
namespace ReceiptPrinterHooks {
ListaDeGanchos ganchos();
}

// All of them.
ListaDeGanchos GanchosDoNucleo();
