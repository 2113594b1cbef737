/*
 * Builds an OpenSSL server context from a PEM certificate and key; it is returned as void* to keep
 * OpenSSL types out of the header, and the caller owns it.
 */
#include "tests/support/TlsServerContext.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace qvtest {

namespace {

X509* loadCertificate(const std::string& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return x;
}

} // namespace

void* newTlsServerContext(const std::string& certPem, const std::string& keyPem, int minProtocol, int maxProtocol)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(ctx, minProtocol ? minProtocol : TLS1_2_VERSION);
    if (maxProtocol)
        SSL_CTX_set_max_proto_version(ctx, maxProtocol);
    X509* cert = loadCertificate(certPem);
    BIO* kbio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(kbio, nullptr, nullptr, nullptr);
    BIO_free(kbio);
    // Null pointers stop the chain before OpenSSL sees them. The certificate goes first, so that a
    // key of the same type that does not match it is refused.
    const bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    // The context holds references of its own, so both are released on either path; null is
    // accepted.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("test server: bad certificate or key");
    }
    return ctx;
}

} // namespace qvtest
