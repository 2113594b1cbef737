// The libcurl request engine against the TLS test server: headers of each
// profile, statuses, client certificate, server checks, time-outs, abort and
// redirections.
#include "fiscal/base/ResolucaoDeNomes.h"
#include "fiscal/base/CurlHttpEngine.h"

#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <openssl/ssl.h>

using namespace qvfiscal;
using qvtest::TlsScriptedReply;
using qvtest::TlsTestCertificates;
using qvtest::TlsTestServer;
using qvtest::TlsTestServerOptions;

namespace {

// Names the profile for SCOPED_TRACE, so a failure inside a loop over profiles says which one was
// running. With no default label, a compiler that warns about unhandled enumerators points here
// when a profile is added; the last return serves values outside the enumeration.
const char* profileName(HttpEngineProfile p)
{
    switch (p) {
    case HttpEngineProfile::WinINet: return "WinINet";
    case HttpEngineProfile::WinHTTP: return "WinHTTP";
    case HttpEngineProfile::OpenSSL: return "OpenSSL";
    }
    return "";
}

// GoogleTest builds a new fixture for each test, so a test starts with its own folder object and
// CA file. The servers are created inside the tests instead, often one per loop pass, which keeps
// the requests counted for one case apart from those of the next.
struct EngineFixture : ::testing::Test {
    qvtest::TestProgramFolder folder;
    std::string caFile;

    void SetUp() override
    {
        caFile = (folder / "CA_Servidores.pem").string();
        qvtest::writeFile(caFile, TlsTestCertificates::shared().caPem);
    }

    // An engine set up as the strategies do: client certificate, test CA trusted.
    std::unique_ptr<CurlHttpEngine> engine(HttpEngineProfile profile, const std::string& url)
    {
        auto e = std::make_unique<CurlHttpEngine>(profile);
        e->SetURL(url);
        e->ClientPFX = TlsTestCertificates::shared().clientPfx;
        e->ClientPFXPassword = TlsTestCertificates::shared().clientPfxPassword;
        // Trust is given per engine through this file, so a test can withdraw it by naming a file
        // that does not exist. SetUp has to write the file before a test body calls engine.
        e->ExtraCAFile = caFile;
        e->TimeOut = 20000; // room for handshakes on a loaded machine
        return e;
    }

    // Runs an exchange; returns the step message (Windows profiles) or the
    // socket text (OpenSSL profile) of a failure, empty on success.
    static std::string run(CurlHttpEngine& e, std::string& resp)
    {
        try {
            // Execute reports a failure in two ways: the OpenSSL profile returns false and leaves
            // its text in LastErrorText, the Windows profiles throw. The false: prefix keeps the
            // two apart, so a profile that failed by the other route does not match its expected
            // text. An exception of an unrelated type is not caught and fails the test.
            if (e.Execute(resp))
                return {};
            return "false:" + e.LastErrorText();
        } catch (const EQvWinReqResp& ex) {
            return ex.what();
        }
    }
};

const HttpEngineProfile kProfiles[] = {HttpEngineProfile::WinINet, HttpEngineProfile::WinHTTP,
                                       HttpEngineProfile::OpenSSL};

} // namespace

