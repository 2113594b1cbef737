#include "app/GanchosDoPrograma.h"
#include "app/LongLivedForms.h"
#include "app/ProgramStartup.h"
#include "core/DFeMailSender.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "nfce/InstalarNFCe.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/NeighbourServices.h"
#include "platform/scale/Scale.h"
#include "pos/ServicosImpressao.h"
#include "pos/uprinc.h"
#include "products/uedtncmprod.h"
#include "products/uprod.h"
#include "settings/SettingsPickers.h"
#include "tabs/ui/InstalarAbas.h"
#include "tests/support/StandInPinPad.h"
#include "tests/support/StandInScale.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

TEST(Startup, CreatesTheLongLivedFormsInOrderAndReachesTheMainWindow)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    clearProgramExitRequest();
    QStringList lista;
    for (const LongLivedForm& f : longLivedForms())
        lista << f.className;
    ASSERT_EQ(lista.size(), 23);
    EXPECT_EQ(lista.indexOf("Tfrmalerta2"), 9);
    EXPECT_EQ(lista.indexOf("Tfrmalertatef"), 21);
    EXPECT_EQ(lista.last(), "Tfrmsenharoot");
    const auto classesVisiveis = [] {
        QStringList classes;
        for (QWidget* w : QApplication::topLevelWidgets())
            classes << QString::fromLatin1(w->metaObject()->className());
        return classes;
    };
    ProgramStartup startup;
    ASSERT_TRUE(startup.createForms());
    // The sales screen and the two data modules are made at start; no shared
    // dialog is made before it is asked for.
    EXPECT_EQ(startup.created(), (QStringList{"Tfrmprinc", "Tdm", "Tdmfiscal"}));
    for (const QString& nome : lista.mid(3))
        EXPECT_FALSE(classesVisiveis().contains(nome)) << qPrintable(nome);
    // Each is made on its first request, of its own class and caption, and
    // the same one is kept for the rest of the run.
    for (const char* nome : {"Tfrmid", "Tfrmbuscapgto", "Tfrmsenharoot", "Tfrmalerta2"}) {
        QObject* feito = startup.form(QLatin1String(nome));
        ASSERT_NE(feito, nullptr) << nome;
        EXPECT_STREQ(feito->metaObject()->className(), nome);
        EXPECT_EQ(startup.form(QLatin1String(nome)), feito) << nome;
    }
    EXPECT_EQ(static_cast<QWidget*>(startup.form("Tfrmalerta2"))->windowTitle(), QString::fromUtf8("Atenção"));
    EXPECT_EQ(startup.created(), (QStringList{"Tfrmprinc", "Tdm", "Tdmfiscal", "Tfrmid", "Tfrmbuscapgto",
                                              "Tfrmsenharoot", "Tfrmalerta2"}));
    EXPECT_EQ(startup.form("Tdm"), startup.form("Tdm"));
    EXPECT_EQ(startup.form("Tfrmprincipal"), nullptr);
    // Nor are the libraries only a later action needs loaded: the multimedia
    // stack of the photo capture's camera, the sound card's (the first beep)
    // and the bar codes' (the first code drawn).
    QFile mapas(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
    const QByteArray carregadas = mapas.readAll();
    for (const char* biblioteca : {"libQt6Multimedia", "libasound", "libzint"})
        EXPECT_FALSE(carregadas.contains(biblioteca)) << biblioteca;
    // The sales screen's NCM correction shows the kept form, made on the first one.
    {
        std::vector<QDialog*> mostrados;
        DialogResponderScope ncm([&mostrados](DialogRequest& r) {
            mostrados.push_back(r.dialog.data());
            QTest::keyClick(r.dialog.data(), Qt::Key_Escape);
        });
        EditaNCMProduto(QStringLiteral("1"));
        EditaNCMProduto(QStringLiteral("1"));
        EXPECT_EQ(ncm.names(), (QStringList{"Tfrmedtncmprod", "Tfrmedtncmprod"}));
        ASSERT_EQ(mostrados.size(), 2u);
        EXPECT_EQ(mostrados[0], startup.form("Tfrmedtncmprod"));
        EXPECT_EQ(mostrados[1], mostrados[0]);
        EXPECT_EQ(startup.created().count("Tfrmedtncmprod"), 1);
    }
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
    // Every hook a room leaves for a later one is filled.
    EXPECT_EQ(GanchosVazios(GanchosDoPrograma()), QStringList());
    // Both components mail a note or an event through the shop's account.
    EXPECT_NE(dynamic_cast<DFeMailSender*>(dmfiscal().nfce().MAIL), nullptr);
    EXPECT_EQ(dmfiscal().nfe().MAIL, dmfiscal().nfce().MAIL);
    // The settings window's CFOP and tax-code buttons reach the products' pickers;
    // its camera test opens the products' photo capture.
    DialogResponderScope scope;
    EXPECT_EQ(SettingsPickers::pickCfop(), QString());
    EXPECT_EQ(SettingsPickers::pickCode(1, 0), QString());
    EXPECT_TRUE(SettingsPickers::captureCamera(QString::fromStdString((folder / "foto.jpg").string())));
    EXPECT_EQ(scope.names(), (QStringList{"Tfrmbuscacfop", "Tfrmbuscacsosn", "Tfrmcaptura"}));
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

// An installer dropped from the start, or one routine of a hook table left
// out of it, leaves its slot empty: the start stops and names the slot,
// instead of a cashier meeting a button that answers nothing.
TEST(Startup, AnEmptyHookStopsTheStartNamingIt)
{
    const OperacoesGerenciadorNFCe operacoes = operacoesGerenciadorNFCe();
    const std::pair<const char*, std::function<void()>> vazios[] = {
        {"InstalarServicosDoCaixa", [] { InstalarServicosDoCaixa(nullptr); }},
        {"servicosImpressao().EtiquetaPromocao", [] { servicosImpressao().EtiquetaPromocao = nullptr; }},
        {"ReceiptPrinterHooks::Services.CortarPapelImpressora",
         [] {
             ReceiptPrinterHooks::Services semCorte;
             semCorte.ImprimirArquivoRaw = [](const QString&, const QString&) { return true; };
             semCorte.AbrirGavetaDinheiro = [] {};
             ReceiptPrinterHooks::InstalarImpressoraCupom(semCorte);
         }},
        {"operacoesGerenciadorNFCe().PreverListagem", [] { operacoesGerenciadorNFCe().PreverListagem = nullptr; }},
        {"telasDoCadastro().BlocoH", [] { telasDoCadastro().BlocoH = nullptr; }},
    };
    for (const auto& [gancho, esvaziar] : vazios) {
        qvtest::TestProgramFolder folder;
        ProgramFolder::set(QString::fromStdString(folder.str()));
        clearProgramExitRequest();
        DialogResponderScope scope([](DialogRequest& r) { QTest::keyClick(r.dialog.data(), Qt::Key_Escape); });
        ProgramStartup startup;
        esvaziar();
        EXPECT_FALSE(startup.createForms()) << gancho;
        EXPECT_TRUE(programExitRequested()) << gancho;
        ASSERT_EQ(scope.seen().size(), 1u) << gancho;
        EXPECT_EQ(scope.seen()[0].texts.value(0),
                  QStringLiteral("Instalação incompleta do programa: %1 !").arg(QLatin1String(gancho)));
        operacoesGerenciadorNFCe() = operacoes;
        clearProgramExitRequest();
    }
}

// A shop's pin pad on the standard's 19,200 bit/s line (the stand-in paced
// to it, on the window's own thread) and a photograph-like logo: the first
// start with it loads it without holding the start (the sales window is
// made, and its thread goes on serving, while the pin pad is still taking
// it); the next start finds it on the pin pad and loads nothing, only
// showing it.
TEST(Startup, TheLogoLoadsBesideTheSalesWindowAndOnlyOnce)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    clearProgramExitRequest();
    qvtest::StandInPinPad pinpad;
    pinpad.bitsPorSegundo = 19200;
    {
        ProgramStartup primeira;
        ASSERT_TRUE(primeira.createForms());
        PathSettings path(dm().dblocal);
        path.setValue(QStringLiteral("PINPAD_Porta"), pinpad.porta());
        path.setValue(QStringLiteral("pix_QRCode"), 1);
    }
    // Grain all over, so that its PNG hardly compresses (some 3 KB, nearly
    // two seconds on the line).
    QImage foto(36, 28, QImage::Format_RGB32);
    quint32 semente = 7;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) {
            semente = semente * 1103515245 + 12345;
            foto.setPixel(x, y, semente >> 8);
        }
    ASSERT_TRUE(foto.save(ProgramFolder::file(QStringLiteral("logo_cabecalho.bmp")), "BMP"));

    {
        // The load's end is held back by the pin pad: the start cannot wait
        // for it.
        pinpad.reter = "MLE";
        ProgramStartup segunda;
        DialogResponderScope avisos;
        ASSERT_TRUE(segunda.createForms());
        EXPECT_TRUE(pinpad.exibicoes.isEmpty());
        QElapsedTimer limite;
        limite.start();
        while (!pinpad.nomesDosComandos().contains("MLE") && limite.elapsed() < 30000)
            QTest::qWait(5);
        ASSERT_TRUE(pinpad.nomesDosComandos().contains("MLE"));
        EXPECT_GT(pinpad.nomesDosComandos().count("MLR"), 1);
        EXPECT_TRUE(pinpad.exibicoes.isEmpty());
        pinpad.liberar();
        dmfiscal().AguardarPinPad();
        ASSERT_EQ(pinpad.exibicoes.size(), 1);
        EXPECT_TRUE(avisos.seen().empty());
    }
    const QByteArray logo = pinpad.exibicoes.front();
    ASSERT_TRUE(pinpad.midias.contains(logo));
    EXPECT_GT(pinpad.midias.value(logo).dados.size(), 2000);

    pinpad.comandos.clear();
    pinpad.exibicoes.clear();
    ProgramStartup terceira;
    ASSERT_TRUE(terceira.createForms());
    dmfiscal().AguardarPinPad();
    EXPECT_EQ(pinpad.nomesDosComandos(), (QStringList{"OPN", "GIX", "LMF", "DSI"}));
    EXPECT_EQ(pinpad.exibicoes, QList<QByteArray>{logo});
}

