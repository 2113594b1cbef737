#include "tests/tools/RunCommand.h"
#include "tools/qvtool/ClientCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

TEST(ClientCommands, IdAndSearch)
{
    const struct {
        Args argv;
        int codigo;
        const char* out;
    } casos[] = {
        {{"IdCliente", "25", "2024-07-15 10:00:00.123"}, 0, "5415123000250\n"},
        {{"IdCliente", "25", "2024-07-15 10:00:00.007"}, 0, "5424157000259\n"},
        {{"IdCliente", "x", "2024-07-15 10:00:00.007"}, 2, ""},
        {{"IdCliente", "25", "ontem"}, 2, ""},
        {{"BuscaCliente", "joao silva"},
         0,
         "JOAO* SILVA*\n((textsearch('JOAO* SILVA*' in nome)) or (textsearch('JOAO* SILVA*' in fantasia)) or "
         "(textsearch('JOAO* SILVA*' in dados)) or (dados like '%JOAO SILVA%'))\n"},
    };
    for (const auto& c : casos) {
        const qvtest::CommandOutput r = qvtest::RunCommand(registerClientCommands, c.argv);
        EXPECT_EQ(r.codigo, c.codigo) << c.argv[1];
        if (c.codigo == 0) {
            EXPECT_EQ(r.out, c.out) << c.argv[1];
        }
    }
}
