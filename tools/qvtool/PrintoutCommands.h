#pragma once
namespace qvtool {
class CommandRegistry;
// TextoImpressao: the print-outs' text rules.
void registerPrintoutCommands(CommandRegistry& registry);
} // namespace qvtool
