#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// A supplier's NF-e read as the purchase it becomes (qvtool-ui: the routine
// lives in the products library).
void registerCompraCommands(CommandRegistry& registry);
} // namespace qvtool
