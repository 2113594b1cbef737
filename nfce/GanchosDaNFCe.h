#pragma once
// The hooks of `nfce`: the contingency resend and the check of the last note
// its installer puts in place (PendenciasNFCe.h, EmissaoNFCe.h), and the
// NFC-e manager's voiding screen (`operacoesGerenciadorNFCe()`). Each is
// filled by its `Instalar…`, only from ProgramStartup (tests install fakes).
#include "core/Ganchos.h"

#include <functional>

// The check of the newest earlier note that issuing runs before it takes a
// number when `path.NFCE_Processar_Pendencia_na_Emissao` is on; installed at
// start-up (PendenciasNFCe.h's; nothing is examined until it is).
void InstalarExameDaUltimaNFCe(std::function<void()> exame);

// The send loop that transmits the note loaded into the NFC-e component
// (0 when authorized or already known to the authority). Tests install
// their own; an empty one restores the program's.
using EnvioNFCeCarregada = std::function<int()>;
void InstalarEnvioContingenciaNFCe(EnvioNFCeCarregada envio);

ListaDeGanchos GanchosDaEmissaoNFCe();
ListaDeGanchos GanchosDasPendenciasNFCe();
ListaDeGanchos GanchosDoGerenciadorNFCe();

// All of them.
ListaDeGanchos GanchosDaNFCe();
