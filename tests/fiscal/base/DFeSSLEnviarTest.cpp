// The SSL facade's exchange against the TLS test server: the default MIME
// type, the send thread with its deadline, errors and abandoned threads.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/QvException.h"

#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace qvfiscal;
using qvtest::TlsTestCertificates;
using qvtest::TlsTestServer;

namespace {

struct FacadeFixture : ::testing::Test {
    qvtest::TestProgramFolder folder;

    // Builds a complete facade for the given transport, with the cryptography fixed to OpenSSL.
    // The authority file is written again on each call and lies in the fixture's folder, so a
    // facade must not be used after the fixture has gone.
    std::unique_ptr<TDFeSSL> facade(TSSLHttpLib http)
    {
        auto ssl = std::make_unique<TDFeSSL>();
        ssl->SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl->SetSSLHttpLib(http);
        ssl->SetDadosPFX(TlsTestCertificates::shared().clientPfx);
        ssl->SetSenha(TlsTestCertificates::shared().clientPfxPassword);
        const std::string ca = (folder / "CA_Servidores.pem").string();
        qvtest::writeFile(ca, TlsTestCertificates::shared().caPem);
        ssl->SetArquivoCAServidor(ca);
        return ssl;
    }
};

} // namespace

TEST_F(FacadeFixture, SendsWithTheDefaultMimeTypeAndTheCertificate)
{
    for (TSSLHttpLib lib : {TSSLHttpLib::httpWinHttp, TSSLHttpLib::httpOpenSSL}) {
        TlsTestServer server;
        server.enqueue(qvtest::scriptedReply(200, "<retEnviNFe/>"));
        auto ssl = facade(lib);
        EXPECT_EQ(ssl->Enviar("<env/>", server.url("/ws"), "urn:acao"), "<retEnviNFe/>");
        EXPECT_EQ(ssl->HTTPResultCode(), 200);
        const auto req = server.requests().at(0);
        // rfind with position 0 is a prefix test: it gives 0 only when the header starts with this
        // text. Whatever follows the charset is left open.
        EXPECT_EQ(req.header("Content-Type").rfind("application/soap+xml; charset=utf-8", 0), 0u);
        // The subject is what the server saw in the handshake, so finding the number there proves
        // that the certificate set in facade() was really presented.
        EXPECT_NE(req.clientSubject.find("12345678000195"), std::string::npos);
        EXPECT_TRUE(ssl->CertificadoLido());
    }
}

TEST_F(FacadeFixture, ThreadModeAnswersFailsOrGivesUpAtTheDeadline)
{
    TlsTestServer server;
    auto ssl = facade(TSSLHttpLib::httpWinHttp);
    ssl->SetTimeOutPorThread(true);
    ssl->SetTimeOut(20000); // prompt answers; room for a loaded machine
    server.enqueue(qvtest::scriptedReply(200, "<ok/>"));
    EXPECT_EQ(ssl->Enviar("<env/>", server.url(), "a"), "<ok/>");

    server.enqueue(qvtest::scriptedReply(500, "<falha/>"));
    try {
        ssl->Enviar("<env/>", server.url(), "a");
        ADD_FAILURE() << "no exception";
    } catch (const EQvDFeException& e) {
        // An error inside the thread comes back to the caller with a prefix in front of the
        // strategy's composed message. Only the start is compared, as address and body follow.
        EXPECT_EQ(std::string(e.what()).rfind("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500", 0), 0u)
            << e.what();
    }

    // 999 ms give a deadline of the current second: the first poll gives up.
    ssl->SetTimeOut(999);
    server.enqueue(qvtest::scriptedReply(200, "<tarde/>", 60000));
    // A steady clock is used because a correction of the system time during the test would falsify
    // the measured wait.
    auto inicio = std::chrono::steady_clock::now();
    try {
        ssl->Enviar("<env/>", server.url(), "a");
        ADD_FAILURE() << "no exception";
    } catch (const EQvDFeException& e) {
        // This text comes from the facade's own deadline and not from the transport, whose
        // time-out message has the composed form with "Erro HTTP".
        EXPECT_STREQ(e.what(), "Timeout - Não foi possível obter a resposta do servidor");
    }
    // Gave up long before the answer (the bound leaves room for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(15000));
}

TEST_F(FacadeFixture, GivenUpThreadsAreAbortedWhenTheFacadeGoes)
{
    TlsTestServer server;
    server.enqueue(qvtest::scriptedReply(200, "<tarde/>", 60000));
    // The clock starts before the facade exists and is read after its scope has closed, so the
    // measured time includes its destruction. A destructor that waited for the abandoned thread to
    // finish normally would need about 60 seconds and break the 15-second bound.
    auto inicio = std::chrono::steady_clock::now();
    {
        auto ssl = facade(TSSLHttpLib::httpOpenSSL);
        ssl->SetTimeOutPorThread(true);
        ssl->SetTimeOut(500);
        EXPECT_THROW(ssl->Enviar("<env/>", server.url(), "a"), EQvDFeException);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(15000));
}

TEST_F(FacadeFixture, GetAndPostWithoutTheSendLock)
{
    TlsTestServer server;
    auto ssl = facade(TSSLHttpLib::httpWinINet);
    server.enqueue(qvtest::scriptedReply(200, "conteudo"));
    EXPECT_EQ(ssl->HTTPGet(server.url("/arquivo")), "conteudo");
    server.enqueue(qvtest::scriptedReply(201, "criado"));
    EXPECT_EQ(ssl->HTTPPost("dados", server.url("/envio")), "criado");
    // The code belongs to the latest exchange and keeps the exact 201 of the POST, not the 200 of
    // the GET before it.
    EXPECT_EQ(ssl->HTTPResultCode(), 201);
    const auto reqs = server.requests();
    EXPECT_EQ(reqs.at(0).method, "GET");
    EXPECT_EQ(reqs.at(1).method, "POST");
    EXPECT_EQ(reqs.at(1).body, "dados");
}
