#pragma once
// The sales screen's side of saving the sale in progress into a tab or a
// pre-sale (the finishing of movement types 7 and 6, and a tab card read
// with items on the screen).
#include "core/SharedRecords.h"

#include <functional>

// The notice "Encerrando Movimento..." over the window while `gravar` saves.
// A save that throws tells the operator (`falha`, that nothing changed and
// the error), puts the notice away and answers false, leaving the sale on
// the screen for another try; after a save that worked the caller puts the
// notice away with FimDoAviso once its printing is done.
bool GravarComAviso(const QString& falha, const std::function<void()>& gravar);
void FimDoAviso();

// The tab identification with the sale's total (as the total field shows
// it) and client; `comanda` becomes what it answered (id1 empty: none).
void IdentificarComanda(TComanda& comanda);
// "Encerrando Movimento..." over the window, the save (tabs/GravacaoPre.h),
// then a new sale, the loaded tab forgotten, the batch's production guides
// and, with path.perguntar_impressao_comanda, the extract offered. A save
// that fails tells the operator (MostraAlerta2), puts the notice away and
// leaves the sale on the screen for another try (false).
bool GravarComanda(const TComanda& comanda);

// The pre-sale identification, likewise (`atendente` 0: none).
void IdentificarPreVenda(TPre& pre);
// As GravarComanda, for a pre-sale; a pre-sale batch prints no production
// guide.
bool GravarPreVenda(const TPre& pre);