// A new shop's workstation with a pin pad and a checkout scale (stand-ins on
// pseudo-terminals): the settings typed after the first start take effect
// at the next one.
TEST(Startup, TheCheckoutDevicesOfANewShop)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    clearProgramExitRequest();
    qvtest::StandInPinPad pinpad;
    qvtest::StandInScale balanca;
    {
        ProgramStartup primeira;
        ASSERT_TRUE(primeira.createForms());
        PathSettings path(dm().dblocal);
        path.setValue(QStringLiteral("PINPAD_Porta"), pinpad.porta());
        path.setValue(QStringLiteral("pix_QRCode"), 1);
        path.setValue(QStringLiteral("NFCE_Balanca_Checkout_modelo"), 2);
        path.setValue(QStringLiteral("NFCE_Balanca_Checkout_porta"), balanca.porta());
        path.setValue(QStringLiteral("NFCE_Balanca_Checkout_porta_Baud"), 9600);
        path.setValue(QStringLiteral("NFCE_Balanca_Checkout_intervalo"), 3600000); // the test's ticks only
    }
    EXPECT_TRUE(pinpad.pacotes.isEmpty());

    ProgramStartup segunda;
    DialogResponderScope avisos;
    ASSERT_TRUE(segunda.createForms());
    dmfiscal().AguardarPinPad();
    EXPECT_TRUE(avisos.seen().empty());
    // The fiscal module took the pin pad and showed the logo: a new shop has
    // none, so a blank picture of the display's size.
    // It cancelled whatever the pin pad was doing before opening it; the
    // logo is a PNG under a name that says what it holds.
    EXPECT_TRUE(dmfiscal().QvAbecsPinPad1().IsEnabled());
    EXPECT_EQ(pinpad.avulsos, QByteArray(1, '\x18'));
    ASSERT_EQ(pinpad.midias.size(), 1);
    const QByteArray logo = pinpad.midias.firstKey();
    EXPECT_EQ(pinpad.exibida, logo);
    EXPECT_EQ(pinpad.midias.first().tipo, 1);
    EXPECT_EQ(QImage::fromData(pinpad.midias.first().dados, "PNG").size(), QSize(320, 240));
    EXPECT_EQ(pinpad.nomesDosComandos().mid(0, 3), (QStringList{"OPN", "GIX", "LMF"}));

    // F8 on the sales window reads the scale into the quantity.
    balanca.respostas = {{qvtest::StandInScale::peso(0.42)}};
    Tfrmprinc& princ = *frmprinc();
    princ.edtrefKeyDown(Qt::Key_F8);
    ASSERT_TRUE(princ.balanca->Ativo());
    princ.TimerbalancaTimer();
    EXPECT_EQ(princ.edtqtde->text(), "0,42000");
    EXPECT_EQ(balanca.pedidos, 1);
}
