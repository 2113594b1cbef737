// qvtool's cancellation and correction letter of a note file, against the
// fake tax authority.
#include "fiscal/services/SchemasOficiais.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/EventoCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(EventoCommands, CancelamentoECartaDeCorrecaoDeUmArquivoDeNota)
{
    qvtest::TestProgramFolder folder;
    const auto& certs = qvtest::TlsTestCertificates::shared();
    qvtest::FakeSefaz fake;
    auto servico = std::make_unique<qvtest::FakeEventService>(certs.caPem);
    // The reference is taken before ownership moves to the fake authority. Moving the unique_ptr
    // does not move the object, so it stays valid as long as the fake does.
    qvtest::FakeEventService& eventos = *servico;
    fake.addService(std::move(servico));
    qvtest::writeFile(folder / "QvNFeServicos.ini", fake.servicesIni());
    qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
    qvtest::writeFile(folder / "ca.pem", certs.caPem);
    qvtest::writeFile(folder / "notas" / "nota.xml", qvtest::sampleAuthorizedNoteXml());
    qvtest::writeFile(folder / "notas" / "sem-protocolo.xml", qvtest::sampleNoteXml(1));
    // The commands get this schema folder as an argument, so the schemas have to be in it before
    // the first one runs.
    qvfiscal::InstalarSchemasOficiais((folder / "Schemas").string());
    const std::string nota = (folder / "notas" / "nota.xml").string();
    // The arguments that end each command line here. The password is named by its environment
    // variable, which must be set before a command reads it.
    const qvtool::Args conexao = {(folder / "QvNFeServicos.ini").string(), (folder / "cliente.pfx").string(),
                                  "env:QV_TESTE_SENHA_PFX", (folder / "Schemas").string(),
                                  (folder / "ca.pem").string()};
    setenv("QV_TESTE_SENHA_PFX", certs.clientPfxPassword.c_str(), 1); // never on the command line
    // Takes the arguments by value, so the connection part is appended to a copy and each call
    // names only what is special to it.
    auto comando = [&](qvtool::Args argv) {
        argv.insert(argv.end(), conexao.begin(), conexao.end());
        return qvtest::RunCommand(qvtool::registerEventoCommands, argv);
    };
    const std::string chave = "35250111222333000181550010000001231000001230";

    auto r = comando({"CancelarNFe", nota, "Pedido cancelado pelo cliente"});
    ASSERT_EQ(r.codigo, 0) << r.err;
    // The record's name is the event type, the note's key and the sequence number in two digits,
    // and it lies beside the note. The correction letter with sequence 2 therefore ends in 02.
    const std::string registro = (folder / "notas" / ("110111" + chave + "01-procEventoNFe.xml")).string();
    // Only the beginning is compared, because the rest of the protocol number is assigned during
    // the run.
    EXPECT_EQ(r.out.rfind("135 Evento registrado e vinculado a NF-e protocolo 1352500", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" arquivo " + registro + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(registro));
    ASSERT_EQ(eventos.eventos().size(), 1u);
    EXPECT_TRUE(eventos.eventos()[0].assinaturaValida);
    // The protocol of the authorisation is taken from the note file itself; the command line does
    // not carry it.
    EXPECT_NE(eventos.eventos()[0].detalhe.find("<nProt>135250000000123</nProt>"), std::string::npos);
    EXPECT_EQ(fake.lastRequest().path, "/ws/NFe_SP_H/RecepcaoEvento_4.00");

    r = comando({"CartaCorrecaoNFe", nota, "2", "Endereco de entrega corrigido para a Rua B"});
    ASSERT_EQ(r.codigo, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "notas" / ("110110" + chave + "02-procEventoNFe.xml")));
    EXPECT_EQ(eventos.eventos().back().tpEvento, "110110");

    // Sets the status the service gives to the next event. The refusal is printed with exit 1, and
    // no file name follows it.
    eventos.roteiroDosEventos({573});
    r = comando({"CartaCorrecaoNFe", nota, "2", "Endereco de entrega corrigido para a Rua B"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.out, "573 Rejeicao: Duplicidade de Evento\n");

    // A note without an authorisation protocol cannot be cancelled, so the command stops with exit
    // 2 before anything is sent.
    EXPECT_EQ(comando({"CancelarNFe", (folder / "notas" / "sem-protocolo.xml").string(), "Justificativa longa"}).codigo,
              2);
    EXPECT_EQ(comando({"CartaCorrecaoNFe", nota, "21", "Endereco de entrega corrigido"}).codigo, 2);
    // The cancellation, the letter and the duplicate reached the service. The two commands that
    // ended with exit 2 did not, sequence number 21 among them.
    EXPECT_EQ(eventos.eventos().size(), 3u);
}

} // namespace
