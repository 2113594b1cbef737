// The application object some routines want (sockets, timers).
#include "tools/qvtool/CommandRegistry.h"

#include <QCoreApplication>

namespace qvtool {

// Qt keeps the object as its instance: no leak, whatever the analyser sees.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "qvtool";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

} // namespace qvtool
