/*
 * Feeds argument lists to the fiscal XML commands and compares what they print, character for
 * character including the final line break. The failing argument lists are checked by exit code
 * alone.
 */
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/FiscalXmlCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerFiscalXmlCommands, argv); }

} // namespace

TEST(FiscalXmlCommands, KeysAndFields)
{
    struct C {
        Args argv;
        const char* out;
    };
    // The composed key reads 35, 2403, the 14 CNPJ digits, 55, 001, 000000123, 1, 12345670 and the
    // check digit 2; changing that last digit to 3 makes it invalid. In CriaNoTipado, 1234.5 is
    // padded to two decimals. An empty text gives an empty tag plus a message line, still with
    // code 0.
    const C cases[] = {
        {{"CompoeChaveAcesso", "35", "2024-03-07", "11.222.333/0001-81", "1", "123", "1", "12345670", "55"},
         "35240311222333000181550010000001231123456702\n"},
        {{"ChaveAcessoValida", "35240311222333000181550010000001231123456702"}, "True\n"},
        {{"ChaveAcessoValida", "35240311222333000181550010000001231123456703"}, "False\n"},
        {{"ChaveEmBlocos", "35240311222333000181550010000001231123456702"},
         "3524 0311 2223 3300 0181 5500 1000 0001 2311 2345 6702\n"},
        {{"CriaNoTipado", "tcDe2", "vProd", "1", "15", "1", "1234.5"}, "<vProd>1234.50</vProd>\n"},
        {{"CriaNoTipado", "tcDat", "dEmi", "0", "10", "1", "2024-03-07"}, "<dEmi>2024-03-07</dEmi>\n"},
        {{"CriaNoTipado", "tcStr", "xNome", "2", "60", "1"},
         "<xNome/>\nTAG:%TAGNIVEL% ID:/xNome() - Nenhum valor informado.\n"},
        {{"CriaNoTipado", "tcInt", "nNF", "1", "9", "0", "0"}, "\n"},
    };
    for (const auto& c : cases) {
        const qvtest::CommandOutput o = run(c.argv);
        EXPECT_EQ(o.codigo, 0) << c.argv[0];
        EXPECT_EQ(o.out, c.out) << c.argv[0];
    }
    // An unknown field type and a missing argument both count as usage errors.
    EXPECT_EQ(run({"CriaNoTipado", "tcNada", "x", "0", "1", "1"}).codigo, 2);
    EXPECT_EQ(run({"CompoeChaveAcesso", "35"}).codigo, 2);
}
