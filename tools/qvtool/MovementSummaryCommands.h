#pragma once

namespace qvtool {

class CommandRegistry;

// `ResumoMovimentoHTML <d1> <d2> <file>` (qvtool-ui): the period's movement
// summary of the program folder in the current directory.
void registerMovementSummaryCommands(CommandRegistry& registry);

} // namespace qvtool
