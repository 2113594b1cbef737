// Authorization against the fake tax authority over TLS: synchronous NFC-e,
// NF-e batches by receipt with the polling's count and spacing, zipped
// batches, and the answers that must change nothing.
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "tests/fiscal/services/ServicosNotaSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace qvfiscal;

namespace {

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

// Counts what the fake authority really received for one service, so a result of 0 shows that the
// component did not call it.
int Pedidos(const qvtest::FakeSefaz& fake, const std::string& servico)
{
    int n = 0;
    for (const auto& r : fake.requests())
        n += r.service == servico ? 1 : 0;
    return n;
}

// Keeps the numbers of the notes it printed.
class DANFEDasNotas : public TQvDFeDANFeReport {
public:
    std::vector<int> impressas;
    // A missing note is recorded as 0, so a call without a note shows up in the list instead of
    // crashing the test.
    void ImprimirDANFE(const TNFe* n) override { impressas.push_back(n ? n->Ide.nNF : 0); }
};

// The message of the failure the call raises.
template <class F> std::string Falha(F&& chamada)
{
    // Without an exception the fixed text below is returned, so a comparison with the expected
    // message fails visibly when the call succeeds.
    try {
        chamada();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nenhuma falha)";
}

} // namespace

TEST(Autorizacao, ASynchronousNFCeIsAuthorizedJoinedToItsProtocolAndSaved)
{
    qvtest::ServicosNota s;
    NotaFiscal& n = s.novaNota();
    // The batch number 77 comes back below as idLote and as the prefix of the batch files; the
    // last argument asks for the synchronous service.
    ASSERT_TRUE(s.comp.nfe.Enviar(77, false, true));

    const std::string chave = n.NumID();
    // The authority's own record of the note, so that the protocol held by the component is
    // compared with the one really issued and not with itself.
    const auto registrada = s.autorizadora->nota(chave);
    const TNFeRecepcao& envio = s.comp.nfe.WebServices().Enviar();
    // This is the status of the note. The batch has its own, 104, which is looked for in the
    // answer file at the end of the test.
    EXPECT_EQ(envio.cStat, 100);
    EXPECT_EQ(envio.Protocolo, registrada.nProt);
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe().procNFe.nProt, registrada.nProt);
    EXPECT_EQ(n.NFe().procNFe.digVal, n.NFe().signature.DigestValue);
    // The searched texts run across the joints between elements, so they also show that nothing
    // stands between nfeProc and NFe, or between NFe and protNFe.
    EXPECT_TRUE(Contem(n.XMLOriginal(), "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe"));
    EXPECT_TRUE(Contem(n.XMLOriginal(), "</NFe><protNFe versao=\"4.00\"><infProt Id=\"ID" + registrada.nProt + "\">"));
    // Wrapping the note in nfeProc must leave the signed content as it was, or the signature would
    // no longer verify.
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();

    // What reached the authority.
    const auto pedido = s.fake.lastRequest();
    EXPECT_EQ(pedido.path, "/ws/NFCe_SP_H/NfeAutorizacao_4.00");
    EXPECT_EQ(pedido.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
    EXPECT_EQ(pedido.bodyElement, "nfeDadosMsg");
    EXPECT_FALSE(pedido.hasHeader);
    EXPECT_EQ(pedido.requestField("idLote"), "77");
    EXPECT_EQ(pedido.requestField("indSinc"), "1");
    // An assertion that stops the test, because the next lines read element 0.
    ASSERT_EQ(s.autorizadora->notasRecebidas().size(), 1u);
    EXPECT_TRUE(s.autorizadora->notasRecebidas()[0].assinaturaValida)
        << s.autorizadora->notasRecebidas()[0].mensagemAssinatura;
    // The synchronous answer already carries the protocol, so no receipt is queried.
    EXPECT_EQ(Pedidos(s.fake, "NfeRetAutorizacao"), 0);

    // The note's file holds the nfeProc; the batch files carry the batch.
    EXPECT_EQ(s.arquivosTerminadosEm("-nfe.xml"), std::vector<std::string>{chave + "-nfe.xml"});
    EXPECT_TRUE(Contem(qvtest::readFile(n.NomeArq()), "<protNFe"));
    for (const char* arquivo : {"77-env-lot.xml", "77-env-lot-soap.xml", "77-pro-lot.xml", "77-pro-lot-soap.xml"})
        EXPECT_EQ(s.arquivosTerminadosEm(arquivo).size(), 1u) << arquivo;
    EXPECT_TRUE(Contem(qvtest::readFile(s.folder / "Docs" / "77-pro-lot.xml"), "<cStat>104</cStat>"));
}

