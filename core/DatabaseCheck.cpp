#include "core/DatabaseCheck.h"

#include "core/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <memory>

namespace {

// Checks on the connection already open, so it judges the file as REINDEX left it. An empty string
// means no problems; otherwise there is one problem per line.
QString quickCheck(Database& db)
{
    const RowSet rs = db.Select(QStringLiteral("PRAGMA quick_check"));
    QStringList problems;
    for (const Row& r : rs.rows) {
        const QString line = r.value(0).toString();
        if (line.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
            problems << line;
    }
    return problems.join(u'\n');
}

struct FechaConexaoDaVerificacao {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// PRAGMA quick_check's lines other than "ok", read on a connection of the
// engine's own: one of the data layer would set the file up for use (journal
// mode, functions), which a check has no business doing, and the start pays
// for each connection it opens.
QString quickCheck(const QString& file)
{
    if (!QFileInfo::exists(file))
        throw EDatabaseError(QStringLiteral("Banco de dados não encontrado: %1").arg(file));
    sqlite3* aberto = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &aberto, SQLITE_OPEN_READWRITE, nullptr);
    // Takes ownership before rc is tested: SQLite usually hands back a handle even when opening
    // fails, and it must still be closed. The handle is null only when none could be allocated,
    // hence sqlite3_errstr below.
    const std::unique_ptr<sqlite3, FechaConexaoDaVerificacao> db(aberto);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                                 .arg(file, QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc))));
    sqlite3_busy_timeout(db.get(), 5000);
    QStringList problems;
    const auto linha = [](void* destino, int colunas, char** valores, char**) {
        const QString texto = colunas > 0 && valores[0] ? QString::fromUtf8(valores[0]) : QString();
        if (texto.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            *static_cast<QStringList*>(destino) << texto;
        // Any other value would make sqlite3_exec stop and return SQLITE_ABORT.
        return 0;
    };
    if (sqlite3_exec(db.get(), "PRAGMA quick_check", linha, &problems, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db.get())));
    return problems.join(u'\n');
}

DatabaseParams existing(const QString& file)
{
    // Without createIfMissing = false, a wrong path could yield a new empty database that passes
    // as healthy.
    DatabaseParams p = DatabaseParams::sqlite(file, false);
    p.busyTimeoutMs = 5000;
    return p;
}

void report(const std::function<void(int)>& fn, int percent)
{
    if (fn)
        fn(percent);
}

void moveAside(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so an earlier leftover goes first. It goes even when
    // `from` is missing: an old "-wal" must not stay beside a newer damaged file.
    QFile::remove(to);
    if (QFile::exists(from) && !QFile::rename(from, to))
        throw EDatabaseError(QStringLiteral("Não foi possível mover %1").arg(from));
}

} // namespace

DatabaseCheck::Result DatabaseCheck::Check(const QString& file, const Progress& progress)
{
    Result r;
    report(progress.verify, 0);
    try {
        r.message = quickCheck(file);
        r.ok = r.message.isEmpty();
    } catch (const EDatabaseError& e) {
        r.message = e.message();
    }
    report(progress.verify, 100);
    return r;
}

DatabaseCheck::Result DatabaseCheck::Repair(const QString& file, const Progress& progress)
{
    Result r;
    report(progress.repair, 0);
    // Reports 100 on every way out, the early return after REINDEX included.
    const auto done = qScopeGuard([&] { report(progress.repair, 100); });
    try {
        {
            // Lives in its own block so that it is destroyed before the files are renamed.
            Database db(QStringLiteral("reparo"));
            db.Open(existing(file));
            try {
                db.Exec(QStringLiteral("REINDEX"));
            } catch (const EDatabaseError&) {
                // Damage beyond the indexes: the copy below is the way out.
            }
            report(progress.repair, 50);
            r.message = quickCheck(db);
            if (r.message.isEmpty()) {
                r.ok = r.repaired = true;
                return r;
            }
            const QString fresh = file + QStringLiteral(".novo");
            // VACUUM INTO refuses a target that already has content, such as one left by an
            // interrupted repair.
            QFile::remove(fresh);
            // Quotes in the path are doubled for the SQL literal: d'or.db gives 'd''or.db.novo'. A
            // failure here throws before any file has been moved.
            db.Exec(QStringLiteral("VACUUM INTO '%1'").arg(QString(fresh).replace(u'\'', QStringLiteral("''"))));
        }
        // The old file's WAL belongs to it alone: it must not meet the copy.
        const QString damaged = file + QStringLiteral(".danificado");
        moveAside(file, damaged);
        moveAside(file + QStringLiteral("-wal"), damaged + QStringLiteral("-wal"));
        moveAside(file + QStringLiteral("-shm"), damaged + QStringLiteral("-shm"));
        if (!QFile::rename(file + QStringLiteral(".novo"), file))
            throw EDatabaseError(QStringLiteral("Não foi possível substituir %1").arg(file));
        const Result after = Check(file);
        r.ok = after.ok;
        r.repaired = after.ok;
        r.message = after.message;
    } catch (const EDatabaseError& e) {
        r.ok = false;
        r.message = e.message();
    }
    return r;
}

DatabaseCheck::Result DatabaseCheck::CheckAndRepair(const QString& file, const Progress& progress)
{
    Result r = Check(file, progress);
    if (r.ok)
        return r;
    return Repair(file, progress);
}
