// qvtool PinPadAbecs against the stand-in ABECS pin pad, and qvtool
// ExportarBalanca on the databases of a program folder.
#include "tests/support/PastaComBancos.h"
#include "tests/support/StandInPinPad.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/DeviceCommands.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qvtool;
using qvtest::RunCommand;

namespace {

// Empty parts are dropped, otherwise the final line break would add an empty entry to the list.
QStringList Linhas(const std::string& texto) { return QString::fromStdString(texto).split(u'\n', Qt::SkipEmptyParts); }

} // namespace

TEST(DeviceCommands, PinPadAbecsLoadsTheImageAsTheLogoAndPrintsEachStatus)
{
    QTemporaryDir pasta;
    // A BMP logo larger than the display: it goes as a PNG the display takes.
    const QString bmp = pasta.filePath("logo.bmp");
    QImage logo(640, 200, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(bmp, "BMP"));

    qvtest::StandInPinPad pinpad;
    const qvtest::CommandOutput r =
        RunCommand(registerDeviceCommands, {"PinPadAbecs", pinpad.porta().toStdString(), bmp.toStdString()});
    EXPECT_EQ(r.codigo, 0) << r.err;
    const QByteArray png = pinpad.midia("LOGOCABE");
    // The width is halved from 640 to 320 and the height with it, from 200 to 100, so the
    // proportions are kept.
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(320, 100));
    EXPECT_EQ(pinpad.exibida, "LOGOCABE");
    EXPECT_FALSE(pinpad.sessaoAberta);
    QStringList esperado{"OPN 000 ST_OK", "GIX 000 ST_OK", "display=240x320 media=PNG,JPG", "MLI 000 ST_OK"};
    // The image travels in blocks of 864 bytes, with one status line for each block begun: 2000
    // bytes would give three, at 0, 864 and 1728. The count is taken from the PNG that arrived, as
    // its compressed size is not fixed here.
    for (qsizetype i = 0; i < png.size(); i += 864)
        esperado << "MLR 000 ST_OK";
    esperado << "MLE 000 ST_OK"
             << "DSI 000 ST_OK"
             << "CLO 000 ST_OK";
    EXPECT_EQ(Linhas(r.out), esperado);

    // A refused step: its status printed, the message, exit 1.
    qvtest::StandInPinPad recusa;
    recusa.recusar.insert("DSI", 101);
    const qvtest::CommandOutput f =
        RunCommand(registerDeviceCommands, {"PinPadAbecs", recusa.porta().toStdString(), bmp.toStdString()});
    EXPECT_EQ(f.codigo, 1);
    // The refused step is the last one printed, so no status line for CLO follows it.
    EXPECT_EQ(Linhas(f.out).last(), "DSI 101 ST_MFERRFMT");
    EXPECT_EQ(f.err, "Pin pad recusou o comando DSI: ST_MFERRFMT (101)\n");
    // An image that cannot be found is treated as a bad argument, exit 2, unlike a refusal by the
    // device.
    EXPECT_EQ(
        RunCommand(registerDeviceCommands, {"PinPadAbecs", recusa.porta().toStdString(), "/nao/existe.bmp"}).codigo, 2);
}

TEST(DeviceCommands, ExportarBalancaWritesTheModelsItemFile)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        // The scale code 21 differs from the product code 70, so the exported line shows which of
        // them is used.
        dm.dbdados.Exec("insert into produtos (codigo,descricao,un,codigo_balanca,venda,validade,balanca,apagado) "
                        "values (70,'BANANA PRATA','KG','21',6.98,5,true,false)");
    });
    const QString saida = program + "/balanca";
    // The output folder must exist beforehand: the command does not create it, as the case with a
    // missing folder below shows.
    QDir().mkpath(saida);
    const qvtest::CommandOutput r =
        RunCommand(registerDeviceCommands, {"ExportarBalanca", folder.str(), "Toledo MGV6", saida.toStdString()});
    EXPECT_EQ(r.codigo, 0) << r.err;
    const QString arquivo = QDir(saida).filePath("ITENSMGV.TXT");
    EXPECT_EQ(r.out, arquivo.toStdString() + "\n");
    // After the leading 010 come the scale code as 000021, the price 6.98 without its separator as
    // 000698 and the validity as 005. The description is padded with blanks to a fixed width, so a
    // change in any width shifts everything after it.
    EXPECT_EQ(qvtest::readFile(arquivo.toStdString()),
              "010000021000698005BANANA PRATA                                      "
              "0000000000000000100000000000000000000000000000000000000000000000000000000000000000000000|00|"
                  + std::string(70, ' ') + "0000000000000000000000000||0||\r\n");
    // By position in the list: 0 is Filizola.
    EXPECT_EQ(RunCommand(registerDeviceCommands, {"ExportarBalanca", folder.str(), "0", saida.toStdString()}).out,
              QDir(saida).filePath("CADTXT.TXT").toStdString() + "\n");

    // No published layout, no output folder: nothing written, exit 1; an
    // unknown model: usage, exit 2.
    QDir(saida).removeRecursively();
    // The folder is made again empty, so that the later listing proves the refused exports left no
    // file behind.
    QDir().mkpath(saida);
    const qvtest::CommandOutput ramuza =
        RunCommand(registerDeviceCommands, {"ExportarBalanca", folder.str(), "Ramuza", saida.toStdString()});
    EXPECT_EQ(ramuza.codigo, 1);
    EXPECT_EQ(ramuza.out, "");
    EXPECT_EQ(ramuza.err,
              "A exportação para balanças Ramuza não está disponível nesta versão. Nenhum arquivo foi gerado !\n");
    EXPECT_EQ(RunCommand(registerDeviceCommands,
                         {"ExportarBalanca", folder.str(), "Filizola", (saida + "/nada").toStdString()})
                  .codigo,
              1);
    EXPECT_TRUE(QDir(saida).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(RunCommand(registerDeviceCommands, {"ExportarBalanca", folder.str(), "Prix", saida.toStdString()}).codigo,
              2);
}
