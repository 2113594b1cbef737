/*
 * Applies an input mask to typed digits and checks both the text shown and the answer returned.
 */
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/TefCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerTefCommands, argv); }

TEST(TefCommands, MascaraCampoTEFShowsAndAnswers)
{
    // The money mask fills from the right and answers with a decimal point; "numerico" answers
    // with the bare digits.
    const struct {
        Args argv;
        const char* out;
    } cases[] = {
        {{"MascaraCampoTEF", "R$@.@@@.@@@,@@", "1234"}, "mostra=R$ 12,34\nresposta=12.34\n"},
        {{"MascaraCampoTEF", "@@/@@", "1225", "numerico"}, "mostra=12/25\nresposta=1225\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.argv);
        EXPECT_EQ(r.codigo, 0) << c.argv[1];
        EXPECT_EQ(r.out, c.out) << c.argv[1];
    }
    // An unknown field type is an argument error.
    EXPECT_EQ(run({"MascaraCampoTEF", "", "1", "binario"}).codigo, 2);
}

} // namespace
