#pragma once
namespace qvtool {
class CommandRegistry;
// Events about a note (fiscal/services): cancellation and correction letter.
void registerEventoCommands(CommandRegistry& registry);
} // namespace qvtool
