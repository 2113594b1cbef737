#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {

// Registers every verb of uiVerbs() as handed over: running it replaces this
// process with qvtool-ui next to this program, given the same verb and
// arguments (its output and exit code are the verb's own).
void registerHandOffs(CommandRegistry& registry);

} // namespace qvtool
