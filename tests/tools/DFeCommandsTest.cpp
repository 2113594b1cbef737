/*
 * Runs qvtool's web service commands, each in a fresh registry, and checks exit code, output and
 * error text. One test resolves addresses from a small services file, where a state's section can
 * hand over to another. The other posts a file over TLS with a client certificate to a local
 * server that gives a prepared reply.
 */
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/DFeCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace qvtool;

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome run(const Args& argv)
{
    CommandRegistry r;
    registerDFeCommands(r);
    std::ostringstream out, err;
    const int code = r.dispatch(argv, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(DFeCommands, ResolvesAServiceAddressFromAServicesFile)
{
    qvtest::TestProgramFolder folder;
    const std::string file = (folder / "QvServicos.ini").string();
    // The AC section holds no address, only a reference to the shared section, so each successful
    // lookup below has to follow it.
    qvtest::writeFile(file,
                      "[NFCe_AC_P]\r\nUsar=NFCe_SVRS_P\r\n[NFCe_SVRS_P]\r\nNFeAutorizacao_4.00=https://svrs/aut\r\n"
                      "NFeAutorizacao_3.10=https://svrs/aut3\r\n");
    EXPECT_EQ(run({"ServicoDFe", file, "NFCe", "AC", "P", "NFeAutorizacao", "4.00"}).out, "https://svrs/aut 4.00\n");
    // Version 3.5 has no entry of its own. The command falls back to 3.10, not up to 4.00, and
    // prints the version it used.
    EXPECT_EQ(run({"ServicoDFe", file, "NFCe", "AC", "P", "NFeAutorizacao", "3,5"}).out, "https://svrs/aut3 3.10\n");
    // A section missing from the file is a failure at run time, exit 1. The environment letter X
    // below is a bad argument, exit 2.
    Outcome missing = run({"ServicoDFe", file, "NFCe", "AC", "H", "NFeAutorizacao", "4.00"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("Sessão \"NFCe_AC_H\", não encontrada"), std::string::npos);
    EXPECT_EQ(run({"ServicoDFe", file, "NFCe", "AC", "X", "NFeAutorizacao", "4.00"}).code, 2);
}

TEST(DFeCommands, PostsAFileWithAClientCertificate)
{
    qvtest::TestProgramFolder folder;
    const auto& certs = qvtest::TlsTestCertificates::shared();
    qvtest::writeFile(folder / "c.pfx", certs.clientPfx);
    qvtest::writeFile(folder / "ca.pem", certs.caPem);
    qvtest::writeFile(folder / "env.xml", "<env/>");
    qvtest::TlsTestServer server;
    qvtest::TlsScriptedReply reply;
    reply.body = "<ret>\n</ret>";
    // Queued before the command runs, since the server must have its answer ready when the request
    // arrives.
    server.enqueue(reply);
    // The password comes from the environment, out of the process list.
    setenv("QV_SENHA_PFX_TESTE", certs.clientPfxPassword.c_str(), 1);
    Outcome o = run({"PostPFX", server.url("/ws"), (folder / "env.xml").string(), (folder / "c.pfx").string(),
                     "env:QV_SENHA_PFX_TESTE", "urn:a", (folder / "ca.pem").string()});
    // The line break inside the reply is printed as a backslash and an n, which keeps the answer
    // on one line.
    EXPECT_EQ(o.out, "200 <ret>\\n</ret>\n") << o.err;
    EXPECT_EQ(server.requests().at(0).body, "<env/>");
}
