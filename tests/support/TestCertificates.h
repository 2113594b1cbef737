#pragma once
// Certificates made at test time with OpenSSL: a test certificate authority
// and the certificates it issues (ICP-Brasil-like company certificates for
// signing, server and client certificates for HTTPS fakes), with their
// keys, PEM/DER forms and PKCS#12 files in the modern or the legacy format.
// Nothing here is ever written into the repository.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

enum class Pkcs12Format {
    Modern, // PBES2 / AES-256, SHA-256 MAC (OpenSSL 3's default)
    Legacy, // 3DES keys, RC2-40 certificates, SHA-1 MAC (older issuing software)
};

enum class KeyType {
    Rsa, // RSA of keyBits (signing certificates are RSA)
    EcP256, // ECDSA P-256 (quick to make; fine for TLS servers)
};

struct CertificateOptions {
    // Relative distinguished names in certificate order, e.g. {"C","BR"}.
    std::vector<std::pair<std::string, std::string>> subject;
    std::string cnpj; // ICP-Brasil other name 2.16.76.1.3.3
    std::string responsavel; // ICP-Brasil other name 2.16.76.1.3.1 (birth date + CPF + ...)
    std::vector<std::string> dnsNames;
    std::vector<std::string> ipAddresses;
    bool serverAuth = false;
    bool clientAuth = true;
    // Validity relative to now, or explicit ASN.1 texts ("YYMMDDHHMMSSZ" for
    // UTCTime, "YYYYMMDDHHMMSSZ" for GeneralizedTime).
    long notBeforeSeconds = -3600;
    long notAfterSeconds = 365L * 86400;
    std::string notBefore, notAfter;
    KeyType keyType = KeyType::Rsa;
    int keyBits = 2048;
    std::uint64_t serial = 0; // 0: random
};

class TestCertificate {
public:
    TestCertificate(X509* cert, EVP_PKEY* key); // takes ownership
    // From PEM texts of a certificate and its (unencrypted) key.
    static TestCertificate fromPem(const std::string& certificatePem, const std::string& keyPem);
    TestCertificate(TestCertificate&&) noexcept;
    TestCertificate& operator=(TestCertificate&&) noexcept;
    ~TestCertificate();

    X509* x509() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    std::string certificatePem() const;
    std::string certificateDer() const;
    std::string privateKeyPem() const; // unencrypted
    std::string privateKeyPem(const std::string& password) const; // AES-256 encrypted
    // PKCS#12 with the key and certificate (and the issuing CA when given).
    std::string pkcs12(const std::string& password, Pkcs12Format format = Pkcs12Format::Modern,
                       const TestCertificate* ca = nullptr) const;
    // The same with any chain of certificates (not owned).
    std::string pkcs12(const std::string& password, Pkcs12Format format, const std::vector<X509*>& chain) const;
    // Serial number, two upper-case hexadecimal digits per byte.
    std::string serialHex() const;

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};

class TestCertificateAuthority {
public:
    // Valid from `desdeSegundos` from now (an hour ago by default) until ten
    // years from now.
    explicit TestCertificateAuthority(const std::string& commonName = "AC QUORVEL TESTE RFB v5",
                                      long desdeSegundos = -3600);
    const TestCertificate& certificate() const { return ca_; }
    TestCertificate issue(const CertificateOptions& options) const;

private:
    TestCertificate ca_;
};

// A certificate signed with its own key (no authority vouches for it).
TestCertificate selfSignedCertificate(const CertificateOptions& options);

// An e-CNPJ-like certificate: subject "..., CN=<name>:<cnpj>" and the CNPJ
// in the ICP-Brasil other name.
CertificateOptions icpBrasilCompany(const std::string& name, const std::string& cnpj);
// A TLS server certificate for 127.0.0.1 and localhost.
CertificateOptions serverCertificate(const std::string& commonName = "localhost");

} // namespace qvtest
