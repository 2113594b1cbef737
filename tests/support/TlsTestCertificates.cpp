#include "tests/support/TlsTestCertificates.h"

#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace qvtest {

namespace {

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

EVP_PKEY* newKey(bool rsa)
{
    EVP_PKEY* key = rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return key;
}

std::string bioText(BIO* bio)
{
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(len));
}

std::string certToPem(X509* cert)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "PEM certificate");
    return bioText(bio.get());
}

std::string keyToPem(EVP_PKEY* key)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM key");
    return bioText(bio.get());
}

X509* certFromPem(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    check(cert != nullptr, "read PEM certificate");
    return cert;
}

EVP_PKEY* keyFromPem(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    check(key != nullptr, "read PEM key");
    return key;
}

void addExt(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

long randomSerial()
{
    static std::mt19937_64 gen{std::random_device{}()};
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    return static_cast<long>(gen() & 0x7fffffffL) + 1;
}

X509* newCert(const std::string& cn, EVP_PKEY* key, long serial, int daysBefore, int daysAfter)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -static_cast<long>(daysBefore) * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(daysAfter) * 86400L);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ICP-Brasil"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    return cert;
}

} // namespace

TlsTestCA::TlsTestCA(const std::string& commonName)
{
    EVP_PKEY* key = newKey(false);
    X509* cert = newCert(commonName, key, randomSerial(), 1, 3650);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    addExt(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    addExt(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExt(cert, cert, NID_subject_key_identifier, "hash");
    check(X509_sign(cert, key, EVP_sha256()) > 0, "sign CA");
    cert_ = cert;
    key_ = key;
    certPem_ = certToPem(cert);
}

TlsTestCA::~TlsTestCA()
{
    X509_free(static_cast<X509*>(cert_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

TlsKeyPair TlsTestCA::issue(const TlsCertificateRequest& r) const
{
    auto* caCert = static_cast<X509*>(cert_);
    auto* caKey = static_cast<EVP_PKEY*>(key_);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(newKey(r.rsa), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        newCert(r.subjectCN, key.get(), r.serial ? r.serial : randomSerial(), r.daysBefore, r.daysAfter), X509_free);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert));
    addExt(cert.get(), caCert, NID_basic_constraints, "critical,CA:FALSE");
    addExt(cert.get(), caCert, NID_key_usage, r.rsa ? "critical,digitalSignature,nonRepudiation,keyEncipherment"
                                                    : "critical,digitalSignature,keyAgreement");
    addExt(cert.get(), caCert, NID_ext_key_usage, r.client ? "clientAuth,emailProtection" : "serverAuth");
    addExt(cert.get(), caCert, NID_authority_key_identifier, "keyid:always");
    std::string san;
    for (const auto& d : r.dnsNames)
        san += (san.empty() ? "" : ",") + std::string("DNS:") + d;
    for (const auto& ip : r.ipAddresses)
        san += (san.empty() ? "" : ",") + std::string("IP:") + ip;
    if (!san.empty())
        addExt(cert.get(), caCert, NID_subject_alt_name, san);
    check(X509_sign(cert.get(), caKey, EVP_sha256()) > 0, "sign certificate");
    return TlsKeyPair{certToPem(cert.get()), keyToPem(key.get())};
}

std::string makePfx(const TlsKeyPair& pair, const std::string& password, const std::vector<std::string>& chainPem)
{
    std::unique_ptr<X509, decltype(&X509_free)> cert(certFromPem(pair.certPem), X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(keyFromPem(pair.keyPem), EVP_PKEY_free);
    STACK_OF(X509)* chain = sk_X509_new_null();
    for (const auto& pem : chainPem)
        sk_X509_push(chain, certFromPem(pem));
    PKCS12* p12 = PKCS12_create_ex(password.c_str(), "Teste", key.get(), cert.get(), chain,
                                   NID_aes_256_cbc, NID_aes_256_cbc, 2048, 1, 0, nullptr, nullptr);
    sk_X509_pop_free(chain, X509_free);
    check(p12 != nullptr, "PKCS12_create");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    int ok = i2d_PKCS12_bio(bio.get(), p12);
    PKCS12_free(p12);
    check(ok == 1, "PKCS12 DER");
    return bioText(bio.get());
}

const TlsTestCertificates& TlsTestCertificates::shared()
{
    static const TlsTestCertificates certs = [] {
        TlsTestCertificates c;
        TlsTestCA ca("AC TESTE QUORVEL RFB G1");
        TlsTestCA other("AC DESCONHECIDA");
        c.caPem = ca.certPem();
        TlsCertificateRequest server{"localhost", {"localhost"}, {"127.0.0.1"}};
        c.server = ca.issue(server);
        c.serverWrongName = ca.issue({"outro.exemplo", {"outro.exemplo"}, {"10.9.9.9"}});
        TlsCertificateRequest expired = server;
        expired.daysBefore = 30;
        expired.daysAfter = -1;
        c.serverExpired = ca.issue(expired);
        c.serverOtherCa = other.issue(server);
        TlsCertificateRequest client{"EMPRESA TESTE LTDA:12345678000195", {}, {}, true, true};
        c.client = ca.issue(client);
        c.clientPfx = makePfx(c.client, c.clientPfxPassword, {c.caPem});
        c.clientOtherCa = other.issue(client);
        c.clientOtherCaPfx = makePfx(c.clientOtherCa, c.clientPfxPassword, {other.certPem()});
        return c;
    }();
    return certs;
}

} // namespace qvtest