TEST(Autorizacao, SynchronousAnswersThatAuthorizeNothingLeaveTheNoteAsItWas)
{
    struct Caso {
        const char* nome;
        // Tells the fake authority how to answer for this key. It runs after signing and before
        // sending.
        std::function<void(qvtest::FakeAutorizadora&, const std::string& chave)> roteiro;
        std::function<std::string(const std::string& chave)> mensagem;
        // The status the sending service is left with. It can be 100 although the call fails: the
        // authority did authorize, but the protocol or digest does not match the note.
        int cStat;
    };
    const std::string outraChave = "35260312345678000195650010000000991123456786";
    const std::vector<Caso> casos = {
        {"denied (302)",
         [](qvtest::FakeAutorizadora& a, const std::string& chave) {
             qvtest::FakeDesfechoNota d;
             d.cStat = 302;
             a.desfecho(chave, d);
         },
         [](const std::string&) { return "Uso Denegado: Irregularidade fiscal do destinatario"; }, 302},
        {"denied (110)",
         [](qvtest::FakeAutorizadora& a, const std::string& chave) {
             qvtest::FakeDesfechoNota d;
             d.cStat = 110;
             a.desfecho(chave, d);
         },
         [](const std::string&) { return "Uso Denegado"; }, 110},
        {"protocol of another key",
         [&](qvtest::FakeAutorizadora& a, const std::string& chave) {
             qvtest::FakeDesfechoNota d;
             // The authority's answer names a key that is not in the batch, so its protocol must
             // not be joined to the only note sent.
             d.chaveNoProtocolo = outraChave;
             a.desfecho(chave, d);
         },
         [&](const std::string&) {
             return "Protocolo 135260000000001 recebido para a chave " + outraChave
                    + ", que não pertence ao lote enviado: nenhuma nota foi atualizada.";
         },
         100},
        {"another digest",
         [](qvtest::FakeAutorizadora& a, const std::string& chave) {
             qvtest::FakeDesfechoNota d;
             // A digest other than the note's own: the protocol has the right key but speaks of
             // different content.
             d.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
             a.desfecho(chave, d);
         },
         [](const std::string& chave) { return "DigestValue do documento " + chave + " não confere."; }, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new fixture for each case, so the scripted outcome and the files of one case cannot
        // reach the next.
        qvtest::ServicosNota s;
        NotaFiscal& n = s.novaNota();
        // Signing first gives the note its final XML, which is kept for the comparison after the
        // failed sending, and lets the outcome be scripted under its key.
        n.Assinar();
        const std::string chave = n.NumID();
        const std::string assinado = n.XMLOriginal();
        c.roteiro(*s.autorizadora, chave);
        EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1, false, true); }), c.mensagem(chave));
        EXPECT_EQ(n.cStat(), 0);
        EXPECT_EQ(n.NFe().procNFe.nProt, "");
        EXPECT_EQ(n.XMLOriginal(), assinado);
        // A note without a file name is looked for under its default name, made of the key, in the
        // Docs folder. Either way the file must hold no protocol.
        EXPECT_FALSE(Contem(qvtest::readFile(n.NomeArq().empty() ? s.folder / "Docs" / (chave + "-nfe.xml")
                                                                 : std::filesystem::path(n.NomeArq())),
                            "<protNFe"));
        EXPECT_EQ(s.comp.nfe.WebServices().Enviar().cStat, c.cStat);
    }
}

TEST(Autorizacao, AnAuthorizationOutOfTimeConfirmsTheNoteLike100)
{
    qvtest::ServicosNota s;
    NotaFiscal& n = s.novaNota();
    n.Assinar();
    qvtest::FakeDesfechoNota foraDePrazo;
    // Status 150 is an authorization granted out of time. It confirms the note, and the checks
    // below show that it is stored as 150 and not turned into 100.
    foraDePrazo.cStat = 150;
    s.autorizadora->desfecho(n.NumID(), foraDePrazo);
    ASSERT_TRUE(s.comp.nfe.Enviar(1, false, true));
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.cStat(), 150);
    EXPECT_EQ(s.comp.nfe.WebServices().Enviar().cStat, 150);
    EXPECT_TRUE(Contem(qvtest::readFile(n.NomeArq()), "<cStat>150</cStat>"));
}

