/*
 * Starts a throwaway cupsd for the print tests and reads back what its queues printed. The
 * constructor builds the folder tree, writes both configuration files and the backend script,
 * starts the process and polls the port. running_ turns true only once a connection succeeds, and
 * a failed step leaves its reason in failure_ instead of throwing. After that, addPrinter creates
 * a queue whose device URI carries its capture folder, the backend drops each job there, and
 * waitForJobs picks the files up. The folder is the only channel between the backend and the test.
 */
#include "tests/support/CupsTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

namespace qvtest {

namespace {

// CUPS runs a backend without arguments to list its devices, and with job id, user, title, copies,
// options and an optional file to print; without the file the document comes on standard input.
// The bytes go to a .tmp name and the rename to .bin comes last, after .meta is written. A reader
// that sees job-7.bin can therefore count on a complete document with its job-7.meta beside it.
const char* const kBackend = R"(#!/bin/sh
# Capture backend of the test scheduler: the job's bytes and its title,
# copies and user next to them, under the folder of the device URI.
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Captura de testes"'
  exit 0
fi
dir="${DEVICE_URI#capture:}"
out="$dir/job-$1"
if [ -n "$6" ]; then cat "$6" > "$out.tmp"; else cat > "$out.tmp"; fi
printf '%s\n%s\n%s\n' "$3" "$4" "$2" > "$out.meta"
mv "$out.tmp" "$out.bin"
exit 0
)";

// Replaces the whole file and reports a short write as failure. Empty permissions mean that the
// file keeps the ones it was created with.
bool writeFile(const QString& name, const QByteArray& text, QFileDevice::Permissions perms = {})
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return perms == QFileDevice::Permissions() || f.setPermissions(perms);
}

// Port 0 makes the system choose an unused port. The probe closes when the function returns, which
// releases the number for cupsd to listen on. A result of 0 means that not even the probe could
// listen.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

CupsTestServer::CupsTestServer()
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo(cupsd).isExecutable()) {
        failure_ = QStringLiteral("cupsd não instalado");
        return;
    }
    auto dir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qv-cups-XXXXXX"));
    if (!dir->isValid()) {
        failure_ = QStringLiteral("pasta temporária");
        return;
    }
    folder_ = dir->path();
    // The shared_ptr<void> still remembers how to delete a QTemporaryDir, so the folder is removed
    // along with this object. Members are destroyed after the destructor's body, hence cupsd has
    // been stopped by then.
    dirHolder_ = dir;
    // QTemporaryDir creates its folder for the owner alone. Mode 0755 lets processes running as
    // the `lp` user reach the files below it.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                       | QFileDevice::ExeOther);
    for (const char* sub : {"bin/backend", "bin/filter", "bin/daemon", "bin/notifier", "bin/cgi-bin", "spool", "tmp",
                            "cache", "state", "log", "capture", "ppd"})
        QDir(folder_).mkpath(QString::fromLatin1(sub));
    // The scheduler starts every backend through its helper cups-exec.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"), folder_ + "/bin/daemon/cups-exec");
    port_ = freePort();
    // A job that fails is dropped at once, with no retries and without stopping the queue for the
    // next test. Authentication is off and the policy denies nobody, so lpadmin works without a
    // password prompt.
    const QString conf = QStringLiteral("Listen 127.0.0.1:%1\n"
                                        "LogLevel warn\n"
                                        "Browsing Off\n"
                                        "WebInterface No\n"
                                        "DefaultAuthType None\n"
                                        "ErrorPolicy abort-job\n"
                                        "JobRetryLimit 0\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(port_);
    // arg() replaces every %1, so all the working paths land in the private folder; only DataDir
    // points at the installed CUPS data.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "ServerBin %1/bin\n"
                                         "DataDir /usr/share/cups\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "User lp\nGroup lp\nSystemGroup root\n"
                                         "Sandboxing Relaxed\n"
                                         "FileDevice No\n")
                              .arg(folder_);
    if (!writeFile(folder_ + "/cupsd.conf", conf.toUtf8()) || !writeFile(folder_ + "/cups-files.conf", files.toUtf8())
        || !writeFile(folder_ + "/bin/backend/capture", kBackend,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        failure_ = QStringLiteral("arquivos de configuração");
        return;
    }
    qputenv("CUPS_SERVER", address().toUtf8());
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    cupsd_->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), folder_ + "/cupsd.conf", QStringLiteral("-s"),
                          folder_ + "/cups-files.conf"});
    if (!cupsd_->waitForStarted(10000)) {
        failure_ = QStringLiteral("cupsd não iniciou");
        return;
    }
    // The process having started does not mean that it listens yet, so the port is tried for up to
    // 20 seconds. A cupsd that exits early, for example over a rejected configuration, ends the
    // wait at once.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        if (s.waitForConnected(200)) {
            running_ = true;
            return;
        }
        if (cupsd_->state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    QFile log(folder_ + "/log/error_log");
    log.open(QIODevice::ReadOnly);
    failure_ = QStringLiteral("cupsd não respondeu: ") + QString::fromUtf8(cupsd_->readAll() + log.readAll());
}

