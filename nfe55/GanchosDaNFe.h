#pragma once
// The hooks of `nfe55`: the NF-e editor, its item form, the manager and the
// operation-model picker (TelasNFe.h), which the screens of `nfe55/ui` fill.
// Each is filled by its `Instalar…`, only from ProgramStartup (tests install
// fakes).
#include "core/Ganchos.h"

#include <functional>
#include <optional>

// Tfrmedtnfe on the document `numero`, shown modally; `venda_numero` is the
// recorded sale it comes from (0: none).
using EditorNFe = std::function<void(int numero, int venda_numero)>;
void InstalarEditorNFe(EditorNFe editor);

// The item form on the items of the document `numero`: `novo` adds an item,
// otherwise it changes the current row of the items table (tblnfe1).
using EditorItemNFe = std::function<void(int numero, bool novo)>;
void InstalarEditorItemNFe(EditorItemNFe editor);

// "Seleção de operações": the chosen `operacao.codigo`, nothing when the
// operator left without one (or no picker is installed).
using SeletorOperacaoNFe = std::function<std::optional<int>()>;
void InstalarSeletorOperacaoNFe(SeletorOperacaoNFe seletor);

// The NF-e manager Tfrmgerenciador ("Notas Fiscais Emitidas"), shown
// modally. Without one installed nothing opens.
using GerenciadorNFe = std::function<void()>;
void InstalarGerenciadorNFe(GerenciadorNFe gerenciador);

ListaDeGanchos GanchosDaNFe();
