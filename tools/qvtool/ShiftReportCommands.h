#pragma once

namespace qvtool {

class CommandRegistry;

// `ResumoTurnoPDF <program folder> <shift> <out.pdf>` (qvtool-ui).
void registerShiftReportCommands(CommandRegistry& registry);

} // namespace qvtool
