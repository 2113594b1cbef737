#pragma once
// A certificate whose key lives on a PKCS#11 device (an A3 smart card or
// USB token), read through OpenSSL's pkcs11 engine. The key never leaves
// the device: signatures and the TLS handshake ask the device for them.
//
// The device is named by an RFC 7512 URI: "pkcs11:token=LOJA;object=nfe"
// (the key and the certificate share the object's label or id). A
// "module-path" query attribute names the device's library
// ("pkcs11:token=LOJA;object=nfe?module-path=/usr/lib/x/libtoken.so");
// without it the engine's default module (the system's PKCS#11 modules)
// is used.
#include "fiscal/base/QvException.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <string_view>

namespace qvfiscal {

// A key that stays on its device and its certificate, held (referenced)
// by whoever uses them: the certificate back-end and the HTTPS exchanges.
struct ChaveClienteEmDispositivo {
    ChaveClienteEmDispositivo(X509* c, EVP_PKEY* k) : cert(c), key(k)
    {
        X509_up_ref(cert);
        EVP_PKEY_up_ref(key);
    }
    ~ChaveClienteEmDispositivo()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ChaveClienteEmDispositivo(const ChaveClienteEmDispositivo&) = delete;
    ChaveClienteEmDispositivo& operator=(const ChaveClienteEmDispositivo&) = delete;
    X509* cert;
    EVP_PKEY* key;
};

// True for a "pkcs11:" URI (letter case of the scheme ignored).
bool EhURIPKCS11(std::string_view texto);

// The URI's parts the engine takes: the path attributes (without "type",
// which the engine's call decides) and the module path of its query.
struct URIPKCS11 {
    std::string objeto; // "pkcs11:token=...;object=..."
    std::string modulo; // "" when the query names none
};
URIPKCS11 LerURIPKCS11(std::string_view uri);

// The device refused the PIN (wrong, or the device already locked): a real
// token locks after a few wrong tries, so the caller must not try it again.
class EQvPINRecusado : public EQvDFeException {
public:
    using EQvDFeException::EQvDFeException;
};

// Logs in with `pin` and reads the key and the certificate of the URI; both
// set on success (the caller owns them). Throws EQvPINRecusado when the
// device refused the PIN, else EQvDFeException naming the cause: the engine
// missing, the device or object not found.
void CarregarChaveDoToken(std::string_view uri, std::string_view pin, X509** cert, EVP_PKEY** key);

} // namespace qvfiscal
