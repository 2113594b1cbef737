// The component's event calls against the fake tax authority: the batch
// limits and defaults, events completed from the loaded notes, correction
// letters, the cancellation of the loaded notes, and the event's print-outs
// and mail.
#include "fiscal/base/DFeMail.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/RetEventoNFe.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "tests/fiscal/services/CorreioGravado.h"
#include "tests/fiscal/services/EventoServicoSupport.h"
#include "tests/support/FusoDaMaquina.h"
#include "tests/support/SampleNoteXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ctime>
#include <functional>
#include <sstream>

using namespace qvfiscal;
using qvtest::ChaveTeste;
using qvtest::CorreioGravado;
using qvtest::EventoPreenchido;

namespace {

// The key of the sample note the tests load. It contains the state 35 and the issuer
// 11222333000181, which the cancellation test expects to find in the event.
const std::string kChaveDaAmostra = "35250111222333000181550010000001231000001230";

// A component whose protocol query answers as the test says.
class ComponenteComConsulta : public TQvNFe {
public:
    // Keeps each key asked for, so that a test can prove that a query took place or that none did.
    std::vector<std::string> consultas;
    bool consultaResponde = true;
    // Differs on purpose from the 135250000000123 inside the authorized sample note: the number
    // found in a sent event tells whether it came from the note or from the query.
    std::string protocolo = "135250000000999";
    std::string motivo = "Rejeicao: NF-e nao consta na base de dados da SEFAZ";

protected:
    // Takes the place of the network query, so the requests counted at the fake authority are
    // those of the events alone. On success it fills prot and empties msg, on failure the other
    // way round.
    bool ConsultarProtocolo(const std::string& chave, std::string& prot, std::string& msg) override
    {
        consultas.push_back(chave);
        prot = consultaResponde ? protocolo : std::string();
        msg = consultaResponde ? std::string() : motivo;
        return consultaResponde;
    }
};

// A print-out that records its calls and names a PDF file.
class ImpressaoGravada : public TQvDFeDANFeReport {
public:
    std::vector<std::string> chamadas;
    void ImprimirEVENTO(const TNFe*) override { chamadas.push_back("EVENTO"); }
    void ImprimirEVENTOPDF(const TNFe*) override
    {
        chamadas.push_back("EVENTOPDF");
        // Only the name is set and no file is written; the mail test expects this name among the
        // attachments.
        SetArquivoPDF("/tmp/evento.pdf");
    }
};

using qvtest::FusoDaMaquina;

// Seconds since 1970 of "yyyy-mm-ddThh:nn:ss-03:00".
std::int64_t InstanteDoTexto(const std::string& texto)
{
    // The first 19 characters hold the date and time. Text of another length, or a date that
    // cannot be read, gives -1, which is earlier than the bounds the test compares with.
    std::tm tm{};
    if (texto.size() != 25 || !strptime(texto.substr(0, 19).c_str(), "%Y-%m-%dT%H:%M:%S", &tm))
        return -1;
    // The offset in minutes without its sign, so -03:00 gives 180.
    const int minutos = std::stoi(texto.substr(20, 2)) * 60 + std::stoi(texto.substr(23, 2));
    // timegm reads the fields as UTC whatever the machine's zone is, and the offset is then taken
    // away: 12:00 at -03:00 becomes 12:00 plus 180 minutes, that is 15:00 UTC.
    return static_cast<std::int64_t>(timegm(&tm)) - (texto[19] == '-' ? -minutos : minutos) * std::int64_t{60};
}

// Takes the first element of that name, written without attributes, and gives an empty string when
// either tag is absent.
std::string TextoDoElemento(const std::string& xml, const std::string& nome)
{
    const std::size_t a = xml.find("<" + nome + ">");
    const std::size_t b = xml.find("</" + nome + ">");
    if (a == std::string::npos || b == std::string::npos)
        return {};
    // The 2 stands for the angle brackets of the opening tag: for dhEvento the content starts 10
    // characters after the tag does.
    return xml.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

// The order of the members matters. The component is built from the folder and the fake's
// addresses, and the references below it point into the component, so each has to come after what
// it uses. Destruction runs the other way, and the component goes before the server it talks to.
class ComponenteEventos : public ::testing::Test {
protected:
    qvtest::FusoDosEstados fuso;
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    qvtest::FakeEventService& eventos = qvtest::AcrescentaServicoDeEventos(fake);
    std::unique_ptr<qvtest::NFeTestComponentDe<ComponenteComConsulta>> c =
        qvtest::ComponenteDeEventos<ComponenteComConsulta>(folder, fake.servicesIni());
    ComponenteComConsulta& nfe = c->nfe;
    TEventoNFe& doComponente = nfe.EventoNFe();

    // Turns the exception into its text so that a test can compare it in one line. A call that
    // does not throw gives "sem falha", and exceptions of unrelated types pass through and fail
    // the test.
    std::string falhaDe(const std::function<void()>& chamada)
    {
        try {
            chamada();
        } catch (const EQvDFeException& e) {
            return e.what();
        }
        return "sem falha";
    }
    void carregaNotaAutorizada() { ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(qvtest::sampleAuthorizedNoteXml())); }
};

TEST_F(ComponenteEventos, LimitesDoLote)
{
    EXPECT_EQ(falhaDe([&] { nfe.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
    // 21 events, one more than a batch may hold, each with its own key.
    for (int i = 1; i <= 21; ++i)
        doComponente.Evento.New().InfEvento = EventoPreenchido(teCancelamento, ChaveTeste(35, 55, i));
    EXPECT_EQ(falhaDe([&] { nfe.EnviarEvento(1); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
    // Both refusals, the empty batch and the one too large, come before anything is sent.
    EXPECT_TRUE(fake.requests().empty());

    // Index 20 is the last of the 21; the 20 that remain are the largest batch accepted.
    doComponente.Evento.Delete(20);
    for (TInfEventoCollectionItem& e : doComponente.Evento) {
        // Sequence 0 and the production environment must both be replaced on sending: the
        // authority has to receive sequence 1 and the configured environment 2.
        e.InfEvento.nSeqEvento = 0;
        e.InfEvento.tpAmb = taProducao;
    }
    ASSERT_TRUE(nfe.EnviarEvento(9));
    const auto recebidos = eventos.eventos();
    ASSERT_EQ(recebidos.size(), 20u);
    for (const auto& r : recebidos) {
        EXPECT_EQ(r.nSeqEvento, "1");
        EXPECT_TRUE(r.assinaturaValida) << r.mensagemAssinatura;
    }
    EXPECT_EQ(fake.lastRequest().requestField("tpAmb"), "2"); // the configured environment
    EXPECT_EQ(doComponente.Evento[19].InfEvento.nSeqEvento, 1);
    // The answers are put back on the items they belong to, checked here on the last one.
    EXPECT_EQ(doComponente.Evento[19].RetInfEvento.cStat, 135);
    EXPECT_EQ(nfe.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 20);
}

TEST_F(ComponenteEventos, LoteRecusadoLevantaOMotivo)
{
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 491;
    recusa.xMotivo = "Rejeicao: O tpEvento informado invalido";
    // The refusal concerns the batch as a whole, so it is raised as an exception with the
    // authority's reason, and the log gets the same text after "ERRO: ".
    fake.script("RecepcaoEvento", recusa);
    doComponente.Evento.New().InfEvento = EventoPreenchido(teCancelamento);
    EXPECT_EQ(falhaDe([&] { nfe.EnviarEvento(3); }), "Rejeicao: O tpEvento informado invalido");
    EXPECT_EQ(c->log.back(), "ERRO: Rejeicao: O tpEvento informado invalido");
}

TEST_F(ComponenteEventos, CartaDeCorrecao)
{
    TInfEvento carta = EventoPreenchido(teCCe);
    carta.tpEvento = teNaoMapeado; // always sent as a CC-e
    // The conditions of use are left empty and a justification is added; sending has to fill in
    // the first and remove the second.
    carta.detEvento.xCondUso.clear();
    carta.detEvento.xJust = "nao vai";
    nfe.CartaCorrecao().CCe.Evento.New().InfEvento = carta;
    // A cancellation already waiting in the component's list. The letter has a list of its own and
    // must replace this entry, not join it, hence the count of 1 below.
    doComponente.Evento.New().InfEvento = EventoPreenchido(teCancelamento);

    ASSERT_TRUE(nfe.EnviarCartaCorrecao(5));
    ASSERT_EQ(doComponente.Evento.Count(), 1);
    const TInfEventoCollectionItem& enviado = doComponente.Evento[0];
    EXPECT_EQ(enviado.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(enviado.InfEvento.detEvento.xCondUso, CondicaoDeUsoCCe);
    EXPECT_EQ(enviado.InfEvento.detEvento.xJust, "");
    EXPECT_EQ(enviado.RetInfEvento.cStat, 135);
    EXPECT_NE(eventos.eventos().back().detalhe.find("<xCondUso>A Carta de Correcao"), std::string::npos);

    std::ostringstream texto;
    EXPECT_TRUE(nfe.GravarStream(texto));
    EXPECT_NE(texto.str().find("<tpEvento>110110</tpEvento>"), std::string::npos);
}

// With notes loaded, an event names one of them (the first when it names
// none), takes its issuer as author and, for a cancellation, its protocol;
// only a note without protocol is queried.
TEST_F(ComponenteEventos, EventoCompletadoPelaNotaCarregada)
{
    carregaNotaAutorizada();
    // No key, a blank issuer and no protocol: all three have to come from the loaded note. The
    // single blank in CNPJ counts as empty.
    TInfEvento cancelamento = EventoPreenchido(teCancelamento, "");
    cancelamento.CNPJ = " ";
    cancelamento.detEvento.nProt.clear();
    doComponente.Evento.New().InfEvento = cancelamento;
    ASSERT_TRUE(nfe.EnviarEvento(1));
    EXPECT_EQ(doComponente.Evento[0].InfEvento.chNFe, kChaveDaAmostra);
    EXPECT_EQ(eventos.eventos().back().chNFe, kChaveDaAmostra);
    EXPECT_NE(eventos.eventos().back().detalhe.find("<nProt>135250000000123</nProt>"), std::string::npos);
    // The note carries its own protocol, so nothing was asked.
    EXPECT_TRUE(nfe.consultas.empty());

    doComponente.Evento.Clear();
    // With notes loaded, an event for a key that is not among them is refused.
    doComponente.Evento.New().InfEvento = EventoPreenchido(teCancelamento, ChaveTeste());
    EXPECT_EQ(falhaDe([&] { nfe.EnviarEvento(1); }), "Não existe NFe com a chave [" + ChaveTeste() + "] carregada");

    // The authorized note has to go first, since an event without a key takes the first note
    // loaded.
    nfe.NotasFiscais().Clear();
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(qvtest::sampleNoteXml(1)));
    doComponente.Evento.Clear();
    // The list got a copy earlier, so this variable still has no key and no protocol.
    doComponente.Evento.New().InfEvento = cancelamento;
    ASSERT_TRUE(nfe.EnviarEvento(2));
    EXPECT_EQ(nfe.consultas, std::vector<std::string>{kChaveDaAmostra});
    EXPECT_NE(eventos.eventos().back().detalhe.find("<nProt>135250000000999</nProt>"), std::string::npos);

    nfe.consultaResponde = false;
    // The last sending left the queried protocol in the item. Unless it is emptied no query would
    // be needed, and the failure below could not happen.
    doComponente.Evento[0].InfEvento.detEvento.nProt.clear();
    const std::size_t antes = fake.requests().size();
    EXPECT_EQ(falhaDe([&] { nfe.EnviarEvento(3); }), nfe.motivo);
    // The failed query stops the event before it reaches the authority.
    EXPECT_EQ(fake.requests().size(), antes);
}

TEST_F(ComponenteEventos, CancelamentoDasNotasCarregadas)
{
    EXPECT_EQ(falhaDe([&] { nfe.Cancelamento("Pedido cancelado pelo cliente", 7); }),
              "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");

    carregaNotaAutorizada();
    ASSERT_TRUE(nfe.Cancelamento("Pedido cancelado pelo cliente", 7));
    // Unlike EnviarEvento, Cancelamento asks for the protocol even though the loaded note has one,
    // and the event below carries the queried number.
    EXPECT_EQ(nfe.consultas, std::vector<std::string>{kChaveDaAmostra});
    const TInfEventoCollectionItem& ev = doComponente.Evento[0];
    EXPECT_EQ(ev.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(ev.InfEvento.CNPJ, "11222333000181");
    EXPECT_EQ(ev.InfEvento.cOrgao(), 35);
    // The time of the event comes from the test's clock, so it can be compared exactly.
    EXPECT_EQ(ev.InfEvento.dhEvento, c->clock.agora);
    EXPECT_EQ(ev.RetInfEvento.cStat, 135);
    const qvtest::FakeEventoRecebido recebido = eventos.eventos().back();
    EXPECT_NE(recebido.detalhe.find("<nProt>135250000000999</nProt><xJust>Pedido cancelado pelo cliente</xJust>"),
              std::string::npos);
    EXPECT_TRUE(recebido.assinaturaValida);

    // A failed query stops before anything is sent.
    nfe.consultaResponde = false;
    const std::size_t antes = fake.requests().size();
    EXPECT_EQ(falhaDe([&] { nfe.Cancelamento("Pedido cancelado pelo cliente", 8); }), nfe.motivo);
    EXPECT_EQ(fake.requests().size(), antes);
}

TEST_F(ComponenteEventos, CancelamentoSemRespostaGuardaAFalhaOriginal)
{
    carregaNotaAutorizada();
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 215;
    recusa.xMotivo = "Rejeicao: Falha no schema XML";
    fake.script("RecepcaoEvento", recusa);
    // When the authority did answer, its reason is what the caller sees.
    EXPECT_EQ(falhaDe([&] { nfe.Cancelamento("Pedido cancelado pelo cliente", 1); }), "Rejeicao: Falha no schema XML");

    qvtest::FakeSefazStep semResposta;
    // The connection closes without an answer, so there is no reason from the authority to show.
    semResposta.fault = qvtest::FakeSefazStep::Fault::CloseConnection;
    fake.script("RecepcaoEvento", semResposta);
    const std::string falha = falhaDe([&] { nfe.Cancelamento("Pedido cancelado pelo cliente", 2); });
    // The transport's own text, not an empty reason.
    EXPECT_NE(falha.find("Erro HTTP"), std::string::npos) << falha;
}

TEST_F(ComponenteEventos, ImpressaoEEmailDoEvento)
{
    // Both print calls need a report component and say so when none is set.
    EXPECT_EQ(falhaDe([&] { nfe.ImprimirEvento(); }), "Componente DANFE não associado.");
    EXPECT_EQ(falhaDe([&] { nfe.ImprimirEventoPDF(); }), "Componente DANFE não associado.");

    ImpressaoGravada impressao;
    CorreioGravado correio;
    nfe.SetDANFE(&impressao);
    nfe.MAIL = &correio;
    nfe.ImprimirEvento();
    EXPECT_EQ(impressao.chamadas, std::vector<std::string>{"EVENTO"});

    doComponente.Evento.New().InfEvento = EventoPreenchido(teCancelamento);
    // The mail carries the record of the event, which exists only once the authority has answered.
    ASSERT_TRUE(nfe.EnviarEvento(4));
    const std::vector<std::string> outros = {"/tmp/outro.txt"};
    nfe.EnviarEmailEvento("cliente@exemplo.com.br", "Cancelamento", nullptr, nullptr, &outros);
    EXPECT_EQ(correio.envios, 1);
    // The event's XML is attached from memory, while the PDF and the caller's files are passed by
    // name. That is why anexos has one entry and arquivos two, with the caller's file first.
    ASSERT_EQ(correio.anexos.size(), 1u);
    EXPECT_EQ(correio.anexos[0].first, "110111" + ChaveTeste() + "01-procEventoNFe.xml");
    EXPECT_EQ(correio.anexos[0].second, doComponente.Evento[0].RetInfEvento.XML);
    EXPECT_EQ(correio.arquivos, (std::vector<std::string>{"/tmp/outro.txt", "/tmp/evento.pdf"}));
    EXPECT_EQ(impressao.chamadas.back(), "EVENTOPDF");
    // Mailing changes the component's status, and it must be idle again afterwards.
    EXPECT_EQ(nfe.Status(), stIdle);
    // The component belongs to the fixture and outlives the local print-out, so its pointer is
    // removed before that object is gone.
    nfe.SetDANFE(nullptr);
}

} // namespace

// The event's time is the true moment in the state's zone, whatever zone the
// machine keeps: the component's setting moves it and the writer names the
// same zone. Read back, it names the same instant.
TEST_F(ComponenteEventos, HoraDoEventoNoFusoDoEstadoComQualquerFusoDaMaquina)
{
    carregaNotaAutorizada();
    nfe.SetRelogio(nullptr); // the real clock: the instant is checked against it
    nfe.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    // Another component wrote last with the machine's zone.
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
    // Serves as batch number and, for letters, as the event's sequence. Only letters raise it: the
    // batches go out as 1, 2, 2, 3 and the letters have sequences 2 and 3.
    int sequencia = 1;
    // Neither zone is at -03:00, so a time taken from the machine's zone would show up in the
    // offset or in the instant.
    for (const char* zona : {"UTC", "America/Manaus"}) {
        FusoDaMaquina maquina(zona);
        for (const TQvTipoEvento tipo : {teCancelamento, teCCe}) {
            const std::string caso = std::string(zona) + (tipo == teCCe ? " CC-e" : " cancelamento");
            // Together with the reading after the sending this brackets the moment of the event;
            // time() does not depend on the zone.
            const std::int64_t antes = std::time(nullptr);
            if (tipo == teCCe) {
                nfe.CartaCorrecao().CCe.Evento.Clear();
                TInfEvento& carta = nfe.CartaCorrecao().CCe.Evento.New().InfEvento;
                carta.chNFe = kChaveDaAmostra;
                carta.nSeqEvento = ++sequencia;
                // No dhEvento is given here or in the cancellation, so the component has to stamp
                // it.
                carta.detEvento.xCorrecao = "Endereco de entrega corrigido para a rua de tras";
                ASSERT_TRUE(nfe.EnviarCartaCorrecao(sequencia)) << caso;
            } else {
                doComponente.Evento.Clear();
                TInfEvento& ev = doComponente.Evento.New().InfEvento;
                ev.tpEvento = teCancelamento;
                ev.chNFe = kChaveDaAmostra;
                ev.detEvento.xJust = "Pedido cancelado pelo cliente antes da entrega";
                ASSERT_TRUE(nfe.EnviarEvento(sequencia)) << caso;
            }
            const std::int64_t agora = std::time(nullptr);
            // The saved file is read, not the object in memory, because the offset exists only in
            // the text.
            const std::string registro = qvtest::readFile(doComponente.Evento[0].RetInfEvento.NomeArquivo);
            const std::string dhEvento = TextoDoElemento(registro, "dhEvento");
            // A date with its offset has exactly 25 characters. The check also protects the substr
            // below, which throws when the text is shorter than 19.
            ASSERT_EQ(dhEvento.size(), 25u) << caso << ": " << dhEvento;
            EXPECT_EQ(dhEvento.substr(19), "-03:00") << caso;
            // Stamped while the event was sent (which takes seconds under the
            // sanitizers on a loaded machine).
            EXPECT_GE(InstanteDoTexto(dhEvento), antes - 1) << caso;
            // One second of slack on either side allows for the cut to whole seconds.
            EXPECT_LE(InstanteDoTexto(dhEvento), agora + 1) << caso;

            TRetEventoNFe lido;
            lido.XmlRetorno = registro;
            // The date read back has no zone, and ToUnixSeconds counts it as if it were UTC.
            // Adding three hours gives the true instant: 12:00 in the state is 15:00 UTC.
            ASSERT_TRUE(lido.LerXml()) << caso;
            // Read back in the state's zone (-03:00): the same instant.
            EXPECT_EQ(ToUnixSeconds(lido.InfEvento.dhEvento) + std::int64_t{3} * 3600, InstanteDoTexto(dhEvento))
                << caso;
        }
    }
}
