#pragma once
// Back to an empty sale: after a recorded sale (LimparVendaAtual) or when the
// operator abandons the one being entered (ReiniciarVenda), and the cash
// operations form opened with a typed amount.
#include <QString>

// Empties the work tables and brings the terminal's defaults back (seller,
// movement type, service fee, client 1); the delivery fee and address stay.
void LimparVendaAtual();
// Reverses every approved card (PayGo) and PIX line of the sale first, each
// line leaving `vendanfce1` as soon as its reversal is confirmed; a refused
// reversal stops with "Necessário fazer o cancelamento do Pagamento via TEF
// para Reiniciar venda!" and the sale stays (false). Then as
// LimparVendaAtual, and the delivery data and the typed values go too.
bool ReiniciarVenda();
// The cash operations form with the amount typed in the item field (an
// amount that cannot be read counts as 0).
void AbrirOperacoesValores(const QString& valor);
// The seller, movement type and service fee of a new sale.
void PadroesDoTerminal();
