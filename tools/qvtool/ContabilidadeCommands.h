#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// The accountant export of a month of a program folder's databases (qvtool-ui).
void registerContabilidadeCommands(CommandRegistry& registry);
} // namespace qvtool
