#pragma once
// The screens the NF-e routines open that live in a screen library or in a
// later subsystem, reached through hooks filled at start-up (tests install
// recording fakes): the NF-e editor Tfrmedtnfe (nfe55/ui), the item form
// its items page opens, and the operation-model picker Tfrmbuscaoperacao.
#include <functional>
#include <optional>

// Tfrmedtnfe on the document `numero`, shown modally; `venda_numero` is the
// recorded sale it comes from (0: none).
using EditorNFe = std::function<void(int numero, int venda_numero)>;
void InstalarEditorNFe(EditorNFe editor);
// Without an editor installed nothing opens.
void AbrirEditorNFe(int numero, int venda_numero);

// The item form on the items of the document `numero`: `novo` adds an item,
// otherwise it changes the current row of the items table (tblnfe1).
using EditorItemNFe = std::function<void(int numero, bool novo)>;
void InstalarEditorItemNFe(EditorItemNFe editor);
// Without a form installed nothing opens.
void AbrirEditorItemNFe(int numero, bool novo);

// "Seleção de operações": the chosen `operacao.codigo`, nothing when the
// operator left without one (or no picker is installed).
using SeletorOperacaoNFe = std::function<std::optional<int>()>;
void InstalarSeletorOperacaoNFe(SeletorOperacaoNFe seletor);
std::optional<int> EscolherOperacaoNFe();

// The NF-e manager Tfrmgerenciador ("Notas Fiscais Emitidas"), shown
// modally. Without one installed nothing opens.
using GerenciadorNFe = std::function<void()>;
void InstalarGerenciadorNFe(GerenciadorNFe gerenciador);
void AbrirGerenciadorNFe();
