#pragma once

namespace qvtool {

class CommandRegistry;

// `CodigoComanda <tab number>`: the tab's barcode ("52", ten figures, check
// figure). `CodigoPedido <order counter>`: an order's code ("572", nine
// figures, check figure). `CodigoCartaoPreVenda <card number>`: a pre-sale
// card's code ("571", nine figures, check figure). `RecalcularTotaisPre <program folder> <record>`:
// the totals of a tab, pre-sale or order of the folder's shop recomputed
// from its items, printed as produtos, descontos, encargos, liquido and
// produtos_cancelados.
void registerTabCommands(CommandRegistry& registry);

} // namespace qvtool
