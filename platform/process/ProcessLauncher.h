#pragma once
// Starting an outside program (a card agent, a document download program):
// a command line split into the program and its arguments, started detached
// in a working folder. An empty command starts nothing. The program installs
// the real launcher; tests install a RecordingLauncher.
#include <QString>
#include <QStringList>

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // True when the program was started.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

// QProcess::startDetached.
class DetachedLauncher final : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};

// The installed launcher (a DetachedLauncher when none is); not owned,
// null restores the default.
ProcessLauncher& currentLauncher();
void installLauncher(ProcessLauncher* launcher);

// Splits `comando` (quotes group words) and starts it through the installed
// launcher in `workingFolder`; false for an empty command or a failed start.
bool IniciaComando(const QString& comando, const QString& workingFolder);
