/*
 * Checks that PixChave names the type of a Pix key from its text alone, with or without a match.
 */
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/PixCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerPixCommands, argv); }

TEST(PixCommands, PixChavePrintsTheKeyType)
{
    EXPECT_EQ(run({"PixChave", "loja@exemplo.com.br"}).out, "tchEmail\n");
    // The punctuated CPF is recognised; free text gives tchNenhuma.
    EXPECT_EQ(run({"PixChave", "123.456.789-09"}).out, "tchCPF\n");
    EXPECT_EQ(run({"PixChave", "qualquer coisa"}).out, "tchNenhuma\n");
    EXPECT_EQ(run({"PixChave"}).codigo, 2);
}

} // namespace
