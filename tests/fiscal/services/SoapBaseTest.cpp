// The SOAP base and the NF-e layer through the status service, with the
// transport taken over by the component's OnTransmit hook (no network).
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeStatusServico.h"
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qvfiscal;

namespace {

// WSDL_T and SOAP_T hold only 4.00 keys, so a 3.10 request for SP finds its address here but not
// its namespace or action. Bahia has just a 3.10 address and no redirection to those two sections.
const char* const kLista = "[NFe_SP_H]\r\n"
                           "WSDL=WSDL_T\r\n"
                           "SoapAction=SOAP_T\r\n"
                           "NfeStatusServico_3.10=https://sp/status3\r\n"
                           "NfeStatusServico_4.00=https://sp/status4\r\n"
                           "[NFe_RS_H]\r\n"
                           "NfeStatusServico_4.00=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico4\r\n"
                           "[NFe_BA_H]\r\n"
                           "NfeStatusServico_3.10=https://ba/status3\r\n"
                           "[WSDL_T]\r\n"
                           "NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\r\n"
                           "[SOAP_T]\r\n"
                           "NfeStatusServico_4.00=*\r\n";

// Builds a status answer inside a SOAP envelope. The xMotivo text is the same for each cStat, so a
// refusal such as 108 still reads "Servico em Operacao" in the checks. An empty xObs leaves the
// element out altogether.
std::string retorno(int cStat, const std::string& xObs = "", const std::string& prefixo = "")
{
    const std::string ret = "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                            "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><cStat>"
                            + std::to_string(cStat)
                            + "</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
                              "<dhRecbto>2026-03-10T14:30:20-03:00</dhRecbto><tMed>2</tMed>"
                            + (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") + "</retConsStatServ>";
    // With the prefix "ns2" the wrapper is named ns2:nfeResultMsg and its namespace is declared as
    // xmlns:ns2. The retConsStatServ inside stays without a prefix either way.
    const std::string nome = prefixo.empty() ? "nfeResultMsg" : prefixo + ":nfeResultMsg";
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + nome
           + (prefixo.empty() ? " xmlns" : " xmlns:" + prefixo) + "=\"urn:x\">" + ret + "</" + nome
           + "></soap:Body></soap:Envelope>";
}

// Answers every send with the next scripted answer and records what went out.
struct Transporte {
    // Both lists get one entry per send, failed sends included, in the order the sends happen.
    std::vector<std::string> enviados, acoes;
    // Used up from the front. A send that finds the queue empty gets an empty answer, and
    // assigning a new list discards what was left.
    std::vector<std::string> respostas;
    // Zero means the send worked. It is read at each send, so a handler may change it between two
    // tries of the same call.
    int erroInterno = 0;

    // The hook keeps a pointer to this object, which therefore must stay alive and in place for as
    // long as the component sends.
    void ligar(TQvNFe& nfe)
    {
        nfe.OnTransmit = [this](const std::string& dados, const std::string&, const std::string& acao,
                                const std::string&, std::string& resposta, int& http, int& interno) {
            enviados.push_back(dados);
            acoes.push_back(acao);
            resposta = respostas.empty() ? std::string() : respostas.front();
            // The answer is taken off the queue even when erroInterno reports a failure, so a test
            // that scripts a failed try must queue an answer for it as well.
            if (!respostas.empty())
                respostas.erase(respostas.begin());
            // The HTTP status is a constant 200, which leaves erroInterno as the only way for a
            // test to make a send fail.
            http = 200;
            interno = erroInterno;
        };
    }
};

// Opening text shared by the transport errors; the checks append a line break and the specific
// reason.
const std::string kFalha = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

} // namespace

// One service object runs three times while the version and the state change in between, so each
// run has to read the settings afresh. The indexes 0, 1 and 2 below follow that order of runs.
TEST(SoapBase, EnvelopeCarriesAHeaderOnlyBelowLayout400)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kLista);
    Transporte t;
    t.ligar(c.nfe);
    std::vector<TStatusQvNFe> estados;
    // Reads the status at the moment of each change, which also captures the states that are over
    // by the time Executar returns.
    c.nfe.OnStatusChange = [&] { estados.push_back(c.nfe.Status()); };
    auto& status = c.nfe.WebServices().StatusServico();

    t.respostas = {retorno(107)};
    ASSERT_TRUE(status.Executar());
    // The namespace of nfeDadosMsg is the 4.00 value of WSDL_T, and the Body follows the Envelope
    // directly, with no Header between them.
    EXPECT_EQ(t.enviados.at(0),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><consStatServ "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
              "<xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>");
    // "*" in the list: no SOAP action at all.
    EXPECT_EQ(t.acoes.at(0), "");
    EXPECT_EQ(status.SoapAction, "");

    // From here on the list has no namespace for the request, so the expected NfeStatusServico2
    // comes from the service's own code. The same namespace must appear in both the header and the
    // body.
    c.nfe.Configuracoes().Geral().VersaoDF = ve310;
    t.respostas = {retorno(107)};
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(t.enviados.at(1),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header><nfeCabecMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\"><cUF>35</cUF><versaoDados>3.10"
              "</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\"><consStatServ "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><tpAmb>2</tpAmb><cUF>35</cUF>"
              "<xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>");
    EXPECT_EQ(t.acoes.at(1), "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
    EXPECT_EQ(status.HeaderElement, "nfeCabecMsg");

    // Bahia's NF-e 3.10 has its own namespace and action.
    c.nfe.Configuracoes().WebServices().SetUF("BA");
    t.respostas = {retorno(107)};
    ASSERT_TRUE(status.Executar());
    // VersaoDF is still 3.10 from the step above, which Bahia needs because its section has no
    // 4.00 address.
    EXPECT_EQ(t.acoes.at(2), "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico/NfeStatusServicoNF");

    // Each run changes the status twice, to the service's own state and back to idle, so three
    // runs give six entries.
    EXPECT_EQ(estados, (std::vector<TStatusQvNFe>{stNFeStatusServico, stIdle, stNFeStatusServico, stIdle,
                                                  stNFeStatusServico, stIdle}));
}

