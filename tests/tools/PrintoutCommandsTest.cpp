/*
 * Runs the text formatting rules of the print-outs through the single routine TextoImpressao,
 * whose first argument names the rule. A table gives arguments and the exact line expected, and
 * wrong calls must exit with 2.
 */
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/PrintoutCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerPrintoutCommands, argv); }

} // namespace

TEST(PrintoutCommands, RunsTheTextRules)
{
    // Some results worked out: 1234567.891 is rounded to two decimals; "Troco R$" (8) and "5,00"
    // (4) get 8 blanks between them to fill 20 columns; the seven digits 9500000 gain a zero on
    // the left before the hyphen is placed.
    const struct {
        Args argv;
        const char* line;
    } cases[] = {
        {{"TextoImpressao", "TextoValorBr", "1234567.891"}, "1.234.567,89\n"},
        {{"TextoImpressao", "TextoValorBr", "3", "+,0.00"}, "+3,00\n"},
        {{"TextoImpressao", "FormatarQuantidade", "2", "0"}, "2\n"},
        {{"TextoImpressao", "EspalharColunas", "Troco R$|5,00", "20"}, "Troco R$        5,00\n"},
        {{"TextoImpressao", "TextoTelefone", "(51) 3333-4444"}, "(51)3333-4444\n"},
        {{"TextoImpressao", "TextoCEP", "9500000"}, "09500-000\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.argv);
        EXPECT_EQ(r.codigo, 0) << c.argv[1];
        EXPECT_EQ(r.out, c.line) << c.argv[1];
    }
    // An unknown rule, a rule without its value and a width that is not a number are refused
    // alike.
    EXPECT_EQ(run({"TextoImpressao", "Inexistente"}).codigo, 2);
    EXPECT_EQ(run({"TextoImpressao", "TextoCEP"}).codigo, 2);
    EXPECT_EQ(run({"TextoImpressao", "EspalharColunas", "a|b", "x"}).codigo, 2);
}
