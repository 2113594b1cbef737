/*
 * Makes X.509 certificates and keys with OpenSSL for tests and exports them as PEM, DER and
 * PKCS#12. An authority, an issued certificate and a self-signed one share one path: makeKey()
 * creates the key, makeCertificate() fills and signs the certificate, and a TestCertificate takes
 * ownership of both. The option builders at the end only prepare the input for that path. OpenSSL
 * failures that are checked become a std::runtime_error through fail().
 */
#include "tests/support/TestCertificates.h"

#include "fiscal/base/OpenSslRuntime.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace qvtest {

namespace {

// Takes the oldest entry off OpenSSL's error queue for the message, so call it right after the
// failure.
[[noreturn]] void fail(const std::string& what)
{
    char text[256] = "";
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error("test certificates: " + what + ": " + text);
}

// The legacy provider gives RC2 for the legacy PKCS#12; the engine's loader
// also releases the providers at exit.
void loadProviders() { qvfiscal::CarregarProvedoresOpenSSL(); }

std::string bioText(BIO* bio)
{
    char* data = nullptr;
    // The pointer belongs to the BIO, so the text is copied before the caller frees it.
    long len = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(len));
}

// The context carries issuer and subject because values such as "hash" and "keyid:always" are
// computed from those certificates; the subject's public key must therefore be set beforehand.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        fail("extension " + value);
    // X509_add_ext() stores a copy, appended at the end for -1, so the original is still freed
    // here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A given text is an absolute time and wins over the offset, which counts seconds from now and may
// be negative.
void setTime(ASN1_TIME* t, const std::string& text, long offset)
{
    if (!text.empty()) {
        if (ASN1_TIME_set_string(t, text.c_str()) != 1)
            fail("time " + text);
    } else if (!X509_gmtime_adj(t, offset)) {
        fail("time");
    }
}

// A null issuer makes the certificate self-signed: its subject is also the issuer name and its own
// key signs. With an issuer, pass the issuer's key too. The caller owns the result and keeps
// ownership of the keys.
X509* makeCertificate(const CertificateOptions& o, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool isCa)
{
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    std::uint64_t serial = o.serial;
    if (serial == 0) {
        RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
        // The shift clears the top bit and the OR sets the next one, so the first byte lies
        // between 40h and 7Fh: no sign byte is added and no leading zero shortens the number.
        serial = (serial >> 1) | (1ULL << 62); // positive, eight bytes
    }
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert), serial);
    X509_NAME* name = X509_get_subject_name(cert);
    // Entries are appended in the order given, and a field may repeat, as OU does for the company
    // certificate.
    for (const auto& [field, value] : o.subject)
        if (!X509_NAME_add_entry_by_txt(name, field.c_str(), MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0))
            fail("subject " + field);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    setTime(X509_getm_notBefore(cert), o.notBefore, o.notBeforeSeconds);
    setTime(X509_getm_notAfter(cert), o.notAfter, o.notAfterSeconds);
    X509_set_pubkey(cert, key);

    X509* signer = issuer ? issuer : cert;
    // The authority identifier is taken from the signer's subject identifier. When self-signed,
    // the signer is this very certificate, so the subject identifier has to be added first.
    addExtension(cert, signer, NID_subject_key_identifier, "hash");
    addExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        // An RSA key can encrypt a session key, while an EC key can only agree on one, hence the
        // different last usage.
        addExtension(cert, signer, NID_key_usage,
                     o.keyType == KeyType::Rsa ? "critical,digitalSignature,nonRepudiation,keyEncipherment"
                                               : "critical,digitalSignature,keyAgreement");
        std::string eku;
        if (o.serverAuth)
            eku += "serverAuth";
        if (o.clientAuth)
            eku += std::string(eku.empty() ? "" : ",") + "clientAuth,emailProtection";
        if (!eku.empty())
            addExtension(cert, signer, NID_ext_key_usage, eku);
        std::string san;
        auto add = [&](const std::string& item) { san += (san.empty() ? "" : ",") + item; };
        if (!o.cnpj.empty())
            add("otherName:2.16.76.1.3.3;OCTETSTRING:" + o.cnpj);
        if (!o.responsavel.empty())
            add("otherName:2.16.76.1.3.1;OCTETSTRING:" + o.responsavel);
        for (const auto& d : o.dnsNames)
            add("DNS:" + d);
        for (const auto& ip : o.ipAddresses)
            add("IP:" + ip);
        if (!san.empty())
            addExtension(cert, signer, NID_subject_alt_name, san);
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()))
        fail("signing the certificate");
    return cert;
}

