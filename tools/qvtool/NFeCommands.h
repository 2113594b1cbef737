#pragma once

namespace qvtool {

class CommandRegistry;

// The NF-e model routines (text form of a note, list of its properties).
void registerNFeCommands(CommandRegistry& registry);

} // namespace qvtool
