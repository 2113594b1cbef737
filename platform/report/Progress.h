#pragma once
// The progress window of a print or of a PDF being written, told page by
// page. This layer (below the UI) shows no window of its own: the UI installs
// one at start-up; without it a print shows no progress.
#include <QString>

#include <functional>
#include <memory>

namespace qvreport {

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Page `number` (from 1) of `count` is about to be drawn.
    virtual void page(int number, int count) = 0;
};

// Opens the window of a job with that title; it closes when destroyed.
using ProgressFactory = std::function<std::unique_ptr<ProgressWindow>(const QString& title)>;

void installProgress(ProgressFactory factory);
// The installed window for a job, or null when none is installed.
std::unique_ptr<ProgressWindow> openProgress(const QString& title);

} // namespace qvreport
