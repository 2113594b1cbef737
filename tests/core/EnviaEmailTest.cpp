// E-mail through the shop's SMTP account against the fake SMTP server.
#include "platform/mail/RecordingMailTransport.h"
#include "tests/core/EnviaEmailFixture.h"

// Sends the same mail over each kind of link and checks the session, the headers, the HTML body
// and both attachments byte for byte.
TEST_F(EnviaEmailTest, TheMessageArrivesFramedWithItsAttachmentsOverEveryLinkKind)
{
    struct Case {
        const char* name;
        SmtpLink link;
        bool ssl, tls;
        const char* mechanisms;
        bool allowPlain;
    };
    // The third row has both settings off and still expects TLS, because the server offers
    // STARTTLS. Only the last row sends the password unencrypted, and for that it needs the
    // explicit allowance.
    const Case cases[] = {
        {"smtp_ssl: TLS from the first byte", SmtpLink::ImplicitTls, true, false, "PLAIN LOGIN", false},
        {"smtp_tls: STARTTLS", SmtpLink::StartTls, false, true, "LOGIN", false},
        {"neither: STARTTLS offered, so taken", SmtpLink::StartTls, false, false, "PLAIN", false},
        {"neither, plain server, plain allowed", SmtpLink::Plain, false, false, "PLAIN LOGIN", true},
    };
    // The length is given because the content has a zero byte after its first 8 characters. Built
    // from the literal alone, the string would stop there and the test would not notice a body cut
    // at a zero.
    const std::string pdf("%PDF-1.4\0\x01\x02\xff", 12);
    const QStringList anexos{anexo("35250111-nfe.xml", "<NFe>nota</NFe>"), anexo("relatório.pdf", pdf)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpOptions o{c.link};
        o.mechanisms = c.mechanisms;
        // A new server for each row, so exactly one message is expected every time.
        FakeSmtpServer fake(o);
        conta(fake, c.ssl, c.tls);
        PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Permitir_Senha_Sem_Criptografia, c.allowPlain);

        // Goes in as two lines and comes back as one item holding the whole HTML that was sent, as
        // the checks on html and corpo.size() below show. It is therefore built anew for each row.
        QStringList corpo{QStringLiteral("Segue o relatório."), QStringLiteral("Obrigado!")};
        EXPECT_TRUE(EnviaEmail(QStringLiteral("Relatório – São João"), QStringLiteral("cliente@exemplo.com.br"), anexos,
                               corpo));

        ASSERT_EQ(fake.messages().size(), 1u);
        const auto session = fake.sessions().back();
        EXPECT_EQ(session.tls, c.link != SmtpLink::Plain);
        EXPECT_TRUE(session.authenticated);
        EXPECT_EQ(session.mailFrom, "loja@exemplo.com.br");
        EXPECT_EQ(session.recipients, (std::vector<std::string>{"cliente@exemplo.com.br"}));
        const qvtest::ParsedMail mail = qvtest::parseMail(fake.messages()[0]);
        EXPECT_EQ(mail.from, "Padaria São João <loja@exemplo.com.br>");
        EXPECT_EQ(mail.to, "cliente@exemplo.com.br");
        EXPECT_EQ(mail.subject, "Relatório – São João");
        ASSERT_EQ(mail.parts.size(), 3u);
        const std::string& html = mail.parts[0].body;
        EXPECT_EQ(html, corpo.join(QString()).toStdString());
        const size_t atencao = html.find("<h1>******* >>        A T E N Ç Ã O       << *******</h1>");
        const size_t naoResponder = html.find("<h1>******* >> Não responder a este email << *******</h1>");
        const size_t loja = html.find("Padaria São João");
        const size_t linhas = html.find("<p>Segue o relatório.<br>Obrigado!</p></body></html>");
        // rfind() with position 0 can match only at the start, so this means "begins with".
        EXPECT_EQ(html.rfind("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", 0),
                  0u);
        // The first three comparisons fix the order of the blocks. The last one is needed because
        // npos is the largest value and would pass as coming after everything else.
        EXPECT_TRUE(atencao < naoResponder && naoResponder < loja && loja < linhas && linhas != std::string::npos)
            << html;
        // Start plus length equals the full size, so nothing follows the closing tags.
        EXPECT_EQ(linhas + std::string("<p>Segue o relatório.<br>Obrigado!</p></body></html>").size(), html.size());
        EXPECT_EQ(mail.parts[1].fileName, "35250111-nfe.xml");
        EXPECT_EQ(mail.parts[1].body, "<NFe>nota</NFe>");
        EXPECT_EQ(mail.parts[2].fileName, "relatório.pdf");
        EXPECT_EQ(mail.parts[2].body, pdf);
        EXPECT_EQ(corpo.size(), 1);
    }
    EXPECT_EQ(dailyLog().find(kSenha), std::string::npos);
}

// With no attachments the HTML is the message itself, so its type stands in the mail's own header.
TEST_F(EnviaEmailTest, WithoutAttachmentsTheMessageIsOnePart)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    conta(fake, false, true);
    QStringList corpo{QStringLiteral("só texto")};
    EXPECT_TRUE(EnviaEmail(QStringLiteral("Aviso"), QStringLiteral("cliente@exemplo.com.br"), {}, corpo));
    ASSERT_EQ(fake.messages().size(), 1u);
    const qvtest::ParsedMail mail = qvtest::parseMail(fake.messages()[0]);
    EXPECT_EQ(mail.contentType, "text/html; charset=UTF-8");
    ASSERT_EQ(mail.parts.size(), 1u);
}

