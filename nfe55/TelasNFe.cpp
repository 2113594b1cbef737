/*
 * Holds one replaceable function per NF-e screen, so routines can open a screen without linking to
 * it. The Instalar functions fill the slots, the Abrir functions and EscolherOperacaoNFe call
 * them, and an empty slot is skipped.
 */
#include "nfe55/TelasNFe.h"

#include "nfe55/GanchosDaNFe.h"

#include <QString>

namespace {

// A static inside a function is built on first use, so installing works even during the start-up
// of other globals.
EditorNFe& Editor()
{
    static EditorNFe editor;
    return editor;
}

EditorItemNFe& EditorItem()
{
    static EditorItemNFe editor;
    return editor;
}

SeletorOperacaoNFe& Seletor()
{
    static SeletorOperacaoNFe seletor;
    return seletor;
}

GerenciadorNFe& Gerenciador()
{
    static GerenciadorNFe gerenciador;
    return gerenciador;
}

} // namespace

void InstalarEditorNFe(EditorNFe editor) { Editor() = std::move(editor); }

void AbrirEditorNFe(int numero, int venda_numero)
{
    if (Editor())
        Editor()(numero, venda_numero);
}

void InstalarEditorItemNFe(EditorItemNFe editor) { EditorItem() = std::move(editor); }

void AbrirEditorItemNFe(int numero, bool novo)
{
    if (EditorItem())
        EditorItem()(numero, novo);
}

void InstalarSeletorOperacaoNFe(SeletorOperacaoNFe seletor) { Seletor() = std::move(seletor); }

// An empty result can mean no picker is installed or no choice was made; callers cannot tell
// which.
std::optional<int> EscolherOperacaoNFe() { return Seletor() ? Seletor()() : std::nullopt; }

void InstalarGerenciadorNFe(GerenciadorNFe gerenciador) { Gerenciador() = std::move(gerenciador); }

// Reports which slots are filled at the moment of the call, without running them.
ListaDeGanchos GanchosDaNFe()
{
    return {
        {QStringLiteral("InstalarEditorNFe"), bool(Editor())},
        {QStringLiteral("InstalarEditorItemNFe"), bool(EditorItem())},
        {QStringLiteral("InstalarSeletorOperacaoNFe"), bool(Seletor())},
        {QStringLiteral("InstalarGerenciadorNFe"), bool(Gerenciador())},
    };
}

void AbrirGerenciadorNFe()
{
    if (Gerenciador())
        Gerenciador()();
}
