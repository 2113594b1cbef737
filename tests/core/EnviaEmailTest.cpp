// E-mail through the shop's SMTP account against the fake SMTP server, and
// the fiscal component's mail link over the same transport.
#include "core/DFeMailSender.h"
#include "core/DailyLog.h"
#include "core/EnviaEmail.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "fiscal/services/QvNFe.h"
#include "platform/mail/RecordingMailTransport.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDir>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using qvtest::FakeSmtpOptions;
using qvtest::FakeSmtpServer;
using qvtest::SmtpLink;

namespace {

const char* const kSenha = "senha-de-teste-123";

class EnviaEmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(dbs.folder().str()));
        qvtest::CreateProgramSchema(dbs.dm());
        fs::create_directories(dbs.folder() / "qvd_log");
        const fs::path ca = dbs.folder() / "ca-teste.pem";
        qvtest::writeFile(ca, qvtest::TlsTestCertificates::shared().caPem);
        PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Arquivo_CA, QString::fromStdString(ca.string()));
        SistemaSettings sistema(dbs.dm().dbdados);
        sistema.set(SistemaField::fantasia, QStringLiteral("Padaria São João"));
        sistema.set(SistemaField::email, QStringLiteral("contato@padaria.com.br"));
        sistema.set(SistemaField::telefone, QStringLiteral("(11) 5555-0000"));
    }

    // The shop's account pointed at a fake server.
    void conta(const FakeSmtpServer& fake, bool ssl, bool tls, const QString& senha = QString::fromLatin1(kSenha))
    {
        ConfignfSettings c(dbs.dm().dbdados);
        c.set(ConfignfField::smtp_host, QStringLiteral("127.0.0.1"));
        c.set(ConfignfField::smtp_porta, QString::number(fake.port()));
        c.set(ConfignfField::smtp_user, QString::fromStdString(fake.options().user));
        c.set(ConfignfField::smtp_senha, SecretStore::protect(senha));
        c.set(ConfignfField::smtp_ssl, ssl);
        c.set(ConfignfField::smtp_tls, tls);
    }

    QString anexo(const std::string& nome, const std::string& bytes)
    {
        const fs::path f = dbs.folder() / "anexos" / nome;
        qvtest::writeFile(f, bytes);
        return QString::fromStdString(f.string());
    }

    std::string error(const QString& destinatario = QStringLiteral("cliente@exemplo.com.br"))
    {
        QStringList corpo{QStringLiteral("linha")};
        try {
            EnviaEmail(QStringLiteral("Assunto"), destinatario, {}, corpo);
        } catch (const qvmail::MailError& e) {
            return e.what();
        }
        ADD_FAILURE() << "the mail was sent";
        return {};
    }

    std::string dailyLog() const
    {
        const fs::path f = DailyLog::fileFor(QDate::currentDate()).toStdString();
        return fs::exists(f) ? qvtest::readFile(f) : std::string();
    }

    qvtest::TestDatabases dbs{SqlEngine::SQLite};
};

} // namespace

TEST_F(EnviaEmailTest, TheMessageArrivesFramedWithItsAttachmentsOverEveryLinkKind)
{
    struct Case {
        const char* name;
        SmtpLink link;
        bool ssl, tls;
        const char* mechanisms;
        bool allowPlain;
    };
    const Case cases[] = {
        {"smtp_ssl: TLS from the first byte", SmtpLink::ImplicitTls, true, false, "PLAIN LOGIN", false},
        {"smtp_tls: STARTTLS", SmtpLink::StartTls, false, true, "LOGIN", false},
        {"neither: STARTTLS offered, so taken", SmtpLink::StartTls, false, false, "PLAIN", false},
        {"neither, plain server, plain allowed", SmtpLink::Plain, false, false, "PLAIN LOGIN", true},
    };
    const std::string pdf("%PDF-1.4\0\x01\x02\xff", 12);
    const QStringList anexos{anexo("35250111-nfe.xml", "<NFe>nota</NFe>"), anexo("relatório.pdf", pdf)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpOptions o{c.link};
        o.mechanisms = c.mechanisms;
        FakeSmtpServer fake(o);
        conta(fake, c.ssl, c.tls);
        PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Permitir_Senha_Sem_Criptografia, c.allowPlain);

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
        EXPECT_EQ(html.rfind("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", 0),
                  0u);
        EXPECT_TRUE(atencao < naoResponder && naoResponder < loja && loja < linhas && linhas != std::string::npos)
            << html;
        EXPECT_EQ(linhas + std::string("<p>Segue o relatório.<br>Obrigado!</p></body></html>").size(), html.size());
        EXPECT_EQ(mail.parts[1].fileName, "35250111-nfe.xml");
        EXPECT_EQ(mail.parts[1].body, "<NFe>nota</NFe>");
        EXPECT_EQ(mail.parts[2].fileName, "relatório.pdf");
        EXPECT_EQ(mail.parts[2].body, pdf);
        EXPECT_EQ(corpo.size(), 1);
    }
    EXPECT_EQ(dailyLog().find(kSenha), std::string::npos);
}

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

