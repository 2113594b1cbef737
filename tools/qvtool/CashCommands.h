#pragma once

namespace qvtool {

class CommandRegistry;

// `ResumoTurno <shift> [file.htm]`: the shift summary of the current
// folder's databases, as 40-column lines or as the HTML page.
void registerCashCommands(CommandRegistry& registry);

} // namespace qvtool
