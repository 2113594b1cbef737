/*
 * Runs the maker commands against a JSON service and a TCP line service, both local fakes. Their
 * answers are loaded before any command runs, and their ports are passed as "host:port" arguments.
 * Each row is checked by exit code and output, and at the end the text that reached the line
 * service is compared.
 */
#include "tests/support/FakeMakerServices.h"
#include "tests/support/FakeTcpLineService.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/MakerCommands.h"

#include <gtest/gtest.h>

using qvtest::RunCommand;

TEST(MakerCommands, LookupsAndTheNcmHistoryAgainstTheFakes)
{
    qvtest::FakeMakerServices web;
    // Addresses are keyed by the digits of the CEP. The output has its own field order, with
    // latitude before longitude, and the empty xCpl shows up as "||".
    web.enderecos["01001000"] = {{"xLgr", "PRAÇA DA SÉ"}, {"xCpl", ""},         {"xBairro", "SÉ"},
                                 {"xMun", "SÃO PAULO"},   {"UF", "SP"},         {"CEP", "01001-000"},
                                 {"longitude", "-46.6"},  {"latitude", "-23.5"}};
    web.produtos["7891000100103"] = {{"desc", "CAFE"}, {"un", "UN"}, {"barra", "7891000100103"}, {"ncm", "09012100"}};
    qvtest::FakeTcpLineService linhas;
    linhas.enqueue(qvtest::FakeTcpLineService::reply(
        "<achou>OK</achou>\r\n<item><ncm>09012100</ncm><cest>1709600</cest><qtde>3</qtde><vendas>9</vendas>"
        "<operacao>1</operacao>\r\n",
        200));
    const std::string json = "127.0.0.1:" + std::to_string(web.jsonPort());
    const std::string tcp = "127.0.0.1:" + std::to_string(linhas.port());
    // A lookup that finds nothing prints False and keeps its separators, with code 0; only a port
    // that is not a number gives 2. The history line adds the operation's description after its
    // code 1.
    const struct {
        qvtool::Args argv;
        int code;
        std::string out;
    } cases[] = {
        {{"ChaveTemporal", "2024-03-07T09:05:04.027"}, 0, "MDI3MDkwNTA0UVZEU0MyMDI0MDcwMw==\n"},
        {{"ConsultaCEP", "01001000", "SP", json}, 0, "True|01001-000|PRAÇA DA SÉ||SÉ|SÃO PAULO|SP|-23.5|-46.6\n"},
        {{"ConsultaCEP", "01001000", "SP"}, 0, "False||||||||\n"}, // no host: nothing asked
        {{"ConsultaProdutoPelaBarra", "7891000100103", json}, 0, "True|CAFE|UN|7891000100103|||09012100|\n"},
        {{"HistoricoNCM", "7891000000014", tcp}, 0, "09012100|1709600|3|9|1|NFe - Modelo 55\n"},
        {{"ConsultaCEP", "01001000", "SP", "127.0.0.1:porta"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        const auto r = RunCommand(qvtool::registerMakerCommands, c.argv);
        EXPECT_EQ(r.codigo, c.code) << r.err;
        // Rows that expect a failure are checked by exit code alone.
        if (c.code == 0) {
            EXPECT_EQ(r.out, c.out);
        }
    }
    // The request is compared byte for byte, trailing line breaks included.
    EXPECT_EQ(linhas.requests().at(0), "<HISTNCM><barra>7891000000014</barra><HISTNCM>\r\n\r\n\r\n");
}
