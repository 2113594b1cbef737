#pragma once
// Certificate and digest back-end on OpenSSL: an A1 certificate with its
// private key from PKCS#12 (or PEM) bytes, its data, digests and RSA
// signatures (PKCS #1 v1.5) and their checks.
#include "fiscal/base/DFeSSLCryptClass.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <string_view>

namespace qvfiscal {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
    ~TDFeOpenSSL() override;

    std::string ClassName() const override { return "TDFeOpenSSL"; }
    void Clear() override;
    std::string Versao() override;
    void CarregarCertificadoDeDadosPFX() override;
    // The key stays on the device; signatures and handshakes go to it.
    void CarregarCertificadoDeToken() override;
    std::shared_ptr<const ChaveClienteEmDispositivo> ChaveEmDispositivo() const override { return FNoDispositivo; }
    bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;
    std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
    void DescarregarCertificado() override;

    std::string OpenSSLVersion();
    bool OpenSSLOldVersion();

    // The loaded certificate and key (owned here), for the HTTPS client
    // certificate; null when none is loaded.
    X509* Certificado() const { return FCert; }
    EVP_PKEY* ChavePrivada() const { return FPrivKey; }

protected:
    // Reads PKCS#12 (or PEM certificate and key) bytes with the password
    // into FCert / FPrivKey and fills the certificate data; raises with the
    // wrong-password message on failure.
    void CarregarPFX(std::string_view dados, std::string_view senha);
    void LiberarChaveECertificado();

    EVP_PKEY* FPrivKey = nullptr;
    X509* FCert = nullptr;
    std::shared_ptr<const ChaveClienteEmDispositivo> FNoDispositivo; // set for a token's key

private:
    std::string FVersion;
    bool FOldVersion = false;
};

// Fills the certificate data from an X.509 certificate (Tipo A1).
void LerDadosCertificadoX509(X509* cert, TDadosCertificado& dados);
// The CNPJ (or, without it, the CPF) of the ICP-Brasil fields of the
// subject alternative name; empty when there are none.
std::string LerCNPJExtensaoOpenSSL(X509* cert);
// A certificate time as a local model date (0 when absent). UTCTime years
// 50-99 are 19xx, 00-49 20xx.
TDateTime DataCertificadoLocal(const ASN1_TIME* t);

// Reads PKCS#12 or PEM bytes into a certificate and key (both set on
// success, the caller owns them); false on failure (OpenSSL's error queue
// tells why).
bool LerPKCS12(std::string_view dados, std::string_view senha, X509** cert, EVP_PKEY** key);

// What a look at PKCS#12 bytes tells before they are opened: PEM text and
// PKCS#12 files without integrity check pass as Valido.
enum class TConferenciaPFX { Valido, NaoEPFX, SenhaErrada };
TConferenciaPFX ConferirPFX(std::string_view dados, std::string_view senha);

} // namespace qvfiscal
