/*
 * Encrypts and decrypts single setting values and supplies the Base64 used for them. Encryption
 * derives a key from the caller's passphrase and a fresh salt, then packs salt, nonce, cipher text
 * and tag into one marked Base64 string. Decryption cuts the same layout apart by fixed sizes, so
 * both directions must change together. Failures are reported as an empty string, not by an
 * exception.
 */
#include "fiscal/base/IniSecret.h"

#include "fiscal/base/TextUtils.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace qvfiscal {

namespace {

constexpr const char* kMarker = "qvgcm1:";
// Sizes in bytes, and the PBKDF2 round count. They are not recorded in the stored value, so
// changing one makes existing values unreadable.
constexpr int kSalt = 16, kNonce = 12, kTag = 16, kIter = 100000;

// Fills 32 bytes at key, the size AES-256 needs; the same passphrase and salt give the same key
// again.
bool derive(const std::string& chave, const unsigned char* salt, unsigned char* key)
{
    return PKCS5_PBKDF2_HMAC(chave.data(), static_cast<int>(chave.size()), salt, kSalt, kIter, EVP_sha256(), 32, key)
           == 1;
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

std::string CodificarBase64(const std::string& bytes)
{
    // The extra byte holds the NUL that EVP_EncodeBlock appends. Five bytes need 4 * 2 + 1 = 9;
    // the call returns 8 and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string DecodificarBase64(const std::string& text)
{
    std::string in;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ')
            in += c;
    // Padded Base64 comes in groups of four, so other lengths are rejected.
    if (in.empty() || in.size() % 4 != 0)
        return {};
    std::string out(in.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes: "TWE=" returns 3, and one "=" brings
    // the result down to 2 bytes.
    size_t pad = in.size() >= 2 && in[in.size() - 1] == '=' ? (in[in.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string CifrarSegredoIni(const std::string& plain, const std::string& chave)
{
    if (plain.empty() || chave.empty())
        return {};
    unsigned char salt[kSalt], nonce[kNonce], key[32], tag[kTag];
    // A nonce must not repeat under one key in GCM; here both the nonce and the salt behind the
    // key are drawn anew for each value.
    if (RAND_bytes(salt, kSalt) != 1 || RAND_bytes(nonce, kNonce) != 1 || !derive(chave, salt, key))
        return {};
    std::string cipher(plain.size(), '\0');
    int len = 0, fin = 0;
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1
              && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
                                   reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()))
                     == 1
              && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + len, &fin) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag) == 1;
    // Runs before the result is checked, so the key is wiped on failure too.
    OPENSSL_cleanse(key, sizeof key);
    if (!ok)
        return {};
    std::string blob(reinterpret_cast<char*>(salt), kSalt);
    blob.append(reinterpret_cast<char*>(nonce), kNonce);
    blob += cipher;
    blob.append(reinterpret_cast<char*>(tag), kTag);
    return kMarker + CodificarBase64(blob);
}

std::string DecifrarSegredoIni(const std::string& stored, const std::string& chave)
{
    // An unmarked value is merely decoded, and chave plays no part.
    if (stored.rfind(kMarker, 0) != 0)
        return DecodificarBase64(stored);
    std::string blob = DecodificarBase64(stored.substr(std::char_traits<char>::length(kMarker)));
    // Salt, nonce and tag take 44 bytes; a shorter blob would make cipherLen negative.
    if (chave.empty() || blob.size() < std::size_t{kSalt} + std::size_t{kNonce} + std::size_t{kTag})
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(blob.data());
    unsigned char key[32];
    if (!derive(chave, p, key))
        return {};
    // A 50-byte blob holds 6 bytes of cipher text, starting at offset 28.
    const int cipherLen = static_cast<int>(blob.size()) - kSalt - kNonce - kTag;
    std::string plain(static_cast<size_t>(cipherLen), '\0');
    int len = 0, fin = 0;
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string tag = blob.substr(blob.size() - kTag);
    // The tag must be set before the final call, which is where GCM checks it; a wrong key or
    // altered data fails there.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, p + kSalt) == 1
              && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, p + kSalt + kNonce,
                                   cipherLen)
                     == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1
              && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) == 1;
    OPENSSL_cleanse(key, sizeof key);
    // Output already written to plain is withheld unless the tag matched.
    return ok ? plain : std::string();
}

} // namespace qvfiscal
