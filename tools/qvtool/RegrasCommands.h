#pragma once

namespace qvtool {

class CommandRegistry;

// The business-rule check of a note.
void registerRegrasCommands(CommandRegistry& registry);

} // namespace qvtool
