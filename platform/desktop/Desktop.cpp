/*
 * Opens addresses through whichever desktop is installed at the time of the call, with one shared
 * system desktop as the fallback.
 */
#include "platform/desktop/Desktop.h"

#include <QDesktopServices>

namespace {
Desktop* installed = nullptr;
} // namespace

bool SystemDesktop::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

Desktop& currentDesktop()
{
    static SystemDesktop system;
    return installed ? *installed : system;
}

void installDesktop(Desktop* desktop) { installed = desktop; }
