// The daily backup, the zip routines and the volumes of the accountant export.
#include "core/Backup.h"
#include "core/ui/BackupAoEncerrar.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DatabaseLocation.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The day the fixture's clock is set to. dayFolder() spells the same date out as text, so the two
// must change together.
const QDate kDia(2025, 3, 14);

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Runs a program; its standard output (and the exit code through `rc`).
QString run(const QString& program, const QStringList& args, int* rc = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Waits up to two minutes. A crash is reported as -1, apart from the exit codes of the program
    // itself.
    p.waitForFinished(120000);
    if (rc)
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Only the permission bits, without the file type. A missing file gives -1, so it fails a
// comparison with 0600 instead of passing unnoticed.
int mode(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The usual umask, so that a file made with the default mode would show it.
class UsualUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back because it is shared by
    // the whole process. Under 022 a plain new file gets 0644 and a folder 0755, so the 0600 and
    // 0700 the tests expect can only come from code that asks for them.
    UsualUmask() : old_(::umask(022)) {}
    ~UsualUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// Names inside a zip, sorted (the "unzip -Z1" listing).
QStringList entries(const fs::path& zip)
{
    QStringList names = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), q(zip)}).split('\n', Qt::SkipEmptyParts);
    // Sorted so that the comparisons do not depend on the order in which members were added.
    names.sort();
    return names;
}

bool zipTests(const fs::path& zip)
{
    int rc = -1;
    // Has unzip read each member and check it against its stored checksum, which a mere listing
    // would not do.
    run(QStringLiteral("unzip"), {QStringLiteral("-tq"), q(zip)}, &rc);
    return rc == 0;
}

// One member of a zip written to a file of its own.
fs::path extract(const fs::path& zip, const QString& member, const fs::path& into)
{
    // "-o" overwrites without asking; a question on the terminal would leave the run waiting until
    // its time limit. The path is returned even when unzip fails, with the failure already
    // recorded.
    int rc = -1;
    run(QStringLiteral("unzip"),
        {QStringLiteral("-o"), QStringLiteral("-q"), q(zip), member, QStringLiteral("-d"), q(into)}, &rc);
    EXPECT_EQ(rc, 0);
    return into / member.toStdString();
}

// "ok" when the SQLite file is sound; also the number of rows of a table.
std::string quickCheck(const fs::path& file, const char* countSql = nullptr, int* count = nullptr)
{
    // Opened read-only so that checking does not alter the copy. The rows of the check are joined,
    // so several damage messages, or none because the file did not open, both differ from "ok".
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string result;
    sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* r, int, char** v, char**) {
            *static_cast<std::string*>(r) += v[0] ? v[0] : "";
            return 0;
        },
        &result, nullptr);
    // The count is written only when the query gives a row; otherwise the caller's own starting
    // value remains.
    if (countSql && count)
        sqlite3_exec(
            db, countSql,
            [](void* c, int, char** v, char**) {
                *static_cast<int*>(c) = std::stoi(v[0]);
                return 0;
            },
            count, nullptr);
    sqlite3_close(db);
    return result;
}

// Each test gets fresh databases, a program folder of its own and a fixed day. SetUp builds them
// on SQLite; the client/server tests drop that set and call start() again with their server.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override { start(SqlEngine::SQLite); }

    void start(SqlEngine engine, const std::optional<qvtest::PostgresParams>& server = std::nullopt)
    {
        dbs = std::make_unique<qvtest::TestDatabases>(engine, server);
        qvtest::CreateProgramSchema(dm());
        // Backups, logs and data files are placed relative to the program folder, so it must point
        // at the temporary one before any test code runs.
        ProgramFolder::set(q(folder().path()));
        fs::create_directories(folder() / "qvd_log");
        // A table of the tests' own: its rows tell from which moment a copied database comes.
        dm().banco().Exec(QStringLiteral("create table backup_teste (n integer)"));
    }

    const qvtest::TestProgramFolder& folder() { return dbs->folder(); }
    Tdm& dm() { return dbs->dm(); }
    // Built anew on each call over the local database, so a value set through one temporary is
    // there for the backup to read later.
    PathSettings path() { return PathSettings(dm().dblocal); }
    fs::path dayFolder(const fs::path& base) { return base / "backup" / "bk-2025-03-14"; }
    // A document in the data folder (`dados` empty: the program folder's
    // "dados"), where the issuing writes it.
    void xml(const std::string& relative, const std::string& bytes = "<xml/>")
    {
        qvtest::writeFile(fs::path(PastaDeDados(QString()).toStdString()) / "xml" / relative, bytes);
    }

    std::unique_ptr<qvtest::TestDatabases> dbs;
    ClockOverride clock{kDia};
};

} // namespace

