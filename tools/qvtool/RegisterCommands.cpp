#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {

// One line per library that offers routines to the shell.
void registerAllCommands(CommandRegistry& registry)
{
    (void)registry;
}

} // namespace qvtool
