#pragma once
// A new NF-e document from an operation model, and the recomputation of a
// document's totals, item numbers and freight and expense shares.
#include <optional>

// A new `nfe` row from the operation model `codigo` (`operacao`): its nature,
// purpose, effect, observation lines, carrier (the model's client) and
// freight terms, the key code `cNF` from the next movement number (taken
// first, in a transaction of its own, and not given back), the issue date
// today, the series of `confignf.NFE_Serie`, a final consumer, freight and
// other expenses in the ICMS and ST bases; inserted in
// one transaction and logged ("NOVA NFe. PADRÃO ..."). The new document's
// `numero`; nothing (and nothing written) when the model does not exist.
std::optional<int> NovaNFeDaOperacao(int codigo);

// Numbers the document's items 1, 2, 3 ... in their order, shares the
// header's freight and other expenses over them by their `VL_PROD` (whole
// cents by weight, the cents left over to the largest remainders: no share
// below 0, the shares adding up to the header's value), computes each
// item again on its new shares (CalculoItemNFe.h; not on a document sent,
// cancelled or voided, whose items keep what the authority holds), and
// rewrites the header's totals as the sums of what the items write (each
// value at 2 decimals; the fund counts as the destination's only where the
// item writes it there; vNF = freight + the items' totals + other expenses -
// discount, the items' totals holding their IPI, ST and FCP ST). One
// transaction; the tables that show the document are brought up to date.
void RecalcularTotaisNFe(int numero);

// Each item of the document computed again (CalculoItemNFe.h) on its stored
// shares, in the caller's transaction; numbers, shares and the header's
// totals stay as they are (a document made from a sale before the editor
// shares its freight out).
void CalcularItensNFe(int numero);
