#pragma once

namespace qvtool {

class CommandRegistry;

// `Lookup <program folder> <operation> <args...>`: one shared lookup run
// against the databases of a program folder.
void registerLookupCommands(CommandRegistry& registry);

} // namespace qvtool
