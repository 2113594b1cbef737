// qvtool-ui <routine> [arguments...]: the same routines as qvtool plus those
// that need Qt Gui or Widgets; qvtool starts it for the latter. Without a
// display the windows are made on the offscreen platform.
#include "core/FusoHorarioDoProcesso.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/StandardStreams.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv)
{
    qvplatform::AjustaAlocadorDoProcesso();
    FixaFusoHorarioDoProcesso();
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qvtool::CommandRegistry registry;
    qvtool::registerAllCommands(registry);
    qvtool::registerAllUiCommands(registry);
    return qvtool::runOnStandardStreams(registry, qvtool::Args(argv + 1, argv + argc));
}
