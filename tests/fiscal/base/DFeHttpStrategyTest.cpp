// The HTTP strategies and the send thread against the TLS test server:
// status handling and the composed message of the base, GET/POST choice,
// authorization header, certificate switch, time-out words and abort.
#include "fiscal/base/DFeHttpIndy.h"
#include "fiscal/base/DFeHttpOpenSSL.h"
#include "fiscal/base/DFeHttpWinHttp.h"
#include "fiscal/base/DFeSendThread.h"

#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qvfiscal;
using qvtest::TlsTestCertificates;
using qvtest::TlsTestServer;

namespace {

// Holds one configuration that the strategies reach through a callback instead of receiving it as
// values. The tests below change cfg before they build a strategy, so the change is in place
// whenever the callback is called.
struct StrategyFixture : ::testing::Test {
    qvtest::TestProgramFolder folder;
    HttpConexaoConfig cfg;

    void SetUp() override
    {
        // The test authority goes into a file because the configuration takes a path. The file
        // lies in the fixture's own folder, so folder has to outlive each exchange.
        cfg.ArquivoCAServidor = (folder / "CA_Servidores.pem").string();
        qvtest::writeFile(cfg.ArquivoCAServidor, TlsTestCertificates::shared().caPem);
        // Certificate and password are callbacks, not stored bytes, which lets a test replace one
        // of them and see whether a strategy asked for it.
        cfg.CertPFXData = [] { return TlsTestCertificates::shared().clientPfx; };
        cfg.Senha = [] { return TlsTestCertificates::shared().clientPfxPassword; };
    }

    TDFeSSLHttpClass::FonteConfig fonte()
    {
        // The lambda returns a copy of cfg as it stands at the time of the call. It captures the
        // fixture by pointer, so no strategy may outlive the fixture.
        return [this] { return cfg; };
    }

    // Builds fresh back ends for each test: TDFeHttpWinHttp with both values of its flag, and
    // TDFeHttpOpenSSL. The expectations in the loops below must hold for all three.
    std::vector<std::unique_ptr<TDFeSSLHttpClass>> strategies()
    {
        std::vector<std::unique_ptr<TDFeSSLHttpClass>> v;
        v.push_back(std::make_unique<TDFeHttpWinHttp>(fonte(), false));
        v.push_back(std::make_unique<TDFeHttpWinHttp>(fonte(), true));
        v.push_back(std::make_unique<TDFeHttpOpenSSL>(fonte()));
        return v;
    }
};

} // namespace

TEST_F(StrategyFixture, AcceptedStatusesGiveTheBodyOthersTheComposedMessage)
{
    for (auto& http : strategies()) {
        for (int status : {200, 201, 202, 203, 500}) {
            SCOPED_TRACE(http->ClassName() + " " + std::to_string(status));
            TlsTestServer server;
            const std::string body = "<retorno cStat=\"" + std::to_string(status) + "\"/>";
            server.enqueue(qvtest::scriptedReply(status, body));
            const std::string url = server.url("/ws");
            // 200, 201 and 202 return the body, while 203 and 500 raise. 203 is in the list to
            // show that the limit is 202 and not the whole 2xx range.
            if (status <= 202) {
                EXPECT_EQ(http->Enviar("<env/>", url, "acao", "application/soap+xml; charset=utf-8"), body);
                EXPECT_EQ(http->HTTPResultCode(), status);
                continue;
            }
            try {
                http->Enviar("<env/>", url, "acao", "application/soap+xml; charset=utf-8");
                ADD_FAILURE() << "no exception";
            } catch (const EQvDFeException& e) {
                // The whole text is compared, because the server's body follows the blank line and
                // is the caller's way to read a refused answer. The internal error stays 0, as the
                // transport itself worked.
                EXPECT_EQ(std::string(e.what()), "Erro Interno: 0\r\nErro HTTP: " + std::to_string(status)
                                                     + "\r\nURL: " + url + "\r\n\r\n" + body);
            }
            // Without validation the answer comes back whatever its status.
            server.enqueue(qvtest::scriptedReply(status, body));
            // The sixth argument turns the status check off. The refused exchange above used up
            // its reply, which is why a second one was queued for this call.
            EXPECT_EQ(http->Enviar("<env/>", url, "acao", "", "", false), body);
        }
    }
}

