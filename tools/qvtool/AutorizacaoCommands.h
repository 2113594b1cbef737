#pragma once
namespace qvtool {
class CommandRegistry;
// Authorization and protocol query of notes (fiscal/services).
void registerAutorizacaoCommands(CommandRegistry& registry);
} // namespace qvtool