TEST(Autorizacao, AnNFeBatchGoesByReceiptUntilProcessed)
{
    qvtest::ServicosNota s(moNFe);
    NotaFiscal& a = s.novaNota(1);
    NotaFiscal& b = s.novaNota(2);
    a.Assinar();
    b.Assinar();
    qvtest::FakeDesfechoNota rejeitada;
    rejeitada.cStat = 539;
    rejeitada.xMotivo = "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso";
    // Only the second note gets a scripted outcome; the first takes the fake's default, which
    // authorizes. One batch thus shows both results.
    s.autorizadora->desfecho(b.NumID(), rejeitada);
    // The first receipt query is answered as still in process, which forces exactly one more.
    s.autorizadora->consultasEmProcessamento(1);

    DANFEDasNotas danfe;
    s.comp.nfe.SetDANFE(&danfe);
    ASSERT_TRUE(s.comp.nfe.Enviar(5));
    // Only the authorized note is printed.
    EXPECT_EQ(danfe.impressas, std::vector<int>{1});
    const TNFeRecepcao& envio = s.comp.nfe.WebServices().Enviar();
    const TNFeRetRecepcao& retorno = s.comp.nfe.WebServices().Retorno();
    // The sending only hands in the batch: 103 means received, and the 15-digit receipt is what
    // the later queries ask about.
    EXPECT_EQ(envio.cStat, 103);
    EXPECT_EQ(envio.Recibo().size(), 15u);
    EXPECT_EQ(s.fake.requests()[0].requestField("indSinc"), "0");
    // 103, then 105, then 104.
    EXPECT_EQ(Pedidos(s.fake, "NfeRetAutorizacao"), 2);
    // One wait for two queries: the component pauses between them, not before the first. The
    // test's clock records the wait instead of sleeping.
    EXPECT_EQ(s.comp.clock.esperas, std::vector<unsigned>{1000});
    EXPECT_EQ(retorno.NFeRetorno().cStat, 104);

    EXPECT_TRUE(a.Confirmada());
    EXPECT_TRUE(Contem(a.XMLOriginal(), "<protNFe"));
    EXPECT_FALSE(b.Confirmada());
    EXPECT_EQ(b.cStat(), 539);
    EXPECT_EQ(b.Msg(), rejeitada.xMotivo);
    EXPECT_FALSE(Contem(b.XMLOriginal(), "<protNFe"));
    // Each refused note is listed as number->status-reason, here 2->539 and its reason, even
    // though the sending as a whole returned true.
    EXPECT_EQ(retorno.Msg, "Nota(s) não confirmadas:\r\n2->539-" + rejeitada.xMotivo + "\r\n");
    // After the batch's 104, the service ends with the status and key of the authorized note, not
    // those of the refused one.
    EXPECT_EQ(retorno.cStat, 100);
    EXPECT_EQ(retorno.ChaveNFe, a.NumID());

    const std::string recibo = envio.Recibo();
    for (const std::string& arquivo : {std::string("5-env-lot.xml"), std::string("5-rec.xml"), recibo + "-ped-rec.xml",
                                       recibo + "-pro-rec.xml", recibo + "-pro-rec-soap.xml"})
        EXPECT_EQ(s.arquivosTerminadosEm(arquivo).size(), 1u) << arquivo;

    // A single receipt query reads the batch again and touches no note.
    const std::string antes = b.XMLOriginal();
    // This query on its own brings back both protocols, but the refused note's XML and status must
    // stay as the sending left them.
    TNFeRecibo& consulta = s.comp.nfe.WebServices().Recibo();
    consulta.SetRecibo(recibo);
    EXPECT_TRUE(consulta.Executar());
    EXPECT_EQ(consulta.NFeRetorno().ProtDFe.Count(), 2);
    EXPECT_EQ(b.XMLOriginal(), antes);
    EXPECT_EQ(b.cStat(), 539);
}