TEST(SoapBase, ReadsTheAnswerAndComposesTheMessage)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kLista);
    Transporte t;
    t.ligar(c.nfe);
    auto& status = c.nfe.WebServices().StatusServico();
    // Must be on before the call, as it lets the answer's tMed set the waiting time checked below.
    c.nfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;

    // The ns2 prefix makes this run cover a prefixed result element along with the observation
    // text.
    t.respostas = {retorno(107, "Manutencao as 22h", "ns2")};
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(status.cStat, 107);
    // Msg is xMotivo, a line break and then xObs.
    EXPECT_EQ(status.Msg, "Servico em Operacao\r\nManutencao as 22h");
    EXPECT_EQ(status.versao, "4.00");
    EXPECT_EQ(status.verAplic, "SP_NFE_PL009");
    EXPECT_EQ(status.TMed, 2);
    // The answer's tMed of 2 becomes a wait of 2000.
    EXPECT_EQ(c.nfe.Configuracoes().WebServices().AguardarConsultaRet, 2000u);
    // The expected value is the clock time as written in the answer, 14:30:20, with no shift for
    // its -03:00 offset.
    EXPECT_DOUBLE_EQ(status.dhRecbto, EncodeDateTime({2026, 3, 10, 14, 30, 20}));
    ASSERT_FALSE(c.log.empty());
    EXPECT_EQ(c.log.front(), "Inicio TNFeStatusServico");
    // Retorno is blank because the scripted answer carries no date for it.
    EXPECT_EQ(c.log.back(), "Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: SP_NFE_PL009 \r\n"
                            "Status Código: 107\r\nStatus Descrição: Servico em Operacao\r\nUF: SP\r\n"
                            "Recebimento: 10/03/2026 14:30:20\r\nTempo Médio: 2\r\nRetorno: \r\n"
                            "Observação: Manutencao as 22h\r\n");

    t.respostas = {retorno(108)};
    // A service that answers but is not in operation gives a false result, not an exception, and
    // its fields are still filled.
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(status.cStat, 108);
    // The line break after xMotivo stays even though there is no xObs to follow it.
    EXPECT_EQ(status.Msg, "Servico em Operacao\r\n");

    struct Caso {
        std::string resposta, mensagem;
    };
    // Two ways to have no result: nothing came back, or an envelope came without the expected
    // element. In the second case the raw answer is added to the message after a line break.
    const Caso vazias[] = {
        {"", "Erro ao obter resposta do webservice."},
        {"<soap:Envelope><soap:Body><outro/></soap:Body></soap:Envelope>",
         "Erro ao obter resposta do webservice.\r\n<soap:Envelope><soap:Body><outro/></soap:Body></soap:Envelope>"},
    };
    for (const auto& v : vazias) {
        t.respostas = {v.resposta};
        try {
            status.Executar();
            ADD_FAILURE() << "an empty answer was accepted";
        } catch (const EQvDFeException& e) {
            EXPECT_EQ(std::string(e.what()), v.mensagem);
            // The error reaches the log as well as the caller, with "ERRO: " in front of the same
            // text.
            EXPECT_EQ(c.log.back(), "ERRO: " + v.mensagem);
        }
    }
}