// Semicolons and commas both separate, the blanks around an address are dropped, and the empty
// piece after the last semicolon gives no recipient. All three addresses share one session and one
// To header.
TEST_F(EnviaEmailTest, EachAddressOfATypedListIsItsOwnRecipient)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    conta(fake, false, true);
    QStringList corpo{QStringLiteral("texto")};
    EXPECT_TRUE(EnviaEmail(QStringLiteral("Aviso"),
                           QStringLiteral(" a@exemplo.com.br; b@exemplo.com.br ,c@exemplo.com.br;"), {}, corpo));
    ASSERT_EQ(fake.sessions().size(), 1u);
    EXPECT_EQ(fake.sessions().back().recipients,
              (std::vector<std::string>{"a@exemplo.com.br", "b@exemplo.com.br", "c@exemplo.com.br"}));
    EXPECT_EQ(qvtest::parseMail(fake.messages()[0]).to, "a@exemplo.com.br, b@exemplo.com.br, c@exemplo.com.br");
}

// Each block has its own server or recorder, so counts do not carry over from one refusal to the
// next.
TEST_F(EnviaEmailTest, RefusalsReachTheCallerWithTheServersText)
{
    {
        SCOPED_TRACE("wrong password: three attempts");
        FakeSmtpServer fake(SmtpLink::StartTls);
        conta(fake, false, true, QStringLiteral("senha-errada-999"));
        const std::string e = error();
        EXPECT_NE(e.find(FakeSmtpServer::kAuthRefusal), std::string::npos) << e;
        EXPECT_EQ(e.find("senha-errada-999"), std::string::npos);
        // One session for each attempt. The error text above must carry the server's refusal but
        // not the password that was tried.
        EXPECT_EQ(fake.sessions().size(), 3u);
    }
    {
        SCOPED_TRACE("refused recipient");
        FakeSmtpOptions o{SmtpLink::ImplicitTls};
        o.refusedRecipients = {"ninguem@exemplo.com.br"};
        FakeSmtpServer fake(o);
        conta(fake, true, false);
        EXPECT_NE(error(QStringLiteral("ninguem@exemplo.com.br")).find("550"), std::string::npos);
        EXPECT_TRUE(fake.messages().empty());
    }
    {
        SCOPED_TRACE("untrusted certificate");
        FakeSmtpServer fake(FakeSmtpOptions::withUnknownCa(SmtpLink::ImplicitTls));
        conta(fake, true, false);
        // The wording does not matter here. The call still checks that the send fails, and the
        // next line that no login was tried on a server whose certificate is not accepted.
        error();
        EXPECT_FALSE(fake.anyAuth());
    }
    {
        SCOPED_TRACE("plain server without the allowance: refused before AUTH");
        FakeSmtpServer fake(SmtpLink::Plain);
        conta(fake, false, false);
        // Set to false explicitly, so the refusal does not depend on a default.
        PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Permitir_Senha_Sem_Criptografia, false);
        EXPECT_NE(error().find("sem criptografia"), std::string::npos);
        EXPECT_FALSE(fake.anyAuth());
    }
    {
        SCOPED_TRACE("a line break in the subject");
        // The recorder takes the place of the real transport, so an empty list proves the refusal
        // came before anything was handed over for sending.
        qvmail::RecordingMailTransport recorder;
        InstalaTransporteEmail(&recorder);
        QStringList corpo;
        EXPECT_THROW(EnviaEmail(QStringLiteral("A\r\nBcc: x@y"), QStringLiteral("a@b"), {}, corpo), qvmail::MailError);
        // The installed pointer refers to a local object, so it has to be withdrawn before the
        // block ends and the recorder is destroyed.
        InstalaTransporteEmail(nullptr);
        EXPECT_TRUE(recorder.sent.empty());
    }
    EXPECT_EQ(dailyLog().find(kSenha), std::string::npos);
}

// The unknown authority would make the send fail, as in the refusals above, but with checking
// switched off both mails go out. Each must leave its own line in the log, hence two sends and a
// count of 2.
TEST_F(EnviaEmailTest, AnUncheckedCertificateIsLoggedEachTime)
{
    FakeSmtpServer fake(FakeSmtpOptions::withUnknownCa(SmtpLink::ImplicitTls));
    conta(fake, true, false);
    PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Nao_Verificar_Certificado, true);
    for (int i = 0; i < 2; ++i) {
        QStringList corpo{QStringLiteral("x")};
        EXPECT_TRUE(EnviaEmail(QStringLiteral("Teste"), QStringLiteral("cliente@exemplo.com.br"), {}, corpo));
    }
    const std::string log = dailyLog();
    size_t count = 0;
    // Resuming at p + 1 steps past the match just counted. Without it the loop would find the same
    // one for ever.
    for (size_t p = log.find("CERTIFICADO DO SERVIDOR SMTP NAO VERIFICADO"); p != std::string::npos;
         p = log.find("CERTIFICADO DO SERVIDOR SMTP NAO VERIFICADO", p + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(log.find(kSenha), std::string::npos);
}
