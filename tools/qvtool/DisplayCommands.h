#pragma once

namespace qvtool {

class CommandRegistry;

// The display vocabulary, the status texts, the display columns of grids and
// print-outs, and the schema manifest's DDL.
void registerDisplayCommands(CommandRegistry& registry);

} // namespace qvtool