TEST_F(StrategyFixture, EmptyContentIsAGetAndTheAuthorizationHeaderTravels)
{
    for (auto& http : strategies()) {
        SCOPED_TRACE(http->ClassName());
        TlsTestServer server;
        // No reply is queued in this test, so it relies on the server's own answer having an
        // accepted status. With any other, Enviar would raise and end the test.
        http->Enviar("", server.url("/q?x=1"), "", "", "Bearer t0k3n");
        http->Enviar("<a/>", server.url("/p"), "", "text/xml", "");
        const auto reqs = server.requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[0].method, "GET");
        EXPECT_EQ(reqs[0].header("Authorization"), "Bearer t0k3n");
        EXPECT_EQ(reqs[1].method, "POST");
        EXPECT_EQ(reqs[1].body, "<a/>");
        // The same object has just sent a token. An empty authorization argument must leave the
        // header out altogether, neither sending it empty nor repeating the earlier one.
        EXPECT_EQ(reqs[1].headerCount("Authorization"), 0);
    }
}

TEST_F(StrategyFixture, WithoutCertificateHttpNoClientCertificateIsOffered)
{
    bool pfxRead = false;
    cfg.UseCertificateHTTP = false;
    // Replaces the fixture's callback with one that records its use. It captures a local by
    // reference, which works because the strategies live only inside the loop below.
    cfg.CertPFXData = [&] {
        pfxRead = true;
        return TlsTestCertificates::shared().clientPfx;
    };
    for (auto& http : strategies()) {
        SCOPED_TRACE(http->ClassName());
        TlsTestServer server;
        // The server asks for a client certificate, so without one the exchange fails. The empty
        // request list shows that it failed before a request was taken in.
        EXPECT_THROW(http->Enviar("<env/>", server.url(), "", ""), EQvDFeException);
        EXPECT_TRUE(server.requests().empty());
    }
    // Checked after the loop, so one read by any of the three strategies is enough to fail.
    EXPECT_FALSE(pfxRead);
}

TEST_F(StrategyFixture, TimeOutCarriesTheWordsTheSendingLoopLooksFor)
{
    // Long enough for a handshake on a loaded machine, far shorter than the answer.
    cfg.TimeOut = 2500;
    for (auto& http : strategies()) {
        SCOPED_TRACE(http->ClassName());
        TlsTestServer server;
        // The third argument delays the answer by 60000 ms against a time-out of 2500 ms, so the
        // client has to give up first.
        server.enqueue(qvtest::scriptedReply(200, "tarde", 60000));
        try {
            http->Enviar("<env/>", server.url(), "", "");
            ADD_FAILURE() << "no exception";
        } catch (const EQvDFeException& e) {
            const std::string msg = e.what();
            // No status line arrived, hence HTTP 0. The cause shows in the word TimeOut and in the
            // internal code, which differs between the OpenSSL strategy and the other two.
            EXPECT_NE(msg.find("Erro HTTP: 0"), std::string::npos) << msg;
            EXPECT_NE(msg.find("TimeOut"), std::string::npos) << msg;
        }
        EXPECT_EQ(http->InternalErrorCode(), http->ClassName() == "TDFeHttpOpenSSL" ? 10060 : 12002);
    }
}

