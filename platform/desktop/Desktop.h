#pragma once
// Handing a web address to the desktop (the default browser). The program
// uses the system's; tests install a RecordingDesktop and read what was asked.
#include <QList>
#include <QUrl>

class Desktop {
public:
    virtual ~Desktop() = default;
    // True when the desktop took the address.
    virtual bool openUrl(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class SystemDesktop final : public Desktop {
public:
    bool openUrl(const QUrl& url) override;
};

// Keeps every address asked for and opens nothing.
class RecordingDesktop final : public Desktop {
public:
    bool openUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    QList<QUrl> urls;
};

// The installed desktop (the system's when none is); not owned, null
// restores the system's.
Desktop& currentDesktop();
void installDesktop(Desktop* desktop);
