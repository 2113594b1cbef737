// The event reception service against the fake tax authority: every event
// signed and checked by the fake on its own, the legal record of registered
// events, rejections, routing by event type, the matching of answers to
// events, and the schema of each event type.
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "tests/fiscal/services/EventoServicoSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

using namespace qvfiscal;
using qvtest::ChaveTeste;
using qvtest::EventoPreenchido;

namespace {

// Tests add events to lote, send them with enviar, and then read the answers from lote, the batch
// result from servico and what arrived from eventos. The order of the members matters: each is
// built from those above it and destroyed before them, so the service goes before the batch and
// the component it works on.
class EventoServico : public ::testing::Test {
protected:
    qvtest::FusoDosEstados fuso;
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    // Refers to a service owned by fake, so it is valid as long as fake lives, and it must be
    // bound before the component is built.
    qvtest::FakeEventService& eventos = qvtest::AcrescentaServicoDeEventos(fake);
    std::unique_ptr<qvtest::NFeTestComponent> c = qvtest::ComponenteDeEventos(folder, fake.servicesIni());
    TEventoNFe lote;
    // Stays tied to lote: a test may clear and refill the batch and send it again with the same
    // service.
    TNFeEnvEvento servico{&c->nfe, lote};

    void acrescenta(const TInfEvento& ev) { lote.Evento.New().InfEvento = ev; }
    // The batch number has to be set before Executar; it also names the request and answer files.
    // True means the batch was processed, not that its events were registered, so tests read each
    // event's cStat as well.
    bool enviar(std::int64_t id = 42)
    {
        servico.idLote = id;
        return servico.Executar();
    }
};

TEST_F(EventoServico, CancelamentoRegistradoGuardaORegistroLegal)
{
    const std::string chave = ChaveTeste();
    acrescenta(EventoPreenchido(teCancelamento, chave));
    ASSERT_TRUE(enviar()) << servico.Msg;

    // What went over the wire: a 1.00 batch to the state's event service,
    // its event signed and verified by the fake.
    const qvtest::FakeSefazRequest r = fake.lastRequest();
    EXPECT_EQ(r.path, "/ws/NFe_SP_H/RecepcaoEvento_4.00");
    EXPECT_EQ(r.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento");
    EXPECT_EQ(r.requestRoot, "envEvento");
    // The 4.00 in the path belongs to the service; the batch it carries has a layout version of
    // its own.
    EXPECT_EQ(r.requestVersao, "1.00");
    EXPECT_EQ(servico.VersaoServico, "1.00");
    ASSERT_EQ(eventos.eventos().size(), 1u);
    EXPECT_TRUE(eventos.eventos()[0].assinaturaValida) << eventos.eventos()[0].mensagemAssinatura;

    // There are two levels of answer: 128 is for the batch, 135 below for the event.
    EXPECT_EQ(servico.cStat, 128);
    const TInfEventoCollectionItem& ev = lote.Evento[0];
    EXPECT_EQ(ev.InfEvento.id, "ID110111" + chave + "01");
    EXPECT_EQ(ev.RetInfEvento.cStat, 135);
    EXPECT_EQ(ev.RetInfEvento.nProt.size(), 15u);
    EXPECT_NE(ev.RetInfEvento.dhRegEvento, 0);

    // The record: the signed event as sent and the answer as received.
    const std::string esperado = "ID110111" + chave + "01";
    const std::filesystem::path arquivo = ev.RetInfEvento.NomeArquivo;
    // The name keeps the digits of the Id alone: 6 of type, 44 of key and 2 of sequence, without
    // the letters "ID".
    EXPECT_EQ(arquivo.filename().string(), OnlyNumber(esperado) + "-procEventoNFe.xml");
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    const std::string registro = ev.RetInfEvento.XML;
    EXPECT_EQ(qvtest::readFile(arquivo), registro);
    // The expected record is put together from pieces cut out of the texts sent and received, so
    // the comparison is byte for byte. Building the event anew could change bytes that the
    // signature covers. at(0) throws when an element is missing.
    const std::string& enviado = servico.DadosMsg;
    const std::string infEnviado = ElementosDoTexto(enviado, "infEvento").at(0);
    const std::string assinatura = ElementosDoTexto(enviado, "Signature").at(0);
    // The record has a retEvento tag of its own, so just the infEvento inside the answer is
    // carried over as it came.
    const std::string resposta =
        ElementosDoTexto(ElementosDoTexto(servico.RetWS, "retEvento").at(0), "infEvento").at(0);
    EXPECT_EQ(registro, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
                            + infEnviado + assinatura + "</evento><retEvento versao=\"1.00\">" + resposta
                            + "</retEvento></procEventoNFe>");
    // The signature must declare its own namespace, as it would otherwise fall under the NF-e one
    // declared at the root of the record.
    EXPECT_NE(assinatura.find("xmlns=\"http://www.w3.org/2000/09/xmldsig#\""), std::string::npos);
    // The file name is available from both places: the event in the batch and the answer object of
    // the service.
    EXPECT_EQ(servico.EventoRetorno().retEvento[0].RetInfEvento.NomeArquivo, ev.RetInfEvento.NomeArquivo);

    // The record reads back for reprinting and its signature still holds.
    TEventoNFe relido;
    // Reading the file into a new batch restores the answer along with the event, protocol number
    // included.
    ASSERT_TRUE(relido.LerXML(arquivo.string()));
    EXPECT_EQ(relido.Evento[0].RetInfEvento.nProt, ev.RetInfEvento.nProt);
    EXPECT_TRUE(qvtest::checkXmlSignature(registro, qvtest::TlsTestCertificates::shared().caPem).valid);

    // Request and answer files carry the batch number.
    EXPECT_TRUE(std::filesystem::exists(folder / "Docs" / "42-ped-eve.xml"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Docs" / "42-eve.xml"));
}

TEST_F(EventoServico, RegistroSemSalvarEventoFicaSoNaMemoria)
{
    // The fixture's component has saving switched on, so it is turned off here, before the send.
    c->nfe.Configuracoes().Arquivos().SalvarEvento = false;
    acrescenta(EventoPreenchido(teCCe));
    ASSERT_TRUE(enviar()) << servico.Msg;
    EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(lote.Evento[0].RetInfEvento.NomeArquivo, "");
    // The record is still built; without saving, it just gets no file and no file name.
    EXPECT_NE(lote.Evento[0].RetInfEvento.XML.find("<procEventoNFe"), std::string::npos);
}

// The interested party's fixed text keeps its accents from the request to
// the record and its file.
TEST_F(EventoServico, RegistroFicaEmUTF8)
{
    acrescenta(EventoPreenchido(teAtorInteressadoNFe));
    ASSERT_TRUE(enviar()) << servico.Msg;
    const TRetInfEvento& r = lote.Evento[0].RetInfEvento;
    ASSERT_EQ(r.cStat, 135);
    EXPECT_NE(r.XML.find("O emitente ou destinatário da NF-e"), std::string::npos);
    // Memory and file must hold the same bytes, so no change of encoding may take place on saving.
    EXPECT_EQ(qvtest::readFile(r.NomeArquivo), r.XML);
    // The accented letter is given as its two UTF-8 bytes, and it is looked for in what the fake
    // received. This covers the request, as the lines above cover the record.
    EXPECT_NE(eventos.eventos()[0].detalhe.find("destinat\xc3\xa1rio"), std::string::npos);
}

TEST_F(EventoServico, EventoRejeitadoNaoTemRegistro)
{
    // Makes the fake answer the event with 573 while the batch itself goes through.
    eventos.roteiroDosEventos({573});
    acrescenta(EventoPreenchido(teCancelamento));
    ASSERT_TRUE(enviar()) << servico.Msg; // the batch itself was processed
    const TRetInfEvento& r = lote.Evento[0].RetInfEvento;
    EXPECT_EQ(r.cStat, 573);
    EXPECT_EQ(r.xMotivo, "Rejeicao: Duplicidade de Evento");
    EXPECT_EQ(r.nProt, "");
    EXPECT_EQ(r.XML, "");
    EXPECT_EQ(r.NomeArquivo, "");
    // Not even the folder may exist: it is not created ahead of a first record.
    EXPECT_FALSE(std::filesystem::exists(folder / "Docs" / "Evento"));
}

// The event service with a hand in the request after signing.
class EnvioAlterado : public TNFeEnvEvento {
public:
    using TNFeEnvEvento::TNFeEnvEvento;
    // Must be set before Executar, since calling an empty std::function throws.
    std::function<void(std::string&)> altera;

protected:
    void DefinirDadosMsg() override
    {
        // The base fills DadosMsg with the signed request, so it has to run first; a change made
        // before it would be overwritten or signed along with the rest.
        TNFeEnvEvento::DefinirDadosMsg();
        altera(DadosMsg);
    }
};

// The authority checks each event's signature on its own: an event changed
// after signing is refused while its neighbour in the batch is registered.
TEST_F(EventoServico, AssinaturaConferidaEventoAEvento)
{
    const std::string k1 = ChaveTeste(35, 55, 1), k2 = ChaveTeste(35, 55, 2);
    acrescenta(EventoPreenchido(teCancelamento, k1));
    acrescenta(EventoPreenchido(teCancelamento, k2));
    EnvioAlterado alterado(&c->nfe, lote);
    alterado.altera = [&](std::string& xml) {
        // The inner search finds the second event's key and the outer one starts there, so the
        // same words in the first event are not touched. If the key is missing, the outer search
        // starts at npos and finds nothing either.
        const std::size_t p = xml.find("antes da entrega", xml.find("<chNFe>" + k2));
        // A failed ASSERT leaves just this lambda; the request then goes out unchanged and the
        // test body continues.
        ASSERT_NE(p, std::string::npos);
        // Five characters replace five, so the text changes but its length and structure do not.
        xml.replace(p, 5, "apos ");
    };
    alterado.idLote = 44;
    ASSERT_TRUE(alterado.Executar()) << alterado.Msg;

    const auto recebidos = eventos.eventos();
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_TRUE(recebidos[0].assinaturaValida) << recebidos[0].mensagemAssinatura;
    // The signature is there but does not match, which sets this refusal apart from one for a
    // missing signature.
    EXPECT_TRUE(recebidos[1].assinaturaPresente);
    EXPECT_FALSE(recebidos[1].assinaturaValida);
    EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 135);
    EXPECT_NE(lote.Evento[0].RetInfEvento.XML, "");
    EXPECT_EQ(lote.Evento[1].RetInfEvento.cStat, qvtest::kFakeSignatureRejection);
    EXPECT_EQ(lote.Evento[1].RetInfEvento.XML, "");
    EXPECT_EQ(lote.Evento[1].RetInfEvento.NomeArquivo, "");
}

TEST_F(EventoServico, LoteRecusadoDevolveOMotivo)
{
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 215;
    recusa.xMotivo = "Rejeicao: Falha no schema XML";
    // The refusal is scripted for the whole request, so there is no answer for the single event
    // and its cStat stays 0. Executar returns false and leaves the authority's reason in Msg.
    fake.script("RecepcaoEvento", recusa);
    acrescenta(EventoPreenchido(teCancelamento));
    EXPECT_FALSE(enviar());
    EXPECT_EQ(servico.cStat, 215);
    EXPECT_EQ(servico.Msg, "Rejeicao: Falha no schema XML");
    EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 0);
}

// Two events of one note get their own answers, whatever the order of the
// answers and even when the answers do not say type and sequence.
TEST_F(EventoServico, DoisEventosDaMesmaNota)
{
    // The first round reverses the answers but keeps type and sequence; the second keeps the order
    // but drops both. The two are not combined, because with one key shared by both events only
    // the order would be left to tell the answers apart.
    for (bool semTipo : {false, true}) {
        SCOPED_TRACE(semTipo);
        eventos.ordemInvertida = !semTipo;
        eventos.semTipoESequencia = semTipo;
        // Both rounds use the same batch, so the events and answers of the first have to go.
        lote.Evento.Clear();
        TInfEvento primeira = EventoPreenchido(teCCe);
        TInfEvento segunda = EventoPreenchido(teCCe);
        segunda.nSeqEvento = 2;
        segunda.detEvento.xCorrecao = "Segunda correcao do endereco de entrega";
        acrescenta(primeira);
        acrescenta(segunda);
        // The statuses are listed in the order of the events, not of the answers: the first event
        // gets 135 even when its answer comes last.
        eventos.roteiroDosEventos({135, 573});
        ASSERT_TRUE(enviar()) << servico.Msg;
        EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 135);
        EXPECT_EQ(lote.Evento[1].RetInfEvento.cStat, 573);
        EXPECT_NE(lote.Evento[0].RetInfEvento.nProt, "");
        EXPECT_EQ(lote.Evento[1].RetInfEvento.nProt, "");
    }
}

TEST(EventoCasamento, RespostasPorChaveTipoESequencia)
{
    const std::string k1 = ChaveTeste(35, 55, 1), k2 = ChaveTeste(35, 55, 2);
    TInfEventoCollection enviados;
    auto envia = [&](const std::string& k, TQvTipoEvento t, int seq) {
        TInfEvento& e = enviados.New().InfEvento;
        e.chNFe = k;
        e.tpEvento = t;
        e.nSeqEvento = seq;
    };
    envia(k1, teCCe, 1);
    envia(k1, teCCe, 2);
    envia(k2, teCancelamento, 1);
    envia(k2, teCCe, 1);
    TRetInfEventoCollection respostas;
    auto responde = [&](const std::string& k, TQvTipoEvento t, int seq) {
        TRetInfEvento& r = respostas.New().RetInfEvento;
        r.chNFe = k;
        r.tpEvento = t;
        r.nSeqEvento = seq;
    };
    responde(k2, teCancelamento, 1);
    responde(k1, teCCe, 2);
    responde(k1, teCCe, 1);
    responde(k2, teNaoMapeado, 0); // no type nor sequence: the key decides
    // The result has one entry per event sent, holding the index of its answer. The first event,
    // k1 with sequence 1, finds its answer at index 2. The last one takes index 3, because the
    // other answer for k2 is of another type.
    EXPECT_EQ(CasarRespostasComEventos(enviados, respostas), (std::vector<int>{2, 1, 0, 3}));
    respostas.Delete(3);
    // With that answer gone the last event gets -1 and does not fall back on index 0, which has
    // its key but names a cancellation.
    EXPECT_EQ(CasarRespostasComEventos(enviados, respostas), (std::vector<int>{2, 1, 0, -1}));

    // An answer that gives only the type or only the sequence matches on
    // what it gives.
    respostas.Clear();
    responde(k2, teNaoMapeado, 1);
    responde(k1, teCCe, 0);
    responde(k1, teCancelamento, 0);
    // An answer is used once. Index 1 goes to the first correction letter of k1, which leaves the
    // second with -1; index 0 goes to the cancellation of k2, which leaves the letter of k2 with
    // -1. Index 2 names a cancellation of k1, which was not sent, so it matches nothing.
    EXPECT_EQ(CasarRespostasComEventos(enviados, respostas), (std::vector<int>{1, -1, 0, -1}));
}

// Registered events of two notes (136 and 155 register as 135 does), the
// answers in reverse order: each event gets its own record and file, and
// the log line tells the batch's answer.
TEST_F(EventoServico, EventosDeDuasNotasTemRegistrosProprios)
{
    const std::string chaves[] = {ChaveTeste(35, 55, 1), ChaveTeste(35, 55, 2)};
    const int situacoes[] = {136, 155};
    eventos.ordemInvertida = true;
    // The statuses again follow the order of the events although the answers come back reversed,
    // so a match by position would swap 136 and 155.
    eventos.roteiroDosEventos({situacoes[0], situacoes[1]});
    for (const std::string& chave : chaves)
        acrescenta(EventoPreenchido(teCancelamento, chave));
    ASSERT_TRUE(enviar(43)) << servico.Msg;

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TInfEventoCollectionItem& ev = lote.Evento[i];
        EXPECT_EQ(ev.RetInfEvento.cStat, situacoes[i]);
        const std::filesystem::path arquivo = ev.RetInfEvento.NomeArquivo;
        EXPECT_EQ(arquivo.filename().string(), OnlyNumber(ev.InfEvento.id) + "-procEventoNFe.xml");
        EXPECT_EQ(qvtest::readFile(arquivo), ev.RetInfEvento.XML);
        TRetEventoNFe registro;
        // Reads the record back in both halves: InfEvento comes from the event and retEvento from
        // the answer. Each must name the same note, so a record joining one note's event to the
        // other's answer would fail.
        registro.XmlRetorno = ev.RetInfEvento.XML;
        ASSERT_TRUE(registro.LerXml());
        EXPECT_EQ(registro.InfEvento.chNFe, chaves[i]);
        ASSERT_EQ(registro.retEvento.Count(), 1);
        EXPECT_EQ(registro.retEvento[0].RetInfEvento.chNFe, chaves[i]);
        EXPECT_EQ(registro.retEvento[0].RetInfEvento.nProt, ev.RetInfEvento.nProt);
    }
    // The numbers differ, so the comparisons in the loop could not have passed with the answers
    // swapped.
    EXPECT_NE(lote.Evento[0].RetInfEvento.nProt, lote.Evento[1].RetInfEvento.nProt);

