#include "app/ProgramStartup.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "nfce/InstalarNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/uprinc.h"
#include "settings/SettingsPickers.h"
#include "tabs/ui/InstalarAbas.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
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
    // Qt's own dialogs speak Portuguese: the file dialog's "Look in:".
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Procurar em:"));
    // No display name of its own, which X11 would append to every window title.
    QApplication::setApplicationName("Outro");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Outro");
    QApplication::setApplicationName("Quorvel");
    EXPECT_TRUE(std::filesystem::exists(folder / "dblocal.db"));
    EXPECT_TRUE(std::filesystem::exists(folder / "dados/banco.db"));
    // The authority's schemas are in the program folder after the first start.
    EXPECT_TRUE(std::filesystem::exists(folder / "schemas/nfe_v4.00.xsd"));
    EXPECT_TRUE(std::filesystem::exists(folder / "schemas/e112120_v1.00.xsd"));
    // The fiscal module's components print through the print-out library's
    // roll DANFCe and A4 DANFE, and the sales screen issues through nfce/.
    ASSERT_NE(dmfiscal().danfece(), nullptr);
    ASSERT_NE(dmfiscal().danfe(), nullptr);
    EXPECT_EQ(dmfiscal().nfce().DANFE(), dmfiscal().danfece());
    EXPECT_EQ(dmfiscal().nfe().DANFE(), dmfiscal().danfe());
    EXPECT_NE(dynamic_cast<ServicosNFCe*>(&nfceServices()), nullptr);
    EXPECT_NE(dynamic_cast<ServicosAbas*>(&tabServices()), nullptr);
    // The settings window's CFOP and tax-code buttons reach the products' pickers.
    DialogResponderScope scope;
    EXPECT_EQ(SettingsPickers::pickCfop(), QString());
    EXPECT_EQ(SettingsPickers::pickCode(1, 0), QString());
    EXPECT_EQ(scope.names(), (QStringList{"Tfrmbuscacfop", "Tfrmbuscacsosn"}));
}

TEST(Startup, LocationDialogEndsTheStartBeforeTheOtherForms)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    qvtest::writeFile(folder / "dados/banco.db", "isto nao e um banco");
    clearProgramExitRequest();
    DialogResponderScope scope([](DialogRequest& r) { QTest::keyClick(r.dialog.data(), Qt::Key_Escape); });
    ProgramStartup startup;
    EXPECT_FALSE(startup.createForms());
    EXPECT_EQ(startup.created(), (QStringList{"Tfrmprinc", "Tdm"}));
    EXPECT_EQ(scope.names(), QStringList{"Tfrmbd"});
    EXPECT_TRUE(programExitRequested());
    clearProgramExitRequest();
}