TEST(Autorizacao, PollingCountAndSpacingFollowTheSettings)
{
    struct Caso {
        int tentativas;
        unsigned intervalo;
        unsigned aguardar;
        std::vector<unsigned> esperas;
    };
    // An interval of 500 is raised to 1000. AguardarConsultaRet adds a first wait of 4000 before
    // any query, followed by two of 2500. Zero attempts give five waits of 1000.
    for (const Caso& c : std::vector<Caso>{{3, 500, 0, {1000, 1000, 1000}},
                                           {2, 2500, 4000, {4000, 2500, 2500}},
                                           {0, 1000, 0, {1000, 1000, 1000, 1000, 1000}}}) {
        SCOPED_TRACE(c.tentativas);
        qvtest::ServicosNota s(moNFe);
        auto& ws = s.comp.nfe.Configuracoes().WebServices();
        ws.SetTentativas(c.tentativas);
        ws.SetIntervaloTentativas(c.intervalo);
        ws.AguardarConsultaRet = c.aguardar;
        s.novaNota();
        // Far more than any case asks for, so the polling ends by its own limit and not because
        // the batch was processed.
        s.autorizadora->consultasEmProcessamento(100);
        EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1); }), "Lote em processamento");
        // Compared as a whole list, so the number, the length and the order of the waits all
        // count. The queries are 4, 3 and 6 for the three cases.
        EXPECT_EQ(s.comp.clock.esperas, c.esperas);
        // One query more than the waits between queries.
        EXPECT_EQ(Pedidos(s.fake, "NfeRetAutorizacao"), static_cast<int>(c.esperas.size()) - (c.aguardar ? 0 : -1));
        // The component must return to idle after a failure too, not only after a success.
        EXPECT_EQ(s.comp.nfe.Status(), stIdle);
    }
}

TEST(Autorizacao, PollingWaitsInRealTime)
{
    qvtest::ServicosNota s(moNFe);
    // Takes away the test's clock, so the component really sleeps. One answer in process therefore
    // costs at least a second.
    s.comp.nfe.SetRelogio(nullptr);
    s.comp.nfe.Configuracoes().WebServices().SetTentativas(1);
    s.novaNota();
    s.autorizadora->consultasEmProcessamento(1);
    // A steady clock, because a change of the system time during the test would spoil the
    // measurement.
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.comp.nfe.Enviar(1));
    const auto decorrido = std::chrono::steady_clock::now() - inicio;
    EXPECT_GE(decorrido, std::chrono::milliseconds(1000));
    EXPECT_EQ(Pedidos(s.fake, "NfeRetAutorizacao"), 2);
    EXPECT_TRUE(s.comp.nfe.NotasFiscais()[0].Confirmada());
}

TEST(Autorizacao, AZippedBatchReachesTheAuthorityAndIsAuthorized)
{
    qvtest::ServicosNota s(moNFe);
    NotaFiscal& n = s.novaNota();
    // The fourth argument asks for the zipped batch, which uses another body element and another
    // SOAP action than the plain one.
    ASSERT_TRUE(s.comp.nfe.Enviar(9, false, false, true));
    const auto lote = s.fake.requests()[0];
    EXPECT_TRUE(lote.zipped);
    EXPECT_EQ(lote.bodyElement, "nfeDadosMsgZip");
    EXPECT_EQ(lote.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
    EXPECT_EQ(lote.requestRoot, "enviNFe");
    // Finding the text at position 0 means that the unzipped batch starts with it: the XML
    // declaration and, right after it, the root.
    EXPECT_EQ(lote.requestXml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe", 0), 0u);
    EXPECT_TRUE(s.autorizadora->notasRecebidas().at(0).assinaturaValida);
    EXPECT_TRUE(n.Confirmada());
}

TEST(Autorizacao, BatchesAreCheckedBeforeAnythingIsSent)
{
    {
        qvtest::ServicosNota s;
        EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
        s.novaNota(1);
        s.novaNota(2);
        EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1, false, true); }),
                  "ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2");
        // Back to a single note, so the count check passes and the next failure comes from the
        // environment.
        s.comp.nfe.NotasFiscais().Delete(1);
        s.comp.nfe.Configuracoes().WebServices().Ambiente = taProducao;
        EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1, false, true); }),
                  "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                  "(Configuracoes.WebServices.Ambiente)");
        // Looked at after all three refusals, so it covers each of them.
        EXPECT_TRUE(s.fake.requests().empty());
    }
    qvtest::ServicosNota s(moNFe);
    // One note over the limit of 50 for an NF-e batch; the limit for NFC-e above is 1.
    for (int i = 1; i <= 51; ++i)
        s.novaNota(i);
    EXPECT_EQ(Falha([&] { s.comp.nfe.Enviar(1); }),
              "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
    // Still empty, so the count is checked before the notes are generated and signed.
    EXPECT_EQ(s.comp.nfe.NotasFiscais()[0].XMLOriginal(), "");
    EXPECT_TRUE(s.fake.requests().empty());
}

