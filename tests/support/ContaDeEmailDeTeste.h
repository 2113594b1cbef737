#pragma once
// The shop's e-mail account (`confignf`) pointed at a fake SMTP server on
// STARTTLS with its test user, and the workstation trusting the test CA
// (a file written in `pasta`, named by `path.SMTP_Arquivo_CA`).
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <filesystem>

namespace qvtest {

inline void ContaDeEmailDeTeste(Tdm& dm, const FakeSmtpServer& smtp, const std::filesystem::path& pasta)
{
    const std::filesystem::path ca = pasta / "ca-teste.pem";
    writeFile(ca, TlsTestCertificates::shared().caPem);
    PathSettings(dm.dblocal).set(PathField::SMTP_Arquivo_CA, QString::fromStdString(ca.string()));
    ConfignfSettings conta(dm.dbdados);
    conta.set(ConfignfField::smtp_host, QStringLiteral("127.0.0.1"));
    conta.set(ConfignfField::smtp_porta, QString::number(smtp.port()));
    conta.set(ConfignfField::smtp_user, QString::fromStdString(smtp.options().user));
    conta.set(ConfignfField::smtp_senha, SecretStore::protect(QString::fromStdString(smtp.options().password)));
    conta.set(ConfignfField::smtp_tls, true);
}

} // namespace qvtest
