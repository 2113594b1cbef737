/*
 * Derives and checks salted password hashes with OpenSSL. HashSenha and ConfereSenha both go
 * through derivar(), so the same encoding, digest and length apply when storing and when checking.
 * The salt and iteration count travel inside the stored text. A failure in OpenSSL is thrown as
 * std::runtime_error, not reported as a wrong password.
 */
#include "core/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
// Applies to new hashes; checking uses the stored count, so changing this keeps old rows valid.
// Changing kHash would make them fail the size test.
constexpr int kIteracoes = 120000;
constexpr int kSalt = 16;
constexpr int kHash = 32;

QByteArray derivar(const QString& senha, const QByteArray& salt, int iteracoes)
{
    const QByteArray bytes = senha.toUtf8();
    QByteArray hash(kHash, '\0');
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iteracoes, EVP_sha256(), kHash, reinterpret_cast<unsigned char*>(hash.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

} // namespace

QString HashSenha(const QString& senha)
{
    QByteArray salt(kSalt, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSalt) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    // Base64 never contains "$", so the text splits back into exactly four parts.
    return QStringList{kPrefixo, QString::number(kIteracoes), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derivar(senha, salt, kIteracoes).toBase64())}
        .join(QLatin1Char('$'));
}

bool SenhaEmHash(const QString& armazenada) { return armazenada.startsWith(kPrefixo + QLatin1Char('$')); }

PasswordCheck ConfereSenha(const QString& senha, const QString& armazenada)
{
    if (senha.isEmpty() || armazenada.isEmpty())
        return {};
    if (!SenhaEmHash(armazenada)) {
        // A plain value of an older row: it is replaced once it has matched.
        const bool igual = senha == armazenada;
        // Replacement is asked for on a match alone, so a wrong password never overwrites the row.
        return {igual, igual};
    }
    const QStringList partes = armazenada.split(QLatin1Char('$'));
    bool numero = false;
    // value(1) gives an empty string when the part is missing, which fails the conversion.
    const int iteracoes = partes.value(1).toInt(&numero);
    if (partes.size() != 4 || !numero || iteracoes <= 0)
        return {};
    const QByteArray salt = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    const QByteArray obtido = derivar(senha, salt, iteracoes);
    // Sizes are compared first because CRYPTO_memcmp reads the given length from both buffers; its
    // time does not depend on where they differ.
    const bool confere =
        esperado.size() == obtido.size()
        && CRYPTO_memcmp(esperado.constData(), obtido.constData(), static_cast<size_t>(obtido.size())) == 0;
    return {confere, false};
}