// The bit count applies to RSA only; EC keys are on P-256 whatever it says. The caller owns the
// key.
EVP_PKEY* makeKey(KeyType type, int bits)
{
    loadProviders();
    EVP_PKEY* key = type == KeyType::Rsa ? EVP_RSA_gen(static_cast<unsigned>(bits)) : EVP_EC_gen("P-256");
    if (!key)
        fail("RSA key");
    return key;
}

} // namespace

// Takes over both pointers without adding references; the destructor releases them.
TestCertificate::TestCertificate(X509* cert, EVP_PKEY* key) : cert_(cert), key_(key) {}

TestCertificate TestCertificate::fromPem(const std::string& certificatePem, const std::string& keyPem)
{
    BIO* c = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    BIO* k = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    X509* cert = PEM_read_bio_X509(c, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(k, nullptr, nullptr, nullptr);
    BIO_free(c);
    BIO_free(k);
    // Both halves are parsed before the check, so if only one succeeded it is freed here; the free
    // functions accept null for the other.
    if (!cert || !key) {
        X509_free(cert);
        EVP_PKEY_free(key);
        fail("reading PEM");
    }
    return TestCertificate(cert, key);
}

TestCertificate::TestCertificate(TestCertificate&& o) noexcept : cert_(o.cert_), key_(o.key_)
{
    // Nulling the source keeps its destructor from freeing what now belongs to this object.
    o.cert_ = nullptr;
    o.key_ = nullptr;
}

TestCertificate& TestCertificate::operator=(TestCertificate&& o) noexcept
{
    // The previous certificate and key move into the source, whose destructor frees them.
    std::swap(cert_, o.cert_);
    std::swap(key_, o.key_);
    return *this;
}

TestCertificate::~TestCertificate()
{
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

std::string TestCertificate::certificatePem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    std::string out = bioText(bio);
    BIO_free(bio);
    return out;
}

std::string TestCertificate::certificateDer() const
{
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509() allocates the buffer itself, which then needs
    // OPENSSL_free(). The length is passed on because DER may contain zero bytes.
    int len = i2d_X509(cert_, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(len));
    OPENSSL_free(der);
    return out;
}

std::string TestCertificate::privateKeyPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted.
    PEM_write_bio_PrivateKey(bio, key_, nullptr, nullptr, 0, nullptr, nullptr);
    std::string out = bioText(bio);
    BIO_free(bio);
    return out;
}

std::string TestCertificate::privateKeyPem(const std::string& password) const
{
    BIO* bio = BIO_new(BIO_s_mem());
    // With no callback and no explicit password, OpenSSL reads the last argument as a
    // null-terminated passphrase.
    PEM_write_bio_PKCS8PrivateKey(bio, key_, EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                  const_cast<char*>(password.c_str()));
    std::string out = bioText(bio);
    BIO_free(bio);
    return out;
}

std::string TestCertificate::pkcs12(const std::string& password, Pkcs12Format format, const TestCertificate* ca) const
{
    return pkcs12(password, format, ca ? std::vector<X509*>{ca->x509()} : std::vector<X509*>{});
}

