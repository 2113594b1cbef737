// The fiscal component's mail link over the program's transport: a loaded
// note's mail reaches the fake SMTP server with its XML.
#include "core/DFeMailSender.h"
#include "fiscal/services/QvNFe.h"
#include "tests/core/EnviaEmailFixture.h"
#include "tests/support/SampleNoteXml.h"

TEST_F(EnviaEmailTest, ALoadedNotesMailReachesTheServerWithItsXml)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    conta(fake, false, true);
    // Declared before the component that keeps a pointer to it, so it is destroyed after that
    // component.
    DFeMailSender enviador_email;
    qvfiscal::TQvNFe nfe;
    nfe.MAIL = &enviador_email;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(qvtest::sampleNoteXml()));
    qvfiscal::NotaFiscal& nota = nfe.NotasFiscais()[0];
    // The body and the copy list are handed over by address, so both are named locals that outlive
    // the call.
    const std::vector<std::string> mensagem{"<p>Sua nota fiscal</p>"};
    const std::vector<std::string> copia{"contador@exemplo.com.br"};
    nota.EnviarEmail("cliente@exemplo.com.br", "NF-e 123", &mensagem, false, &copia);

    ASSERT_EQ(fake.messages().size(), 1u);
    // The copy address has to be a recipient of the SMTP session itself, after the main one; a
    // mere header line would not deliver the mail to it.
    EXPECT_EQ(fake.sessions().back().recipients,
              (std::vector<std::string>{"cliente@exemplo.com.br", "contador@exemplo.com.br"}));
    const qvtest::ParsedMail mail = qvtest::parseMail(fake.messages()[0]);
    EXPECT_EQ(mail.subject, "NF-e 123");
    EXPECT_EQ(mail.from, "Padaria São João <loja@exemplo.com.br>");
    // Guards the indexing of parts 1 and 2 below.
    ASSERT_EQ(mail.parts.size(), 3u); // plain text, HTML, the note
    EXPECT_NE(mail.parts[1].body.find("<p>Sua nota fiscal</p>"), std::string::npos);
    EXPECT_EQ(mail.parts[2].fileName, nota.NumID() + "-nfe.xml");
    EXPECT_NE(mail.parts[2].body.find("<infNFe"), std::string::npos);
    // Ties the attachment to the note that was loaded, where the tag alone would match the XML of
    // another note.
    EXPECT_NE(mail.parts[2].body.find("35250111222333000181550010000001231000001230"), std::string::npos);
}
