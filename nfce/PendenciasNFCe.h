#pragma once
// Notes left half-done brought to a final state: authorized, cancelled or
// voided. A row of `nfce` is pending while it is neither transmitted,
// cancelled, voided nor marked with a voiding error; a contingency row waits
// for its transmission.
//
// The automatic passes (the sweep, the newest-note check and the vacancy
// pass) leave alone rows issued less than ten minutes ago: they may be
// another terminal's note in flight. An authorized note whose sale still
// stands is never cancelled by them: it is recorded with the sale's marks.
#include "nfce/GanchosDaNFCe.h"

#include <functional>

// The sweep: every pending row, whatever its age, resolved oldest first (by
// issue date, time and number); then, over the rows of the last days (today
// - 4 to today, by issue date, from the lowest number they held before the
// resolution, within which the authority still takes a cancellation), the
// notes of undone sales left to it and the notes to be cancelled
// (NFCeACancelar) cancelled, and the vacancy pass. The sales window runs it
// at start-up and on demand.
void ResolverPendenciasNFCe();

// A note left to the sweep's cancellations: transmitted, neither cancelled
// nor voided nor refused its cancellation for good, marked
// `NFCe_Nota_Para_Estornar`, and its sale (it has one) reversed or deleted.
// Of the current `tblnfce` row.
bool NFCeDeVendaDesfeita();
// The note `nfce_numero` of the undone sale `venda` cancelled now with the
// shop's reason, the operator told the authority's answer; true when the
// authority registered it. `tblnfce` is left closed and unfiltered.
bool CancelarNFCeDaVendaDesfeita(int venda, int nfce_numero);

// The resolution of the current `tblnfce` row: a contingency note is resent;
// another is queried and then cancelled when the authority has it authorized
// (its sale deleted), or its number voided when the authority does not know
// it. A note so found stays to be cancelled (NFCeACancelar) until the
// cancellation is confirmed: each pass that meets it asks again. A final
// query leaves the row with the authority's latest view. exibir goes to the
// queries.
void ResolverPendenciaNFCe(bool exibir);

// The sale of the current row's note, when it still stands, takes the marks
// of a sale with an issued note (`cupom.tem_nfce`, `cupom.nfce_numero`,
// `pdv1.Emitido_NFCe`) and the note, when it has none yet, its items
// (`nfce1`) and payments (`nfce2`) from the loaded note or its authorized
// file, in one transaction; false when there is no such sale.
bool MarcarVendaDaNFCe();

// The transmission of the current row's contingency note with the send
// loop, the title in yellow on red meanwhile. An authorized answer with its
// protocol records the row as transmitted with "<key>.xml"; a duplicate
// (204) is queried and recorded as the query finds it. True when the send
// ran to its end; false without Internet, without a note, or when it raised.
bool ReenviarContingenciaNFCe();

// The check of the newest note before a new number is used: a contingency
// note is resent; a pending one is queried and, found authorized, kept when
// path.NFCE_Validar_NFCe_ao_Consultar is on, else cancelled (its sale
// deleted). It never voids. Leaves `tblnfce` unfiltered, ordered by note
// number, on its last row.
void ExaminarUltimaNFCe();
