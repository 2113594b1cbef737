#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// The operator's alerts, shown and answered with a key (qvtool-ui).
void registerAlertCommands(CommandRegistry& registry);
} // namespace qvtool
