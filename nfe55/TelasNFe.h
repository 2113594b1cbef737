#pragma once
// The screens the NF-e routines open that live in a screen library or in a
// later subsystem, reached through hooks filled at start-up (tests install
// recording fakes): the NF-e editor Tfrmedtnfe (nfe55/ui), the item form
// its items page opens, and the operation-model picker Tfrmbuscaoperacao.
#include "nfe55/GanchosDaNFe.h"

#include <functional>
#include <optional>

// The NF-e editor on the document `numero` (GanchosDaNFe.h); without an
// editor installed nothing opens.
void AbrirEditorNFe(int numero, int venda_numero);

// The item form on the items of the document `numero`; without a form
// installed nothing opens.
void AbrirEditorItemNFe(int numero, bool novo);

// The operation-model picker: nothing when none is installed.
std::optional<int> EscolherOperacaoNFe();

// The NF-e manager; without one installed nothing opens.
void AbrirGerenciadorNFe();
