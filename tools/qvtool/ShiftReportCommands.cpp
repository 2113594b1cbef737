// The shift summary report of a program folder's databases, written as PDF.
#include "tools/qvtool/ShiftReportCommands.h"

#include "printing/ui/ResumoTurno.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

namespace qvtool {

void registerShiftReportCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "ResumoTurnoPDF", documentFileCommand(SalvarResumoTurnoPDF));
}

} // namespace qvtool
