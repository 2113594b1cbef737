#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {

// A shop's devices tried without the windows: the ABECS pin pad on a port
// and the label scales' item files of a program folder (qvtool-ui).
void registerDeviceCommands(CommandRegistry& registry);

} // namespace qvtool
