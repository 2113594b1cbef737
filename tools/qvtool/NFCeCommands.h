#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// The NFC-e of a recorded sale of a program folder's databases (qvtool-ui).
void registerNFCeCommands(CommandRegistry& registry);
} // namespace qvtool
