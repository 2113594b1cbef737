#pragma once

namespace qvtool {
class CommandRegistry;
// The LAN file protocol's request lines and tags, the network probes and
// the certificate store's expiry.
void registerLanCommands(CommandRegistry& registry);
// Sockets want an application object: makes one when there is none. It
// lives as long as the process: one destroyed among the static objects at
// exit outlives Qt's own and crashes.
void ensureApplication();
} // namespace qvtool
