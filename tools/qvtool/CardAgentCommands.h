#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// The card agents: the Payer Checkout request bodies and one sale through
// the file-exchange card program (qvtool-ui).
void registerCardAgentCommands(CommandRegistry& registry);
} // namespace qvtool
