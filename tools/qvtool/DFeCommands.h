#pragma once

namespace qvtool {

class CommandRegistry;

// The fiscal engine's base component and HTTPS exchange: service addresses
// from a services file, a manual POST with a client certificate.
void registerDFeCommands(CommandRegistry& registry);

} // namespace qvtool
