/*
 * Turns each start into one line of text; destruction brings back the default launcher, even if
 * another was installed before.
 */
#include "platform/process/RecordingLauncher.h"

RecordingLauncher::RecordingLauncher() { installLauncher(this); }

RecordingLauncher::~RecordingLauncher() { installLauncher(nullptr); }

bool RecordingLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    started << (QStringList{program} + arguments).join(QLatin1Char(' ')) + QStringLiteral(" @") + workingFolder;
    return answer;
}