std::string TestCertificate::pkcs12(const std::string& password, Pkcs12Format format,
                                    const std::vector<X509*>& certificates) const
{
    loadProviders();
    STACK_OF(X509)* chain = nullptr;
    if (!certificates.empty()) {
        // The stack only borrows the certificates: pushing adds no reference, and sk_X509_free()
        // releases the stack but not its elements.
        chain = sk_X509_new_null();
        for (X509* c : certificates)
            sk_X509_push(chain, c);
    }
    PKCS12* p12 = nullptr;
    if (format == Pkcs12Format::Legacy) {
        // The -1 makes PKCS12_create() leave out the MAC, so that the next step can add one with
        // SHA-1 and a single iteration instead of the library's default digest.
        p12 = PKCS12_create(password.c_str(), "certificado", key_, cert_, chain, NID_pbe_WithSHA1And3_Key_TripleDES_CBC,
                            NID_pbe_WithSHA1And40BitRC2_CBC, 2048, -1, 0);
        if (p12 && PKCS12_set_mac(p12, password.c_str(), -1, nullptr, 0, 1, EVP_sha1()) != 1)
            fail("PKCS#12 MAC");
    } else {
        // Zeros select the library's default algorithms and iteration counts.
        p12 = PKCS12_create(password.c_str(), "certificado", key_, cert_, chain, 0, 0, 0, 0, 0);
    }
    sk_X509_free(chain);
    if (!p12)
        fail("PKCS#12");
    unsigned char* der = nullptr;
    int len = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(len));
    OPENSSL_free(der);
    return out;
}

std::string TestCertificate::serialHex() const
{
    const ASN1_INTEGER* s = X509_get0_serialNumber(cert_);
    std::string out;
    char buf[3];
    // Two digits per byte keep leading zeros: bytes 0A 01 give "0A01". A randomly chosen serial
    // gives 16 digits.
    for (int i = 0; i < ASN1_STRING_length(s); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", ASN1_STRING_get0_data(s)[i]);
        out += buf;
    }
    return out;
}

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName, long desdeSegundos)
    : ca_([&] {
          CertificateOptions o;
          o.subject = {{"C", "BR"}, {"O", "ICP-Brasil"}, {"OU", "Quorvel Testes"}, {"CN", commonName}};
          o.notBeforeSeconds = desdeSegundos;
          // Ten years of 365 days, 315,360,000 seconds, counted from now and not from the start of
          // validity.
          o.notAfterSeconds = 10L * 365 * 86400;
          EVP_PKEY* key = makeKey(KeyType::Rsa, 2048);
          return TestCertificate(makeCertificate(o, key, nullptr, nullptr, true), key);
      }())
{}

TestCertificate TestCertificateAuthority::issue(const CertificateOptions& options) const
{
    EVP_PKEY* key = makeKey(options.keyType, options.keyBits);
    // The new pair goes to the returned object; the authority's certificate and key are only lent
    // for signing.
    return TestCertificate(makeCertificate(options, key, ca_.x509(), ca_.key(), false), key);
}

TestCertificate selfSignedCertificate(const CertificateOptions& options)
{
    EVP_PKEY* key = makeKey(options.keyType, options.keyBits);
    return TestCertificate(makeCertificate(options, key, nullptr, nullptr, false), key);
}

CertificateOptions icpBrasilCompany(const std::string& name, const std::string& cnpj)
{
    CertificateOptions o;
    o.subject = {{"C", "BR"},
                 {"O", "ICP-Brasil"},
                 {"ST", "SP"},
                 {"L", "SAO PAULO"},
                 {"OU", "Secretaria da Receita Federal do Brasil - RFB"},
                 {"OU", "RFB e-CNPJ A1"},
                 {"CN", name + ":" + cnpj}};
    o.cnpj = cnpj;
    // The adjacent literals join into one string of 51 digits, in pieces of 8, 11, 11, 15 and 6.
    // Keep these widths when changing a piece, or the later ones shift.
    o.responsavel = "01011980"
                    "11144477735"
                    "00000000000"
                    "000000000000000"
                    "000000";
    return o;
}

CertificateOptions serverCertificate(const std::string& commonName)
{
    CertificateOptions o;
    o.subject = {{"C", "BR"}, {"O", "Quorvel Testes"}, {"CN", commonName}};
    // Clients check the host they dialled against these names, so both the local name and the
    // loopback address are listed.
    o.dnsNames = {"localhost"};
    o.ipAddresses = {"127.0.0.1"};
    o.serverAuth = true;
    o.clientAuth = false;
    return o;
}

} // namespace qvtest
