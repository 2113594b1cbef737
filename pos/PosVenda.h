#pragma once
// The small steps around the recording of a sale: pickup-ticket numbers
// before the journal, the tabs, pre-sales and orders the sale paid in full
// closed after it, the pickup tickets after the receipt or the NFC-e, and
// the warning of NFC-e notes still waiting in offline contingency.
#include <QDate>
#include <QString>

// Each production printer of the sale's items gets its own ticket number
// (ProximoTicket); all items of one printer share it (vendanfce.numero_ticket).
void NumerarTickets();
// Closes every tab, pre-sale or order loaded into the sale whose items are
// now all paid (Status_item neither 0 nor empty), frees its table and
// releases its pre-sale card, in one journal ("pre_..."), counting the
// items under the records' keys (core/ChavesPre.h).
void FecharComandasPagas();
// The pickup tickets of the recorded sale `venda`, when the setting of its
// movement type asks for them: one for the sale, or one per ticket number.
void ImprimirTicketsVenda(int venda);
void ImprimirTicketRetirada(int venda);
void ImprimirTicketsPorImpressora(int venda);
// Shows `lb_contingencias` when an NFC-e of any age is still waiting in
// offline contingency, saying how many and since when (the oldest one's
// date); it never hides it.
void VerificarContingenciasPendentes();
// The label's text: "3 NFC-es em contingência desde 05/03/2026 - Clique aqui
// para resolver" (empty for none).
QString AvisoContingenciasPendentes(int quantas, const QDate& desde);
