/*
 * Runs qvtool's client commands through RunCommand and compares exit codes and printed text. A
 * table of cases covers the numbers built from a code and a moment, and the search text turned
 * into a filter. The account statement runs on databases seeded in a temporary program folder,
 * first without dates and then limited to a period, so that the two totals differ by one old
 * entry.
 */
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/ClientCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

TEST(ClientCommands, IdAndSearch)
{
    // The moment is an argument, so the numbers are repeatable. The 13th digit is an EAN-13 check
    // digit: for 541512300025 the weighted sum is 12 + 3 x 16 = 60, which gives 0. DocumentoTitulo
    // returns the same number for 42 and 100042, so the number alone cannot tell these two apart.
    const struct {
        Args argv;
        int codigo;
        const char* out;
    } casos[] = {
        {{"IdCliente", "25", "2024-07-15 10:00:00.123"}, 0, "5415123000250\n"},
        {{"IdCliente", "25", "2024-07-15 10:00:00.007"}, 0, "5424157000259\n"},
        {{"IdCliente", "x", "2024-07-15 10:00:00.007"}, 2, ""},
        {{"IdCliente", "25", "ontem"}, 2, ""},
        {{"DocumentoTitulo", "42", "2024-07-15 10:00:00.123"}, 0, "5115123000426\n"},
        {{"DocumentoTitulo", "100042", "2024-07-15 10:00:00.123"}, 0, "5115123000426\n"},
        {{"DocumentoTitulo", "x", "2024-07-15 10:00:00.123"}, 2, ""},
        {{"BuscaCliente", "joao silva"},
         0,
         "JOAO* SILVA*\n((textsearch('JOAO* SILVA*' in nome)) or (textsearch('JOAO* SILVA*' in fantasia)) or "
         "(textsearch('JOAO* SILVA*' in dados)) or (dados like '%JOAO SILVA%'))\n"},
    };
    for (const auto& c : casos) {
        const qvtest::CommandOutput r = qvtest::RunCommand(registerClientCommands, c.argv);
        EXPECT_EQ(r.codigo, c.codigo) << c.argv[1];
        // For refused arguments only the exit code is checked.
        if (c.codigo == 0) {
            EXPECT_EQ(r.out, c.out) << c.argv[1];
        }
    }
}

TEST(ClientCommands, AClientsAccountOnAProgramFolder)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        dm.dbdados.Exec(QStringLiteral("insert into cliente (codigo,nome,limite_de_credito) values (10,'ANA',500)"));
        dm.dbdados.Exec(QStringLiteral("insert into ficha (codigo,data,descricao,debito,credito,desconto,baixado,"
                                       "tipo_lancamento,qtde) values (10,'2024-03-01','ARROZ',100,20,10,false,0,1)"));
        // This debt of 5 is older than the period used below, so it counts only in the statement
        // without dates.
        dm.dbdados.Exec(QStringLiteral("insert into ficha (codigo,data,descricao,debito,credito,baixado,"
                                       "tipo_lancamento,qtde) values (10,'2023-12-01','VELHA',5,0,false,0,1)"));
    });
    const qvtest::CommandOutput todo = qvtest::RunCommand(registerClientCommands, {"ContaCliente", folder.str(), "10"});
    ASSERT_EQ(todo.codigo, 0);
    // The first entry leaves 100 - 20 = 80, less its 10 percent discount 72, plus the old 5 makes
    // 77. The available limit is 500 - 77 = 423. The entry's own line shows 80,00, before the
    // discount.
    EXPECT_NE(todo.out.find("Líquido R$ 77,00\n"), std::string::npos) << todo.out;
    EXPECT_NE(todo.out.find("Limite Disponível R$ 423,00\n"), std::string::npos);
    EXPECT_NE(todo.out.find("\n01/03/2024 ARROZ                           80,00\n"), std::string::npos) << todo.out;
    EXPECT_NE(todo.out.find("\n            Liquido devedor R$ -> 77,00\n"), std::string::npos);
    const qvtest::CommandOutput marco =
        qvtest::RunCommand(registerClientCommands, {"ContaCliente", folder.str(), "10", "2024-01-01", "2024-12-31"});
    EXPECT_NE(marco.out.find("Líquido R$ 72,00\n"), std::string::npos) << marco.out;
    // A start date without an end date is a usage error.
    EXPECT_EQ(qvtest::RunCommand(registerClientCommands, {"ContaCliente", folder.str(), "10", "2024-01-01"}).codigo, 2);
}
