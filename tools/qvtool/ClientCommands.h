#pragma once

namespace qvtool {

class CommandRegistry;

// `IdCliente <code> <moment>`: the client's id barcode.
// `BuscaCliente <text>`: the search pattern P and the list condition S.
void registerClientCommands(CommandRegistry& registry);

} // namespace qvtool
