/*
 * Writes the shop's database to a single target file, by one of two routes. The SQLite route opens
 * both files and drives the engine's backup interface page by page into the target, then sets the
 * target's journal mode. The PostgreSQL route runs the external pg_dump program and waits for it
 * to end. Both report failure by throwing EInOutError with the text of the engine or program.
 */
#include "core/DatabaseSnapshot.h"

#include "core/EInOutError.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sqlite3.h>

#include <memory>

namespace {

// Lets unique_ptr close the connection on every way out, including the throws below.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const QString& file, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    // SQLite may hand back a connection even when opening fails, so it is owned before rc is
    // tested and gets closed by the throw. db is null only when none could be allocated, and then
    // the message comes from the code alone.
    SqliteHandle handle(db);
    if (rc != SQLITE_OK)
        throw EInOutError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                              .arg(file, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
    sqlite3_busy_timeout(db, 30000);
    return handle;
}

QString sqliteError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The database name as a connection string, so a name holding "=" or a URI
// prefix stays a name.
QString conninfoDatabase(QString name)
{
    // Backslashes are doubled first: in the other order the backslash put before a quote would be
    // doubled too, and the quote would end the value. A name such as o'x becomes dbname='o\'x'.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    name.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QStringLiteral("dbname='") + name + QLatin1Char('\'');
}

} // namespace

void DatabaseSnapshot::copySqlite(const QString& source, const QString& target)
{
    if (!QFile::exists(source))
        throw EInOutError(QStringLiteral("Banco de dados não encontrado: %1").arg(source));
    // Opened without the create flag, so reading can never leave an empty database at the source
    // path.
    SqliteHandle from = openSqlite(source, SQLITE_OPEN_READONLY);
    SqliteHandle to = openSqlite(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        throw EInOutError(QStringLiteral("Erro na cópia do banco de dados: %1").arg(sqliteError(to.get())));
    // All pages in one step: the copy reads one snapshot of the source.
    int rc;
    do {
        // Busy and locked are passing states, and the same backup object can be stepped again
        // after them, so the loop sleeps and retries until the step is done or fails for another
        // reason.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EInOutError(
            QStringLiteral("Erro na cópia do banco de dados: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    // A copy of a WAL database would still say WAL; one file needs a journal.
    if (sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EInOutError(QStringLiteral("Erro na cópia do banco de dados: %1").arg(sqliteError(to.get())));
}

QString DatabaseSnapshot::pgDumpProgram() { return QStandardPaths::findExecutable(QStringLiteral("pg_dump")); }

void DatabaseSnapshot::dumpPostgres(const DatabaseParams& params, const QString& target)
{
    const QString program = pgDumpProgram();
    if (program.isEmpty())
        throw EInOutError(QStringLiteral("Programa pg_dump não encontrado"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), params.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(params.connectTimeoutSeconds));
    QProcess dump;
    dump.setProcessEnvironment(env);
    // Error output is joined to normal output, so the single read below holds what pg_dump
    // complained about.
    dump.setProcessChannelMode(QProcess::MergedChannels);
    // Arguments go as a list without a shell, so spaces in a path need no quoting. With
    // --no-password the program fails instead of waiting for typed input, which would block the
    // unlimited wait below.
    dump.start(program,
               {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                QStringLiteral("--host=") + params.host, QStringLiteral("--port=") + QString::number(params.port),
                QStringLiteral("--username=") + params.user, QStringLiteral("--file=") + target,
                QStringLiteral("--dbname=") + conninfoDatabase(params.database)});
    // The -1 lifts Qt's default limit of 30 seconds, which a large dump can exceed.
    const bool finished = dump.waitForStarted() && dump.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(dump.readAll()).trimmed();
    // When the program never started there is no output, and the text then comes from QProcess
    // itself.
    if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        throw EInOutError(QStringLiteral("Erro no pg_dump do banco de dados: %1")
                              .arg(output.isEmpty() ? dump.errorString() : output));
}