TEST_F(EngineFixture, SendsTheHeadersOfEachProfile)
{
    struct Row {
        HttpEngineProfile profile;
        std::string userAgent;
        bool hostWithPort;
        std::string contentType;
        std::string acceptCharset;
    };
    // With a MimeType that already names its charset, the two Windows profiles are expected to
    // append another one and the OpenSSL profile to send it unchanged. The Windows profiles also
    // put the port in Host and send Accept-Charset; the OpenSSL profile does neither.
    const Row rows[] = {
        {HttpEngineProfile::WinINet, "WinINet Qv/1.0", true, "application/soap+xml; charset=utf-8; charset=utf-8",
         "utf-8"},
        {HttpEngineProfile::WinHTTP, "WinHTTP Qv/1.0", true, "application/soap+xml; charset=utf-8; charset=utf-8",
         "utf-8"},
        {HttpEngineProfile::OpenSSL, "Synapse OpenSSL Qv/1.0", false, "application/soap+xml; charset=utf-8", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(profileName(row.profile));
        TlsTestServer server;
        auto e = engine(row.profile, server.url("/ws/NFeAutorizacao4.asmx?x=1"));
        e->MimeType = "application/soap+xml; charset=utf-8";
        e->SOAPAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote";
        e->HeaderReq.push_back("Authorization: Bearer abc");
        std::string body(3000, 'x'); // large enough that curl would ask for 100-continue
        std::string resp;
        e->Data = body;
        // Given in lower case, the method still has to reach the server as POST.
        e->Method = "post";
        ASSERT_EQ(run(*e, resp), "");
        ASSERT_EQ(server.requests().size(), 1u);
        const auto req = server.requests()[0];
        EXPECT_EQ(req.method, "POST");
        EXPECT_EQ(req.target, "/ws/NFeAutorizacao4.asmx?x=1");
        EXPECT_EQ(req.body, body);
        EXPECT_EQ(req.header("User-Agent"), row.userAgent);
        EXPECT_EQ(req.header("Host"), row.hostWithPort ? "127.0.0.1:" + std::to_string(server.port()) : "127.0.0.1");
        EXPECT_EQ(req.header("Content-Type"), row.contentType);
        EXPECT_EQ(req.headerCount("Content-Type"), 1);
        EXPECT_EQ(req.header("Accept-Charset"), row.acceptCharset);
        EXPECT_EQ(req.header("SOAPAction"), "\"" + e->SOAPAction + "\"");
        EXPECT_EQ(req.header("Authorization"), "Bearer abc");
        // libcurl adds an Accept header by itself and may add Expect: 100-continue to a larger
        // POST; the two zeros show that the engine keeps both off the wire.
        EXPECT_EQ(req.headerCount("Expect"), 0);
        EXPECT_EQ(req.headerCount("Accept"), 0);
        // This is the subject as the server saw it, which proves that the certificate from
        // ClientPFX was presented during the handshake.
        EXPECT_NE(req.clientSubject.find("EMPRESA TESTE LTDA:12345678000195"), std::string::npos);
    }
}

TEST_F(EngineFixture, GetWithoutMimeTypeOrActionCarriesNeitherHeader)
{
    for (HttpEngineProfile profile : kProfiles) {
        SCOPED_TRACE(profileName(profile));
        TlsTestServer server;
        auto e = engine(profile, server.url("/x"));
        // The engine helper leaves MimeType alone, so it is emptied here to cover a request
        // without a content type. Method is not set either: GET is what the engine sends by
        // default.
        e->MimeType.clear();
        std::string resp;
        ASSERT_EQ(run(*e, resp), "");
        const auto req = server.requests().at(0);
        EXPECT_EQ(req.method, "GET");
        EXPECT_EQ(req.headerCount("Content-Type"), 0);
        EXPECT_EQ(req.headerCount("SOAPAction"), 0);
    }
}

TEST_F(EngineFixture, ReturnsEveryStatusWithItsBody)
{
    for (HttpEngineProfile profile : kProfiles) {
        for (int status : {200, 201, 202, 404, 500}) {
            SCOPED_TRACE(std::string(profileName(profile)) + " " + std::to_string(status));
            TlsTestServer server;
            server.enqueue(qvtest::scriptedReply(status, "<ret>" + std::to_string(status) + "</ret>"));
            auto e = engine(profile, server.url());
            std::string resp;
            // A status such as 404 or 500 is still a completed exchange: run returns an empty
            // text, the body is delivered and InternalErrorCode stays 0. Callers have to look at
            // HttpResultCode to learn of an HTTP error.
            ASSERT_EQ(run(*e, resp), "");
            EXPECT_EQ(e->HttpResultCode(), status);
            EXPECT_EQ(e->InternalErrorCode(), 0);
            EXPECT_EQ(resp, "<ret>" + std::to_string(status) + "</ret>");
            ASSERT_FALSE(e->HeaderResp.empty());
            // rfind with position 0 can match only at the start, so it tests a prefix; the first
            // entry of HeaderResp must be the status line.
            EXPECT_EQ(e->HeaderResp[0].rfind("HTTP/1.1 " + std::to_string(status), 0), 0u);
        }
    }
}

TEST_F(EngineFixture, ServerRefusesAnExchangeWithoutClientCertificate)
{
    for (HttpEngineProfile profile : kProfiles) {
        for (bool otherCa : {false, true}) {
            SCOPED_TRACE(std::string(profileName(profile)) + (otherCa ? " unknown CA" : " none"));
            TlsTestServer server;
            auto e = engine(profile, server.url());
            if (otherCa)
                e->ClientPFX = TlsTestCertificates::shared().clientOtherCaPfx;
            else
                e->ClientPFX.clear();
            std::string resp;
            std::string err = run(*e, resp);
            EXPECT_FALSE(err.empty());
            // A server's refusal can reach the client as a handshake failure or, under TLS 1.3,
            // after the client considers the handshake finished. The Windows profiles are
            // therefore allowed either of two codes, and only the first word of their message is
            // compared, not the step it names.
            if (profile == HttpEngineProfile::OpenSSL) {
                EXPECT_EQ(err.rfind("false:", 0), 0u) << err;
                EXPECT_EQ(e->InternalErrorCode(), 10054);
            } else {
                EXPECT_EQ(err.rfind("Falha", 0), 0u) << err;
                EXPECT_TRUE(e->InternalErrorCode() == 12030 || e->InternalErrorCode() == 12157)
                    << e->InternalErrorCode();
            }
            EXPECT_TRUE(server.requests().empty());
            // The server notes the refusal on its own thread, maybe after the client gave up.
            for (int i = 0; i < 100 && server.handshakeFailures() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The loop above polls for at most 100 × 20 ms, 2 seconds, before this check.
            EXPECT_GE(server.handshakeFailures(), 1);
        }
    }
}

TEST_F(EngineFixture, RefusesServerCertificatesThatDoNotCheck)
{
    const auto& c = TlsTestCertificates::shared();
    struct Row {
        const char* name;
        qvtest::TlsKeyPair cert;
        bool trustTestCa;
        int winCode;
        std::string winText;
    };
    // The first two rows expect the same text from opposite causes: a server certificate from a CA
    // outside the client's trust, and a good server certificate with the test CA taken away from
    // the client.
    const Row rows[] = {
        {"unknown CA", c.serverOtherCa, true, 12045, "Certificado raiz não é confiável pelo provedor de confiança"},
        {"CA not installed", c.server, false, 12045, "Certificado raiz não é confiável pelo provedor de confiança"},
        {"wrong name", c.serverWrongName, true, 12038, "O nome no certificado do servidor não confere com o endereço"},
        {"expired", c.serverExpired, true, 12037, "O certificado do servidor está fora da validade"},
    };
    for (const Row& row : rows) {
        for (HttpEngineProfile profile : kProfiles) {
            SCOPED_TRACE(std::string(row.name) + " " + profileName(profile));
            TlsTestServerOptions opt;
            opt.certPem = row.cert.certPem;
            opt.keyPem = row.cert.keyPem;
            TlsTestServer server(opt);
            auto e = engine(profile, server.url());
            // Naming a file that is not there takes the test CA away. The Windows profiles must
            // then report an untrusted root, code 12045, and not a problem with the file.
            if (!row.trustTestCa)
                e->ExtraCAFile = (folder / "missing.pem").string();
            std::string resp;
            std::string err = run(*e, resp);
            if (profile == HttpEngineProfile::OpenSSL) {
                EXPECT_EQ(err.rfind("false:Falha na conexão SSL/TLS: ", 0), 0u) << err;
            } else {
                EXPECT_EQ(err,
                          "Falha Enviando a Requisição. Erro: " + std::to_string(row.winCode) + " - " + row.winText);
                EXPECT_EQ(e->InternalErrorCode(), row.winCode);
            }
            // A rejected certificate must stop the exchange before the request is sent, so nothing
            // of it may have reached the server.
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

TEST_F(EngineFixture, VerificationSwitchedOffAcceptsAnyServerAndLogsIt)
{
    TlsTestServerOptions opt;
    // With the checks on, this certificate is refused with 12045, as the unknown CA row above
    // shows, so the success here comes from VerificarServidor alone.
    opt.certPem = TlsTestCertificates::shared().serverOtherCa.certPem;
    opt.keyPem = TlsTestCertificates::shared().serverOtherCa.keyPem;
    TlsTestServer server(opt);
    auto e = engine(HttpEngineProfile::WinHTTP, server.url());
    std::vector<std::string> log;
    e->VerificarServidor = false;
    e->OnLog = [&](const std::string& l) { log.push_back(l); };
    std::string resp;
    EXPECT_EQ(run(*e, resp), "");
    // The second exchange shows that the notice is logged once per exchange and not once per
    // engine: two runs leave two entries.
    EXPECT_EQ(run(*e, resp), "");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("não verificado"), std::string::npos);
}

TEST_F(EngineFixture, TimeOutGivesTheWordsAndCodesCallersLookFor)
{
    for (HttpEngineProfile profile : kProfiles) {
        SCOPED_TRACE(profileName(profile));
        TlsTestServer server;
        // The answer comes far later than the time-out, and the time-out is
        // long enough for the handshake of a loaded machine (under the
        // sanitizers one took over 2.5 s): only the wait for the answer can
        // run out, well before the deadline of three time-outs.
        server.enqueue({200, "OK", "late", "text/xml", {}, 60000});
        auto e = engine(profile, server.url());
        // The wait for the answer ends after 6 s, the overall deadline is three times that, 18 s,
        // and the answer is due only at 60 s.
        e->TimeOut = 6000;
        std::string resp;
        std::string err = run(*e, resp);
        // The engine's own report: a time-out, not the late answer; an outage.
        EXPECT_NE(err.find("TimeOut"), std::string::npos) << err;
        EXPECT_EQ(e->Falha().natureza, NaturezaDaFalha::Indisponibilidade);
        EXPECT_EQ(e->Falha().causa, "o servidor 127.0.0.1 não respondeu a tempo");
        EXPECT_NE(resp, "late");
        if (profile == HttpEngineProfile::OpenSSL) {
            EXPECT_EQ(e->InternalErrorCode(), 10060);
        } else {
            EXPECT_EQ(err, "Falha ao Receber Resposta. Erro: 12002 - TimeOut de Requisição");
            EXPECT_EQ(e->InternalErrorCode(), 12002);
        }
    }
}

TEST_F(EngineFixture, UnreachableServerOrUnusableAddressFailsAtItsStep)
{
    int port;
    {
        // The server is destroyed at the closing brace, which leaves the number of a port where it
        // no longer listens.
        TlsTestServer gone;
        port = gone.port();
    }
    struct Row {
        std::string url;
        std::string windows; // step message of the Windows profiles
        int windowsCode;
        std::string openssl; // socket text of the OpenSSL profile
        int opensslCode;
    };
    // A closed port fails while sending, an address without a host already while opening the
    // connection, and the Windows message names the step. The OpenSSL profile names no step and
    // reports the socket text, with 10061 for the refused port and 11001 for the missing host.
    const Row rows[] = {
        {"https://127.0.0.1:" + std::to_string(port) + "/",
         "Falha Enviando a Requisição. Erro: 12029 - Conexão com o Servidor falhou", 12029, "false:Conexão recusada",
         10061},
        {"https:///nfe", "Falha abrindo Conexão HTTP. Erro: 12005 - A URL é inválida", 12005,
         "false:Host não encontrado", 11001},
    };
    for (const Row& r : rows) {
        for (HttpEngineProfile profile : kProfiles) {
            SCOPED_TRACE(r.url + " " + profileName(profile));
            auto e = engine(profile, r.url);
            std::string resp;
            std::string err = run(*e, resp);
            const bool windows = profile != HttpEngineProfile::OpenSSL;
            EXPECT_EQ(err, windows ? r.windows : r.openssl);
            EXPECT_EQ(e->InternalErrorCode(), windows ? r.windowsCode : r.opensslCode);
        }
    }
}

// What a failure says of its cause: a certificate refused by either side or
// a name that names no server is the configuration's fault (nothing to
// retry); a closed port is an outage. The cause names the server.
TEST_F(EngineFixture, FailuresTellAConfigurationFaultFromAnOutage)
{
    const auto& c = TlsTestCertificates::shared();
    int fechada;
    {
        TlsTestServer gone;
        fechada = gone.port();
    }
    // A row changes the good case on one side at most: servidor edits the options before the
    // server starts, cliente edits the engine after the helper has set it up. An empty function
    // leaves that side as it is.
    struct Row {
        const char* name;
        std::function<void(TlsTestServerOptions&)> servidor;
        std::function<void(CurlHttpEngine&, const TlsTestServer&)> cliente;
        NaturezaDaFalha natureza;
        std::string causa;
    };
    const auto certificado = [](const qvtest::TlsKeyPair& par) {
        // The inner lambda copies par because it runs later, from the loop, when the reference
        // received by this call must no longer be relied on.
        return [par](TlsTestServerOptions& o) {
            o.certPem = par.certPem;
            o.keyPem = par.keyPem;
        };
    };
    const Row rows[] = {
        {"answered", {}, {}, NaturezaDaFalha::Nenhuma, ""},
        {"server of an unknown CA",
         certificado(c.serverOtherCa),
         {},
         NaturezaDaFalha::Configuracao,
         "o certificado do servidor 127.0.0.1 não é de uma autoridade certificadora confiável"},
        {"server of another name",
         certificado(c.serverWrongName),
         {},
         NaturezaDaFalha::Configuracao,
         "o certificado do servidor 127.0.0.1 não confere com o endereço"},
        {"server expired",
         certificado(c.serverExpired),
         {},
         NaturezaDaFalha::Configuracao,
         "o certificado do servidor 127.0.0.1 está vencido"},
        {"client of another CA",
         {},
         [&c](CurlHttpEngine& e, const TlsTestServer&) { e.ClientPFX = c.clientOtherCaPfx; },
         NaturezaDaFalha::Configuracao,
         "o servidor 127.0.0.1 recusou o certificado digital da loja"},
        // A name that does not resolve is a wrong address where other names
        // resolve, and an outage where none does (no name service).
        {"name of no server",
         {},
         [](CurlHttpEngine& e, const TlsTestServer&) {
             // localhost normally resolves without a name service, so the engine finds a reference
             // name that works and blames the address.
             DefinirNomesDeReferencia({"localhost"});
             e.SetURL("https://servico-nao-instalado.invalid/ws");
         },
         NaturezaDaFalha::Configuracao,
         "o endereço servico-nao-instalado.invalid não foi encontrado"},
        {"no name resolves",
         {},
         [](CurlHttpEngine& e, const TlsTestServer&) {
             // Names under .invalid are reserved never to resolve, so no reference name works and
             // the same address now counts as an outage.
             DefinirNomesDeReferencia({"nenhum-nome.invalid", "outro-nome.invalid"});
             e.SetURL("https://servico-nao-instalado.invalid/ws");
         },
         NaturezaDaFalha::Indisponibilidade,
         "nenhum nome de servidor pôde ser resolvido neste computador (sem DNS ou sem acesso à internet): o "
         "endereço servico-nao-instalado.invalid não foi encontrado"},
        {"closed port",
         {},
         [fechada](CurlHttpEngine& e, const TlsTestServer&) {
             e.SetURL("https://127.0.0.1:" + std::to_string(fechada) + "/ws");
         },
         NaturezaDaFalha::Indisponibilidade,
         "sem conexão com o servidor 127.0.0.1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TlsTestServerOptions opt;
        // An empty std::function throws std::bad_function_call when called, so each one is tested
        // before use.
        if (row.servidor)
            row.servidor(opt);
        TlsTestServer server(opt);
        server.enqueue({200, "OK", "<ret/>", "text/xml", {}, 0});
        auto e = engine(HttpEngineProfile::OpenSSL, server.url());
        if (row.cliente)
            row.cliente(*e, server);
        std::string resp;
        run(*e, resp);
        EXPECT_EQ(e->Falha().natureza, row.natureza) << e->Falha().causa;
        // Compared as a prefix, so the engine may add detail after the cause.
        EXPECT_EQ(e->Falha().causa.rfind(row.causa, 0), 0u) << e->Falha().causa;
        // The reference names are set through a free function and not on the engine, so they
        // outlive the row; emptying the list keeps them from deciding the next one.
        DefinirNomesDeReferencia({});
    }
}

TEST_F(EngineFixture, AbortFromAnotherThreadEndsTheExchange)
{
    for (HttpEngineProfile profile : kProfiles) {
        SCOPED_TRACE(profileName(profile));
        TlsTestServer server;
        server.enqueue({200, "OK", "late", "text/xml", {}, 60000});
        auto e = engine(profile, server.url());
        e->TimeOut = 20000;
        // Waits until the server has the request, so the abort falls while the engine is waiting
        // for the answer. Called earlier, it could come before Execute starts and test something
        // else.
        std::thread aborter([&] {
            server.waitForRequests(1);
            e->Abortar();
        });
        std::string resp;
        std::string err = run(*e, resp);
        // The thread uses server and e by reference, so it has to be joined before either goes out
        // of scope; destroying a joinable std::thread would also end the program.
        aborter.join();
        // The engine reports the abort, not the time-out nor the late answer.
        if (profile == HttpEngineProfile::OpenSSL) {
            EXPECT_EQ(err, "false:Conexão abortada");
            EXPECT_EQ(e->InternalErrorCode(), 10053);
        } else {
            EXPECT_EQ(err, "Conexão foi abortada");
        }
        // The abort was consumed: the next exchange runs normally.
        server.enqueue(qvtest::scriptedReply(200, "again"));
        EXPECT_EQ(run(*e, resp), "");
        EXPECT_EQ(resp, "again");
    }
}

TEST_F(EngineFixture, FollowsRedirectionsKeepingPostBodies)
{
    struct Row {
        int status;
        std::string method;
        std::string bodyAfter;
    };
    // 303 turns the request into a GET without a body; the other four statuses repeat the POST.
    // For 301 and 302 this differs from libcurl's default, which switches to GET, so a change in
    // how the engine follows redirections can lose the body there first.
    const Row rows[] = {
        {301, "POST", "<env/>"}, {302, "POST", "<env/>"}, {303, "GET", ""},
        {307, "POST", "<env/>"}, {308, "POST", "<env/>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        TlsTestServer server;
        server.enqueue({row.status, "Moved", "", "", {{"Location", server.url("/novo/ws.asmx")}}});
        server.enqueue(qvtest::scriptedReply(200, "<ok/>"));
        auto e = engine(HttpEngineProfile::WinHTTP, server.url("/velho/ws.asmx"));
        e->MimeType = "application/soap+xml";
        std::string resp;
        e->Data = "<env/>";
        e->Method = "POST";
        ASSERT_EQ(run(*e, resp), "");
        EXPECT_EQ(resp, "<ok/>");
        EXPECT_EQ(e->HttpResultCode(), 200);
        const auto reqs = server.requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[1].target, "/novo/ws.asmx");
        EXPECT_EQ(reqs[1].method, row.method);
        EXPECT_EQ(reqs[1].body, row.bodyAfter);
    }
}

TEST_F(EngineFixture, RedirectionLimitsAndRelativeTargets)
{
    {
        SCOPED_TRACE("relative");
        TlsTestServer server;
        // The target is relative and carries a parameter. It is resolved against the folder of the
        // current address, /ws/a.asmx, and cut at the semicolon, which gives /ws/outro.asmx.
        server.enqueue({302, "Found", "", "", {{"Location", "outro.asmx; x=1"}}});
        auto e = engine(HttpEngineProfile::WinINet, server.url("/ws/a.asmx"));
        std::string resp;
        ASSERT_EQ(run(*e, resp), "");
        EXPECT_EQ(server.requests().at(1).target, "/ws/outro.asmx");
    }
    {
        SCOPED_TRACE("eleventh redirection is returned");
        TlsTestServer server;
        // The handler answers each request with another redirection. Ten are followed, so the
        // server sees the first request plus ten, 11 in all, and the last 302 goes to the caller
        // as an ordinary result instead of an error.
        server.setHandler([&](const qvtest::TlsRecordedRequest&) {
            return TlsScriptedReply{302, "Found", "", "", {{"Location", "/loop"}}};
        });
        auto e = engine(HttpEngineProfile::WinHTTP, server.url("/start"));
        std::string resp;
        ASSERT_EQ(run(*e, resp), "");
        EXPECT_EQ(e->HttpResultCode(), 302);
        EXPECT_EQ(e->Redirections(), 10);
        EXPECT_EQ(server.requests().size(), 11u);
    }
    {
        SCOPED_TRACE("https to http is not followed");
        TlsTestServerOptions plain;
        plain.tls = false;
        TlsTestServer http(plain);
        TlsTestServer server;
        // Following a 307 would repeat the POST with its body, here without encryption. The caller
        // gets the 307 itself, and the empty request list of the plain server shows that nothing
        // was sent there.
        server.enqueue({307, "Temporary", "", "", {{"Location", http.url("/open")}}});
        auto e = engine(HttpEngineProfile::WinHTTP, server.url("/secure"));
        e->Data = "<segredo/>";
        e->Method = "POST";
        std::string resp;
        ASSERT_EQ(run(*e, resp), "");
        EXPECT_EQ(e->HttpResultCode(), 307);
        EXPECT_TRUE(http.requests().empty());
    }
    {
        SCOPED_TRACE("the socket client does not follow");
        TlsTestServer server;
        server.enqueue({302, "Found", "", "", {{"Location", "/b"}}});
        // The OpenSSL profile leaves redirections to its caller: one request goes out and the 302
        // comes back.
        auto e = engine(HttpEngineProfile::OpenSSL, server.url("/a"));
        std::string resp;
        ASSERT_EQ(run(*e, resp), "");
        EXPECT_EQ(e->HttpResultCode(), 302);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(EngineFixture, ProxyCarriesTheRequestWithItsCredentials)
{
    TlsTestServerOptions plain;
    plain.tls = false;
    for (HttpEngineProfile profile : kProfiles) {
        SCOPED_TRACE(profileName(profile));
        TlsTestServer proxy(plain);
        proxy.enqueue(qvtest::scriptedReply(200, "<ok/>"));
        // The host cannot resolve, so an answer proves that the request went through the proxy and
        // did not depend on looking the name up first. For an http address the proxy receives the
        // whole URL as target, not just the path.
        auto e = engine(profile, "http://servico.invalid/ws?x=1");
        e->ProxyHost = "127.0.0.1";
        e->ProxyPort = std::to_string(proxy.port());
        e->ProxyUser = "loja";
        e->ProxyPass = "s3nha";
        std::string resp;
        EXPECT_EQ(run(*e, resp), "");
        EXPECT_EQ(resp, "<ok/>");
        ASSERT_EQ(proxy.requests().size(), 1u);
        const auto req = proxy.requests().at(0);
        EXPECT_EQ(req.target, "http://servico.invalid/ws?x=1");
        EXPECT_EQ(req.header("Proxy-Authorization"), "Basic bG9qYTpzM25oYQ=="); // loja:s3nha
    }
}

TEST_F(EngineFixture, ProtocolChoice)
{
    struct Row {
        HttpEngineProfile profile;
        TlsProtocolChoice choice;
        int serverMax;
        std::string expected; // negotiated protocol, or the start of the failure
    };
    // Only the third row limits the server, so that a client insisting on TLS 1.3 fails with
    // 12157; 0 sets no limit. The SSHv2 choice does not restrict TLS, and 1.3 is negotiated. SSLv2
    // and SSLv3 fail because the OpenSSL library in use does not support them, and the message
    // must say so.
    const Row rows[] = {
        {HttpEngineProfile::WinHTTP, TlsProtocolChoice::TLSv1_2, 0, "TLSv1.2"},
        {HttpEngineProfile::WinHTTP, TlsProtocolChoice::All, 0, "TLSv1.3"},
        {HttpEngineProfile::WinHTTP, TlsProtocolChoice::TLSv1_3, TLS1_2_VERSION,
         "Falha Enviando a Requisição. Erro: 12157"},
        {HttpEngineProfile::WinINet, TlsProtocolChoice::TLSv1_2, 0, "TLSv1.3"}, // WinINet takes the system's protocols
        {HttpEngineProfile::OpenSSL, TlsProtocolChoice::TLSv1_2, 0, "TLSv1.2"},
        {HttpEngineProfile::OpenSSL, TlsProtocolChoice::SSHv2, 0, "TLSv1.3"},
        {HttpEngineProfile::WinHTTP, TlsProtocolChoice::SSLv3, 0, "Falha ajustando SSL. OpenSSL "},
        {HttpEngineProfile::OpenSSL, TlsProtocolChoice::SSLv2, 0, "false:OpenSSL "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(profileName(row.profile)) + " " + TlsProtocolChoiceName(row.choice));
        TlsTestServerOptions opt;
        opt.maxProtocol = row.serverMax;
        TlsTestServer server(opt);
        auto e = engine(row.profile, server.url());
        e->SSLType = row.choice;
        std::string resp;
        std::string err = run(*e, resp);
        // Expected texts that begin with TLS name a negotiated protocol; the failures begin with
        // Falha or false:, so one field can serve both.
        if (row.expected.rfind("TLS", 0) == 0) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(server.lastProtocol(), row.expected);
        } else {
            EXPECT_EQ(err.rfind(row.expected, 0), 0u) << err;
            if (row.choice == TlsProtocolChoice::SSLv3 || row.choice == TlsProtocolChoice::SSLv2) {
                EXPECT_NE(err.find(", não suporta " + TlsProtocolChoiceName(row.choice)), std::string::npos) << err;
            }
        }
    }
}

TEST(CurlHttpEngineText, WindowsErrorTexts)
{
    EXPECT_EQ(CurlHttpEngine::GetWinInetError(0), "");
    EXPECT_EQ(CurlHttpEngine::GetWinInetError(12029), "Erro: 12029 - Conexão com o Servidor falhou");
    EXPECT_EQ(CurlHttpEngine::GetWinInetError(12002), "Erro: 12002 - TimeOut de Requisição");
    // An unknown code keeps its number and leaves the description empty, so the text still ends in
    // the separator. Code 0 gives no text at all.
    EXPECT_EQ(CurlHttpEngine::GetWinInetError(31337), "Erro: 31337 - ");
}

TEST(CurlHttpEngineText, SplitsTheAddress)
{
    struct Row {
        std::string url, prot, host, port, uri;
        int portNumber;
        std::string proxyPort, proxyHostAndPort;
    };
    // Parts that are left out are filled in: h.gov.br/x is taken as http, the port follows the
    // scheme, 443 or 80, and an absent path becomes /. A proxy port that is empty, 0 or not a
    // number leaves the proxy host alone, so only 3128 is joined to it.
    const Row rows[] = {
        {"https://nfe.sefaz.sp.gov.br/ws/a.asmx", "https", "nfe.sefaz.sp.gov.br", "443", "/ws/a.asmx", 443, "", "p"},
        {"https://h:8443/x?y=1", "https", "h", "8443", "/x?y=1", 8443, "0", "p"},
        {"h.gov.br/x", "http", "h.gov.br", "80", "/x", 80, "3128", "p:3128"},
        {"http://h", "http", "h", "80", "/", 80, "abc", "p"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        CurlHttpEngine e(HttpEngineProfile::WinHTTP);
        e.SetURL(r.url);
        EXPECT_EQ(e.Prot(), r.prot);
        EXPECT_EQ(e.Host(), r.host);
        EXPECT_EQ(e.Port(), r.port);
        EXPECT_EQ(e.URI(), r.uri);
        EXPECT_EQ(e.PortNumber(), r.portNumber);
        e.ProxyHost = "p";
        e.ProxyPort = r.proxyPort;
        EXPECT_EQ(e.ProxyHostAndPort(), r.proxyHostAndPort);
    }
}

// A server that is never silent but never done, or an answer too large, ends
// the exchange as a silent server would: a time-out, with its words and codes.
TEST_F(EngineFixture, TricklingOrOversizedAnswersEndAsTimeOuts)
{
    // Shared by the three cases below, which differ in what ended the exchange but must look the
    // same to a caller.
    const auto timeOutOf = [](HttpEngineProfile profile, const std::string& err, const CurlHttpEngine& e) {
        EXPECT_NE(err.find("TimeOut"), std::string::npos) << err;
        EXPECT_EQ(e.InternalErrorCode(), profile == HttpEngineProfile::OpenSSL ? 10060 : 12002) << err;
    };
    for (HttpEngineProfile profile : {HttpEngineProfile::WinHTTP, HttpEngineProfile::OpenSSL}) {
        SCOPED_TRACE(profileName(profile));
        TlsScriptedReply trickle = qvtest::scriptedReply(200, std::string(1000, 'x'));
        // One byte every 400 ms is 2.5 bytes per second.
        trickle.trickleMs = 400;

        // Without a least speed only the deadline (three time-outs) ends it;
        // a byte every 400 ms never lets the 4 s of silence run out (which
        // also leaves room for a slow handshake).
        {
            TlsTestServer server;
            server.enqueue(trickle);
            auto e = engine(profile, server.url());
            e->TimeOut = 4000;
            // Zero switches the least speed off. The deadline then falls at 3 × 4 s = 12 s, long
            // before the reply is complete.
            e->MinBytesPerSecond = 0;
            e->LogFile = (folder / "prazo.log").string();
            std::string resp;
            const std::string err = run(*e, resp);
            timeOutOf(profile, err, *e);
            // What ran out is in the engine's own trace: the whole exchange's
            // deadline (a trickle of 1000 bytes would take 400 s).
            const std::string trace = qvtest::readFile(folder / "prazo.log");
            EXPECT_NE(trace.find("timed out after"), std::string::npos) << trace;
        }
        // The least speed ends it sooner: below 16 bytes per second for a
        // whole time-out.
        {
            TlsTestServer server;
            server.enqueue(trickle);
            auto e = engine(profile, server.url());
            // MinBytesPerSecond keeps its default here. The 2.5 bytes per second stay below it, so
            // the exchange must end before the 12 s of the deadline.
            e->TimeOut = 4000;
            e->LogFile = (folder / "velocidade.log").string();
            std::string resp;
            const std::string err = run(*e, resp);
            timeOutOf(profile, err, *e);
            // The least speed, not the deadline, ended it.
            const std::string trace = qvtest::readFile(folder / "velocidade.log");
            // The words are libcurl's own: too slow for the speed limit, timed out after for an
            // elapsed time. Finding one and not the other tells which limit acted, as the code
            // given to the caller is the same for both.
            EXPECT_NE(trace.find("too slow"), std::string::npos) << trace;
            EXPECT_EQ(trace.find("timed out after"), std::string::npos) << trace;
        }
        // An answer over the cap is refused; one at the cap is read.
        {
            TlsTestServer server;
            // The two answers sit on either side of the cap: 1001 bytes are refused and 1000 are
            // accepted, so the limit is inclusive.
            server.enqueue(qvtest::scriptedReply(200, std::string(1001, 'x')));
            server.enqueue(qvtest::scriptedReply(200, std::string(1000, 'y')));
            auto e = engine(profile, server.url());
            e->MaxResponseBytes = 1000;
            std::string resp;
            const std::string err = run(*e, resp);
            timeOutOf(profile, err, *e);
            EXPECT_NE(err.find("(resposta maior que 1000 bytes)"), std::string::npos) << err;
            // The same engine is used again after the refusal. The result must be the second body
            // alone, so no part of the refused one may remain in resp.
            EXPECT_EQ(run(*e, resp), "");
            EXPECT_EQ(resp, std::string(1000, 'y'));
        }
    }
}
