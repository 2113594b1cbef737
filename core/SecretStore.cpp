/*
 * Turns secrets into marked text that can be stored, and back again, with AES-256-GCM from
 * OpenSSL. protect makes the key file when there is none, while reveal only reads it, so looking
 * at a value never creates a key. The marker in front of a value picks the key file on the way
 * back. Failures differ by direction: protect throws, reveal gives an empty string for a marked
 * value it cannot decrypt, and a key file open to others makes both throw.
 */
#include "core/SecretStore.h"

#include "core/EInOutError.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A key that other users of the machine can read (or replace) protects
// nothing: it is refused rather than used.
QByteArray readKey(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (PrivateFiles::openToOthers(file))
        throw EInOutError(QStringLiteral("O arquivo de chave %1 pode ser lido ou alterado por outros usuários do "
                                         "computador; deixe-o só para o dono (chmod 600) !")
                              .arg(file));
    QByteArray key = f.readAll();
    // A file of any length but 32 bytes counts as no key, so callers test only for empty.
    // loadOrCreateKey does not overwrite such a file: O_EXCL fails, the second read is empty too,
    // and it throws.
    return key.size() == kKeySize ? key : QByteArray();
}

// The key file is made readable by the program's user only, and never
// replaced once it exists (it would orphan every stored secret).
QByteArray loadOrCreateKey(const QString& file)
{
    QByteArray key = readKey(file);
    if (!key.isEmpty())
        return key;
    key.resize(kKeySize);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        throw EInOutError(QStringLiteral("Não foi possível gerar a chave de %1").arg(file));
    const QByteArray name = QFile::encodeName(file);
    // O_EXCL lets only one of two programs starting together create the file; the other goes to
    // the branch below and takes the key on disk, not its own random one. The mode is given at
    // creation, so the file never exists with wider access.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        key = readKey(file); // made by someone else meanwhile
        if (key.isEmpty())
            throw EInOutError(QStringLiteral("Não foi possível criar o arquivo de chave %1").arg(file));
        return key;
    }
    const bool ok = ::write(fd, key.constData(), kKeySize) == kKeySize;
    ::close(fd);
    if (!ok)
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo de chave %1").arg(file));
    return key;
}

const unsigned char* bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

} // namespace

QString SecretStore::keyFile(SecretKey key)
{
    return ProgramFolder::file(key == SecretKey::Shop ? QStringLiteral("qvloja.key") : QStringLiteral("qvsegredo.key"));
}

bool SecretStore::isProtected(const QString& stored)
{
    return stored.startsWith(kMarker) || stored.startsWith(kShopMarker);
}

// protect never encrypts empty text, so an empty result for a marked value means that decryption
// failed.
bool SecretStore::readable(const QString& stored) { return !isProtected(stored) || !reveal(stored).isEmpty(); }

QString SecretStore::protect(const QString& plain, SecretKey which)
{
    if (plain.isEmpty())
        return plain;
    const QByteArray key = loadOrCreateKey(keyFile(which));
    const QByteArray text = plain.toUtf8();
    // GCM must not see the same nonce twice under one key, so each call draws a new one; the same
    // text protected twice gives different values.
    QByteArray nonce(kNonceSize, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(text.size(), '\0');
    QByteArray tag(kTagSize, '\0');
    int len = 0;
    int fin = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, bytes(text),
                             static_cast<int>(text.size()))
               != 1
        || EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        throw EInOutError(QStringLiteral("Falha ao cifrar um segredo"));
    // reveal cuts the value by this layout: nonce, ciphertext, tag. A 10-byte password makes 12 +
    // 10 + 16 = 38 bytes, 52 characters in base64, 59 with kMarker. A column of 200 holds up to
    // 116 bytes of UTF-8 text.
    return (which == SecretKey::Shop ? kShopMarker : kMarker) + QString::fromLatin1((nonce + out + tag).toBase64());
}

QString SecretStore::reveal(const QString& stored)
{
    if (!isProtected(stored))
        return stored;
    const bool shop = stored.startsWith(kShopMarker);
    const QString& marker = shop ? kShopMarker : kMarker;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(marker.size()).toLatin1());
    // Fewer than 28 bytes cannot hold nonce and tag, and the length of body below would be
    // negative.
    if (raw.size() < kNonceSize + kTagSize)
        return {};
    const QByteArray key = readKey(keyFile(shop ? SecretKey::Shop : SecretKey::Workstation));
    if (key.isEmpty())
        return {};
    const QByteArray nonce = raw.left(kNonceSize);
    const QByteArray tag = raw.right(kTagSize);
    const QByteArray body = raw.mid(kNonceSize, raw.size() - kNonceSize - kTagSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(body.size(), '\0');
    int len = 0;
    int fin = 0;
    // The tag has to be set before the final call, which checks it; a wrong key or a changed byte
    // fails there, and the text already in out is dropped.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, bytes(body),
                             static_cast<int>(body.size()))
               != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<char*>(tag.constData())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1)
        return {};
    out.resize(len + fin);
    return QString::fromUtf8(out);
}
