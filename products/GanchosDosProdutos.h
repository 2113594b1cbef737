#pragma once
// The hooks of `products`: the later screens the catalogue list opens
// (`telasDoCadastro()`, uprod.h), each filled by `InstalarProdutos`, only
// from ProgramStartup (tests install fakes).
#include "core/Ganchos.h"

ListaDeGanchos GanchosDosProdutos();