TEST(SoapBase, SavesTheFourFilesAsConfigured)
{
    struct Caso {
        bool geral, webServices;
        std::vector<std::string> arquivos;
    };
    // Geral().Salvar governs the bare request and answer, WebServices().Salvar the two files with
    // the -soap ending, each without regard to the other. The exact names hold only with the clock
    // fixed at 14:30:15 on 10/03/2026.
    const Caso casos[] = {
        {true,
         true,
         {"20260310143015-ped-sta-soap.xml", "20260310143015-ped-sta.xml", "20260310143015-sta-soap.xml",
          "20260310143015-sta.xml"}},
        {false, true, {"20260310143015-ped-sta-soap.xml", "20260310143015-sta-soap.xml"}},
        {true, false, {"20260310143015-ped-sta.xml", "20260310143015-sta.xml"}},
        {false, false, {}},
    };
    for (const auto& k : casos) {
        // A fresh folder and component for each case keep the files of one case out of the next
        // one's listing.
        qvtest::TestProgramFolder folder;
        qvtest::NFeTestComponent c(folder, kLista);
        Transporte t;
        t.ligar(c.nfe);
        c.nfe.Configuracoes().Geral().Salvar = k.geral;
        c.nfe.Configuracoes().WebServices().Salvar = k.webServices;
        t.respostas = {retorno(107)};
        ASSERT_TRUE(c.nfe.WebServices().StatusServico().Executar());
        std::vector<std::string> achados;
        // With both switches off nothing may have created the folder, and a directory iterator
        // throws on a missing path.
        if (std::filesystem::exists(folder / "Docs"))
            for (const auto& e : std::filesystem::directory_iterator(folder / "Docs"))
                achados.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with the sorted lists above.
        std::sort(achados.begin(), achados.end());
        EXPECT_EQ(achados, k.arquivos) << k.geral << k.webServices;
    }

    // An answer that cannot be read still leaves its files and its log line.
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kLista);
    Transporte t;
    t.ligar(c.nfe);
    t.respostas = {"<html>manutencao</html>"};
    EXPECT_THROW(c.nfe.WebServices().StatusServico().Executar(), EQvDFeException);
    // The received text is saved as it came, with an XML declaration put in front, even though it
    // is HTML.
    EXPECT_EQ(qvtest::readFile(folder / "Docs" / "20260310143015-sta-soap.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html>manutencao</html>");
    // Only the start of the line is compared, since the values after it cannot come from this
    // answer.
    EXPECT_NE(std::find_if(c.log.begin(), c.log.end(),
                           [](const std::string& l) { return l.rfind("Versão Layout:", 0) == 0; }),
              c.log.end());
}

