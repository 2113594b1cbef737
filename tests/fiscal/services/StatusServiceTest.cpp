// The status query over real TLS against the fake tax authority: client
// certificate, server certificate check, what goes over the wire, the saved
// files, and every failure the authority can put in the way.
#include "fiscal/base/CurlHttpEngine.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TimeZoneConf.h"
#include "fiscal/services/NFeStatusServico.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/support/FakeSefaz.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qvfiscal;

namespace {

// Runs the status query through a whole component against a local fake authority and checks both
// ends of the conversation. A test builds the fake, hands its service list to the component, loads
// a client certificate and then calls Executar; the fake's record of the request is compared with
// the fields, texts and files left on the client side. Failures are compared by exception type and
// by text, with this constant as the common opening of those that count as an outage. Component
// settings and the fake's switches outlive a query, so a test that changes them midway puts them
// back.
const std::string kFalha = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

// Compared whole with what the fake received, with EnvelopeSoap and with the saved file, so a
// change of attribute order or spacing in the envelope breaks all three checks.
const std::string kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><consStatServ "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
    "</consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>";

// The fake records a refused handshake on its own thread, which a loaded
// machine may run late: it is given up to 30 s.
bool esperarFalhaDeHandshake(const qvtest::FakeSefaz& fake)
{
    // The steady clock is not moved by changes to the system time, so the limit stays a true 30
    // seconds.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fake.handshakeFailures() == 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The count is read once more, so a refusal recorded just as the time ran out still counts.
    return fake.handshakeFailures() > 0;
}

// Runs the status query and returns the text of the failure it raised.
template <class E = EQvDFeException> std::string falhaDe(TNFeStatusServico& status)
{
    try {
        status.Executar();
    } catch (const E& e) {
        // The wanted type comes first; in the other order the general handler would take it and
        // the type would go unchecked.
        return e.what();
    } catch (const std::exception& e) {
        // A wrong type becomes a marked text, so the caller's comparison fails and shows what was
        // really raised.
        return std::string("another exception: ") + e.what();
    }
    // Also reached when Executar merely returns false, since the result is not looked at here.
    return "no failure";
}

} // namespace

