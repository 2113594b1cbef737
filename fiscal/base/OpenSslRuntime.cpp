#include "fiscal/base/OpenSslRuntime.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace qvfiscal {

namespace {
std::once_flag gProvidersOnce;
OSSL_PROVIDER* gDefault = nullptr;
OSSL_PROVIDER* gLegacy = nullptr;

// OpenSSL's own clean-up at exit drops the library context but not the
// reference each OSSL_PROVIDER_load holds, so a provider never unloaded
// stays allocated and the leak checker reports it on every run. This is
// registered after OpenSSL's handler and so runs before it.
void DescarregarProvedoresOpenSSL()
{
    if (gLegacy)
        OSSL_PROVIDER_unload(gLegacy);
    if (gDefault)
        OSSL_PROVIDER_unload(gDefault);
    gLegacy = gDefault = nullptr;
}
} // namespace

void CarregarProvedoresOpenSSL()
{
    std::call_once(gProvidersOnce, [] {
        // Loading any provider by hand switches off the implicit default
        // one, so the default is loaded explicitly as well.
        gDefault = OSSL_PROVIDER_load(nullptr, "default");
        gLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
        std::atexit(DescarregarProvedoresOpenSSL);
    });
}

bool ProvedorLegadoCarregado()
{
    CarregarProvedoresOpenSSL();
    return gLegacy != nullptr;
}

std::string UltimoErroOpenSSL()
{
    unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0)
        return {};
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return "Error: " + std::to_string(code) + " - " + text;
}

std::string ConteudoBio(BIO* bio)
{
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    return len > 0 ? std::string(data, static_cast<std::size_t>(len)) : std::string();
}

} // namespace qvfiscal

#include "fiscal/base/QvException.h"

namespace qvfiscal {

std::string NomeDigestOpenSSL(TSSLDgst d)
{
    switch (d) {
    case TSSLDgst::dgstMD2: return "md2";
    case TSSLDgst::dgstMD4: return "md4";
    case TSSLDgst::dgstMD5: return "md5";
    case TSSLDgst::dgstRMD160: return "rmd160";
    case TSSLDgst::dgstSHA: return "sha";
    case TSSLDgst::dgstSHA1: return "sha1";
    case TSSLDgst::dgstSHA256: return "sha256";
    case TSSLDgst::dgstSHA512: return "sha512";
    }
    return {};
}

namespace {
// The digests fetched for the process, given back at its exit: made after
// OpenSSL was set up, they go before OpenSSL's own clean-up, which would
// leave them allocated with nothing pointing at them.
struct DigestsBuscados {
    std::mutex trava;
    std::map<TSSLDgst, EVP_MD*> porTipo;
    ~DigestsBuscados()
    {
        for (const auto& [tipo, md] : porTipo)
            EVP_MD_free(md);
    }
};
} // namespace

const EVP_MD* DigestOpenSSL(TSSLDgst d)
{
    // Each digest is fetched from its provider once for the process: a
    // digest found by name is fetched again by every hash begun with it (two
    // of them for each note signed). One that cannot be fetched so is found
    // by name each time, as before.
    CarregarProvedoresOpenSSL();
    static DigestsBuscados buscados;
    {
        std::lock_guard<std::mutex> guarda(buscados.trava);
        if (const auto it = buscados.porTipo.find(d); it != buscados.porTipo.end())
            return it->second;
    }
    const std::string name = NomeDigestOpenSSL(d);
    const EVP_MD* md = EVP_get_digestbyname(name.c_str());
    if (!md)
        throw EQvDFeException("Erro ao carregar Digest: " + name + "\r\n" + UltimoErroOpenSSL());
    EVP_MD* buscado = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
    if (!buscado) {
        ERR_clear_error();
        return md;
    }
    std::lock_guard<std::mutex> guarda(buscados.trava);
    const auto [it, novo] = buscados.porTipo.emplace(d, buscado);
    if (!novo)
        EVP_MD_free(buscado); // another thread kept its own first
    return it->second;
}

} // namespace qvfiscal
