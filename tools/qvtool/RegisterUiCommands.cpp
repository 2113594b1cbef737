#include "tools/qvtool/AlertCommands.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ContabilidadeCommands.h"
#include "tools/qvtool/DANFeCommands.h"
#include "tools/qvtool/MovementSummaryCommands.h"
#include "tools/qvtool/NFCeCommands.h"
#include "tools/qvtool/OrderReceiptCommands.h"
#include "tools/qvtool/ShiftReportCommands.h"
#include "tools/qvtool/CardAgentCommands.h"

namespace qvtool {

// One line per library whose routines need Qt Gui or Widgets; each verb is
// also listed in UiVerbs.cpp.
void registerAllUiCommands(CommandRegistry& registry)
{
    registerAlertCommands(registry);
    registerDANFeCommands(registry);
    registerDANFCeCommands(registry);
    registerShiftReportCommands(registry);
    registerOrderReceiptCommands(registry);
    registerCardAgentCommands(registry);
    registerMovementSummaryCommands(registry);
    registerNFCeCommands(registry);
    registerContabilidadeCommands(registry);
}

} // namespace qvtool
