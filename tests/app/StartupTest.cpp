#include "app/ProgramStartup.h"
#include "core/ModalDialogs.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "pos/uprinc.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Startup, CreatesTheLongLivedFormsInOrderAndReachesTheMainWindow)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    clearProgramExitRequest();
    ProgramStartup startup;
    ASSERT_TRUE(startup.createForms());
    const QStringList order = startup.created();
    ASSERT_EQ(order.size(), 23);
    EXPECT_EQ(order.mid(0, 3), (QStringList{"Tfrmprinc", "Tdm", "Tdmfiscal"}));
    EXPECT_EQ(order.indexOf("Tfrmalerta2"), 9);
    EXPECT_EQ(order.indexOf("Tfrmalertatef"), 21);
    EXPECT_EQ(order.last(), "Tfrmsenharoot");
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_EQ(startup.mainWindow(), frmprinc());
    EXPECT_EQ(ModalDialogs::mainWindow(), frmprinc());
    EXPECT_EQ(startup.mainWindow()->windowTitle(), "Quorvel");
    EXPECT_EQ(QApplication::applicationName(), "Quorvel");
}
