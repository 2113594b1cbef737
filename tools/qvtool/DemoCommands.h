#pragma once

namespace qvtool {

class CommandRegistry;

// `LojaDemo <program folder> <certificado.pfx> <senha|-|env:VAR> [QvNFeServicos.ini]`
// (qvtool-ui): the demonstration shop seeded into a new program folder.
void registerDemoCommands(CommandRegistry& registry);

} // namespace qvtool
