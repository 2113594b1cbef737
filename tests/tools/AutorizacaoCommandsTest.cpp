/*
 * Runs qvtool's EnviarNFe and ConsultarNFe through a CommandRegistry against a fake tax authority,
 * with certificates and services file in a temporary program folder. One note is signed, sent and
 * stored, then queried by the key the fake recorded. Bad arguments and a note the schema refuses
 * follow, and the fake's count of received notes shows that neither reached it. The program folder
 * and the password variable are process-wide, so they are put back at the end.
 */
#include "fiscal/base/ApplicationFolder.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/AutorizacaoCommands.h"
#include "tools/qvtool/CommandRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace qvtool;

TEST(AutorizacaoCommands, SignsSendsAndQueriesANoteFile)
{
    qvtest::TestProgramFolder folder;
    const auto& certs = qvtest::TlsTestCertificates::shared();
    qvtest::FakeSefaz fake;
    auto autorizadora = qvtest::addAuthorizationServices(fake);
    qvtest::writeFile(folder / "QvNFeServicos.ini", fake.servicesIni());
    qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
    qvtest::writeFile(folder / "ca.pem", certs.caPem);
    // No schema folder is given: the program folder's "schemas" gets the
    // authority's schemas the program carries, and the note is validated
    // against them before it is sent.
    const std::string pastaAntes = qvfiscal::PastaAplicacao();
    // Has to come before the first command, because the schemas are installed under this folder.
    // The earlier value is restored at the end for the tests that share the process.
    qvfiscal::DefinirPastaAplicacao(folder.str());
    qvtest::writeFile(folder / "notas" / "nota.xml", qvtest::sampleNoteXml(1, "12345678000195"));
    CommandRegistry r;
    registerAutorizacaoCommands(r);
    // Filled by the lambda on each run, so a failed assertion can print the error text although
    // run returns only the exit code and the standard output.
    std::string ultimoErro;
    auto run = [&](const Args& argv) {
        std::ostringstream out, err;
        const int code = r.dispatch(argv, out, err);
        ultimoErro = err.str();
        // The code and the output are joined by a space, so "2 " means exit 2 with nothing
        // printed.
        return std::to_string(code) + " " + out.str();
    };
    const std::string ini = (folder / "QvNFeServicos.ini").string(), pfx = (folder / "cliente.pfx").string(),
                      ca = (folder / "ca.pem").string(), nota = (folder / "notas" / "nota.xml").string();

    // The password is read from standard input, never needed on the command line.
    std::string enviada;
    {
        // The inner block limits the replaced standard input to this one command, whose "-"
        // argument asks for the password there.
        qvtest::StdinScope stdinText(certs.clientPfxPassword + "\n");
        enviada = run({"EnviarNFe", nota, ini, pfx, "-", ca});
    }
    // An assertion, not an expectation, since the next lines index the first received note.
    ASSERT_EQ(autorizadora->notasRecebidas().size(), 1u) << enviada << ultimoErro;
    const std::string chave = autorizadora->notasRecebidas()[0].chave;
    const std::string nProt = autorizadora->nota(chave).nProt;
    const std::string arquivo = (std::filesystem::absolute(folder / "notas") / (chave + "-nfe.xml")).string();
    EXPECT_EQ(enviada, "0 100 Autorizado o uso da NF-e protocolo " + nProt + " arquivo " + arquivo + "\n");
    EXPECT_TRUE(autorizadora->notasRecebidas()[0].assinaturaValida);
    EXPECT_NE(qvtest::readFile(arquivo).find("<protNFe"), std::string::npos);
    // The signed and authorised note goes to its own file, named by the key, in the same folder.
    // The source file must stay byte for byte as it was.
    EXPECT_EQ(qvtest::readFile(nota), qvtest::sampleNoteXml(1, "12345678000195"));

    setenv("QV_TESTE_SENHA_PFX", certs.clientPfxPassword.c_str(), 1);
    EXPECT_EQ(run({"ConsultarNFe", chave, "H", ini, pfx, "env:QV_TESTE_SENHA_PFX", ca}),
              "0 100 Autorizado o uso da NF-e protocolo " + nProt + "\n");
    // A well-formed key the authority does not know is an answer, so its 217 is printed with exit
    // 1. The malformed key below exits 2 and prints nothing.
    EXPECT_EQ(run({"ConsultarNFe", "35260312345678000195650010000000421123456785", "H", ini, pfx,
                   certs.clientPfxPassword, ca}),
              "1 217 Rejeicao: NF-e nao consta na base de dados da SEFAZ\n");
    EXPECT_EQ(run({"ConsultarNFe", "123", "H", ini, pfx, "1"}), "2 ");
    EXPECT_EQ(run({"EnviarNFe", nota, ini, pfx, "1", (folder / "nada").string()}), "2 ");
    EXPECT_TRUE(std::filesystem::exists(folder / "schemas" / "nfe_v4.00.xsd"));

    // A note the schema refuses is not sent.
    std::string invalida = qvtest::sampleNoteXml(1, "12345678000195");
    // The 20 is the length of <natOp>VENDA</natOp>: 7 + 5 + 8. If the sample lost that text, find
    // would return npos and replace would throw.
    invalida.replace(invalida.find("<natOp>VENDA</natOp>"), 20, "<natOp></natOp>");
    qvtest::writeFile(folder / "notas" / "invalida.xml", invalida);
    const std::string recusada =
        run({"EnviarNFe", (folder / "notas" / "invalida.xml").string(), ini, pfx, certs.clientPfxPassword, ca});
    // rfind with position 0 matches only at the start, so this accepts a result with any exit code
    // other than 0.
    EXPECT_NE(recusada.rfind("0 ", 0), 0u) << recusada;
    EXPECT_EQ(autorizadora->notasRecebidas().size(), 1u);
    qvfiscal::DefinirPastaAplicacao(pastaAntes);
    unsetenv("QV_TESTE_SENHA_PFX");
}
