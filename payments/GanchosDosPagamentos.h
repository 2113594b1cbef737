#pragma once
// The hooks of `payments`: the store-credit screen of the installment plans.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDosPagamentos();
