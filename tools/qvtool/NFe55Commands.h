#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {
// The NF-e (model 55) of a document of a program folder's databases (qvtool-ui).
void registerNFe55Commands(CommandRegistry& registry);
} // namespace qvtool
