/*
 * Adds the verbs that need the heavier Qt modules to a registry, one library per call, so that the
 * plain tool's registration does not have to link them. A call here is only half of a new verb's
 * wiring, the other half being its entry in the verb list.
 */
#include "tools/qvtool/AlertCommands.h"
#include "tools/qvtool/ColourCommands.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/CompraCommands.h"
#include "tools/qvtool/ContabilidadeCommands.h"
#include "tools/qvtool/DANFeCommands.h"
#include "tools/qvtool/DemoCommands.h"
#include "tools/qvtool/DeviceCommands.h"
#include "tools/qvtool/MovementSummaryCommands.h"
#include "tools/qvtool/NFCeCommands.h"
#include "tools/qvtool/NFe55Commands.h"
#include "tools/qvtool/OrderReceiptCommands.h"
#include "tools/qvtool/ShiftReportCommands.h"
#include "tools/qvtool/CardAgentCommands.h"
#include "tools/qvtool/LanCommands.h"
#include "tools/qvtool/MakerCommands.h"

namespace qvtool {

// One line per library whose routines need Qt Gui, Widgets or Network; each
// verb is also listed in UiVerbs.cpp.
void registerAllUiCommands(CommandRegistry& registry)
{
    registerAlertCommands(registry);
    registerColourCommands(registry);
    registerDANFeCommands(registry);
    // No include carries this function's name: its declaration arrives through one of the other
    // headers, so check this call before dropping an include.
    registerDANFCeCommands(registry);
    // ResumoTurnoPDF is built by documentFileCommand, which opens both databases for the length of
    // one run and closes them when the routine returns.
    registerShiftReportCommands(registry);
    registerOrderReceiptCommands(registry);
    registerCardAgentCommands(registry);
    registerMovementSummaryCommands(registry);
    registerNFCeCommands(registry);
    registerNFe55Commands(registry);
    registerContabilidadeCommands(registry);
    registerLanCommands(registry);
    registerMakerCommands(registry);
    registerCompraCommands(registry);
    registerDemoCommands(registry);
    registerDeviceCommands(registry);
}

} // namespace qvtool
