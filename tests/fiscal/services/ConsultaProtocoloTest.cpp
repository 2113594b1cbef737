// The protocol query against the fake tax authority over TLS: authorized,
// cancelled and unknown notes, the events of the answer, and the note of
// that key when it is loaded.
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeConsulta.h"
#include "tests/fiscal/services/ServicosNotaSupport.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// Each test loads notes into the component, tells the fake authority what it holds for their keys,
// runs Consultar and then compares three places: the query object, the loaded note and the files
// on disk. The query object is reached through consulta() and holds the last answer.
class ConsultaProtocoloTest : public ::testing::Test {
protected:
    ConsultaProtocoloTest()
    {
        auto& a = s.comp.nfe.Configuracoes().Arquivos();
        // Two of the tests look for the -procEventoNFe.xml files, which need this setting.
        a.SalvarEvento = true;
        a.AdicionarLiteral = true;
    }

    // A signed note that the authority holds as authorized.
    NotaFiscal& notaAutorizada(int numero = 42)
    {
        NotaFiscal& n = s.novaNota(numero);
        // Signing comes first, because the digest registered below exists only in a signed note.
        n.Assinar();
        qvtest::FakeNotaRegistrada r;
        r.chave = n.NumID();
        // The digest must be the note's own. With another one Consultar throws and leaves the note
        // alone, as a later test shows.
        r.digVal = n.NFe().signature.DigestValue;
        r.cnpj = qvtest::kCnpjDoCertificado;
        s.autorizadora->registrar(r);
        return n;
    }

    TNFeConsulta& consulta() { return s.comp.nfe.WebServices().Consulta(); }

    qvtest::ServicosNota s;
};

} // namespace

TEST_F(ConsultaProtocoloTest, AnAuthorizedNoteGetsItsNfeProcRebuiltAndSaved)
{
    NotaFiscal& n = notaAutorizada();
    const std::string chave = n.NumID();
    ASSERT_TRUE(s.comp.nfe.Consultar());

    // The test never chose a protocol number, so the one the authority holds is read back for the
    // comparisons.
    const auto registrada = s.autorizadora->nota(chave);
    EXPECT_EQ(consulta().cStat, 100);
    EXPECT_EQ(consulta().Protocolo, registrada.nProt);
    EXPECT_EQ(consulta().protNFe.nProt, registrada.nProt);
    // The note has no events and the call did not ask for them, so the joined document stays
    // empty.
    EXPECT_EQ(consulta().RetNFeDFe, "");
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe().procNFe.nProt, registrada.nProt);
    // 38 is the length of the XML declaration, so nfeProc has to follow it directly with nothing
    // in between.
    EXPECT_EQ(n.XMLOriginal().find("<nfeProc versao=\"4.00\""), 38u) << n.XMLOriginal().substr(0, 120);
    EXPECT_NE(n.XMLOriginal().find("</NFe><protNFe"), std::string::npos);
    // Wrapping the note together with its protocol must leave the signed part unchanged, or the
    // signature would no longer verify.
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();

    // Saved under its key (over the signed file), with the exchange's files.
    EXPECT_EQ(s.arquivosTerminadosEm("-nfe.xml"), std::vector<std::string>{chave + "-nfe.xml"});
    // Request and answer both match this ending, one as -ped-sit.xml and the other as -sit.xml,
    // hence two files.
    EXPECT_EQ(s.arquivosTerminadosEm("-sit.xml").size(), 2u);
    EXPECT_EQ(s.arquivosTerminadosEm("-sit-soap.xml").size(), 2u);
    // The protocol came only with the answer, so finding it in the file shows that the signed copy
    // was overwritten.
    EXPECT_NE(qvtest::readFile(n.NomeArq()).find(registrada.nProt), std::string::npos);
    const auto pedido = s.fake.lastRequest();
    EXPECT_EQ(pedido.path, "/ws/NFCe_SP_H/NfeConsultaProtocolo_4.00");
    EXPECT_EQ(pedido.requestField("chNFe"), chave);
    EXPECT_EQ(pedido.requestField("xServ"), "CONSULTAR");

    // A second query rebuilds it from the new answer, not from the old one.
    qvtest::FakeNotaRegistrada outra = registrada;
    // Same key with another protocol number; registering it again replaces what the authority
    // held.
    outra.nProt = "135269999999999";
    s.autorizadora->registrar(outra);
    s.comp.nfe.Consultar();
    EXPECT_NE(n.XMLOriginal().find("<nProt>135269999999999</nProt>"), std::string::npos);
    EXPECT_EQ(n.XMLOriginal().find(registrada.nProt), std::string::npos);
}