    // "Recebimento" is the first answer's moment, day first.
    const std::string& ret = servico.RetWS;
    // Skips the 13 characters of the opening tag and takes 19, date and time without the zone
    // offset. The first answer in the text belongs here to the second event, as the order is
    // reversed.
    const std::string dh = ret.substr(ret.find("<dhRegEvento>") + 13, 19);
    // For example, 2024-05-11T10:20:30 becomes 11/05/2024 10:20:30.
    const std::string recebimento =
        dh.substr(8, 2) + "/" + dh.substr(5, 2) + "/" + dh.substr(0, 4) + " " + dh.substr(11, 8);
    // Searches from the end, so it finds the latest line that starts with this text; reaching
    // rend() means there is none.
    const auto linha = std::find_if(c->log.rbegin(), c->log.rend(),
                                    [](const std::string& l) { return l.rfind("Versão Layout:", 0) == 0; });
    ASSERT_NE(linha, c->log.rend());
    EXPECT_EQ(*linha, "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: QV-FAKE-EVENTOS \r\n"
                      "Status Código: 128 \r\nStatus Descrição: Lote de Evento Processado \r\n"
                      "Recebimento: "
                          + recebimento + " \r\n");
}

// Where each event type goes.
TEST_F(EventoServico, EnderecoPorTipoDeEvento)
{
    struct Caso {
        const char* nome;
        TQvTipoEvento tipo;
        int uf, modelo;
        TModeloDF modeloConfigurado;
        std::string caminho;
        // Comes last and has a default, so just the contingency rows need to give it.
        TQvTipoEmissao forma = teNormal;
    } casos[] = {
        {"cancelamento de NF-e", teCancelamento, 35, 55, moNFe, "/ws/NFe_SP_H/RecepcaoEvento_4.00"},
        {"cancelamento de NFC-e", teCancelamento, 43, 65, moNFCe, "/ws/NFCe_RS_H/RecepcaoEvento_4.00"},
        {"manifestacao", teManifDestCiencia, 35, 55, moNFe, "/ws/NFe_AN_H/RecepcaoEvento_4.00"},
        {"manifestacao de outro estado", teManifDestConfirmacao, 31, 55, moNFe, "/ws/NFe_AN_H/RecepcaoEvento_4.00"},
        {"EPEC de NFC-e em SP", teEPECNFe, 35, 65, moNFCe, "/ws/NFCe_SP_H/EventoEPEC_1.00"},
        {"EPEC de NF-e", teEPECNFe, 35, 55, moNFe, "/ws/NFe_AN_H/RecepcaoEvento_4.00"},
        {"insucesso na entrega", teInsucessoEntregaNFe, 35, 55, moNFe, "/ws/NFe_SVRS_H/RecepcaoEvento_4.00"},
        {"conciliacao de NF-e", teConcFinanceira, 31, 55, moNFe, "/ws/NFe_SVRS_H/RecepcaoEvento_4.00"},
        {"conciliacao de NFC-e", teConcFinanceira, 31, 65, moNFCe, "/ws/NFCe_MG_H/RecepcaoEvento_4.00"},
        {"reforma tributaria", teImobilizacaoItem, 35, 55, moNFe, "/ws/NFe_SVRS_H/RecepcaoEvento_4.00"},
        // In SVC contingency the note's events go to the contingency
        // authority; the national events do not move.
        {"cancelamento em SVC-AN", teCancelamento, 35, 55, moNFe, "/ws/NFe_SVC-AN_H/RecepcaoEvento_4.00", teSVCAN},
        {"carta de correcao em SVC-RS", teCCe, 31, 55, moNFe, "/ws/NFe_SVC-RS_H/RecepcaoEvento_4.00", teSVCRS},
        {"manifestacao em SVC-AN", teManifDestCiencia, 35, 55, moNFe, "/ws/NFe_AN_H/RecepcaoEvento_4.00", teSVCAN},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // All rounds share one component, so model and issue form are set each time; otherwise a
        // contingency row would affect the rows after it.
        c->nfe.Configuracoes().Geral().SetModeloDF(k.modeloConfigurado);
        c->nfe.Configuracoes().Geral().FormaEmissao = k.forma;
        lote.Evento.Clear();
        // The state reaches the service through the key: the loop changes no state in the
        // settings, yet a key of 43 goes to RS and one of 31 to MG.
        acrescenta(EventoPreenchido(k.tipo, ChaveTeste(k.uf, k.modelo)));
        ASSERT_TRUE(enviar()) << servico.Msg;
        EXPECT_EQ(fake.lastRequest().path, k.caminho);
        EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 135);
        // Takes the last event received, whatever earlier rounds have left in the list.
        EXPECT_TRUE(eventos.eventos().back().assinaturaValida);
    }
}

