/*
 * Keeps the installed factory of progress windows and calls it for each job; without one,
 * openProgress gives null and renderDocument draws on silently.
 */
#include "platform/report/Progress.h"

namespace qvreport {

namespace {

ProgressFactory& progressFactory()
{
    static ProgressFactory factory;
    return factory;
}

} // namespace

void installProgress(ProgressFactory factory) { progressFactory() = std::move(factory); }

std::unique_ptr<ProgressWindow> openProgress(const QString& title)
{
    return progressFactory() ? progressFactory()(title) : nullptr;
}

} // namespace qvreport
