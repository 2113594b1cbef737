#pragma once
// The hooks of `nfce`: the contingency resend and the check of the last note
// its installer puts in place, and the NFC-e manager's voiding screen.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDaEmissaoNFCe();
ListaDeGanchos GanchosDasPendenciasNFCe();
ListaDeGanchos GanchosDoGerenciadorNFCe();

// All of them.
ListaDeGanchos GanchosDaNFCe();
