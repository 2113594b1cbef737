#pragma once

namespace qvtool {

class CommandRegistry;

// `CupomPedidoPDF <program folder> <sale> <out.pdf>` (qvtool-ui).
void registerOrderReceiptCommands(CommandRegistry& registry);

} // namespace qvtool
