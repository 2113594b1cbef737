/*
 * Prepares a SQLite database and program folder from which EnviaEmail() can send through a fake
 * SMTP server. SetUp stores the shop's data and the test authority's certificate but no account. A
 * test therefore builds its server first and passes it to conta(), which saves its port and user,
 * and only then sends. Failed sends go through error(), and dailyLog() shows what was written
 * about them.
 */
#pragma once
// The shop's SMTP account on the test databases, pointed at a fake server.
#include "core/DailyLog.h"
#include "core/EnviaEmail.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TlsTestCertificates.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using qvtest::FakeSmtpOptions;
using qvtest::FakeSmtpServer;
using qvtest::SmtpLink;

namespace mailtest {

// The password conta() saves unless given another. Tests also search the daily log for it, where
// it must not appear.
inline const char* const kSenha = "senha-de-teste-123";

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

    // The bytes come as a std::string, so content with zero bytes keeps its full length.
    QString anexo(const std::string& nome, const std::string& bytes)
    {
        const fs::path f = dbs.folder() / "anexos" / nome;
        qvtest::writeFile(f, bytes);
        return QString::fromStdString(f.string());
    }

    // Expects the send to fail and returns the MailError's text. If the mail goes out, the test is
    // marked as failed and the result is empty.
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

    // Gives an empty string when today's log does not exist, so searches in it simply find
    // nothing.
    std::string dailyLog() const
    {
        const fs::path f = DailyLog::fileFor(QDate::currentDate()).toStdString();
        return fs::exists(f) ? qvtest::readFile(f) : std::string();
    }

    qvtest::TestDatabases dbs{SqlEngine::SQLite};
};

} // namespace mailtest

using mailtest::EnviaEmailTest;
using mailtest::kSenha;