TEST(Autorizacao, AnNFCeAnsweredAtOnceIsNeverPolledAndABatchRejectionIsReported)
{
    qvtest::ServicosNota s;
    s.novaNota();
    // Asked asynchronously: an NFC-e goes synchronously all the same and its
    // answer has nothing to poll.
    ASSERT_TRUE(s.comp.nfe.Enviar(1, false, false));
    EXPECT_EQ(s.fake.requests()[0].requestField("indSinc"), "1");
    EXPECT_EQ(Pedidos(s.fake, "NfeRetAutorizacao"), 0);
    EXPECT_TRUE(s.comp.nfe.NotasFiscais()[0].Confirmada());

    qvtest::ServicosNota t(moNFe);
    t.novaNota();
    qvtest::FakeSefazStep passo;
    passo.cStat = 225;
    passo.xMotivo = "Rejeicao: Falha no Schema XML do lote de NFe";
    t.fake.script("NfeAutorizacao", passo);
    // The whole batch is refused, so there is no receipt to poll, and the authority's reason
    // becomes the message of the failure.
    EXPECT_EQ(Falha([&] { t.comp.nfe.Enviar(1); }), "Rejeicao: Falha no Schema XML do lote de NFe");
    EXPECT_EQ(Pedidos(t.fake, "NfeRetAutorizacao"), 0);
}

TEST(Autorizacao, OnlyProcessedNotesAreSavedWhenAskedAndAnOwnFileIsKept)
{
    qvtest::ServicosNota s(moNFe);
    // With this setting the refused note leaves no file, while the authorized one is saved.
    s.comp.nfe.Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    NotaFiscal& a = s.novaNota(1);
    NotaFiscal& b = s.novaNota(2);
    a.Assinar();
    b.Assinar();
    const auto proprio = s.folder / "minhas" / "nota-1.xml";
    // Old content at a path chosen for the note. Finding the protocol there afterwards shows that
    // the file was rewritten in place.
    qvtest::writeFile(proprio, "antigo");
    a.SetNomeArq(proprio.string());
    qvtest::FakeDesfechoNota rejeitada;
    rejeitada.cStat = 539;
    s.autorizadora->desfecho(b.NumID(), rejeitada);
    ASSERT_TRUE(s.comp.nfe.Enviar(3));
    EXPECT_TRUE(Contem(qvtest::readFile(proprio), "<protNFe"));
    // The authorized note is also saved under its key. The chosen file is not listed, since its
    // name has another ending.
    EXPECT_EQ(s.arquivosTerminadosEm("-nfe.xml"), std::vector<std::string>{a.NumID() + "-nfe.xml"});
}

TEST(Autorizacao, AReceiptThatIsNotOneNamesNoFile)
{
    // An answer's receipt that is not 15 digits (here a path outside the
    // save folder) names no file: the batch or the time do.
    struct Caso {
        const char* nome;
        TModeloDF modelo;
        int cStat;
        std::string sufixo; // of the answer file the batch's number names
    };
    for (const Caso& c : {Caso{"synchronous NFC-e", moNFCe, 225, "1-pro-lot.xml"},
                          Caso{"receipt of an NF-e batch", moNFe, 103, "1-rec.xml"}}) {
        SCOPED_TRACE(c.nome);
        qvtest::ServicosNota s(c.modelo);
        s.novaNota();
        const auto fora = s.folder / "fora";
        // The folder has to exist: otherwise a file wrongly written there would fail for lack of a
        // folder, and the check for emptiness would prove nothing.
        std::filesystem::create_directories(fora);
        qvtest::FakeSefazStep passo;
        // The path is put in both places a receipt may be read from, inside infRec and directly
        // under the root, so one answer serves both cases.
        passo.resultXml = "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                          "<verAplic>X</verAplic><cStat>"
                          + std::to_string(c.cStat)
                          + "</cStat><xMotivo>Lote "
                            "</xMotivo><cUF>35</cUF><dhRecbto>2026-03-10T14:30:20-03:00</dhRecbto><infRec><nRec>"
                          + (fora / "recibo").string() + "</nRec><tMed>1</tMed></infRec><nRec>"
                          + (fora / "recibo").string() + "</nRec></retEnviNFe>";
        s.fake.script("NfeAutorizacao", passo);
        // Both cases must fail: 225 is a rejection, and 103 says received but brings no usable
        // receipt. Only the NFC-e is sent synchronously.
        EXPECT_THROW(s.comp.nfe.Enviar(1, false, c.modelo == moNFCe), EQvDFeException);
        EXPECT_TRUE(std::filesystem::is_empty(fora));
        // The answer is still saved, under batch number 1, and no file takes its name from the end
        // of the false receipt.
        EXPECT_EQ(s.arquivosTerminadosEm(c.sufixo).size(), 1u);
        EXPECT_EQ(s.arquivosTerminadosEm("recibo-pro-rec.xml").size(), 0u);
    }
}
