#pragma once
// Base of the certificate and digest back-ends: where the certificate comes
// from (address, PFX bytes, PFX file or a store's serial number), the
// download cache, and what a back-end without an implementation answers.
#include "fiscal/base/DFeSSLTypes.h"
#include "fiscal/base/DadosCertificado.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/base/SecureString.h"

#include <istream>
#include <memory>
#include <string>

namespace qvfiscal {

class TDFeSSL;

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLCryptClass() = default;
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

    // The PFX of the loaded certificate (for the HTTPS client certificate).
    virtual SecureString GetCertPFXData();
    virtual void CarregarCertificadoDeArquivoPFX();
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    // The facade's URIPKCS11 with its Senha as the PIN.
    virtual void CarregarCertificadoDeToken();
    // The loaded key when it stays on its device (for the HTTPS client
    // certificate); null for any other certificate.
    virtual std::shared_ptr<const ChaveClienteEmDispositivo> ChaveEmDispositivo() const { return nullptr; }
    virtual void LerInfoCertificadoCarregado() {}
    virtual void Clear();
    virtual std::string Versao() { return {}; }
    // Raw digest of the stream, or with Assina the raw RSA signature of it.
    virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
    // Hash is the raw expected digest (or the raw signature when Assinado).
    virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado);
    virtual void DescarregarCertificado();
    virtual std::string SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

    // Unloads, then loads from the first source set on the facade; `origem`
    // (what the caller read the certificate from) is kept with it.
    void CarregarCertificado(const std::string& origem = {});
    // Only beside the certificate loaded with it: every unloading drops it,
    // so a load that fails, or loads on demand, leaves none.
    const std::string& OrigemCertificado() const { return FpOrigemCertificado; }

    bool CertificadoLido() const { return FpCertificadoLido; }
    std::string CertNumeroSerie();
    std::string CertIssuerName();
    std::string CertCertificadora();
    TDateTime CertDataVenc();
    std::string CertSubjectName();
    std::string CertRazaoSocial();
    std::string CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados& ListaCertificados() { return FpListaCertificados; }

protected:
    // "<operation>" não suportado em: <class>
    [[noreturn]] void NaoSuportado(const std::string& operacao) const;
    void CarregarSeNecessario();

    TDFeSSL& FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;

private:
    std::string FpOrigemCertificado;
};

} // namespace qvfiscal
