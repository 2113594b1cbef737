#pragma once
namespace qvtool {
class CommandRegistry;
// DANFE: the A4 DANFE of a note file written as PDF (qvtool-ui).
void registerDANFeCommands(CommandRegistry& registry);
} // namespace qvtool