TEST_F(ConsultaProtocoloTest, ACancelledNoteTakesTheCancellationWhenAskedAndKeepsItsStatusEitherWay)
{
    for (const bool atualizar : {false, true}) {
        SCOPED_TRACE(atualizar);
        // Without this the note of the first pass would still be loaded, and a call without a key
        // would query it as well.
        s.comp.nfe.NotasFiscais().Clear();
        s.comp.nfe.Configuracoes().Geral().AtualizarXMLCancelado = atualizar;
        // Each pass uses its own number and so its own key, which keeps the files of the first
        // pass out of the counts of the second.
        NotaFiscal& n = notaAutorizada(atualizar ? 7 : 6);
        const std::string chave = n.NumID();
        s.autorizadora->cancelar(chave);
        // Read after the cancellation, so that the list of events has the entry front() needs.
        const auto registrada = s.autorizadora->nota(chave);
        const std::string protocoloCancelamento = registrada.eventos.front().nProt;

        // An empty key means the loaded notes; true asks for the events as well.
        s.comp.nfe.Consultar("", true);
        EXPECT_EQ(consulta().cStat, 101);
        // For a cancelled note Protocolo is the number of the cancellation, while protNFe still
        // carries the one of the authorization.
        EXPECT_EQ(consulta().Protocolo, protocoloCancelamento);
        EXPECT_EQ(consulta().DhRecbto, EncodeDateTime({2026, 3, 10, 15, 0, 5}));
        EXPECT_EQ(consulta().protNFe.nProt, registrada.nProt);
        ASSERT_EQ(consulta().procEventoNFe.Count(), 1);
        EXPECT_TRUE(n.Cancelada());
        EXPECT_EQ(n.cStat(), 101);
        // The note keeps the authorization's nfeProc, or is written again
        // with the cancellation's protocol.
        EXPECT_EQ(n.NFe().procNFe.nProt, atualizar ? protocoloCancelamento : registrada.nProt);
        EXPECT_NE(n.XMLOriginal().find("<nProt>" + (atualizar ? protocoloCancelamento : registrada.nProt) + "</nProt>"),
                  std::string::npos);

        // The note with its events, and each event on its own.
        EXPECT_EQ(consulta().RetNFeDFe.rfind(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe", 0),
                  0u)
            << consulta().RetNFeDFe.substr(0, 150);
        EXPECT_NE(consulta().RetNFeDFe.find("</procNFe><procEventoNFe versao=\"1.00\"><procEventoNFe"),
                  std::string::npos);
        EXPECT_EQ(s.arquivosTerminadosEm(chave + "-NFeDFe.xml").size(), 1u);
        // The name is made of the event type 110111, the key, the sequence 01 and the suffix. The
        // second argument keeps the folder in the result, which the check for Cancelamento below
        // relies on.
        const auto eventos = s.arquivosTerminadosEm("110111" + chave + "01-procEventoNFe.xml", true);
        ASSERT_EQ(eventos.size(), 1u);
        EXPECT_NE(eventos.front().find("Cancelamento"), std::string::npos) << eventos.front();
    }
}

TEST_F(ConsultaProtocoloTest, AnUnknownNoteChangesNothingAndSavesNothing)
{
    NotaFiscal& n = s.novaNota();
    n.Assinar();
    const std::string antes = n.XMLOriginal();
    // Taken after signing, so that the signed note's own file does not count as new.
    const std::vector<std::string> arquivosAntes = s.arquivos();
    // A rejection is still a valid answer: the call returns true and the 217 has to be read from
    // the query object.
    ASSERT_TRUE(s.comp.nfe.Consultar());
    EXPECT_EQ(consulta().cStat, 217);
    EXPECT_EQ(consulta().Msg, "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
    // The rejection stays in the query object and does not become the note's status.
    EXPECT_EQ(n.cStat(), 0);
    EXPECT_EQ(n.XMLOriginal(), antes);
    std::vector<std::string> novos;
    for (const auto& a : s.arquivos())
        if (std::find(arquivosAntes.begin(), arquivosAntes.end(), a) == arquivosAntes.end())
            novos.push_back(a);
    // The comparison includes the order. The -soap names come first because a dash sorts before a
    // dot.
    EXPECT_EQ(novos, (std::vector<std::string>{n.NumID() + "-ped-sit-soap.xml", n.NumID() + "-ped-sit.xml",
                                               n.NumID() + "-sit-soap.xml", n.NumID() + "-sit.xml"}));
}

TEST_F(ConsultaProtocoloTest, AKeyThatIsNotLoadedSavesOnlyItsEvents)
{
    const std::string chave = "35260312345678000195650010000000421123456785";
    qvtest::FakeNotaRegistrada r;
    r.chave = chave;
    r.cnpj = qvtest::kCnpjDoCertificado;
    s.autorizadora->registrar(r);
    qvtest::FakeEventoDaNota cce;
    cce.tpEvento = "110110";
    cce.descEvento = "Carta de Correcao";
    cce.dhEvento = "2026-02-20T09:00:00-03:00";
    // Given an event, this call adds that one to the key, here a correction letter.
    s.autorizadora->cancelar(chave, cce);
    // Without an event it adds the cancellation, which is where the status 101 and the 110111 file
    // below come from.
    s.autorizadora->cancelar(chave);
    s.novaNota(); // cleared by a query of a key

    // Blanks and dots between the groups are accepted.
    ASSERT_TRUE(s.comp.nfe.Consultar("3526 0312.3456 7800 0195 6500 1000 0000 4211 2345 6785", true));
    EXPECT_EQ(consulta().NFeChave(), chave);
    EXPECT_EQ(s.comp.nfe.NotasFiscais().Count(), 0);
    EXPECT_EQ(consulta().cStat, 101);
    EXPECT_EQ(consulta().procEventoNFe.Count(), 2);
    // The authority knows the note, but only a loaded note can be rebuilt, so neither a note file
    // nor a joined file is written.
    EXPECT_TRUE(s.arquivosTerminadosEm("-nfe.xml").empty());
    EXPECT_TRUE(s.arquivosTerminadosEm("-NFeDFe.xml").empty());
    const auto eventos = s.arquivosTerminadosEm("-procEventoNFe.xml", true);
    ASSERT_EQ(eventos.size(), 2u);
    for (const auto& e : eventos)
        EXPECT_TRUE(e.find("110110" + chave + "01") != std::string::npos
                    || e.find("110111" + chave + "01") != std::string::npos)
            << e;
    // One path has a CCe folder and the other does not, so the two positions differ whichever file
    // is listed first.
    EXPECT_NE(eventos[0].find("CCe"), eventos[1].find("CCe"));
    const std::string texto = qvtest::readFile(s.folder / "Docs" / eventos[0]);
    // Saved on its own, the event has the namespace on its root; inside the joined document of the
    // test above it stands without one.
    EXPECT_NE(texto.find("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento"),
              std::string::npos)
        << texto;
}

TEST_F(ConsultaProtocoloTest, AProtocolOfAnotherSignatureIsRefusedAndTheNoteStaysAsItWas)
{
    NotaFiscal& n = notaAutorizada();
    qvtest::FakeNotaRegistrada r = s.autorizadora->nota(n.NumID());
    // Base64 is case-sensitive: a digest differing only in letter case is
    // another digest.
    std::string outro = r.digVal;
    // Swaps the case of each letter and leaves digits and signs as they are. The cast to unsigned
    // char is needed because islower is undefined for negative values.
    for (char& c : outro)
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    // A digest without letters would come out unchanged and the test would prove nothing.
    ASSERT_NE(outro, r.digVal);
    r.digVal = outro;
    s.autorizadora->registrar(r);
    const std::string antes = n.XMLOriginal();
    try {
        s.comp.nfe.Consultar();
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_EQ(std::string(e.what()), "DigestValue do documento " + n.NumID() + " não confere.");
    }
    // The digest is compared before the note is touched, so neither status nor text may have
    // changed when the exception arrives.
    EXPECT_EQ(n.cStat(), 0);
    EXPECT_EQ(n.XMLOriginal(), antes);
}

TEST_F(ConsultaProtocoloTest, EntitiesOfTheAnswerAreReadByTheParser)
{
    NotaFiscal& n = s.novaNota();
    n.Assinar();
    qvtest::FakeSefazStep passo;
    passo.resultXml = "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                      "<verAplic>SP</verAplic><cStat>217</cStat><xMotivo>Rejeicao: chave &lt;"
                      + n.NumID() + "&gt; &amp; outra</xMotivo><cUF>35</cUF><chNFe>" + n.NumID()
                      + "</chNFe></retConsSitNFe>";
    // The scripted answer takes the place of the one the fake would build, which allows a reason
    // with escaped characters in it.
    s.fake.script("NfeConsultaProtocolo", passo);
    s.comp.nfe.Consultar();
    EXPECT_EQ(consulta().XMotivo, "Rejeicao: chave <" + n.NumID() + "> & outra");
    EXPECT_EQ(consulta().cStat, 217);
}

TEST_F(ConsultaProtocoloTest, KeysAndEmptyCallsAreCheckedBeforeAnythingIsSent)
{
    try {
        s.comp.nfe.Consultar();
        FAIL();
    } catch (const EQvDFeException& e) {
        EXPECT_STREQ(e.what(), "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    }
    try {
        // 43 digits, one short of the 44 of a key.
        s.comp.nfe.Consultar("3526031234567800019565001000000042112345678");
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "Chave \"3526031234567800019565001000000042112345678\" inválida.");
    }
    // One check covers both calls: neither got as far as the network.
    EXPECT_TRUE(s.fake.requests().empty());
}

namespace {

// The component's protocol lookup that cancellations use, within reach.
struct ComponenteComConsulta : TQvNFe {
    using TQvNFe::ConsultarProtocolo;
};

} // namespace

// Checks the real lookup on its own, with no note loaded, through a component that makes the
// method public.
TEST(ConsultaDoCancelamento, TheProtocolOfAKeyComesFromTheQuery)
{
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    auto autorizadora = qvtest::addAuthorizationServices(fake);
    qvtest::NFeTestComponentDe<ComponenteComConsulta> comp(folder, fake.servicesIni());
    comp.usarCertificadoDeTeste();
    const std::string chave = "35260312345678000195650010000000421123456785";
    // No digest is set here; with no note loaded there is nothing to compare it with.
    qvtest::FakeNotaRegistrada r;
    r.chave = chave;
    autorizadora->registrar(r);

    std::string protocolo, motivo;
    EXPECT_TRUE(comp.nfe.ConsultarProtocolo(chave, protocolo, motivo));
    EXPECT_EQ(protocolo, autorizadora->nota(chave).nProt);
    EXPECT_EQ(motivo, "Autorizado o uso da NF-e");
    // This key is for note number 43, which was never registered. The lookup then returns false
    // and gives the authority's reason in motivo.
    EXPECT_FALSE(comp.nfe.ConsultarProtocolo("35260312345678000195650010000000431123456782", protocolo, motivo));
    EXPECT_EQ(motivo, "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
}
