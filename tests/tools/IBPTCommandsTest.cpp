/*
 * Runs the tax table lookup, its export and the reader of voided number ranges on small files
 * written to a test folder. Each result is compared as exit code plus standard output in one
 * string, and the exported CSV is read back as well.
 */
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/IBPTCommands.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

TEST(IBPTCommands, LooksUpExportsAndReadsVoidings)
{
    qvtest::TestProgramFolder folder;
    const std::string fim = ";01/01/2025;30/06/2025;A1B2C3;25.1.A;IBPT";
    // The table has a header, one product and a line with too few fields. The export below reports
    // 1, so neither the header nor the short line counts as a product.
    qvtest::writeFile(folder / "t.csv", "codigo;ex;tipo;descricao;a;b;c;d;e;f;g;h;i\r\n22030000;01;0;Cerveja;5;6;7;8"
                                            + fim + "\r\nlixo\r\n");
    qvtest::writeFile(folder / "inut.xml",
                      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"ID3526\">"
                      "<tpAmb>2</tpAmb><nNFIni>7</nNFIni><nNFFin>9</nNFFin></infInut></inutNFe>");
    CommandRegistry r;
    registerIBPTCommands(r);
    auto run = [&](const Args& argv) {
        std::ostringstream out, err;
        const int code = r.dispatch(argv, out, err);
        return std::to_string(code) + " " + out.str();
    };
    const std::string csv = (folder / "t.csv").string();
    EXPECT_EQ("0 01;0;5;6;7;8;Cerveja\n", run({"IBPTProcurar", csv, "22030000"}));
    // "0300" sits inside 22030000, so it matches only with "partial"; without it the lookup ends
    // with 1.
    EXPECT_EQ("0 01;0;5;6;7;8;Cerveja\n", run({"IBPTProcurar", csv, "0300", "partial"}));
    EXPECT_EQ("1 não encontrado\n", run({"IBPTProcurar", csv, "0300"}));
    EXPECT_EQ("0 1\n", run({"IBPTExportar", csv, "CSV", (folder / "x.csv").string()}));
    EXPECT_EQ("\"22030000\";\"01\";\"0\";\"5\";\"6\";\"7\";\"8\";\"Cerveja\";\r\n", qvtest::readFile(folder / "x.csv"));
    EXPECT_EQ("2 ", run({"IBPTExportar", csv, "PDF", (folder / "x.pdf").string()}));
    // This XML holds a request with no reply in it, hence the 0 and the empty text before the
    // range 7-9.
    EXPECT_EQ("0 ID3526 0  7-9\n", run({"LerInutilizacao", (folder / "inut.xml").string()}));
}