TEST_F(EnviaEmailTest, RefusalsReachTheCallerWithTheServersText)
{
    {
        SCOPED_TRACE("wrong password: three attempts");
        FakeSmtpServer fake(SmtpLink::StartTls);
        conta(fake, false, true, QStringLiteral("senha-errada-999"));
        const std::string e = error();
        EXPECT_NE(e.find(FakeSmtpServer::kAuthRefusal), std::string::npos) << e;
        EXPECT_EQ(e.find("senha-errada-999"), std::string::npos);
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
        error();
        EXPECT_FALSE(fake.anyAuth());
    }
    {
        SCOPED_TRACE("plain server without the allowance: refused before AUTH");
        FakeSmtpServer fake(SmtpLink::Plain);
        conta(fake, false, false);
        PathSettings(dbs.dm().dblocal).set(PathField::SMTP_Permitir_Senha_Sem_Criptografia, false);
        EXPECT_NE(error().find("sem criptografia"), std::string::npos);
        EXPECT_FALSE(fake.anyAuth());
    }
    {
        SCOPED_TRACE("a line break in the subject");
        qvmail::RecordingMailTransport recorder;
        InstalaTransporteEmail(&recorder);
        QStringList corpo;
        EXPECT_THROW(EnviaEmail(QStringLiteral("A\r\nBcc: x@y"), QStringLiteral("a@b"), {}, corpo), qvmail::MailError);
        InstalaTransporteEmail(nullptr);
        EXPECT_TRUE(recorder.sent.empty());
    }
    EXPECT_EQ(dailyLog().find(kSenha), std::string::npos);
}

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
    for (size_t p = log.find("CERTIFICADO DO SERVIDOR SMTP NAO VERIFICADO"); p != std::string::npos;
         p = log.find("CERTIFICADO DO SERVIDOR SMTP NAO VERIFICADO", p + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(log.find(kSenha), std::string::npos);
}

TEST_F(EnviaEmailTest, ALoadedNotesMailReachesTheServerWithItsXml)
{
    FakeSmtpServer fake(SmtpLink::StartTls);
    conta(fake, false, true);
    DFeMailSender enviador_email;
    qvfiscal::TQvNFe nfe;
    nfe.MAIL = &enviador_email;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(qvtest::sampleNoteXml()));
    qvfiscal::NotaFiscal& nota = nfe.NotasFiscais()[0];
    const std::vector<std::string> mensagem{"<p>Sua nota fiscal</p>"};
    const std::vector<std::string> copia{"contador@exemplo.com.br"};
    nota.EnviarEmail("cliente@exemplo.com.br", "NF-e 123", &mensagem, false, &copia);

    ASSERT_EQ(fake.messages().size(), 1u);
    EXPECT_EQ(fake.sessions().back().recipients,
              (std::vector<std::string>{"cliente@exemplo.com.br", "contador@exemplo.com.br"}));
    const qvtest::ParsedMail mail = qvtest::parseMail(fake.messages()[0]);
    EXPECT_EQ(mail.subject, "NF-e 123");
    EXPECT_EQ(mail.from, "Padaria São João <loja@exemplo.com.br>");
    ASSERT_EQ(mail.parts.size(), 3u); // plain text, HTML, the note
    EXPECT_NE(mail.parts[1].body.find("<p>Sua nota fiscal</p>"), std::string::npos);
    EXPECT_EQ(mail.parts[2].fileName, nota.NumID() + "-nfe.xml");
    EXPECT_NE(mail.parts[2].body.find("<infNFe"), std::string::npos);
    EXPECT_NE(mail.parts[2].body.find("35250111222333000181550010000001231000001230"), std::string::npos);
}
