/*
 * Searches a folder for PKCS#12 files and reads the certificate data of those that open. Each call
 * goes back to the disk, since only the folder path is stored. Files that fail to open are skipped
 * without an error.
 */
#include "fiscal/base/CertStoreFolder.h"

#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/SecureString.h"

#include <openssl/err.h>

#include <algorithm>
#include <cctype>

namespace qvfiscal {

namespace fs = std::filesystem;

namespace {

bool ehPkcs12(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".pfx" || ext == ".p12";
}

// Tries the given password first, then an empty one, so files without a password are listed too.
std::optional<CertStoreFolder::Entrada> abrir(const fs::path& arquivo, std::string_view senha)
{
    const SecureString dados = LerArquivoSecreto(arquivo.string());
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    bool ok = LerPKCS12(dados.view(), senha, &cert, &key);
    if (!ok && !senha.empty())
        ok = LerPKCS12(dados.view(), {}, &cert, &key);
    ERR_clear_error();
    if (!ok)
        return std::nullopt;
    X509Ptr c(cert);
    PKeyPtr k(key);
    CertStoreFolder::Entrada e;
    // The entry keeps the path and the data read, not the private key.
    e.arquivo = arquivo;
    LerDadosCertificadoX509(c.get(), e.dados);
    return e;
}

std::vector<fs::path> arquivos(const fs::path& pasta)
{
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& de : fs::directory_iterator(pasta, ec))
        if (de.is_regular_file(ec) && ehPkcs12(de.path()))
            out.push_back(de.path());
    // Directory order is unspecified; sorting makes the first match repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

bool CertStoreFolder::Existe() const
{
    std::error_code ec;
    return fs::is_directory(pasta_, ec);
}

std::vector<CertStoreFolder::Entrada> CertStoreFolder::Ler(std::string_view senha) const
{
    std::vector<Entrada> out;
    for (const auto& a : arquivos(pasta_))
        if (auto e = abrir(a, senha))
            out.push_back(std::move(*e));
    return out;
}

std::optional<CertStoreFolder::Entrada> CertStoreFolder::PorNumeroSerie(const std::string& serie,
                                                                        std::string_view senha) const
{
    // Stops at the first match, so later files are not opened. The serial is compared exactly,
    // letter case included.
    for (const auto& a : arquivos(pasta_))
        if (auto e = abrir(a, senha); e && e->dados.NumeroSerie() == serie)
            return e;
    return std::nullopt;
}

} // namespace qvfiscal