TEST(SoapBase, TransportFailuresCarryTheServiceTextAndMayBeRetried)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kLista);
    Transporte t;
    t.ligar(c.nfe);
    auto& status = c.nfe.WebServices().StatusServico();

    // No OnTransmitError handler is set yet, so the failure goes straight to the caller as an
    // exception.
    t.erroInterno = 5;
    try {
        status.Executar();
        ADD_FAILURE() << "no failure";
    } catch (const EQvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), kFalha + "\r\nErro ao Transmitir");
    }

    // The error handler asks for one more try: the same envelope goes again.
    int chamadas = 0;
    c.nfe.OnTransmitError = [&](int, int interno, const std::string&, const std::string&, const std::string&,
                                bool& retentar, bool&) {
        ++chamadas;
        // Asking for a retry on the first call only keeps a second failure from looping without
        // end.
        retentar = chamadas == 1;
        if (chamadas == 1)
            t.erroInterno = 0;
        // The code arrives by value, so it is still 5 although the transport's own field was reset
        // just above.
        EXPECT_EQ(interno, 5);
    };
    t.erroInterno = 5;
    // Emptied so that the size check below counts the sends of this call alone.
    t.enviados.clear();
    // The empty answer is used up by the failing try, which leaves the good one for the second.
    t.respostas = {"", retorno(107)};
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(chamadas, 1);
    ASSERT_EQ(t.enviados.size(), 2u);
    EXPECT_EQ(t.enviados[0], t.enviados[1]);

    // A connect time-out always ends the call, retry or not.
    chamadas = 0;
    c.nfe.OnTransmitError = [&](int, int, const std::string&, const std::string&, const std::string&, bool& retentar,
                                bool&) {
        ++chamadas;
        retentar = true;
    };
    // The handler leaves this code in place, so if the retry were honoured the call would never
    // end.
    t.erroInterno = 10060;
    try {
        status.Executar();
        ADD_FAILURE() << "no time-out";
    } catch (const EQvDFeExceptionTimeOut& e) {
        EXPECT_EQ(std::string(e.what()), kFalha + "\r\nConnection Time Out");
    }
    // The handler is told of the time-out once, but its wish to retry is not followed.
    EXPECT_EQ(chamadas, 1);

    // Handled without retry: the call goes on with an empty answer.
    c.nfe.OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&, bool&,
                               bool& tratado) { tratado = true; };
    t.erroInterno = 5;
    try {
        status.Executar();
        ADD_FAILURE() << "an empty answer was accepted";
    } catch (const EQvDFeException& e) {
        // The text lacks the kFalha opening because the call got past the transport step and
        // failed only when reading the answer.
        EXPECT_STREQ(e.what(), "Erro ao obter resposta do webservice.");
    }

    // A log handler that takes errors over turns them into a false result.
    c.logTrata = true;
    // The handler and the error code are unchanged, so this is the same failure as before; only
    // the way it is reported differs.
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(c.log.back(), "ERRO: Erro ao obter resposta do webservice.");
}

namespace {

// A service that fills none of the steps it should.
class ServicoIncompleto : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
};

// A status query whose request carries a signature.
class StatusAssinado : public TNFeStatusServico {
public:
    using TNFeStatusServico::TNFeStatusServico;

protected:
    void DefinirDadosMsg() override
    {
        // The base method must run first, as it builds the DadosMsg that the next line appends to.
        TNFeStatusServico::DefinirDadosMsg();
        // An empty Signature element is enough here: the test looks at how the envelope is sent,
        // not at whether the signature is valid.
        DadosMsg += "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>";
    }
};

} // namespace

