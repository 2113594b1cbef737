// Linked as the programs are, this test program starts without libcrypto and
// libssl (the secret and password tests beside it run through the
// definitions that open them), and opens libcrypto on the first secret.
#include "core/PasswordHash.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "tests/support/TestProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

bool carregada(const char* biblioteca)
{
    std::ifstream mapas("/proc/self/maps");
    const std::string texto((std::istreambuf_iterator<char>(mapas)), std::istreambuf_iterator<char>());
    return texto.find(biblioteca) != std::string::npos;
}

// Before main, so before any test has run.
const bool cryptoAntesDosTestes = carregada("libcrypto.so");
const bool sslAntesDosTestes = carregada("libssl.so");

} // namespace

TEST(OpenSslSobDemanda, OpensLibcryptoOnTheFirstSecret)
{
    EXPECT_FALSE(cryptoAntesDosTestes);
    EXPECT_FALSE(sslAntesDosTestes);
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    const QString selado = SecretStore::protect(QStringLiteral("senha do banco"));
    EXPECT_TRUE(selado.startsWith(QStringLiteral("qvenc1:")));
    EXPECT_EQ(SecretStore::reveal(selado), QStringLiteral("senha do banco"));
    EXPECT_TRUE(carregada("libcrypto.so"));
    // A password's hash, and the comparison our own constant-time compare does.
    const QString hash = HashSenha(QStringLiteral("1234"));
    EXPECT_TRUE(SenhaEmHash(hash));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("1234"), hash).confere);
    EXPECT_FALSE(ConfereSenha(QStringLiteral("1235"), hash).confere);
}
