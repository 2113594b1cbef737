// qvtool <routine> [arguments...]: prints the routine's result on one line,
// so that formats can be checked from the shell.
#include "tools/qvtool/CommandRegistry.h"

#include <iostream>

int main(int argc, char** argv)
{
    qvtool::CommandRegistry registry;
    qvtool::registerAllCommands(registry);
    qvtool::Args args(argv + 1, argv + argc);
    return registry.dispatch(args, std::cout, std::cerr);
}
