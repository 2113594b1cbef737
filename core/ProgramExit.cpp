#include "core/ProgramExit.h"

#include <QCoreApplication>

namespace {
bool requested = false;
} // namespace

void requestProgramExit()
{
    requested = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

bool programExitRequested() { return requested; }

void clearProgramExitRequest() { requested = false; }