CupsTestServer::~CupsTestServer()
{
    // cupsd_ is null when the constructor gave up before starting it. A polite terminate gets ten
    // seconds before the kill.
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
    }
}

QString CupsTestServer::address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

bool CupsTestServer::addPrinter(const QString& name)
{
    if (!running_)
        return false;
    QDir(folder_).mkpath("capture/" + name);
    // Adds write access for others to whatever bits mkpath gave the capture folder.
    QFile::setPermissions(folder_ + "/capture/" + name,
                          QFile::permissions(folder_ + "/capture/" + name) | QFileDevice::WriteOther);
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    // The URI scheme selects the backend program: "capture:/tmp/x/capture/P1" runs
    // bin/backend/capture, which strips the prefix and writes to that folder. Placed after -p, -E
    // enables the queue and makes it accept jobs.
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-h"), address(), QStringLiteral("-p"), name, QStringLiteral("-v"),
                   "capture:" + folder_ + "/capture/" + name, QStringLiteral("-E")});
    lpadmin.waitForFinished(30000);
    if (lpadmin.exitStatus() != QProcess::NormalExit || lpadmin.exitCode() != 0) {
        failure_ = QStringLiteral("lpadmin: ") + QString::fromUtf8(lpadmin.readAll());
        return false;
    }
    return true;
}

// A timeout is not an error: the jobs found so far are returned, so callers must check the size.
// There may also be more than `count`, because every captured job of the printer is listed,
// including those of earlier calls. The folder is read at least once, even with a timeout of zero.
std::vector<CupsTestServer::Job> CupsTestServer::waitForJobs(const QString& printer, int count, int timeoutMs) const
{
    const QDir dir(folder_ + "/capture/" + printer);
    const QDeadlineTimer deadline(timeoutMs);
    QStringList done;
    do {
        // The names sort as text, so job-10.bin comes before job-9.bin.
        done = dir.entryList({QStringLiteral("job-*.bin")}, QDir::Files, QDir::Name);
        if (done.size() >= count)
            break;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    std::vector<Job> jobs;
    for (const QString& name : done) {
        Job job;
        job.file = dir.filePath(name);
        QFile bin(job.file);
        bin.open(QIODevice::ReadOnly);
        job.bytes = bin.readAll();
        QFile meta(dir.filePath(QString(name).replace(QLatin1String(".bin"), QLatin1String(".meta"))));
        meta.open(QIODevice::ReadOnly);
        // The script writes title, copies and user, one a line. value() gives an empty string for
        // a missing line, which turns into zero copies.
        const QStringList lines = QString::fromUtf8(meta.readAll()).split(QLatin1Char('\n'));
        job.title = lines.value(0);
        job.copies = lines.value(1).toInt();
        jobs.push_back(job);
    }
    return jobs;
}

} // namespace qvtest