TEST_F(StrategyFixture, OpenSSLRefusesProtocolsItHasNoMethodFor)
{
    cfg.SSLType = TlsProtocolChoice::SSLv3;
    TDFeHttpOpenSSL http(fonte());
    TlsTestServer server;
    try {
        http.Enviar("<env/>", server.url(), "", "");
        ADD_FAILURE() << "no exception";
    } catch (const EQvDFeException& e) {
        EXPECT_NE(std::string(e.what()).find(", não suporta LT_SSLv3"), std::string::npos) << e.what();
    }
    // The refusal comes before anything is sent: the server has seen no request.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(StrategyFixture, BaseWithoutBackEndFailsWithTheComposedMessage)
{
    // The base class can be created by itself but has no transport. Nothing is contacted, both
    // codes stay 0, and the message ends after its blank line because there is no body.
    TDFeSSLHttpClass none;
    try {
        none.Enviar("<env/>", "https://127.0.0.1:1/", "", "");
        ADD_FAILURE() << "no exception";
    } catch (const EQvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://127.0.0.1:1/\r\n\r\n");
    }
}

// An answer is reported as a body that came (200); an error status is kept
// as the server gave it, so the caller can tell a service that is not at
// that address (403, 404) from a server that failed (500).
TEST_F(StrategyFixture, IndyTransportReportsABodyThatCameAndKeepsAnErrorStatus)
{
    TDFeHttpIndy http(fonte());
    TlsTestServer server;
    server.enqueue(qvtest::scriptedReply(202, "<ok/>"));
    EXPECT_EQ(http.Enviar("<env/>", server.url(), "a", "text/xml"), "<ok/>");
    // The server answered 202, yet this transport reports 200. Code that needs the exact success
    // status can't take it from here.
    EXPECT_EQ(http.HTTPResultCode(), 200);
    EXPECT_EQ(server.requests().at(0).header("Content-Type"), "text/xml");
    // One object serves all the rounds, so each error status must replace the code left by the
    // exchange before it.
    for (int status : {403, 404, 500}) {
        SCOPED_TRACE(status);
        server.enqueue(qvtest::scriptedReply(status, "<html>erro</html>"));
        try {
            http.Enviar("<env/>", server.url(), "a", "text/xml");
            ADD_FAILURE() << "no exception";
        } catch (const EQvDFeException& e) {
            EXPECT_NE(std::string(e.what()).find("Erro HTTP: " + std::to_string(status)), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(http.HTTPResultCode(), status);
    }
}

TEST_F(StrategyFixture, SendThreadDeliversTheAnswerOrTheError)
{
    auto trava = std::make_shared<std::mutex>();
    // Only a model: each thread below makes its own exchange from it. The replies are used in the
    // order queued, so the first thread gets the 200 and the second the 500.
    TDFeHttpWinHttp modelo(fonte());
    TlsTestServer server;
    server.enqueue(qvtest::scriptedReply(200, "<resposta/>"));
    server.enqueue(qvtest::scriptedReply(500, "<erro/>"));
    {
        TDFeSendThread t(trava, &modelo, "<env/>", server.url(), "acao", "text/xml");
        // Response and ExceptMessage are read only once Done is true. After that one of them is
        // filled and the other is empty.
        while (!t.Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(t.Response(), "<resposta/>");
        EXPECT_EQ(t.ExceptMessage(), "");
    }
    {
        TDFeSendThread t(trava, &modelo, "<env/>", server.url(), "acao", "text/xml");
        while (!t.Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(t.Response(), "");
        EXPECT_NE(t.ExceptMessage().find("Erro HTTP: 500"), std::string::npos);
    }
    const char* invalid = "TDFeSendThread, parâmetros inválidos";
    // Each case spoils one argument: null lock, null model, empty content, empty address. The
    // constructor itself raises, so no thread object comes into being. The empty action and MIME
    // type aren't the cause, since the next test starts a thread with both empty.
    for (auto make : std::vector<std::function<void()>>{
             [&] { TDFeSendThread(nullptr, &modelo, "<e/>", "https://x/", "", ""); },
             [&] { TDFeSendThread(trava, nullptr, "<e/>", "https://x/", "", ""); },
             [&] { TDFeSendThread(trava, &modelo, "", "https://x/", "", ""); },
             [&] { TDFeSendThread(trava, &modelo, "<e/>", "", "", ""); },
         }) {
        try {
            make();
            ADD_FAILURE() << "no exception";
        } catch (const EQvDFeException& e) {
            EXPECT_STREQ(e.what(), invalid);
        }
    }
}

TEST_F(StrategyFixture, AbandonedSendThreadIsAbortedAndOutlivesNothing)
{
    auto trava = std::make_shared<std::mutex>();
    TlsTestServer server;
    server.enqueue(qvtest::scriptedReply(200, "tarde", 60000));
    {
        auto modelo = std::make_unique<TDFeHttpOpenSSL>(fonte());
        TDFeSendThread t(trava, modelo.get(), "<env/>", server.url(), "", "");
        modelo.reset(); // the thread has its own strategy
        // Waits until the request has reached the server, so that Abort meets an exchange waiting
        // for its answer and not one that hasn't begun.
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_FALSE(t.Done());
        t.Abort();
        // The thread's own report: it ended with an error, without the answer
        // the server would give a minute later.
        while (!t.Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(t.Response(), "");
        EXPECT_FALSE(t.ExceptMessage().empty());
    } // joins
    // The lock was released by the aborted exchange.
    EXPECT_TRUE(trava->try_lock());
    // Gives back the lock taken by the probe, since destroying a mutex that is still locked is
    // undefined behaviour.
    trava->unlock();
}
