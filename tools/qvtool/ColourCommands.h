#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// Colour texts of the shop's tables (qvtool-ui: system colours come from the
// palette).
void registerColourCommands(CommandRegistry& registry);
} // namespace qvtool
