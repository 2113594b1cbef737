#pragma once
#include "platform/process/ProcessLauncher.h"

// Fake for tests: installs itself while alive and records every start as
// "<program> <arguments...> @<working folder>"; starts nothing.
class RecordingLauncher final : public ProcessLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override;

    QStringList started;
    bool answer = true; // what start() reports
};
