// qvtool <routine> [arguments...]: prints the routine's result on one line,
// so that formats can be checked from the shell. Routines that need Qt Gui
// or Widgets are handed to qvtool-ui, so this program loads no GUI library.
#include "tools/qvtool/CommandRegistry.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "tools/qvtool/HandOff.h"

#include <iostream>

int main(int argc, char** argv)
{
    qvplatform::AjustaAlocadorDoProcesso();
    qvtool::CommandRegistry registry;
    qvtool::registerAllCommands(registry);
    qvtool::registerHandOffs(registry, qvtool::uiProgramBesideThisOne());
    qvtool::Args args(argv + 1, argv + argc);
    return registry.dispatch(args, std::cout, std::cerr);
}
