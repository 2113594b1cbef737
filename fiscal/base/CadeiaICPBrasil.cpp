/*
 * Parses the built-in PEM text once into X509 objects and adds them to a caller's store. The list
 * lives until the process ends, and an empty text gives an empty list.
 */
#include "fiscal/base/CadeiaICPBrasil.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <vector>

namespace qvfiscal {

namespace {

struct Certificados {
    std::vector<X509*> lista;
    Certificados()
    {
        const std::string& pem = CadeiaICPBrasil();
        if (pem.empty())
            return;
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                      BIO_free);
        // Each read returns one certificate that the list then owns; null ends the loop.
        while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            lista.push_back(x);
        ERR_clear_error(); // the end of the text reads as an error
    }
    ~Certificados()
    {
        for (X509* x : lista)
            X509_free(x);
    }
};

const Certificados& certificados()
{
    static const Certificados c;
    return c;
}

} // namespace

int CertificadosDaCadeiaICPBrasil() { return static_cast<int>(certificados().lista.size()); }

void AcrescentarCadeiaICPBrasil(X509_STORE* store)
{
    // The store takes its own reference, so the destructor can still release the list's.
    for (X509* x : certificados().lista)
        X509_STORE_add_cert(store, x); // one already there is no error that matters
    ERR_clear_error();
}

} // namespace qvfiscal
