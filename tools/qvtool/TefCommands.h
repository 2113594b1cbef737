#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
void registerTefCommands(CommandRegistry& registry);
}
