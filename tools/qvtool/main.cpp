// qvtool <routine> [arguments...]: prints the routine's result on one line,
// so that formats can be checked from the shell. Routines that need Qt Gui
// or Widgets are handed to qvtool-ui, so this program loads no GUI library.
#include "core/FusoHorarioDoProcesso.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/HandOff.h"
#include "tools/qvtool/StandardStreams.h"

int main(int argc, char** argv)
{
    qvplatform::AjustaAlocadorDoProcesso();
    FixaFusoHorarioDoProcesso();
    qvtool::CommandRegistry registry;
    qvtool::registerAllCommands(registry);
    qvtool::registerHandOffs(registry);
    return qvtool::runOnStandardStreams(registry, qvtool::Args(argv + 1, argv + argc));
}