TEST_F(BackupTest, TheDayFolderGetsTheDatabaseAndTheXmlOfBothFolders)
{
    const fs::path base = folder() / "copias";
    path().set(PathField::BACKUP_Pasta, q(base));
    path().set(PathField::BACKUP_Copiar_XML, true);
    xml("nfe/3525-nfe.xml");
    // The extension is matched without regard to case. Of the four files under nfe two are taken:
    // the .txt has the wrong extension and the one in 2024 is in a subfolder.
    xml("nfe/3526-NFE.XML");
    xml("nfe/leia.txt");
    xml("nfe/2024/antiga-nfe.xml"); // subfolders are left out
    xml("nfce/3527-nfe.xml");
    dm().banco().Exec(QStringLiteral("insert into backup_teste values (1)"));

    // Set before the copy, since permissions are decided when the files and folders are made.
    UsualUmask umask;
    CopiaSeguranca();

    const fs::path day = dayFolder(base);
    EXPECT_EQ(entries(day / "backup_xml_nfe.zip"), (QStringList{"3525-nfe.xml", "3526-NFE.XML"}));
    // The shop's data: other accounts of the machine read none of it.
    for (const fs::path& f : {base, base / "backup", day})
        EXPECT_EQ(mode(f), 0700) << f;
    for (const char* zip : {"backup_dados.zip", "backup_xml_nfe.zip", "backup_xml_nfce.zip"})
        EXPECT_EQ(mode(day / zip), 0600) << zip;
    EXPECT_EQ(entries(day / "backup_xml_nfce.zip"), (QStringList{"3527-nfe.xml"}));
    EXPECT_EQ(entries(day / "backup_dados.zip"), (QStringList{"banco.db"}));
    for (const char* zip : {"backup_dados.zip", "backup_xml_nfe.zip", "backup_xml_nfce.zip"})
        EXPECT_TRUE(zipTests(day / zip)) << zip;
    int rows = 0;
    // Unpacks the database and opens it, proving that the zip holds a usable copy with the row
    // inserted above and not merely a file of the right name.
    const fs::path copy = extract(day / "backup_dados.zip", "banco.db", folder() / "restaurado");
    EXPECT_EQ(quickCheck(copy, "select count(*) from backup_teste", &rows), "ok");
    EXPECT_EQ(rows, 1);
}

TEST_F(BackupTest, ASecondRunOnTheSameDayLeavesOneSetFromTheLaterRun)
{
    const fs::path base = folder() / "copias";
    path().set(PathField::BACKUP_Pasta, q(base));
    path().set(PathField::BACKUP_Copiar_XML, true);
    xml("nfe/a.xml");
    // The first run leaves a zip of XML files and a database without rows, so both can be told
    // from what the second run writes.
    CopiaSeguranca();
    ASSERT_TRUE(fs::exists(dayFolder(base) / "backup_xml_nfe.zip"));

    dm().banco().Exec(QStringLiteral("insert into backup_teste values (2)"));
    path().set(PathField::BACKUP_Copiar_XML, false);
    CopiaSeguranca();

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dayFolder(base)))
        files.push_back(e.path().filename().string());
    // With XML copying now off, a leftover backup_xml_nfe.zip would mean that the first run's
    // files were kept beside the new ones.
    EXPECT_EQ(files, (std::vector<std::string>{"backup_dados.zip"}));
    int rows = 0;
    quickCheck(extract(dayFolder(base) / "backup_dados.zip", "banco.db", folder() / "r"),
               "select count(*) from backup_teste", &rows);
    // The row was inserted between the runs: 0 would be the first run's database, 1 is the
    // second's.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(fs::directory_iterator(base / "backup")->path().filename(), "bk-2025-03-14");
}

