/*
 * Sends mail through CurlMailTransport to a fake SMTP server on the loopback address and checks
 * both ends of each attempt. The fixture stores the test CA in a temporary file, and serverFor()
 * builds settings that match a given fake server, so a test changes only the setting it is about.
 * Failing sends go through failure(), which hands back the error text. The server's own record
 * then tells how often the client connected, whether it tried to log in and whether a mail was
 * accepted.
 */
#include "platform/mail/CurlMailTransport.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <gtest/gtest.h>

using namespace qvmail;
using qvtest::FakeSmtpOptions;
using qvtest::FakeSmtpServer;
using qvtest::SmtpLink;

namespace {

// GoogleTest builds a new fixture for every test, so each has its own folder and CA file. The
// helpers are protected because TEST_F derives a class from this one.
class CurlMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        caFile = (folder / "ca-teste.pem").string();
        qvtest::writeFile(caFile, qvtest::TlsTestCertificates::shared().caPem);
    }

    // The result is meant to work as it is. Number of attempts, certificate check and
    // plain-password permission stay at their defaults, and the tests rely on those.
    MailServer serverFor(const FakeSmtpServer& fake, MailSecurity security) const
    {
        MailServer s;
        s.host = "127.0.0.1";
        s.port = fake.port();
        s.security = security;
        s.user = fake.options().user;
        s.password = fake.options().password;
        s.caFile = caFile;
        s.timeoutSeconds = 20;
        return s;
    }

    // It is static because failure(), itself static, calls it for its default argument.
    static MailMessage message()
    {
        MailMessage m;
        m.fromAddress = "loja@exemplo.com.br";
        m.to = {"cliente@exemplo.com.br"};
        m.subject = "Teste";
        m.html = "<p>corpo</p>";
        return m;
    }

    // The error of a send that must fail.
    static std::string failure(const MailServer& server, const MailMessage& m = message())
    {
        // Only MailError counts as the expected failure; any other exception leaves the helper and
        // fails the test. If the send goes through, the failure is recorded and an empty string
        // returned, so the caller runs on and its text searches fail as well.
        try {
            CurlMailTransport().send(server, m);
        } catch (const MailError& e) {
            return e.what();
        }
        ADD_FAILURE() << "the send did not fail";
        return {};
    }

    // The folder has to live as long as the test, since caFile is only a path into it that the
    // transport reads on each send.
    qvtest::TestProgramFolder folder;
    std::string caFile;
};

} // namespace

TEST_F(CurlMail, AWrongPasswordFailsWithTheServersTextAfterThreeAttempts)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    MailServer server = serverFor(fake, MailSecurity::StartTlsRequired);
    server.password = "errada";
    const std::string error = failure(server);
    EXPECT_NE(error.find(FakeSmtpServer::kAuthRefusal), std::string::npos) << error;
    // The server's refusal is passed on in the error, but the password that was tried must not
    // appear in it.
    EXPECT_EQ(error.find("errada"), std::string::npos);
    const auto sessions = fake.sessions();
    // No attempt count was set, so this is the default of three. Each attempt opens its own
    // session and tries the login once.
    ASSERT_EQ(sessions.size(), 3u);
    for (const auto& s : sessions)
        EXPECT_EQ(s.authAttempts, 1);
    EXPECT_TRUE(fake.messages().empty());
}

TEST_F(CurlMail, ARefusedRecipientFails)
{
    FakeSmtpOptions o{SmtpLink::ImplicitTls};
    // This is the only address in message(), so refusing it leaves nobody to deliver to. The 550
    // in the error comes from the server's reply.
    o.refusedRecipients = {"cliente@exemplo.com.br"};
    FakeSmtpServer fake(o);
    const std::string error = failure(serverFor(fake, MailSecurity::ImplicitTls));
    EXPECT_NE(error.find("550"), std::string::npos) << error;
    EXPECT_TRUE(fake.messages().empty());
}

TEST_F(CurlMail, AConnectionDroppedInDataFails)
{
    FakeSmtpOptions o{SmtpLink::StartTls};
    o.dropInData = true;
    FakeSmtpServer fake(o);
    MailServer server = serverFor(fake, MailSecurity::StartTlsIfOffered);
    // A connection lost while the mail is being sent is tried again, so two attempts must show up
    // as two sessions.
    server.attempts = 2;
    failure(server);
    EXPECT_EQ(fake.sessions().size(), 2u);
    EXPECT_TRUE(fake.messages().empty());
}

TEST_F(CurlMail, AnUntrustedServerCertificateIsRefusedUnlessTheCheckIsOff)
{
    FakeSmtpServer fake(FakeSmtpOptions::withUnknownCa(SmtpLink::ImplicitTls));
    MailServer server = serverFor(fake, MailSecurity::ImplicitTls);
    failure(server);
    // The certificate is judged before the login, so a server with an unknown CA never gets to see
    // the password.
    EXPECT_FALSE(fake.anyAuth());

    // Only the certificate check changes and the same server now takes the mail, which proves that
    // the check alone caused the failure above.
    server.verifyPeer = false;
    EXPECT_NO_THROW(CurlMailTransport().send(server, message()));
    EXPECT_EQ(fake.messages().size(), 1u);
}

TEST_F(CurlMail, WithoutTheTestCaTheServerIsNotTrusted)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    MailServer server = serverFor(fake, MailSecurity::StartTlsRequired);
    // Without the file nothing vouches for the test CA. Here the handshake comes after STARTTLS,
    // where the test above used TLS from the first byte.
    server.caFile.clear();
    failure(server);
    EXPECT_FALSE(fake.anyAuth());
}

TEST_F(CurlMail, APasswordGoesOverAPlainLinkOnlyWhenAllowed)
{
    FakeSmtpServer fake(SmtpLink::Plain);
    MailServer server = serverFor(fake, MailSecurity::StartTlsIfOffered);
    const std::string error = failure(server);
    // With StartTlsIfOffered a plain link is not an error in itself; the send stops because a
    // password would have to cross it. The error must name both the missing STARTTLS and the
    // missing encryption.
    EXPECT_NE(error.find("STARTTLS"), std::string::npos) << error;
    EXPECT_NE(error.find("sem criptografia"), std::string::npos) << error;
    EXPECT_FALSE(fake.anyAuth());

    server.allowPlainPassword = true;
    EXPECT_NO_THROW(CurlMailTransport().send(server, message()));
    ASSERT_EQ(fake.messages().size(), 1u);
    EXPECT_FALSE(fake.sessions().back().tls);
}

TEST_F(CurlMail, StartTlsIsUsedWhenOfferedAndRequiredWhenAsked)
{
    FakeSmtpServer offered(SmtpLink::StartTls);
    EXPECT_NO_THROW(CurlMailTransport().send(serverFor(offered, MailSecurity::StartTlsIfOffered), message()));
    ASSERT_EQ(offered.messages().size(), 1u);
    EXPECT_TRUE(offered.sessions().back().tls);

    FakeSmtpServer plain(SmtpLink::Plain);
    MailServer server = serverFor(plain, MailSecurity::StartTlsRequired);
    server.allowPlainPassword = true; // has no say when STARTTLS is required
    failure(server);
    EXPECT_FALSE(plain.anyAuth());
}

TEST_F(CurlMail, AServerNameThatIsNotAHostIsRefused)
{
    // No fake server is needed, as the name itself is refused. In a URL the slash would begin a
    // path and the @ would end a user name, so either could change where the mail goes.
    MailServer server;
    server.host = "smtp.exemplo.com/../x";
    failure(server);
    server.host = "user@smtp.exemplo.com";
    failure(server);
}
