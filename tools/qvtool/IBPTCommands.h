#pragma once
// The IBPT tax-burden table and the number-voiding files from the shell.
namespace qvtool {

class CommandRegistry;
void registerIBPTCommands(CommandRegistry& registry);

} // namespace qvtool
