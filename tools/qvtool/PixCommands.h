/*
 * Declares the function that adds the PIX key routine.
 */
#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
void registerPixCommands(CommandRegistry& registry);
}