TEST(SoapBase, StepsAServiceLeftOutAreReportedByName)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kLista);
    Transporte t;
    t.ligar(c.nfe);
    // With errors taken over by the log handler, each step left out is logged and the call moves
    // on. Otherwise the first one would throw and the rest would never be seen.
    c.logTrata = true;
    ServicoIncompleto s(&c.nfe);
    // Set by hand because this service has no step that would fill it.
    s.HeaderElement = "nfeCabecMsg";
    EXPECT_FALSE(s.Executar());
    // The order is that of the steps in Executar, from the address through the message to the
    // answer, and the whole log is compared, so one more or one fewer line fails. The name shown
    // is TDFeWebService, not the derived class.
    const std::vector<std::string> esperado = {
        "Inicio TDFeWebService",
        "ERRO: DefinirURL não implementado para: TDFeWebService",
        "ERRO: URL não definida para: TDFeWebService",
        "ERRO: DefinirServicoEAction não implementado para: TDFeWebService",
        "ERRO: Servico não definido para: TDFeWebService",
        "ERRO: SoapAction não definido para: TDFeWebService",
        "ERRO: DefinirDadosMsg não implementado para: TDFeWebService",
        "ERRO: GerarVersaoDadosSoap não implementado para: TDFeWebService",
        "ERRO: TratarResposta não implementado para: TDFeWebService",
    };
    EXPECT_EQ(c.log, esperado);

    // A signed envelope goes out exactly as built.
    c.logTrata = false;
    StatusAssinado assinado(&c.nfe);
    t.respostas = {retorno(107)};
    EXPECT_TRUE(assinado.Executar());
    // The text begins with the Envelope itself, whereas the unsigned requests in the first test
    // begin with an XML declaration.
    EXPECT_EQ(t.enviados.back().rfind("<soap12:Envelope ", 0), 0u);
}

TEST(SoapBase, SvrsClockCorrection)
{
    // A March date, outside Brazilian summer time; the December 2017 date below falls within it.
    const TDateTime agora = EncodeDateTime({2026, 3, 10, 14, 0, 0});
    const TDateTime verao = EncodeDateTime({2017, 12, 10, 14, 0, 0});
    const std::string svrs = "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico4";
    // A TDateTime counts days, so the seconds are divided by 86400: 50 minutes and 59 seconds are
    // 3059 / 86400 of a day.
    auto minutos = [](TDateTime base, int m, int s = 0) { return base + (m * 60 + s) / 86400.0; };
    struct Caso {
        std::string url;
        // The current time is passed in with the answer's, so the result does not depend on the
        // machine's clock.
        TDateTime resposta, agora;
        // The state matters only in summer time: 35 (SP) observed it in 2017 and keeps its time,
        // 29 (Bahia) did not and is corrected.
        int cUF;
        TDateTime esperado;
    };
    // For an SVRS address, a gap of 51 minutes or more in either direction takes one hour off the
    // answer: +51 becomes -9 and -70 becomes -130, while 50:59 stays. Other addresses are left
    // alone, and a zero date stays zero instead of going negative.
    const Caso casos[] = {
        {svrs, minutos(agora, 60), agora, 35, minutos(agora, 0)},
        {svrs, minutos(agora, 50, 59), agora, 35, minutos(agora, 50, 59)},
        {svrs, minutos(agora, 51), agora, 35, minutos(agora, -9)},
        {svrs, minutos(agora, -70), agora, 43, minutos(agora, -130)},
        {"https://nfe.fazenda.sp.gov.br/ws", minutos(agora, 60), agora, 35, minutos(agora, 60)},
        {svrs, minutos(verao, 60), verao, 35, minutos(verao, 60)},
        {svrs, minutos(verao, 60), verao, 29, minutos(verao, 0)},
        {svrs, 0, agora, 35, 0},
    };
    // The sums on fractions of a day are not exact in a double; 1e-9 of a day is under a tenth of
    // a millisecond.
    for (const auto& k : casos)
        EXPECT_NEAR(CorrigirHorarioSVRS(k.url, k.resposta, k.agora, k.cUF), k.esperado, 1e-9) << k.url << " " << k.cUF;
}