TEST_F(BackupTest, AnEmptyFolderSettingBacksUpUnderTheProgramFolder)
{
    path().clear(PathField::BACKUP_Pasta);
    CopiaSeguranca();
    EXPECT_TRUE(fs::exists(dayFolder(folder().path()) / "backup_dados.zip"));
    // XML copying is not turned on in this test, so only the database zip is made.
    EXPECT_FALSE(fs::exists(dayFolder(folder().path()) / "backup_xml_nfe.zip"));
}

TEST_F(BackupTest, AWriterInTheMiddleOfATransactionDoesNotSpoilTheCopy)
{
    for (int i = 0; i < 50; ++i)
        dm().banco().Exec(QStringLiteral("insert into backup_teste values (%1)").arg(i));
    // Another workstation writing: an open write transaction with pages of
    // its own, not committed while the backup runs.
    const std::string file = dbs->sharedParams().file.toStdString();
    // A raw connection beside the program's own, so that its transaction can stay open across the
    // backup call.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    sqlite3_busy_timeout(writer, 5000);
    // IMMEDIATE takes the write lock at once rather than at the first insert; the busy timeout
    // lets it wait up to five seconds for another holder.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<20000) "
                           "INSERT INTO backup_teste SELECT i FROM s",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    // The backup runs between the insert and the COMMIT. The live table then ends with 50 + 20000
    // = 20050 rows, but the copy must hold just the 50 that were committed when it was made.
    CopiaSeguranca();
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    int rows = 0;
    const fs::path copy = extract(dayFolder(folder().path()) / "backup_dados.zip", "banco.db", folder() / "r");
    EXPECT_EQ(quickCheck(copy, "select count(*) from backup_teste", &rows), "ok");
    EXPECT_EQ(rows, 50);
}

TEST_F(BackupTest, ClientServerModeZipsADumpThatPgRestoreReads)
{
    QV_REQUIRE_POSTGRES(server);
    // SetUp has already built an SQLite set. start() alone would construct the new set before
    // releasing the old one, and both would exist at once.
    dbs.reset();
    start(SqlEngine::PostgreSQL, server);
    dm().banco().Exec(QStringLiteral("insert into backup_teste values (7)"));

    CopiaSeguranca();

    const fs::path zip = dayFolder(folder().path()) / "backup_dados.zip";
    ASSERT_EQ(entries(zip), (QStringList{"banco.dump"}));
    const fs::path dump = extract(zip, "banco.dump", folder() / "r");
    int rc = -1;
    // Listing reads the archive's table of contents without a server. pg_restore refuses a plain
    // SQL script, so this also checks the dump's format.
    const QString listing = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), q(dump)}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(listing.contains(QStringLiteral("backup_teste"))) << listing.toStdString();
    const fs::path log = DailyLog::fileFor(kDia).toStdString();
    // The password must not reach the log. An empty one is left out because find() reports an
    // empty text as found at position 0, and without a log there is nothing to search.
    if (!server.password.empty() && fs::exists(log)) {
        EXPECT_EQ(qvtest::readFile(log).find(server.password), std::string::npos);
    }
}

TEST_F(BackupTest, WithoutPgDumpTheDataZipIsLeftOutAndTheLogSaysSo)
{
    QV_REQUIRE_POSTGRES(server);
    dbs.reset();
    start(SqlEngine::PostgreSQL, server);
    // PATH belongs to the whole process, so it is put back right after the call and before the
    // checks. EXPECT_NO_THROW does not leave the test, so a failure there still reaches the
    // restore.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", q(folder().path()).toUtf8()); // a folder without pg_dump
    EXPECT_NO_THROW(CopiaSeguranca());
    qputenv("PATH", oldPath);
    EXPECT_FALSE(fs::exists(dayFolder(folder().path()) / "backup_dados.zip"));
    const std::string log = qvtest::readFile(DailyLog::fileFor(kDia).toStdString());
    EXPECT_NE(log.find("PG_DUMP NAO ENCONTRADO"), std::string::npos) << log;
}

