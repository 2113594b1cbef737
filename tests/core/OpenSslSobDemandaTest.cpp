// Linked as the programs are, this test program starts without libcrypto and
// libssl (the secret and password tests beside it run through the
// definitions that open them), and opens libcrypto on the first secret.
// Every OpenSSL function the program libraries call has its definition here:
// one left out links the program to libcrypto again (seen only where the
// linker keeps the code that calls it, as in the Release build).
#include "core/PasswordHash.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "tests/support/TestProgramFolder.h"

#include <QDirIterator>
#include <QProcess>
#include <QSet>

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

// The symbols `nm` lists with `opcoes` in `arquivos`.
QSet<QString> simbolos(const QStringList& opcoes, const QStringList& arquivos)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), opcoes + QStringList{QStringLiteral("--format=just-symbols")} + arquivos);
    nm.waitForFinished(-1);
    QSet<QString> out;
    for (const QString& linha : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        out.insert(linha.section(u'@', 0, 0).trimmed());
    return out;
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

TEST(OpenSslSobDemanda, EveryCallOfTheProgramLibrariesHasItsDefinition)
{
    const QSet<QString> openssl = simbolos({QStringLiteral("-D"), QStringLiteral("--defined-only")},
                                           {QStringLiteral(QV_LIBCRYPTO), QStringLiteral(QV_LIBSSL)});
    ASSERT_GT(openssl.size(), 1000);
    const QSet<QString> definidos =
        simbolos({QStringLiteral("--defined-only")}, QString::fromUtf8(QV_OPENSSL_SOB_DEMANDA).split(u';'));
    ASSERT_TRUE(definidos.contains(QStringLiteral("EVP_PKEY_free")));
    // The program libraries: the ones of the test support and of the
    // benchmarks link OpenSSL itself.
    QStringList bibliotecas;
    const QString raiz = QStringLiteral(QV_BUILD_ROOT) + u'/';
    for (QDirIterator it(raiz, {QStringLiteral("libqv_*.a")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        if (!caminho.mid(raiz.size()).startsWith(QStringLiteral("tests/"))
            && !caminho.mid(raiz.size()).startsWith(QStringLiteral("bench/")))
            bibliotecas << caminho;
    }
    ASSERT_GT(bibliotecas.size(), 20);
    QStringList semDefinicao;
    for (const QString& s : simbolos({QStringLiteral("-u")}, bibliotecas))
        if (openssl.contains(s) && !definidos.contains(s))
            semDefinicao << s;
    semDefinicao.sort();
    EXPECT_EQ(semDefinicao.join(u' ').toStdString(), "");
}