// An NFC-e state that borrows another authority's services.
TEST(EventoServicoUsar, CancelamentoDeNFCeSegueOUsar)
{
    qvtest::FusoDosEstados fuso;
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    qvtest::AcrescentaServicoDeEventos(fake);
    // The services text has to be changed before the component is built from it, which is why this
    // test does not use the fixture.
    std::string ini = fake.servicesIni();
    const std::size_t secao = ini.find("[NFCe_RS_H]");
    // Replaces the section up to the blank line that ends it, so its own addresses disappear and
    // the path can come only from Usar. If the section were missing, replace would throw on the
    // npos position.
    ini.replace(secao, ini.find("\r\n\r\n", secao) - secao, "[NFCe_RS_H]\r\nUsar=NFCe_SVRS_H");
    auto c = qvtest::ComponenteDeEventos(folder, ini);
    c->nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    TEventoNFe lote;
    lote.Evento.New().InfEvento = EventoPreenchido(teCancelamento, ChaveTeste(43, 65));
    TNFeEnvEvento servico(&c->nfe, lote);
    ASSERT_TRUE(servico.Executar()) << servico.Msg;
    EXPECT_EQ(fake.lastRequest().path, "/ws/NFCe_SVRS_H/RecepcaoEvento_4.00");
}

// Every event is checked against the schema of its own type, the batch
// against the service's.
TEST_F(EventoServico, SchemaDeCadaEvento)
{
    acrescenta(EventoPreenchido(teCCe));
    acrescenta(EventoPreenchido(teCancelamento, ChaveTeste(35, 55, 7)));
    ASSERT_TRUE(enviar()) << servico.Msg;
    EXPECT_EQ(lote.Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(lote.Evento[1].RetInfEvento.cStat, 135);

    // Returns the message of the exception, or "enviado" when the send does not throw, so a
    // validation that lets the event through shows up as a failed comparison. Other exceptions
    // leave the lambda and fail the test.
    auto falha = [&] {
        try {
            enviar();
        } catch (const EQvNFeException& e) {
            return std::string(e.what());
        }
        return std::string("enviado");
    };
    // Five characters are too short for the schema of the correction letter, so the failure is
    // reported for the event's data.
    lote.Evento[0].InfEvento.detEvento.xCorrecao = "Curta";
    EXPECT_EQ(falha().rfind("Falha na validação dos dados do Evento: ", 0), 0u);

    lote.Evento.Clear();
    acrescenta(EventoPreenchido(teCancelamento));
    // The details of the cancellation remain valid and the short key lies outside them, so this
    // time it is the check of the whole message that fails.
    lote.Evento[0].InfEvento.chNFe = "123";
    EXPECT_EQ(falha().rfind("Falha na validação da Mensagem do Evento: ", 0), 0u);

    // A type the service does not send (an event of another document).
    lote.Evento[0].InfEvento = EventoPreenchido(teRegistroCTe);
    EXPECT_EQ(falha().rfind("Falha na validação da Mensagem do Evento: ", 0), 0u);
    // The one request is the successful send at the start: the three failures were all raised
    // before anything went out.
    EXPECT_EQ(fake.requests().size(), 1u);
}

} // namespace
