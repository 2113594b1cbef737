#pragma once
#include <QString>

// The workstation's name as the shop knows it: the host name without its
// domain, in capitals, at most 15 characters (the old network names that
// identify a workstation in logs, shift keys and work-table rows were
// upper case and at most that long), as it was when the program started.
QString NomeDoComputador();

// Fixes the workstation's name for a scope (tests: printed headers, logs).
class ComputerNameOverride {
public:
    explicit ComputerNameOverride(const QString& name);
    ~ComputerNameOverride();
    ComputerNameOverride(const ComputerNameOverride&) = delete;
    ComputerNameOverride& operator=(const ComputerNameOverride&) = delete;

private:
    QString previous_;
    bool hadPrevious_ = false;
};
