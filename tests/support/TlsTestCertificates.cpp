/*
 * Turns short certificate requests into PEM pairs and PFX bytes by way of the general certificate
 * generator, and builds the set that tests share. Each request is mapped to the generator's
 * options and signed by an authority, and the result is kept as text, so callers hold no OpenSSL
 * objects. The shared set uses two authorities, and only the first one's certificate is published
 * as caPem.
 */
#include "tests/support/TlsTestCertificates.h"

#include "tests/support/TestCertificates.h"

#include <openssl/pem.h>

#include <stdexcept>

namespace qvtest {

namespace {

X509* certFromPem(const std::string& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert)
        throw std::runtime_error("test certificate: read PEM certificate");
    return cert;
}

} // namespace

TlsTestCA::TlsTestCA(const std::string& commonName)
    : ca_(std::make_unique<TestCertificateAuthority>(commonName)), certPem_(ca_->certificate().certificatePem())
{}

// Defined here because the header only declares TestCertificateAuthority, and unique_ptr needs the
// complete type to delete it.
TlsTestCA::~TlsTestCA() = default;

TlsKeyPair TlsTestCA::issue(const TlsCertificateRequest& r) const
{
    CertificateOptions o;
    o.subject = {{"C", "BR"}, {"O", "ICP-Brasil"}, {"CN", r.subjectCN}};
    o.dnsNames = r.dnsNames;
    o.ipAddresses = r.ipAddresses;
    o.clientAuth = r.client;
    o.serverAuth = !r.client;
    o.keyType = r.rsa ? KeyType::Rsa : KeyType::EcP256;
    // Days become seconds from now: daysBefore = 30 gives -2592000, and daysAfter = -1 gives
    // -86400, an end one day in the past.
    o.notBeforeSeconds = -static_cast<long>(r.daysBefore) * 86400L;
    o.notAfterSeconds = static_cast<long>(r.daysAfter) * 86400L;
    // A negative serial becomes 0, meaning random, instead of wrapping to a huge unsigned number.
    o.serial = r.serial > 0 ? static_cast<std::uint64_t>(r.serial) : 0;
    TestCertificate cert = ca_->issue(o);
    return TlsKeyPair{cert.certificatePem(), cert.privateKeyPem()};
}

std::string makePfx(const TlsKeyPair& pair, const std::string& password, const std::vector<std::string>& chainPem)
{
    const TestCertificate cert = TestCertificate::fromPem(pair.certPem, pair.keyPem);
    std::vector<X509*> chain;
    for (const auto& pem : chainPem)
        chain.push_back(certFromPem(pem));
    std::string pfx;
    // The chain is only lent to pkcs12, so it is freed here whether that call returns or throws.
    try {
        pfx = cert.pkcs12(password, Pkcs12Format::Modern, chain);
    } catch (...) {
        for (X509* c : chain)
            X509_free(c);
        throw;
    }
    for (X509* c : chain)
        X509_free(c);
    return pfx;
}

const TlsTestCertificates& TlsTestCertificates::shared()
{
    // A local static is initialised once, even when several threads ask for it together.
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
        // Same request as the good server certificate, so only the issuer differs.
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
