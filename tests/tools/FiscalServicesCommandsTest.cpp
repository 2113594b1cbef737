/*
 * Drives the StatusServico command through a CommandRegistry against a fake tax authority on
 * 127.0.0.1. The service list, client PFX and CA go into the test folder first, because the
 * command receives them as file paths. The checks follow the call from exit code and printed text
 * to the path and state code that the fake recorded, and then cover the failures.
 */
#include "tests/support/FakeSefaz.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/FiscalServicesCommands.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

TEST(FiscalServicesCommands, QueriesTheStatusOfAStateWithAPfx)
{
    qvtest::TestProgramFolder folder;
    const auto& certs = qvtest::TlsTestCertificates::shared();
    qvtest::FakeSefaz fake;
    qvtest::writeFile(folder / "QvNFeServicos.ini", fake.servicesIni());
    qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
    qvtest::writeFile(folder / "ca.pem", certs.caPem);
    CommandRegistry r;
    registerFiscalServicesCommands(r);
    // Exit code and standard output come back joined, so one comparison covers both: "2 " means
    // code 2 with nothing printed.
    auto run = [&](const Args& argv, std::string* erro = nullptr) {
        std::ostringstream out, err;
        const int code = r.dispatch(argv, out, err);
        if (erro)
            *erro = err.str();
        return std::to_string(code) + " " + out.str();
    };
    const std::string ini = (folder / "QvNFeServicos.ini").string(), pfx = (folder / "cliente.pfx").string(),
                      ca = (folder / "ca.pem").string();

    {
        // The password from standard input.
        qvtest::StdinScope stdinText(certs.clientPfxPassword + "\n");
        // The "-" stands where later calls pass the password itself, so stdinText has to be alive
        // during this call.
        EXPECT_EQ(run({"StatusServico", ini, "RS", "H", pfx, "-", "65", ca}), "0 107 Servico em Operacao\n");
    }
    // Model 65 selects the NFCe path, and RS travels as its numeric state code, 43.
    EXPECT_EQ(fake.lastRequest().path, "/ws/NFCe_RS_H/NfeStatusServico_4.00");
    EXPECT_EQ(fake.lastRequest().requestField("cUF"), "43");

    // Without the test CA the authority's certificate is not trusted: a fault
    // of the configuration, told with its service and server, not an outage.
    std::string erro;
    EXPECT_EQ(run({"StatusServico", ini, "RS", "H", pfx, certs.clientPfxPassword}, &erro), "1 ");
    EXPECT_NE(erro.find("Falha de configuração no serviço NFeStatusServico4"), std::string::npos) << erro;
    EXPECT_NE(erro.find("127.0.0.1"), std::string::npos) << erro;
    EXPECT_EQ(erro.find("Inativo ou Inoperante"), std::string::npos) << erro;
    // An unknown state or environment letter gives 2, unlike the 1 of a call that failed.
    EXPECT_EQ(run({"StatusServico", ini, "XX", "H", pfx, "1"}), "2 ");
    EXPECT_EQ(run({"StatusServico", ini, "RS", "Q", pfx, "1"}), "2 ");
}
