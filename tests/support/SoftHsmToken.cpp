/*
 * Sets up a software PKCS#11 token in a temporary folder and puts a private key and its
 * certificate in it. The constructor checks the tools, writes the configuration, creates the token
 * and imports the key through command-line programs, then stores the certificate by calling the
 * module directly. The first step to fail leaves its reason in `falha` and ends the setup. Key and
 * certificate are tied together by the same label and id, and the folder is deleted when the
 * object is destroyed at program exit.
 */
#include "tests/support/SoftHsmToken.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <p11-kit/pkcs11.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace qvtest {

namespace {

// Output is discarded, so only the exit status tells the outcome; zero means success.
int executar(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// Rewrites the key as unencrypted PKCS#8, the form softhsm2-util imports. A key that cannot be
// read gives an empty text.
std::string pkcs8(const std::string& keyPem)
{
    BIO* in = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    if (!k)
        return {};
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8PrivateKey(out, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* p = nullptr;
    const long n = BIO_get_mem_data(out, &p);
    // The bytes belong to the memory BIO, so they are copied before it is freed.
    std::string texto(p, static_cast<size_t>(n));
    BIO_free(out);
    EVP_PKEY_free(k);
    return texto;
}

// The certificate object, written in a logged-in session of the token.
std::string gravarCertificado(const std::string& certPem)
{
    BIO* in = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()));
    X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    if (!cert)
        return "certificado ilegível";
    // With a null pointer passed in, OpenSSL allocates the DER buffer itself. Both buffers are
    // independent of the X509, which can go at once, but the attributes below point into them, so
    // they are freed only at the end.
    unsigned char* der = nullptr;
    const int nDer = i2d_X509(cert, &der);
    unsigned char* sujeito = nullptr;
    const int nSujeito = i2d_X509_NAME(X509_get_subject_name(cert), &sujeito);
    X509_free(cert);

    std::string erro;
    void* modulo = dlopen(SoftHsmToken::kModulo, RTLD_NOW | RTLD_LOCAL);
    auto obterLista = modulo ? reinterpret_cast<CK_C_GetFunctionList>(dlsym(modulo, "C_GetFunctionList")) : nullptr;
    CK_FUNCTION_LIST_PTR f = nullptr;
    if (!obterLista || obterLista(&f) != CKR_OK || f->C_Initialize(nullptr) != CKR_OK) {
        erro = "módulo do SoftHSM não carregou";
    } else {
        CK_SLOT_ID slots[16];
        // Goes in as the capacity of `slots` and comes back as the number of slots found.
        CK_ULONG n = 16;
        CK_SESSION_HANDLE s = 0;
        if (f->C_GetSlotList(CK_TRUE, slots, &n) != CKR_OK || n == 0
            || f->C_OpenSession(slots[0], CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &s) != CKR_OK
            || f->C_Login(s, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(SoftHsmToken::kPin)), 4)
                   != CKR_OK) {
            erro = "token não abriu";
        } else {
            CK_OBJECT_CLASS classe = CKO_CERTIFICATE;
            CK_CERTIFICATE_TYPE tipo = CKC_X_509;
            CK_BBOOL sim = CK_TRUE;
            char rotulo[] = "nfe";
            unsigned char id[] = {0x01};
            // Label and id must equal the "--label nfe --id 01" given when the key is imported.
            // The label's length, 3, leaves out the terminating zero.
            CK_ATTRIBUTE modelo[] = {
                {CKA_CLASS, &classe, sizeof classe},
                {CKA_CERTIFICATE_TYPE, &tipo, sizeof tipo},
                {CKA_TOKEN, &sim, sizeof sim},
                {CKA_LABEL, rotulo, 3},
                {CKA_ID, id, sizeof id},
                {CKA_SUBJECT, sujeito, static_cast<CK_ULONG>(nSujeito)},
                {CKA_VALUE, der, static_cast<CK_ULONG>(nDer)},
            };
            CK_OBJECT_HANDLE h = 0;
            if (f->C_CreateObject(s, modelo, sizeof modelo / sizeof modelo[0], &h) != CKR_OK)
                erro = "certificado não gravado no token";
            f->C_Logout(s);
            f->C_CloseSession(s);
        }
        // Reached on every path after a successful C_Initialize, and closes a session left open by
        // a failed login. It also lets the next user of the module in this process initialise it
        // again.
        f->C_Finalize(nullptr);
    }
    OPENSSL_free(der);
    OPENSSL_free(sujeito);
    return erro;
}

} // namespace

const SoftHsmToken& SoftHsmToken::criar(const std::string& keyPem, const std::string& certPem)
{
    // Built on the first call only; a failed setup is kept too and is not tried again.
    static const SoftHsmToken token(keyPem, certPem);
    return token;
}

SoftHsmToken::SoftHsmToken(const std::string& keyPem, const std::string& certPem)
{
    if (access(kModulo, R_OK) != 0 || executar("softhsm2-util --version") != 0) {
        falha = "SoftHSM2 não instalado (pacote softhsm2)";
        return;
    }
    if (executar("openssl engine pkcs11 -t") != 0) {
        falha = "módulo PKCS#11 do OpenSSL não instalado (pacote libengine-pkcs11-openssl)";
        return;
    }
    // A writable array, because mkdtemp replaces the X's in place.
    char modelo[] = "/tmp/qv-token-XXXXXX";
    if (!mkdtemp(modelo)) {
        falha = "pasta do token não criada";
        return;
    }
    pasta_ = modelo;
    std::filesystem::create_directories(pasta_ / "tokens");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any program reads it.
    std::ofstream(pasta_ / "softhsm2.conf") << "directories.tokendir = " << (pasta_ / "tokens").string()
                                            << "\nobjectstore.backend = file\nlog.level = ERROR\n";
    // Must come before the softhsm2-util calls, which inherit the variable, and before the module
    // is loaded in this process.
    setenv("SOFTHSM2_CONF", (pasta_ / "softhsm2.conf").c_str(), 1);
    std::ofstream(pasta_ / "chave.pem") << pkcs8(keyPem);
    const std::string pin = kPin;
    if (executar("softhsm2-util --init-token --free --label LOJA --so-pin 5678 --pin " + pin) != 0
        || executar("softhsm2-util --import '" + (pasta_ / "chave.pem").string()
                    + "' --token LOJA --label nfe --id 01 --pin " + pin)
               != 0) {
        falha = "token do SoftHSM não criado";
        return;
    }
    std::filesystem::remove(pasta_ / "chave.pem");
    // An empty text means success, which is also what `pronto` tests.
    falha = gravarCertificado(certPem);
    uri = std::string("pkcs11:token=LOJA;object=nfe?module-path=") + kModulo;
}

SoftHsmToken::~SoftHsmToken()
{
    std::error_code ec;
    // Empty when setup stopped before the folder was made; then there is nothing to delete.
    if (!pasta_.empty())
        std::filesystem::remove_all(pasta_, ec);
}

} // namespace qvtest
