#pragma once

namespace qvtool {
class CommandRegistry;
// The LAN file protocol's request lines and tags, the network probes and
// the certificate store's expiry.
void registerLanCommands(CommandRegistry& registry);
} // namespace qvtool
