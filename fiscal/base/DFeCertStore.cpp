/*
 * Backs certificate handling with a folder of PKCS#12 files in place of a system store, leaving
 * hashing and most certificate work to TDFeOpenSSL. The folder is derived from the TDFeSSL
 * settings and must exist before it is searched or listed. Loading by serial number fills the key,
 * the certificate, its data and the raw file bytes together. Interactive selection lists the
 * folder, lets a callback pick a serial number and then loads through the normal path.
 */
#include "fiscal/base/DFeCertStore.h"

#include "fiscal/base/CertStoreFolder.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/QvException.h"

#include <openssl/err.h>

#include <cstdlib>

namespace qvfiscal {

namespace fs = std::filesystem;

fs::path TDFeCertStore::PastaStore() const
{
    // A configured folder is used exactly as given; neither the store location nor the store name
    // is added to it.
    if (!FpDFeSSL.PastaCertificados().empty())
        return FpDFeSSL.PastaCertificados();
    fs::path base;
    if (FpDFeSSL.StoreLocation() == TSSLStoreLocation::slLocalMachine) {
        base = "/etc/quorvel/certificados";
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty XDG_DATA_HOME counts as unset. With only HOME=/home/loja and store name "My",
        // the result is /home/loja/.local/share/quorvel/certificados/My; without HOME the path is
        // relative to the working directory.
        base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
        base /= "quorvel/certificados";
    }
    return base / FpDFeSSL.StoreName();
}

fs::path TDFeCertStore::AbrirStore() const
{
    fs::path pasta = PastaStore();
    if (!CertStoreFolder(pasta).Existe())
        throw EQvDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + FpDFeSSL.StoreName()
                              + " Location: " + std::to_string(static_cast<int>(FpDFeSSL.StoreLocation())) + " (pasta "
                              + pasta.string() + ")");
    return pasta;
}

SecureString TDFeCertStore::GetCertPFXData()
{
    // Prefers the bytes kept from the store file; the base class answers only when there are none.
    if (!FPFXData.empty())
        return FPFXData;
    return TDFeOpenSSL::GetCertPFXData();
}

void TDFeCertStore::CarregarCertificadoDeNumeroSerie()
{
    const CertStoreFolder store(AbrirStore());
    const SecureString senha = FpDFeSSL.Senha();
    auto entrada = store.PorNumeroSerie(FpDFeSSL.NumeroSerie(), senha.view());
    if (!entrada)
        throw EQvDFeException("Certificado Série: \"" + FpDFeSSL.NumeroSerie() + "\", não encontrado!");

    SecureString dados = LerArquivoSecreto(entrada->arquivo.string());

    // Released only after the lookup, so a missing folder or unknown serial number leaves the
    // loaded certificate in place.
    LiberarChaveECertificado();
    bool ok = LerPKCS12(dados.view(), senha.view(), &FCert, &FPrivKey);
    // Second try without a password, so an unprotected file still opens when a password is
    // configured.
    if (!ok && !senha.empty())
        ok = LerPKCS12(dados.view(), {}, &FCert, &FPrivKey);
    // A failed first try can leave entries in OpenSSL's error queue, which a later call could
    // mistake for its own.
    ERR_clear_error();
    if (!ok)
        throw EQvDFeException("Certificado Digital não Carregado!");
    LerDadosCertificadoX509(FCert, FpDadosCertificado);
    FPFXData = std::move(dados);
}

void TDFeCertStore::LerInfoCertificadoCarregado()
{
    if (!FCert)
        throw EQvDFeException("Certificado Digital não Carregado!");
}

TSSLDgst TDFeCertStore::DigestSuportado(TSSLDgst Digest) const
{
    if (Digest == TSSLDgst::dgstRMD160)
        throw EQvDFeException("Digest " + NomeSSLDgst(Digest) + " não suportado em " + ClassName());
    // The store back-ends always took dgstSHA as SHA-1.
    return Digest == TSSLDgst::dgstSHA ? TSSLDgst::dgstSHA1 : Digest;
}

std::string TDFeCertStore::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina)
{
    return TDFeOpenSSL::CalcHash(AStream, DigestSuportado(Digest), Assina);
}

bool TDFeCertStore::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado)
{
    return TDFeOpenSSL::ValidarHash(AStream, DigestSuportado(Digest), Hash, Assinado);
}

void TDFeCertStore::DescarregarCertificado()
{
    FPFXData.clear();
    TDFeOpenSSL::DescarregarCertificado();
}

std::string TDFeCertStore::SelecionarCertificado()
{
    DescarregarCertificado();
    AbrirStore();
    const TSeletorCertificado& seletor = FpDFeSSL.SeletorCertificado();
    if (!seletor)
        throw EQvDFeException("Seleção de Certificado não disponível neste programa");
    LerCertificadosStore();
    const std::string serie = seletor(FpListaCertificados);
    DescarregarCertificado();
    // An empty serial number means nothing was chosen: the configured number stays, but no
    // certificate remains loaded.
    if (!serie.empty()) {
        FpDFeSSL.SetNumeroSerie(serie);
        CarregarCertificado();
    }
    return serie;
}

void TDFeCertStore::LerCertificadosStore()
{
    // Cleared before the folder is opened, so a failure leaves an empty list rather than a stale
    // one.
    FpListaCertificados.Clear();
    const CertStoreFolder store(AbrirStore());
    const SecureString senha = FpDFeSSL.Senha();
    for (auto& e : store.Ler(senha.view())) {
        TDadosCertificado& d = FpListaCertificados.New();
        d = e.dados;
        d.SetTipo(TSSLTipoCertificado::tpcDesconhecido);
    }
}

} // namespace qvfiscal
