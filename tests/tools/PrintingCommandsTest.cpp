#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/PrintingCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerPrintingCommands, argv); }

TEST(PrintingCommands, DecodificarComandoInHexadecimal)
{
    EXPECT_EQ(run({"DecodificarComando", "27 # 64"}).out, "1b 40\n");
    EXPECT_EQ(run({"DecodificarComando", "27#0#"}).out, "1b 00\n");
    EXPECT_EQ(run({"DecodificarComando", ""}).out, "\n");
}

TEST(PrintingCommands, ImprimirTextoToAFileInTheModelAndPage)
{
    qvtest::TestProgramFolder folder;
    qvtest::writeFile(folder / "linhas.txt", "<n>A\xc3\x87\xc3\x83O</n>\r\n</corte_total>\r\n");
    const std::string saida = (folder / "saida.prn").string();
    const auto r = run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "4", "48", "1"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(qvtest::readFile(saida), std::string("\x1b\x45\x01"
                                                   "A\x80?O\x1b\x45\x00\r\n\x1d\x56\x00\r\n",
                                                   17));
    EXPECT_EQ(run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "5"}).codigo, 0);
    EXPECT_EQ(qvtest::readFile(saida), "A\xc7\xc3O\r\n\r\n");
    const auto falta = run({"ImprimirTexto", (folder / "linhas.txt").string(), (folder / "x" / "y.prn").string()});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_NE(falta.err.find("Impressora não encontrada"), std::string::npos);
    EXPECT_EQ(run({"ImprimirTexto", (folder / "linhas.txt").string(), saida, "11"}).codigo, 2);
}

} // namespace
