/*
 * Splits a command line and hands it to whichever launcher is installed, falling back to a static
 * DetachedLauncher, so callers need not know which one runs.
 */
#include "platform/process/ProcessLauncher.h"

#include <QProcess>

namespace {
ProcessLauncher* installed = nullptr;
} // namespace

bool DetachedLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    return process.startDetached();
}

ProcessLauncher& currentLauncher()
{
    static DetachedLauncher detached;
    return installed ? *installed : detached;
}

void installLauncher(ProcessLauncher* launcher) { installed = launcher; }

bool IniciaComando(const QString& comando, const QString& workingFolder)
{
    QStringList partes = QProcess::splitCommand(comando.trimmed());
    if (partes.isEmpty())
        return false;
    // takeFirst leaves only the arguments in `partes`: `"/opt/a b" -x` gives the program /opt/a b
    // and the one argument -x.
    const QString programa = partes.takeFirst();
    return currentLauncher().start(programa, partes, workingFolder);
}
