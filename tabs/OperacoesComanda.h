#pragma once
// What the tab screens change in an open tab, each change one transaction of
// the shop's database under the tab's record key (core/ChavesPre.h), so that
// a sale being recorded at another workstation, a save into the tab or a
// transfer sees either all of it or none:
//  - this workstation's item marks (`pre11`, by NomeDoComputador): marked
//    items are what a partial payment loads and a transfer moves;
//  - deleting a whole tab, deactivating and reactivating one item,
//    cancelling a whole batch, giving a batch to another waiter;
//  - the table a tab sits at, freed when no open tab is left on it.
// Every change of items recomputes the tab's totals (RecalcularTotaisPre)
// in the same transaction. Checks are made again inside the transaction:
// what another workstation changed meanwhile is never overwritten.
#include "core/Money.h"

#include <QString>

// Forgets every mark this workstation made (the utility's activation).
void LimparMarcasDoTerminal();

enum class Marcacao {
    Marcado, // the item is now marked here
    Desmarcado, // this workstation's mark is gone (other workstations keep theirs)
    NaoAtivo, // paid, deleted or moved: it cannot be marked
    Inexistente,
};
Marcacao MarcarItemComanda(qint64 item);
// The net total of the tab's items marked at this workstation.
Currency TotalSelecionadoComanda(qint64 numero);
// How many of the tab's items this workstation marked.
int QtdeItensMarcadosTerminal(qint64 numero);

// Deletes the tab with its items and add-ons; its table is freed when no
// other open tab sits on it.
void ApagarComanda(qint64 numero);

// Deletes the order with its items and add-ons; its advances (`pre2`),
// delivery address (`pre8`) and production tickets (`pre10`) stay. Refused
// (false) while it has an advance not reversed: no customer money is left
// on a deleted order.
bool ApagarPedido(qint64 numero);
// The order has advances not reversed.
bool PedidoTemAdiantamentos(qint64 numero);

enum class AlteracaoItem {
    Desativado, // an active item deleted (Status_item 1, Obs "EXCLUSÃO"), its marks gone
    Reativado, // a deleted item active again
    NaoPermitido, // paid, disabled or transferred
    Inexistente,
};
AlteracaoItem AlternarItemComanda(qint64 item);

// Deletes the batch's active items (paid and transferred ones keep their
// state); the number of items cancelled.
int CancelarPedidoComanda(qint64 numero, int pedido);
// The batch's items now belong to the waiter `vendedor`.
void TrocarGarcomPedido(qint64 numero, int pedido, int vendedor);

// A tab with no active item left is closed and its table freed when no
// other open tab sits on it; otherwise its totals are recomputed. Inside
// the caller's transaction when there is one. True when it was closed.
bool FecharComandaSemItens(qint64 numero);
// Sets the table free (status 0) when no open tab sits on it.
void LiberarMesaSemComandas(const QString& mesa);

enum class TrocaMesa {
    Feita,
    MesaOcupadaPergunta, // other open tabs sit there: ask, then call again with `aceitarOcupada`
    MesaOcupada, // other open tabs sit there and a table holds one tab
    MesaExigida, // an empty table where the shop requires one
    Inexistente, // the tab is gone or closed
};
// Moves the tab to `mesa` (empty: no table). The old table is freed when no
// open tab is left on it; the new one becomes in use when it was free.
// `COMANDA_Comandas_por_Mesa` decides whether a table used by another open
// tab asks first or is refused; `COMANDA_Exigir_Mesa` refuses an empty one.
TrocaMesa TrocarMesaComanda(qint64 numero, const QString& mesa, bool aceitarOcupada);
