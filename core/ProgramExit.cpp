/*
 * The request stays set after the loop ends until clearProgramExitRequest() resets it, and one
 * made before runProgramLoop() does not keep exec() from starting.
 */
#include "core/ProgramExit.h"

#include <QCoreApplication>

namespace {
bool requested = false;
bool programLoopRunning = false;
} // namespace

void requestProgramExit()
{
    requested = true;
    if (programLoopRunning)
        QCoreApplication::exit(0);
}

bool programExitRequested() { return requested; }

void clearProgramExitRequest() { requested = false; }

int runProgramLoop()
{
    programLoopRunning = true;
    const int result = QCoreApplication::exec();
    programLoopRunning = false;
    return result;
}
