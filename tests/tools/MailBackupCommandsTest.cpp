/*
 * Runs the volume packing and program folder backup commands on test folders, checking the exit
 * code and printed text and then that the zip files exist on disk.
 */
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/MailBackupCommands.h"

#include <QDate>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerMailBackupCommands, argv); }

} // namespace

TEST(MailBackupCommands, VolumesArePrintedOnePerLine)
{
    qvtest::TestProgramFolder folder;
    // The folder and the volume prefix come first; the files to pack are appended after them.
    Args argv{"CompactaEmVolumes", folder.str(), "contador"};
    for (const char* name : {"a.xml", "b.xml"}) {
        qvtest::writeFile(folder / name, "<x/>");
        argv.push_back((folder / name).string());
    }
    const auto r = run(argv);
    EXPECT_EQ(r.codigo, 0) << r.err;
    // Two tiny files fit in one volume, so a single path is printed, numbered from 001.
    EXPECT_EQ(r.out, (folder / "contador_001.zip").string() + "\n");
    EXPECT_TRUE(fs::exists(folder / "contador_001.zip"));
    // With no files listed, nothing is printed.
    EXPECT_EQ(run({"CompactaEmVolumes", folder.str(), "vazio"}).out, "");
}

TEST(MailBackupCommands, TheBackupOfAProgramFolderGoesUnderItsBackupFolder)
{
    qvtest::TestProgramFolder folder;
    const auto r = run({"CopiaSeguranca", folder.str()});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(r.out, "backup feito\n");
    // The backup folder carries the current date, for example bk-2024-03-07.
    const std::string day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    EXPECT_TRUE(fs::exists(folder / "backup" / ("bk-" + day) / "backup_dados.zip"));
    EXPECT_EQ(run({"CopiaSeguranca", (folder / "nao-existe").string()}).codigo, 2);
}
