#pragma once
// What every user of OpenSSL in the fiscal engine shares: the providers
// (the legacy one, so that PKCS#12 files protected with RC2 or 3DES still
// open), the text of OpenSSL's last error and owning handles.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace qvfiscal {

// Loads the default and the legacy provider, once per process. Without the
// legacy module only modern PKCS#12 files open; that is not an error here.
void CarregarProvedoresOpenSSL();
bool ProvedorLegadoCarregado();

// "Error: <code> - <OpenSSL's text>" of the last queued error (empty when
// the queue is empty); the queue is emptied.
std::string UltimoErroOpenSSL();

struct OpenSslFree {
    void operator()(BIO* p) const { BIO_free_all(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
using BioPtr = std::unique_ptr<BIO, OpenSslFree>;
using X509Ptr = std::unique_ptr<X509, OpenSslFree>;
using PKeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, OpenSslFree>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, OpenSslFree>;

// A memory BIO's contents as bytes.
std::string ConteudoBio(BIO* bio);

} // namespace qvfiscal

#include "fiscal/base/DFeSSLTypes.h"

namespace qvfiscal {

// OpenSSL's name of a digest kind ("sha1", "rmd160"...).
std::string NomeDigestOpenSSL(TSSLDgst d);
// The digest; raises "Erro ao carregar Digest: <name>" with OpenSSL's error
// when this OpenSSL does not offer it.
const EVP_MD* DigestOpenSSL(TSSLDgst d);

} // namespace qvfiscal
