// qvtool PayerCorpo and TefArquivoVenda.
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/CardAgentCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace qvtool;

namespace {

TEST(CardAgentCommands, PayerCorpoPrintsTheExactBody)
{
    struct C {
        Args argv;
        int code;
        const char* out;
    };
    // The amount is typed with a decimal comma and leaves as a JSON number: 12,5 becomes 12.5.
    // With the amount alone the card fields are left out, but giving only some of them is a usage
    // error. A login password written openly as an argument is refused with exit 2 as well; the
    // accepted ways are tried after the loop.
    const C cases[] = {
        {{"PayerCorpo", "payment", "12,5", "1", "2", "1", "NFCe-123"},
         0,
         R"({ "command": "payment", "value": 12.5,"paymentMethod": "CARD","paymentType": "CREDIT",)"
         R"("paymentMethodSubType": "FULL_PAYMENT","documentNumber": "NFCe-123" })"
         "\n"},
        {{"PayerCorpo", "payment", "10"}, 0, "{ \"command\": \"payment\", \"value\": 10 }\n"},
        {{"PayerCorpo", "cancel", "PAY-1", "AUT9"},
         0,
         R"({ "command": "cancellment", "idPayer": "PAY-1", "authorizerId": "AUT9", "operationType": "CANCELLATION" })"
         "\n"},
        {{"PayerCorpo", "login", "a@b.c", "pw"}, 2, ""},
        {{"PayerCorpo", "payment", "10", "1"}, 2, ""},
        {{"PayerCorpo", "refund", "10"}, 2, ""},
    };
    for (const C& c : cases) {
        const qvtest::CommandOutput r = qvtest::RunCommand(registerCardAgentCommands, c.argv);
        EXPECT_EQ(r.codigo, c.code) << c.argv[1];
        EXPECT_EQ(r.out, c.out) << c.argv[1];
    }
    {
        // The quote inside the password shows that it is escaped in the JSON. The line end that
        // closes the input must not become part of the password.
        qvtest::StdinScope senha("p\"w\n");
        const auto r = qvtest::RunCommand(registerCardAgentCommands, {"PayerCorpo", "login", "a@b.c", "-"});
        EXPECT_EQ(r.out, "{\"email\": \"a@b.c\",\"password\": \"p\\\"w\"}\n");
    }
    ::setenv("QV_TESTE_SENHA_PAYER", "segredo", 1);
    EXPECT_EQ(
        qvtest::RunCommand(registerCardAgentCommands, {"PayerCorpo", "login", "a@b.c", "env:QV_TESTE_SENHA_PAYER"}).out,
        "{\"email\": \"a@b.c\",\"password\": \"segredo\"}\n");
    ::unsetenv("QV_TESTE_SENHA_PAYER");
}

TEST(CardAgentCommands, TefArquivoVendaRunsOneExchange)
{
    qvtest::TestProgramFolder pasta;
    // The script plays the card program. It is passed with its shell as a single argument, the
    // command line to start.
    const std::string script = (qvtest::sourceDir() / "tests/support/card-program-answers.sh").string();
    const auto r = qvtest::RunCommand(registerCardAgentCommands, {"TefArquivoVenda", pasta.str(), "1234,50",
                                                                  "sh " + script, "12.345.678/0001-90", "5"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    // These lines are searched for one by one, so other output around them does not matter,
    // whereas the request file further down is compared whole.
    EXPECT_NE(r.out.find("NSU=000123\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("valor=1234,50\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("aprovado=true\n"), std::string::npos) << r.out;
    // The request carries the amount with a thousands separator, right-aligned in 14 characters:
    // six blanks and 1.234,50. The CNPJ is reduced to its digits, and each line ends in CR LF.
    EXPECT_EQ(qvtest::readFile(pasta / "req/tef.txt"),
              "[TEF]\r\noperacao=VENDA\r\nvalor=      1.234,50\r\ntipo_financiamento=00\r\ntipo_operacao=00\r\n"
              "cnpj_do_usuario=12345678000190\r\n");
}

} // namespace
