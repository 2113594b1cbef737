#pragma once

namespace qvtool {
class CommandRegistry;
// The maker's services: the time key, the postal-code and product lookups
// and the NCM history (rows printed, no form).
void registerMakerCommands(CommandRegistry& registry);
} // namespace qvtool
