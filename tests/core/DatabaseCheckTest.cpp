// Checking and repairing the embedded database files.
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// Leaves a closed database of 3000 rows, with a running from K00000 to K02999 and indexed by
// ix_t_a, so that the callers can work on its raw bytes.
QString makeDatabase(const qvtest::TestProgramFolder& folder)
{
    const QString file = QString::fromStdString((folder / "dblocal.db").string());
    Database db(QStringLiteral("dblocal"));
    db.Open(DatabaseParams::sqlite(file));
    db.Exec(QStringLiteral("create table t (a varchar(10), b integer)"));
    db.Exec(QStringLiteral("create index ix_t_a on t (a)"));
    // One transaction around the loop spares SQLite a separate commit for each of the 3000
    // inserts.
    db.StartTransaction();
    for (int i = 0; i < 3000; ++i)
        db.Exec(QStringLiteral("insert into t values (?,?)"),
                {QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), i});
    db.Commit();
    return file; // closing folds the WAL into the file
}

TEST(DatabaseCheck, RepairsADamagedIndex)
{
    qvtest::TestProgramFolder folder;
    const QString file = makeDatabase(folder);
    EXPECT_TRUE(DatabaseCheck::Check(file).ok);

    // Scramble the cell pointers of one index leaf page (page type 0x0a).
    std::string bytes = qvtest::readFile(file.toStdString());
    const size_t pageSize = 4096;
    size_t damaged = 0;
    // Starts at the second page because the first one opens with SQLite's 100-byte file header,
    // not with a page type byte. The scan stops at the first index leaf found.
    for (size_t off = pageSize; off + pageSize <= bytes.size() && !damaged; off += pageSize) {
        if (static_cast<unsigned char>(bytes[off]) == 0x0a) {
            // An index leaf has an 8-byte header followed by 2-byte cell pointers, so bytes 8 to
            // 47 are the first 20 pointers. Each becomes 0xffff, far outside a 4096-byte page.
            for (size_t k = 8; k < 48; ++k)
                bytes[off + k] = '\xff';
            damaged = off;
        }
    }
    // Offset 0 can't be a hit, as the scan begins at 4096, so it serves as "nothing damaged".
    ASSERT_NE(damaged, 0u);
    qvtest::writeFile(file.toStdString(), bytes);

    const DatabaseCheck::Result before = DatabaseCheck::Check(file);
    EXPECT_FALSE(before.ok);
    EXPECT_FALSE(before.message.isEmpty());
    const DatabaseCheck::Result r = DatabaseCheck::CheckAndRepair(file);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.repaired);
    Database db(QStringLiteral("dblocal"));
    db.Open(DatabaseParams::sqlite(file, false));
    // K01000 to K02999 makes 2000 rows. The condition is on the indexed column, so the count can
    // be answered from the repaired index.
    EXPECT_EQ(db.SelectValue(QStringLiteral("select count(*) from t where a>='K01000'")).toInt(), 2000);
}

TEST(DatabaseCheck, AFileThatIsNoDatabaseIsReportedAndLeftAlone)
{
    qvtest::TestProgramFolder folder;
    const std::string garbage(8192, 'x');
    qvtest::writeFile(folder / "dblocal.db", garbage);
    const QString file = QString::fromStdString((folder / "dblocal.db").string());
    const DatabaseCheck::Result r = DatabaseCheck::CheckAndRepair(file);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(qvtest::readFile(folder / "dblocal.db"), garbage);
    EXPECT_FALSE(DatabaseCheck::Check(QString::fromStdString((folder / "missing.db").string())).ok);
}

} // namespace
