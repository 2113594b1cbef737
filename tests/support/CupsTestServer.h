#pragma once
// A private CUPS scheduler for print tests: cupsd with every file in the
// test's folder, listening on a free port of 127.0.0.1, and raw queues whose
// backend (a script in the private ServerBin) captures each job's bytes,
// title and copies, since a file: device drops raw jobs. cupsd refuses to
// run its backends as root: it runs as root itself with `User lp`, and the
// capture backend is made private (mode 0700) so it runs as root too.
//
// Call before any printer query of the process: the constructor sets
// CUPS_SERVER, which the CUPS library reads once. Tests skip without cupsd,
// or fail in CI (QV_CUPS_REQUIRED=1).
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QProcess;

namespace qvtest {

class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // True when the scheduler answers; otherwise why not.
    bool running() const { return running_; }
    const QString& failure() const { return failure_; }
    QString address() const;

    // A raw queue named `name` capturing into the server's folder.
    bool addPrinter(const QString& name);

    struct Job {
        QByteArray bytes;
        QString title;
        int copies = 0;
        QString file; // the captured document
    };
    // The jobs captured for a printer, waiting up to `timeoutMs` for `count`.
    std::vector<Job> waitForJobs(const QString& printer, int count, int timeoutMs = 30000) const;

private:
    QString folder_;
    int port_ = 0;
    bool running_ = false;
    QString failure_;
    std::unique_ptr<QProcess> cupsd_;
    std::shared_ptr<void> dirHolder_;
};

#define QV_REQUIRE_CUPS(server) \
    do { \
        if (!(server).running()) { \
            if (qgetenv("QV_CUPS_REQUIRED") == "1") \
                FAIL() << "CUPS test server: " << (server).failure().toStdString(); \
            GTEST_SKIP() << "CUPS test server: " << (server).failure().toStdString(); \
        } \
    } while (0)

} // namespace qvtest
