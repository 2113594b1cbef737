#pragma once

namespace qvtool {
class CommandRegistry;
// The LAN file protocol's request lines and tags and the network probes
// (qvtool-ui).
void registerLanCommands(CommandRegistry& registry);
} // namespace qvtool
