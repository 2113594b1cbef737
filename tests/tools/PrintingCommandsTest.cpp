/*
 * Exercises the printing routines from the command line, from decoding a printer command up to
 * whole documents and labels. The text tests compare the exact bytes written to a file that stands
 * for the printer port. The document and label tests first fill the databases of a temporary
 * program folder, then dispatch the routine on that folder. Exit code 1 means the output could not
 * be opened, and 2 that an argument was refused.
 */
#include "core/SettingsRow.h"
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/PrintingCommands.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerPrintingCommands, argv); }

TEST(PrintingCommands, DecodificarComandoInHexadecimal)
{
    // The codes are decimal, separated by "#", and the blanks around them do not count: 27 is 1b
    // and 64 is 40.
    EXPECT_EQ(run({"DecodificarComando", "27 # 64"}).out, "1b 40\n");
    // A trailing "#" adds no byte, so two codes give two bytes and the zero is kept.
    EXPECT_EQ(run({"DecodificarComando", "27#0#"}).out, "1b 00\n");
    EXPECT_EQ(run({"DecodificarComando", ""}).out, "\n");
}

TEST(PrintingCommands, ImprimirTextoToAFileInTheModelAndPage)
{
    qvtest::TestProgramFolder folder;
    // The escapes are the UTF-8 bytes of Ç and Ã, so the test shows the conversion from UTF-8 to
    // the printer's code page.
    qvtest::writeFile(folder / "linhas.txt", "<n>A\xc3\x87\xc3\x83O</n>\r\n</corte_total>\r\n");
    const std::string saida = (folder / "saida.prn").string();
    // The arguments after the output file are the printer model, the columns and the code page.
    const auto r = run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "4", "48", "1"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    // The length is given because the text holds zero bytes, which would end a plain literal
    // early. The literal is split after \x01 because the A that follows is a hexadecimal digit and
    // would join the escape. Bold on, four characters, bold off, line end, cut and line end make 3
    // + 4 + 3 + 2 + 3 + 2 = 17. Page 1 has Ç at 0x80 but no Ã, which becomes "?".
    EXPECT_EQ(qvtest::readFile(saida), std::string("\x1b\x45\x01"
                                                   "A\x80?O\x1b\x45\x00\r\n\x1d\x56\x00\r\n",
                                                   17));
    // No page given: the program's, 850 (Ç 0x80, Ã 0xC7); 0 "Nenhum" folds the accents.
    EXPECT_EQ(run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "5"}).codigo, 0);
    // Model 5 writes no control bytes, so the bold and cut tags vanish and their lines leave just
    // the text and two line ends.
    EXPECT_EQ(qvtest::readFile(saida), "A\x80\xc7O\r\n\r\n");
    EXPECT_EQ(run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "5", "48", "0"}).codigo, 0);
    EXPECT_EQ(qvtest::readFile(saida), "ACAO\r\n\r\n");
    // The folder x does not exist, so the port cannot be opened: exit 1 with a message, not an
    // argument error.
    const auto falta = run({"ImprimirTexto", (folder / "linhas.txt").string(), (folder / "x" / "y.prn").string()});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_NE(falta.err.find("Impressora não encontrada"), std::string::npos);
    // Model 11 is outside the accepted models.
    EXPECT_EQ(run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "11"}).codigo, 2);
}

} // namespace

TEST(PrintingCommands, DocumentLinesAndGuidesOfAProgramFolder)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    // The rows must be in place before the routines run, since they get nothing but the folder's
    // path and the sale number.
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        PathSettings(dm.dblocal).setValue(QStringLiteral("NFCE_modelo_impressora_ESC_POS"), QStringLiteral("5"));
        // Printer 1 is the one the sale's item points to, and its local name is what the guide's
        // heading must show.
        dm.dblocal.Exec(QStringLiteral("insert into impressoes (codigo, descricao, nome_da_impressora_local) values "
                                       "(1, 'COZINHA', 'cozinha')"));
        dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo, descricao) values (3, 'X-SALADA')"));
        dm.dbdados.Exec(QStringLiteral("insert into cupom (numero, data, hora, codigo, produtos, total) values "
                                       "(57, '2026-03-05', '20:30:00', 1, 10, 10)"));
        // Ties the rows together: item 571 belongs to sale 57, sells product 3 and goes to printer
        // 1.
        dm.dbdados.Exec(QStringLiteral("insert into cupom1 (item, numero, codigo, qtde, impressora) values "
                                       "(571, 57, 3, 1, 1)"));
    });
    CommandRegistry registry;
    registerPrintingCommands(registry);
    std::ostringstream out, err;
    ASSERT_EQ(registry.dispatch({"Documento", folder.str(), "cancelamento", "57"}, out, err), 0) << err.str();
    // The sale number is padded to six digits here, and to seven in the guide's name below.
    EXPECT_NE(out.str().find("Nro.......:000057\n"), std::string::npos) << out.str();
    // Empties the shared stream so that the later searches cannot match the cancellation text.
    out.str({});
    EXPECT_EQ(registry.dispatch({"Documento", folder.str(), "nada", "57"}, out, err), 2);
    ASSERT_EQ(registry.dispatch({"GuiasProducao", folder.str(), "venda", "57"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("-CUPOM-0000057-001 -> cozinha\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("X-SALADA"), std::string::npos);
}

TEST(PrintingCommands, LabelLayoutToAFile)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo, descricao) values (5, 'PICANHA')"));
        dm.dbdados.Exec(QStringLiteral("insert into etiquetas (codigo, descricao, ETQ_Unidade, ETQ_Temperatura, "
                                       "ETQ_Impressao_por_Script) values (1, 'G', 0, 10, true)"));
        // This row maps data field 2 to the product's descricao column. The layout row below
        // refers to it through dado_campo 2, and that is how PICANHA reaches the label.
        dm.dbdados.Exec(QStringLiteral("insert into etiq2 (codigo, dado_fonte, descricao, dado, DataType) values "
                                       "(2, 1, 'Descricao', 'descricao', 0)"));
        dm.dbdados.Exec(QStringLiteral("insert into etiq1 (numero, operacao, Orientacao, fonte, Vertical, Horizontal, "
                                       "dado_fonte, dado_campo) values (1, 0, 0, '2', 10, 20, 1, 2)"));
    });
    CommandRegistry registry;
    registerPrintingCommands(registry);
    const std::string saida = folder.str() + "/etiqueta.bin";
    std::ostringstream out, err;
    // The arguments after the folder are the label layout 1, the product 5 and the quantity 2; the
    // "file:" prefix sends the bytes to a file instead of a printer.
    ASSERT_EQ(registry.dispatch({"ImprimirEtiqueta", folder.str(), "1", "5", "2", "file:" + saida}, out, err), 0)
        << err.str();
    QFile f(QString::fromStdString(saida));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The digits before the text carry the layout row: font 2 is the second digit, and the last
    // eight are 0010 and 0020, the vertical and horizontal positions.
    EXPECT_TRUE(bytes.contains("121100000100020PICANHA\r\r\n")) << bytes.toStdString();
    // The quantity 2 from the command line, padded to four digits.
    EXPECT_TRUE(bytes.contains("Q0002\r\r\n"));
    // The label goes straight to the given target and leaves no etq.txt in the program folder.
    EXPECT_FALSE(QFile::exists(program + "/etq.txt"));
}
