#pragma once
// A new NF-e document from an operation model, and the recomputation of a
// document's totals, item numbers and freight and expense shares.
#include <optional>

// A new `nfe` row from the operation model `codigo` (`operacao`): its nature,
// purpose, effect, observation lines, carrier (the model's client) and
// freight terms, the key code `cNF` from the next movement number (taken
// first, in a transaction of its own, and not given back), the issue date
// today, the series of `confignf.NFE_Serie`, a final consumer; inserted in
// one transaction and logged ("NOVA NFe. PADRÃO ..."). The new document's
// `numero`; nothing (and nothing written) when the model does not exist.
std::optional<int> NovaNFeDaOperacao(int codigo);

// Rewrites the document's header totals from its items (each item value
// rounded to 2 decimals before it is added; the discount is the items'
// discounts; vNF = freight + products + other expenses - discount), numbers
// its items 1, 2, 3 ... in their order, and shares the header's freight and
// other expenses over the items by their `VL_PROD`, each share rounded to 2
// decimals and what is left over added to the last item. One transaction;
// the tables that show the document are brought up to date.
void RecalcularTotaisNFe(int numero);