TEST(StatusService, StatusQueryOverTlsReachesTheFakeAuthority)
{
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    // Set before the query runs, because the fields checked below are read from this answer.
    fake.status().dhRecbto = "2026-03-10T14:30:20-03:00";
    fake.status().xObs = "Ambiente de testes";
    qvtest::NFeTestComponent c(folder, fake.servicesIni());
    c.usarCertificadoDeTeste();
    auto& status = c.nfe.WebServices().StatusServico();

    ASSERT_TRUE(status.Executar()) << status.Msg;
    EXPECT_EQ(status.cStat, 107);
    // Msg is the reason, a line break, then the observation.
    EXPECT_EQ(status.Msg, "Servico em Operacao\r\nAmbiente de testes");
    EXPECT_EQ(status.cUF, 35);
    EXPECT_EQ(status.tpAmb, taHomologacao);
    EXPECT_EQ(status.verAplic, "QV-FAKE-1.00");
    EXPECT_DOUBLE_EQ(status.dhRecbto, EncodeDateTime({2026, 3, 10, 14, 30, 20}));
    EXPECT_EQ(status.VersaoServico, "4.00");

    const qvtest::FakeSefazRequest r = fake.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/ws/NFe_SP_H/NfeStatusServico_4.00");
    EXPECT_EQ(r.envelope, kEnvelope);
    // The client's own copy must equal what arrived, so nothing altered the envelope on the way.
    EXPECT_EQ(status.EnvelopeSoap, kEnvelope);
    EXPECT_TRUE(r.hasSoapActionHeader);
    // At 4.00 the action is the service namespace plus the operation name; the 3.10 request below
    // has the namespace alone.
    EXPECT_EQ(r.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    EXPECT_NE(r.contentType.find("application/soap+xml"), std::string::npos);
    EXPECT_EQ(r.envelopeNamespace, qvtest::kFakeSoap12Namespace);
    EXPECT_FALSE(r.hasHeader);
    EXPECT_EQ(r.bodyElement, "nfeDadosMsg");
    EXPECT_EQ(r.bodyNamespace, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    EXPECT_EQ(r.requestRoot, "consStatServ");
    EXPECT_EQ(r.requestNamespace, qvtest::kFakeNFeNamespace);
    EXPECT_EQ(r.requestVersao, "4.00");
    EXPECT_FALSE(r.signaturePresent);
    // The subject as the server saw it shows that the client certificate was really presented in
    // the handshake.
    EXPECT_NE(r.clientSubject.find("EMPRESA TESTE LTDA:12345678000195"), std::string::npos);

    // The saved request and answer get this declaration in front, because DadosMsg and RetWS hold
    // bare elements. The two soap files are compared without adding it.
    const std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const auto docs = folder / "Docs";
    // The stamp reads 14:30:15 while the answer says 14:30:20, so file names do not take their
    // time from dhRecbto.
    EXPECT_EQ(qvtest::readFile(docs / "20260310143015-ped-sta.xml"), d + status.DadosMsg);
    EXPECT_EQ(qvtest::readFile(docs / "20260310143015-ped-sta-soap.xml"), kEnvelope);
    EXPECT_EQ(qvtest::readFile(docs / "20260310143015-sta.xml"), d + status.RetWS);
    EXPECT_EQ(qvtest::readFile(docs / "20260310143015-sta-soap.xml"), status.RetornoWS);
    // Finding the text at position 0 means "starts with": RetWS begins at the result element, with
    // the SOAP wrapping already removed.
    EXPECT_EQ(status.RetWS.rfind("<retConsStatServ ", 0), 0u);

    // Below layout 4.00 the header carries the state and the data version.
    c.nfe.Configuracoes().Geral().VersaoDF = ve310;
    ASSERT_TRUE(status.Executar()) << status.Msg;
    // A fresh copy is needed, as r still holds the 4.00 request.
    const qvtest::FakeSefazRequest antigo = fake.lastRequest();
    EXPECT_TRUE(antigo.hasHeader);
    EXPECT_EQ(antigo.headerElement, "nfeCabecMsg");
    EXPECT_EQ(antigo.headerNamespace, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
    EXPECT_EQ(antigo.headerCUF, "35");
    EXPECT_EQ(antigo.headerVersaoDados, "3.10");
    EXPECT_EQ(antigo.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
    EXPECT_EQ(antigo.path, "/ws/NFe_SP_H/NfeStatusServico_3.10");

    // An action "*" in the list: the request goes without a SOAPAction header.
    qvtest::TestProgramFolder outra;
    std::string lista = fake.servicesIni();
    const std::string secao = "[NFe_SP_H]\r\n";
    // Inserting right after the section's heading line puts the key inside that section. The
    // heading must exist in the list, or the position computed here is meaningless.
    lista.insert(lista.find(secao) + secao.size(), "SoapAction=SOAP_T\r\n");
    // The SoapAction key above names this section, where the action is then looked up by service
    // and version.
    lista += "[SOAP_T]\r\nNfeStatusServico_4.00=*\r\n";
    qvtest::NFeTestComponent semAcao(outra, lista);
    semAcao.usarCertificadoDeTeste();
    ASSERT_TRUE(semAcao.nfe.WebServices().StatusServico().Executar());
    EXPECT_FALSE(fake.lastRequest().hasSoapActionHeader);
    EXPECT_EQ(fake.lastRequest().contentTypeAction, "");
}

TEST(StatusService, AnswersAndFailuresTheAuthorityScripts)
{
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    qvtest::NFeTestComponent c(folder, fake.servicesIni());
    c.usarCertificadoDeTeste();
    auto& status = c.nfe.WebServices().StatusServico();
    using Fault = qvtest::FakeSefazStep::Fault;

    // The result element must be found even when its name carries a namespace prefix.
    qvtest::FakeSefazStep prefixado;
    prefixado.resultPrefix = "ns2";
    fake.script("NfeStatusServico", prefixado);
    EXPECT_TRUE(status.Executar()) << status.Msg;

    // A well-formed answer with status 108 is a plain false, not an exception, and its fields are
    // still filled in.
    qvtest::FakeSefazStep parado;
    parado.cStat = 108;
    parado.xMotivo = "Servico Paralisado Momentaneamente (curto prazo)";
    fake.script("NfeStatusServico", parado);
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(status.cStat, 108);
    // The line break stays even though there is no observation to follow it.
    EXPECT_EQ(status.Msg, "Servico Paralisado Momentaneamente (curto prazo)\r\n");

    // One scripted fault and the text it must raise. The first two rows are outages and open with
    // kFalha; a reply without the result element has its own opening and quotes the reply.
    struct Caso {
        const char* nome;
        Fault falha;
        int atraso;
        std::string inicio; // the failure text starts with this
        std::string contem; // and holds this
    };
    const Caso casos[] = {
        {"HTTP 500", Fault::Http500, 0, kFalha + "\r\n", "Erro HTTP: 500"},
        {"connection closed", Fault::CloseConnection, 0, kFalha + "\r\n", "Erro Interno: 100"},
        {"no result element", Fault::NoResultElement, 0, "Erro ao obter resposta do webservice.\r\n<?xml",
         "outroElemento"},
    };
    for (const auto& k : casos) {
        qvtest::FakeSefazStep passo;
        passo.fault = k.falha;
        passo.delayMs = k.atraso;
        // Scripted just before the query that must meet it; a query with nothing scripted gets the
        // fake's normal answer.
        fake.script("NfeStatusServico", passo);
        const std::string texto = falhaDe(status);
        EXPECT_EQ(texto.rfind(k.inicio, 0), 0u) << k.nome << ": " << texto;
        EXPECT_NE(texto.find(k.contem), std::string::npos) << k.nome << ": " << texto;
    }

    qvtest::FakeSefazStep lento;
    lento.fault = Fault::SlowAnswer;
    // Far later than a time-out that still leaves room for a loaded machine's
    // handshake (the fake stops waiting when it is closed).
    lento.delayMs = 120000;
    fake.script("NfeStatusServico", lento);
    // The time-out has to be far below the scripted 120000 ms delay, so the client gives up first.
    c.nfe.Configuracoes().WebServices().SetTimeOut(3000);
    EXPECT_EQ(falhaDe<EQvDFeExceptionTimeOut>(status), kFalha + "\r\nConnection Time Out");
    // Put back at once, since the same component serves the queries that follow.
    c.nfe.Configuracoes().WebServices().SetTimeOut(qvtest::kTimeOutDosTestes);
    // An answer over the size cap is a server that did not answer: the same
    // time-out, so retries and contingency follow as they would.
    c.nfe.Configuracoes().WebServices().SetTamanhoMaximoResposta(64);
    EXPECT_EQ(falhaDe<EQvDFeExceptionTimeOut>(status), kFalha + "\r\nConnection Time Out");
    // With the cap left at 64, the successful query at the end of this test would fail as well.
    c.nfe.Configuracoes().WebServices().SetTamanhoMaximoResposta(CurlHttpEngine::kTamanhoMaximoRespostaPadrao);

    fake.setRefuseTls(true);
    const std::string recusa = falhaDe(status);
    EXPECT_EQ(recusa.rfind(kFalha + "\r\n", 0), 0u) << recusa;
    fake.setRefuseTls(false);
    // The same component and service object work again after all these failures, so none of them
    // leaves lasting damage.
    EXPECT_TRUE(status.Executar()) << status.Msg;
}

TEST(StatusService, CertificatesAreCheckedOnBothSides)
{
    const auto& certs = qvtest::TlsTestCertificates::shared();

    // An expired client certificate: refused before any connection.
    {
        qvtest::TestProgramFolder folder;
        qvtest::FakeSefaz fake;
        qvtest::NFeTestComponent c(folder, fake.servicesIni());
        qvtest::TlsTestCA ca("AC TESTE QUORVEL RFB G1");
        qvtest::TlsCertificateRequest pedido{"EMPRESA TESTE LTDA:12345678000195", {}, {}, true, true};
        // Valid from 400 days ago until 2 days ago, which makes it expired on whatever day the
        // test runs.
        pedido.daysBefore = 400;
        pedido.daysAfter = -2;
        c.usarCertificado(qvtest::makePfx(ca.issue(pedido), "1234"), "1234");
        // Those dates count from the real day, so the component's clock must show the real time
        // too.
        c.clock.agora = DataHoraLocal();
        const std::string texto = falhaDe<EQvDFeExceptionConfiguracao>(c.nfe.WebServices().StatusServico());
        EXPECT_EQ(texto.rfind("Data de Validade do Certificado já expirou: ", 0), 0u) << texto;
        // The expiry date changes from run to run, so only the length is compared: ten characters
        // of date and nothing after them.
        EXPECT_EQ(texto.size(), std::string("Data de Validade do Certificado já expirou: 01/01/2026").size());
        EXPECT_TRUE(fake.requests().empty());
        // Without a failed handshake or a request, the refusal happened before the server was
        // involved.
        EXPECT_EQ(fake.handshakeFailures(), 0);
    }
    // A client certificate of another CA: the authority refuses the
    // handshake, a fault of the configuration named with its server.
    {
        qvtest::TestProgramFolder folder;
        qvtest::FakeSefaz fake;
        qvtest::NFeTestComponent c(folder, fake.servicesIni());
        c.usarCertificado(certs.clientOtherCaPfx, certs.clientPfxPassword);
        const std::string texto = falhaDe<EQvDFeExceptionConfiguracao>(c.nfe.WebServices().StatusServico());
        // Compared up to the parenthesis; the detail inside it is left open.
        EXPECT_EQ(texto.rfind("Falha de configuração no serviço NFeStatusServico4 da SEFAZ: o servidor 127.0.0.1 "
                              "recusou o certificado digital da loja (",
                              0),
                  0u)
            << texto;
        // The client can fail before the fake has noted the refusal, so reading the count at once
        // could still give 0.
        EXPECT_TRUE(esperarFalhaDeHandshake(fake));
        EXPECT_TRUE(fake.requests().empty());
    }
    // A server certificate of a CA the shop does not trust: refused by us.
    {
        qvtest::TestProgramFolder folder;
        qvtest::FakeSefazOptions opcoes;
        // The certificate and key must come from the same pair and be set before the fake is built
        // from these options.
        opcoes.tls.certPem = certs.serverOtherCa.certPem;
        opcoes.tls.keyPem = certs.serverOtherCa.keyPem;
        qvtest::FakeSefaz fake(opcoes);
        qvtest::NFeTestComponent c(folder, fake.servicesIni());
        c.usarCertificadoDeTeste();
        const std::string texto = falhaDe<EQvDFeExceptionConfiguracao>(c.nfe.WebServices().StatusServico());
        EXPECT_EQ(texto.rfind("Falha de configuração no serviço NFeStatusServico4 da SEFAZ: o certificado do servidor "
                              "127.0.0.1 não é de uma autoridade certificadora confiável",
                              0),
                  0u)
            << texto;
        EXPECT_TRUE(fake.requests().empty());
    }
}

// A list whose addresses are the placeholders of a list not installed says
// so, and nothing leaves the machine.
TEST(StatusService, APlaceholderListSaysTheListIsNotInstalled)
{
    qvtest::TestProgramFolder folder;
    // The .invalid domain is reserved and never resolves, so this address can lead to no real
    // host.
    qvtest::NFeTestComponent c(folder, "[NFe_SP_H]\r\nNfeStatusServico_4.00=https://servico-nao-instalado.invalid/"
                                       "NFe_SP_H/NfeStatusServico_4.00\r\n");
    // A good certificate is loaded so that the failure can only come from the list.
    c.usarCertificadoDeTeste();
    const std::string texto = falhaDe<EQvDFeExceptionConfiguracao>(c.nfe.WebServices().StatusServico());
    EXPECT_EQ(texto, "Falha de configuração no serviço NFeStatusServico4 da SEFAZ: a lista de serviços da SEFAZ não "
                     "está instalada (o endereço https://servico-nao-instalado.invalid/NFe_SP_H/"
                     "NfeStatusServico_4.00 é um marcador): instale a lista nas configurações da NFC-e.");
    // "Inativo" belongs to the outage text: a missing list must not read as an authority that is
    // down.
    EXPECT_EQ(texto.find("Inativo"), std::string::npos);
}