TEST_F(BackupTest, ClosingBacksUpOnlyWhenTheSettingIsOnAndNeverFails)
{
    // The setting has not been turned on yet: nothing is copied, and the connection stays open as
    // well.
    BackupAoEncerrar();
    EXPECT_FALSE(fs::exists(folder() / "backup"));
    EXPECT_TRUE(dm().dbdados.Connected());

    path().set(PathField::BACKUP_Automatico, true);
    BackupAoEncerrar();
    EXPECT_TRUE(fs::exists(dayFolder(folder().path()) / "backup_dados.zip"));
    EXPECT_FALSE(dm().dbdados.Connected()); // closed before the copy

    // A backup folder that cannot be made: the closing goes on, the log tells.
    qvtest::writeFile(folder() / "arquivo", "x");
    // The setting names a plain file, so no "backup" folder can be created beneath it. The failure
    // has to end up in the log and not in an exception that stops the closing.
    path().set(PathField::BACKUP_Pasta, q(folder() / "arquivo"));
    EXPECT_NO_THROW(BackupAoEncerrar());
    EXPECT_NE(qvtest::readFile(DailyLog::fileFor(kDia).toStdString()).find("FALHA NO BACKUP"), std::string::npos);
}

TEST(ZipVolumes, FilesGoIntoVolumesOfFiveHundred)
{
    qvtest::TestProgramFolder folder;
    const fs::path xml = folder / "xml";
    QStringList files;
    // 1001 files are two full volumes and one file over, so the limit is met exactly twice and the
    // numbering reaches 003.
    for (int i = 1; i <= 1001; ++i) {
        const fs::path f = xml / ("nota" + std::to_string(i) + ".xml");
        qvtest::writeFile(f, "<nota>" + std::to_string(i) + "</nota>");
        files << q(f);
    }
    UsualUmask umask;
    const QStringList volumes = CompactaEmVolumes(q(xml), QStringLiteral("xml"), files);
    ASSERT_EQ(volumes, (QStringList{q(xml / "xml_001.zip"), q(xml / "xml_002.zip"), q(xml / "xml_003.zip")}));
    const int expected[] = {500, 500, 1};
    for (int v = 0; v < 3; ++v) {
        const QStringList names = entries(volumes[v].toStdString());
        EXPECT_EQ(names.size(), expected[v]);
        EXPECT_TRUE(zipTests(volumes[v].toStdString()));
        EXPECT_EQ(mode(volumes[v].toStdString()), 0600);
        // The files are passed with their full paths, but only the bare names may appear inside
        // the zip.
        for (const QString& n : names)
            EXPECT_FALSE(n.contains('/')) << n.toStdString();
    }
    // The last file of the list is the one left over, so it must be alone in the third volume.
    EXPECT_TRUE(entries(volumes[2].toStdString()).contains(QStringLiteral("nota1001.xml")));

    // With no files there is no volume, and the target folder is not created either.
    EXPECT_TRUE(CompactaEmVolumes(q(folder / "vazio"), QStringLiteral("xml"), {}).isEmpty());
    EXPECT_FALSE(fs::exists(folder / "vazio"));

    // A file that cannot be read ends the run and leaves no empty volume.
    EXPECT_THROW(CompactaEmVolumes(q(folder.path()), QStringLiteral("falha"), {q(folder / "nao-existe.xml")}),
                 qvzip::ZipError);
    EXPECT_FALSE(fs::exists(folder / "falha_001.zip"));
}

TEST(ZipVolumes, DeletingByMaskTakesOnlyMatchingFilesOfTheFolder)
{
    qvtest::TestProgramFolder folder;
    // B.DBK shows that the mask ignores case, c.dat that other extensions stay, and sub/d.dbk that
    // subfolders are not entered.
    for (const char* f : {"a.dbk", "B.DBK", "c.dat", "sub/d.dbk"})
        qvtest::writeFile(folder / f, "x");
    ApagaArquivosMascara(q(folder.path()), QStringLiteral("*.dbk"));
    EXPECT_FALSE(fs::exists(folder / "a.dbk"));
    EXPECT_FALSE(fs::exists(folder / "B.DBK"));
    EXPECT_TRUE(fs::exists(folder / "c.dat"));
    EXPECT_TRUE(fs::exists(folder / "sub/d.dbk"));
}
