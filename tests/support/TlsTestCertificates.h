#pragma once
// Certificates made by the tests themselves (no private key is committed): a
// test CA, server certificates for 127.0.0.1/localhost and a client
// certificate shaped like a shop's e-CNPJ, as PEM texts and PFX bytes. Made
// with the test certificate generator (TestCertificates.h).
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class TestCertificateAuthority; // tests/support/TestCertificates.h

struct TlsKeyPair {
    std::string certPem;
    std::string keyPem;
};

struct TlsCertificateRequest {
    std::string subjectCN; // "EMPRESA TESTE LTDA:12345678000195"
    std::vector<std::string> dnsNames; // subjectAltName DNS entries
    std::vector<std::string> ipAddresses; // subjectAltName IP entries
    bool client = false; // extendedKeyUsage clientAuth (else serverAuth)
    bool rsa = false; // RSA 2048 (client certificates); else EC P-256
    int daysBefore = 1; // validity starts this many days ago
    int daysAfter = 365; // and ends this many days ahead (negative: expired)
    long serial = 0; // 0: a random serial
};

// One certificate authority able to issue certificates.
class TlsTestCA {
public:
    explicit TlsTestCA(const std::string& commonName);
    TlsTestCA(const TlsTestCA&) = delete;
    TlsTestCA& operator=(const TlsTestCA&) = delete;
    ~TlsTestCA();

    const std::string& certPem() const { return certPem_; }
    TlsKeyPair issue(const TlsCertificateRequest& request) const;

private:
    std::unique_ptr<TestCertificateAuthority> ca_;
    std::string certPem_;
};

// PKCS#12 bytes of a key pair (with the CA certificates as its chain),
// encrypted with a password using modern algorithms (AES-256, SHA-256).
std::string makePfx(const TlsKeyPair& pair, const std::string& password, const std::vector<std::string>& chainPem = {});

// The set most tests need, made once per test program.
struct TlsTestCertificates {
    std::string caPem; // the test CA the servers trust for clients
    TlsKeyPair server; // localhost / 127.0.0.1, issued by the test CA
    TlsKeyPair serverWrongName; // names another host, issued by the test CA
    TlsKeyPair serverExpired; // localhost, validity ended yesterday
    TlsKeyPair serverOtherCa; // localhost, issued by an unknown CA
    TlsKeyPair client; // CN "EMPRESA TESTE LTDA:12345678000195"
    std::string clientPfx; // PFX of the client certificate
    std::string clientPfxPassword = "1234";
    TlsKeyPair clientOtherCa; // a client certificate of an unknown CA
    std::string clientOtherCaPfx;

    static const TlsTestCertificates& shared();
};

} // namespace qvtest
