#pragma once
// The certificate-store back-end (the settings cryWinCrypt and cryCapicom):
// the store is a folder of PKCS#12 files, read with OpenSSL; a certificate
// is chosen by serial number or through the picker that the user interface
// supplies. Digests and signatures are the OpenSSL back-end's. Smart cards
// and tokens (A3) are not supported.
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/SecureString.h"

#include <filesystem>

namespace qvfiscal {

class TDFeCertStore : public TDFeOpenSSL {
public:
    explicit TDFeCertStore(TDFeSSL& ADFeSSL) : TDFeOpenSSL(ADFeSSL) {}

    std::string ClassName() const override { return "TDFeCertStore"; }
    SecureString GetCertPFXData() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void LerInfoCertificadoCarregado() override;
    std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
    void DescarregarCertificado() override;
    std::string SelecionarCertificado() override;
    void LerCertificadosStore() override;

    // The folder that holds the store: the facade's PastaCertificados, or
    // /etc/quorvel/certificados/<StoreName> for the local machine and
    // ~/.local/share/quorvel/certificados/<StoreName> for the user.
    std::filesystem::path PastaStore() const;

private:
    std::filesystem::path AbrirStore() const;
    TSSLDgst DigestSuportado(TSSLDgst Digest) const;

    SecureString FPFXData; // the PKCS#12 file of a certificate loaded from the store
};

} // namespace qvfiscal
