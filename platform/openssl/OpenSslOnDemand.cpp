// The part of OpenSSL's interface the program calls, defined here and handed
// on to the libraries, which are opened the first time one of them is called
// (libcrypto.so.3 and libssl.so.3, the libraries the headers describe): the
// sales window needs neither until a certificate is read, a document signed
// or a secret sealed, and loading them costs the start thousands of symbol
// bindings. A library already loaded (by libcurl or Qt's TLS backend) is the
// same copy. Without the library every call fails as OpenSSL reports a
// failure: a null object, 0, no error code.
//
// Only the programs link these definitions (qv_openssl_on_first_use); every
// other program links OpenSSL itself.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/stack.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

#include <cstring>

namespace {

constexpr const char* kCrypto = "libcrypto.so.3";
constexpr const char* kSsl = "libssl.so.3";
// Stands in for null in the two functions whose result is a text that callers may print directly.
const char semBiblioteca[] = "libcrypto.so.3 could not be opened";

} // namespace

// The function of the same name in the library, looked up once; `falha` is
// what the call gives without it.
#define QV_CRYPTO(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA(kCrypto, nome); \
    return real ? real(__VA_ARGS__) : falha
// Expands to a declaration and an unfinished if, so it has to be the last thing in a function
// body; the semicolon at the place of use completes it. Without the library the call does nothing.
#define QV_CRYPTO_SEM_VALOR(nome, ...) \
    QV_FUNCAO_SOB_DEMANDA(kCrypto, nome); \
    if (real) \
    real(__VA_ARGS__)
// Freeing nothing opens nothing (objects the program never made are freed
// when it ends).
#define QV_CRYPTO_LIBERA(nome, objeto, ...) \
    if (!objeto) \
        return; \
    QV_CRYPTO_SEM_VALOR(nome, objeto __VA_OPT__(, ) __VA_ARGS__)
// Like QV_CRYPTO, but looked up in libssl.
#define QV_SSL(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA(kSsl, nome); \
    return real ? real(__VA_ARGS__) : falha

extern "C" {

// The definitions repeat the headers' signatures: with C linkage a different parameter list would
// not compile, and the type of the looked-up pointer is taken from them. The lookup goes through
// the library's own handle, so it finds the library's function and not this one calling itself. A
// failed lookup is kept as well: the function goes on giving its failure value for the life of the
// process.
const unsigned char* ASN1_STRING_get0_data(const ASN1_STRING* a0) { QV_CRYPTO(ASN1_STRING_get0_data, nullptr, a0); }

int ASN1_STRING_length(const ASN1_STRING* a0) { QV_CRYPTO(ASN1_STRING_length, 0, a0); }

int ASN1_TIME_to_tm(const ASN1_TIME* a0, struct tm* a1) { QV_CRYPTO(ASN1_TIME_to_tm, 0, a0, a1); }

// Many BIO operations, such as BIO_get_mem_data, are header macros over this call, so it is needed
// even where no source names it.
long BIO_ctrl(BIO* a0, int a1, long a2, void* a3) { QV_CRYPTO(BIO_ctrl, 0, a0, a1, a2, a3); }

// Returns a value, so it cannot use QV_CRYPTO_LIBERA, whose bare return fits void functions;
// freeing null here does open the library. ENGINE_free and OSSL_PROVIDER_unload work the same way.
int BIO_free(BIO* a0) { QV_CRYPTO(BIO_free, 0, a0); }

void BIO_free_all(BIO* a0) { QV_CRYPTO_LIBERA(BIO_free_all, a0); }

BIO* BIO_new(const BIO_METHOD* a0) { QV_CRYPTO(BIO_new, nullptr, a0); }

// The BIO reads the caller's buffer without copying it, so the buffer must outlive the BIO.
BIO* BIO_new_mem_buf(const void* a0, int a1) { QV_CRYPTO(BIO_new_mem_buf, nullptr, a0, a1); }

// No arguments follow the failure value, so the call expands to real(). A null from here reaches
// BIO_new, which gives null for the same reason.
const BIO_METHOD* BIO_s_mem() { QV_CRYPTO(BIO_s_mem, nullptr); }

// OPENSSL_free is a macro over this and supplies the source file and line. The two extra arguments
// are what __VA_OPT__ puts a comma before; the other freeing calls with one argument get none.
void CRYPTO_free(void* a0, const char* a1, int a2) { QV_CRYPTO_LIBERA(CRYPTO_free, a0, a1, a2); }

// Nor does comparing in constant time (the start compares secrets too): every
// byte is looked at whatever the first difference; 0 when equal.
int CRYPTO_memcmp(const void* a0, const void* a1, size_t a2)
{
    // volatile makes the compiler read each byte, so it cannot turn the loop into one that stops
    // early.
    const auto* a = static_cast<const volatile unsigned char*>(a0);
    const auto* b = static_cast<const volatile unsigned char*>(a1);
    unsigned char diferenca = 0;
    // Differences pile up and are not cleared again: 41 against 43 in hexadecimal leaves 02
    // whatever follows. A length of 0 compares as equal, so callers must compare the lengths
    // themselves.
    for (size_t i = 0; i < a2; ++i)
        diferenca |= a[i] ^ b[i];
    return diferenca;
}

// An engine is used in order: load the built-in ones, find it by id, send its commands, initialise
// it, then load the key. A null here ends that chain at its first result.
ENGINE* ENGINE_by_id(const char* a0) { QV_CRYPTO(ENGINE_by_id, nullptr, a0); }

int ENGINE_ctrl_cmd(ENGINE* a0, const char* a1, long a2, void* a3, void (*a4)(void), int a5)
{
    QV_CRYPTO(ENGINE_ctrl_cmd, 0, a0, a1, a2, a3, a4, a5);
}

int ENGINE_ctrl_cmd_string(ENGINE* a0, const char* a1, const char* a2, int a3)
{
    QV_CRYPTO(ENGINE_ctrl_cmd_string, 0, a0, a1, a2, a3);
}

int ENGINE_free(ENGINE* a0) { QV_CRYPTO(ENGINE_free, 0, a0); }

int ENGINE_init(ENGINE* a0) { QV_CRYPTO(ENGINE_init, 0, a0); }

void ENGINE_load_builtin_engines() { QV_CRYPTO_SEM_VALOR(ENGINE_load_builtin_engines); }

EVP_PKEY* ENGINE_load_private_key(ENGINE* a0, const char* a1, UI_METHOD* a2, void* a3)
{
    QV_CRYPTO(ENGINE_load_private_key, nullptr, a0, a1, a2, a3);
}

// Opens libcrypto like the other calls, even if nothing has used it yet.
void ERR_clear_error() { QV_CRYPTO_SEM_VALOR(ERR_clear_error); }

// Without the library the buffer is left as it was, so it should hold a terminated string before
// the call.
void ERR_error_string_n(unsigned long a0, char* a1, size_t a2) { QV_CRYPTO_SEM_VALOR(ERR_error_string_n, a0, a1, a2); }

// 0 also means an empty queue, so a loop that drains the errors ends at once without the library.
unsigned long ERR_get_error() { QV_CRYPTO(ERR_get_error, 0); }

unsigned long ERR_peek_last_error() { QV_CRYPTO(ERR_peek_last_error, 0); }

// Null is a normal answer too, for a code with no known reason; callers must handle it.
const char* ERR_reason_error_string(unsigned long a0) { QV_CRYPTO(ERR_reason_error_string, nullptr, a0); }

// In GCM this sets the expected tag before EVP_DecryptFinal_ex and reads the new one after
// EVP_EncryptFinal_ex.
int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* a0, int a1, int a2, void* a3)
{
    QV_CRYPTO(EVP_CIPHER_CTX_ctrl, 0, a0, a1, a2, a3);
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* a0) { QV_CRYPTO_LIBERA(EVP_CIPHER_CTX_free, a0); }

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { QV_CRYPTO(EVP_CIPHER_CTX_new, nullptr); }

// The count includes the padding: "TQ==" gives 3 although one byte was encoded, so the caller
// subtracts one for each '='.
int EVP_DecodeBlock(unsigned char* a0, const unsigned char* a1, int a2) { QV_CRYPTO(EVP_DecodeBlock, 0, a0, a1, a2); }

// With GCM the tag is checked here, so what EVP_DecryptUpdate gave out is not to be used until
// this returns 1. The 0 given without the library reads as a failed check.
int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2)
{
    QV_CRYPTO(EVP_DecryptFinal_ex, 0, a0, a1, a2);
}

int EVP_DecryptInit_ex(EVP_CIPHER_CTX* a0, const EVP_CIPHER* a1, ENGINE* a2, const unsigned char* a3,
                       const unsigned char* a4)
{
    QV_CRYPTO(EVP_DecryptInit_ex, 0, a0, a1, a2, a3, a4);
}

int EVP_DecryptUpdate(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2, const unsigned char* a3, int a4)
{
    QV_CRYPTO(EVP_DecryptUpdate, 0, a0, a1, a2, a3, a4);
}

int EVP_Digest(const void* a0, size_t a1, unsigned char* a2, unsigned int* a3, const EVP_MD* a4, ENGINE* a5)
{
    QV_CRYPTO(EVP_Digest, 0, a0, a1, a2, a3, a4, a5);
}

int EVP_DigestFinal_ex(EVP_MD_CTX* a0, unsigned char* a1, unsigned int* a2)
{
    QV_CRYPTO(EVP_DigestFinal_ex, 0, a0, a1, a2);
}

// EVP_SignInit_ex and EVP_VerifyInit_ex are header macros over this, and their update steps over
// EVP_DigestUpdate, so signing and verifying pass through here before EVP_SignFinal or
// EVP_VerifyFinal.
int EVP_DigestInit_ex(EVP_MD_CTX* a0, const EVP_MD* a1, ENGINE* a2) { QV_CRYPTO(EVP_DigestInit_ex, 0, a0, a1, a2); }

int EVP_DigestUpdate(EVP_MD_CTX* a0, const void* a1, size_t a2) { QV_CRYPTO(EVP_DigestUpdate, 0, a0, a1, a2); }

// Writes 4 characters for every 3 bytes begun, plus a terminator not in the count: 32 bytes give
// 44 and need room for 45.
int EVP_EncodeBlock(unsigned char* a0, const unsigned char* a1, int a2) { QV_CRYPTO(EVP_EncodeBlock, 0, a0, a1, a2); }

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2)
{
    QV_CRYPTO(EVP_EncryptFinal_ex, 0, a0, a1, a2);
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* a0, const EVP_CIPHER* a1, ENGINE* a2, const unsigned char* a3,
                       const unsigned char* a4)
{
    QV_CRYPTO(EVP_EncryptInit_ex, 0, a0, a1, a2, a3, a4);
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2, const unsigned char* a3, int a4)
{
    QV_CRYPTO(EVP_EncryptUpdate, 0, a0, a1, a2, a3, a4);
}

void EVP_MD_CTX_free(EVP_MD_CTX* a0) { QV_CRYPTO_LIBERA(EVP_MD_CTX_free, a0); }

EVP_MD_CTX* EVP_MD_CTX_new() { QV_CRYPTO(EVP_MD_CTX_new, nullptr); }

// A fetched digest belongs to the caller and goes back through EVP_MD_free, unlike the constant
// ones from EVP_sha1 and EVP_sha256.
EVP_MD* EVP_MD_fetch(OSSL_LIB_CTX* a0, const char* a1, const char* a2) { QV_CRYPTO(EVP_MD_fetch, nullptr, a0, a1, a2); }

void EVP_MD_free(EVP_MD* a0) { QV_CRYPTO_LIBERA(EVP_MD_free, a0); }

// 1 means the same key. The 0 given without the library reads as different.
int EVP_PKEY_eq(const EVP_PKEY* a0, const EVP_PKEY* a1) { QV_CRYPTO(EVP_PKEY_eq, 0, a0, a1); }

void EVP_PKEY_free(EVP_PKEY* a0) { QV_CRYPTO_LIBERA(EVP_PKEY_free, a0); }

int EVP_PKEY_get_size(const EVP_PKEY* a0) { QV_CRYPTO(EVP_PKEY_get_size, 0, a0); }

// Adds an owner to the key; each successful call needs one more EVP_PKEY_free.
int EVP_PKEY_up_ref(EVP_PKEY* a0) { QV_CRYPTO(EVP_PKEY_up_ref, 0, a0); }

// The signature buffer needs EVP_PKEY_get_size bytes: 256 for a 2048-bit RSA key.
int EVP_SignFinal(EVP_MD_CTX* a0, unsigned char* a1, unsigned int* a2, EVP_PKEY* a3)
{
    QV_CRYPTO(EVP_SignFinal, 0, a0, a1, a2, a3);
}

// 1 alone means a good signature: 0 is a bad one, which is also the answer without the library,
// and a negative value is an error.
int EVP_VerifyFinal(EVP_MD_CTX* a0, const unsigned char* a1, unsigned int a2, EVP_PKEY* a3)
{
    QV_CRYPTO(EVP_VerifyFinal, 0, a0, a1, a2, a3);
}

const EVP_CIPHER* EVP_aes_256_gcm() { QV_CRYPTO(EVP_aes_256_gcm, nullptr); }

const EVP_MD* EVP_get_digestbyname(const char* a0) { QV_CRYPTO(EVP_get_digestbyname, nullptr, a0); }

const EVP_MD* EVP_sha1() { QV_CRYPTO(EVP_sha1, nullptr); }

const EVP_MD* EVP_sha256() { QV_CRYPTO(EVP_sha256, nullptr); }

// Frees what X509_get_ext_d2i decodes for a subject alternative name extension.
void GENERAL_NAMES_free(GENERAL_NAMES* a0) { QV_CRYPTO_LIBERA(GENERAL_NAMES_free, a0); }

unsigned char* HMAC(const EVP_MD* a0, const void* a1, int a2, const unsigned char* a3, size_t a4, unsigned char* a5,
                    unsigned int* a6)
{
    QV_CRYPTO(HMAC, nullptr, a0, a1, a2, a3, a4, a5, a6);
}

// Returns the length the whole text needs, which can exceed the buffer size in a1; the text is
// then cut.
int OBJ_obj2txt(char* a0, int a1, const ASN1_OBJECT* a2, int a3) { QV_CRYPTO(OBJ_obj2txt, 0, a0, a1, a2, a3); }

// Wiping a secret needs no library: the start wipes the database password
// it read, and that alone would load libcrypto. glibc's wipe is not optimised
// away either.
void OPENSSL_cleanse(void* a0, size_t a1) { explicit_bzero(a0, a1); }

// The typed calls such as sk_X509_num end up here. Without the library a list counts 0 items, so
// loops over it do not run.
int OPENSSL_sk_num(const OPENSSL_STACK* a0) { QV_CRYPTO(OPENSSL_sk_num, 0, a0); }

void OPENSSL_sk_pop_free(OPENSSL_STACK* a0, void (*a1)(void*)) { QV_CRYPTO_LIBERA(OPENSSL_sk_pop_free, a0, a1); }

void* OPENSSL_sk_value(const OPENSSL_STACK* a0, int a1) { QV_CRYPTO(OPENSSL_sk_value, nullptr, a0, a1); }

// Loading a provider by name turns off the automatic loading of the default one, which must then
// be loaded by name too.
OSSL_PROVIDER* OSSL_PROVIDER_load(OSSL_LIB_CTX* a0, const char* a1) { QV_CRYPTO(OSSL_PROVIDER_load, nullptr, a0, a1); }

int OSSL_PROVIDER_unload(OSSL_PROVIDER* a0) { QV_CRYPTO(OSSL_PROVIDER_unload, 0, a0); }

const char* OpenSSL_version(int a0) { QV_CRYPTO(OpenSSL_version, semBiblioteca, a0); }

unsigned long OpenSSL_version_num() { QV_CRYPTO(OpenSSL_version_num, 0); }

EVP_PKEY* PEM_read_bio_PrivateKey(BIO* a0, EVP_PKEY** a1, pem_password_cb* a2, void* a3)
{
    QV_CRYPTO(PEM_read_bio_PrivateKey, nullptr, a0, a1, a2, a3);
}

X509* PEM_read_bio_X509(BIO* a0, X509** a1, pem_password_cb* a2, void* a3)
{
    QV_CRYPTO(PEM_read_bio_X509, nullptr, a0, a1, a2, a3);
}

PKCS12* PKCS12_create(const char* a0, const char* a1, EVP_PKEY* a2, X509* a3, struct stack_st_X509* a4, int a5, int a6,
                      int a7, int a8, int a9)
{
    QV_CRYPTO(PKCS12_create, nullptr, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
}

void PKCS12_free(PKCS12* a0) { QV_CRYPTO_LIBERA(PKCS12_free, a0); }

int PKCS12_mac_present(const PKCS12* a0) { QV_CRYPTO(PKCS12_mac_present, 0, a0); }

// Key, certificate and chain come back through the last three pointers and belong to the caller.
// Without the library these are not written, so they should start as null.
int PKCS12_parse(PKCS12* a0, const char* a1, EVP_PKEY** a2, X509** a3, struct stack_st_X509** a4)
{
    QV_CRYPTO(PKCS12_parse, 0, a0, a1, a2, a3, a4);
}

// 0 is also what a wrong password gives.
int PKCS12_verify_mac(PKCS12* a0, const char* a1, int a2) { QV_CRYPTO(PKCS12_verify_mac, 0, a0, a1, a2); }

// Fills a6 bytes at a7. On 0 without the library nothing was written there, so the result must be
// checked before the key is used.
int PKCS5_PBKDF2_HMAC(const char* a0, int a1, const unsigned char* a2, int a3, int a4, const EVP_MD* a5, int a6,
                      unsigned char* a7)
{
    QV_CRYPTO(PKCS5_PBKDF2_HMAC, 0, a0, a1, a2, a3, a4, a5, a6, a7);
}

// On 0 without the library the buffer keeps its old contents; using it as random bytes depends on
// checking for 1.
int RAND_bytes(unsigned char* a0, int a1) { QV_CRYPTO(RAND_bytes, 0, a0, a1); }

int X509_NAME_print_ex(BIO* a0, const X509_NAME* a1, int a2, unsigned long a3)
{
    QV_CRYPTO(X509_NAME_print_ex, 0, a0, a1, a2, a3);
}

void X509_STORE_CTX_free(X509_STORE_CTX* a0) { QV_CRYPTO_LIBERA(X509_STORE_CTX_free, a0); }

// The parameters belong to the context and are not freed apart. Flags and time are set through
// them between X509_STORE_CTX_init and X509_verify_cert.
X509_VERIFY_PARAM* X509_STORE_CTX_get0_param(const X509_STORE_CTX* a0)
{
    QV_CRYPTO(X509_STORE_CTX_get0_param, nullptr, a0);
}

int X509_STORE_CTX_get_error(const X509_STORE_CTX* a0) { QV_CRYPTO(X509_STORE_CTX_get_error, 0, a0); }

// The context borrows store, certificate and chain, so these must outlive it.
int X509_STORE_CTX_init(X509_STORE_CTX* a0, X509_STORE* a1, X509* a2, struct stack_st_X509* a3)
{
    QV_CRYPTO(X509_STORE_CTX_init, 0, a0, a1, a2, a3);
}

X509_STORE_CTX* X509_STORE_CTX_new() { QV_CRYPTO(X509_STORE_CTX_new, nullptr); }

// The store takes its own reference; the caller still frees its certificate.
int X509_STORE_add_cert(X509_STORE* a0, X509* a1) { QV_CRYPTO(X509_STORE_add_cert, 0, a0, a1); }

void X509_STORE_free(X509_STORE* a0) { QV_CRYPTO_LIBERA(X509_STORE_free, a0); }

struct stack_st_X509_OBJECT* X509_STORE_get0_objects(const X509_STORE* a0)
{
    QV_CRYPTO(X509_STORE_get0_objects, nullptr, a0);
}

// CurlMailTransport's addCaFile calls this on the store of curl's context; the 0 given without the
// library makes it report a bad CA file.
int X509_STORE_load_file(X509_STORE* a0, const char* a1) { QV_CRYPTO(X509_STORE_load_file, 0, a0, a1); }

X509_STORE* X509_STORE_new() { QV_CRYPTO(X509_STORE_new, nullptr); }

int X509_VERIFY_PARAM_set_flags(X509_VERIFY_PARAM* a0, unsigned long a1)
{
    QV_CRYPTO(X509_VERIFY_PARAM_set_flags, 0, a0, a1);
}

void X509_VERIFY_PARAM_set_time(X509_VERIFY_PARAM* a0, time_t a1)
{
    QV_CRYPTO_SEM_VALOR(X509_VERIFY_PARAM_set_time, a0, a1);
}

int X509_check_private_key(const X509* a0, const EVP_PKEY* a1) { QV_CRYPTO(X509_check_private_key, 0, a0, a1); }

int X509_digest(const X509* a0, const EVP_MD* a1, unsigned char* a2, unsigned int* a3)
{
    QV_CRYPTO(X509_digest, 0, a0, a1, a2, a3);
}

void X509_free(X509* a0) { QV_CRYPTO_LIBERA(X509_free, a0); }

// Points into the certificate: valid while that lives and not freed on its own. The same holds for
// the other get0 calls and for the issuer and subject names.
const ASN1_TIME* X509_get0_notAfter(const X509* a0) { QV_CRYPTO(X509_get0_notAfter, nullptr, a0); }

const ASN1_TIME* X509_get0_notBefore(const X509* a0) { QV_CRYPTO(X509_get0_notBefore, nullptr, a0); }

EVP_PKEY* X509_get0_pubkey(const X509* a0) { QV_CRYPTO(X509_get0_pubkey, nullptr, a0); }

const ASN1_INTEGER* X509_get0_serialNumber(const X509* a0) { QV_CRYPTO(X509_get0_serialNumber, nullptr, a0); }

// The decoded structure belongs to the caller, who frees it with the function of its type. Null
// can also mean that the extension is not there.
void* X509_get_ext_d2i(const X509* a0, int a1, int* a2, int* a3)
{
    QV_CRYPTO(X509_get_ext_d2i, nullptr, a0, a1, a2, a3);
}

X509_NAME* X509_get_issuer_name(const X509* a0) { QV_CRYPTO(X509_get_issuer_name, nullptr, a0); }

X509_NAME* X509_get_subject_name(const X509* a0) { QV_CRYPTO(X509_get_subject_name, nullptr, a0); }

int X509_up_ref(X509* a0) { QV_CRYPTO(X509_up_ref, 0, a0); }

// 1 means the chain was verified, so the 0 given without the library cannot pass for a valid
// chain.
int X509_verify_cert(X509_STORE_CTX* a0) { QV_CRYPTO(X509_verify_cert, 0, a0); }

// Gives a text instead of null, so a message built from it needs no test.
const char* X509_verify_cert_error_string(long a0) { QV_CRYPTO(X509_verify_cert_error_string, semBiblioteca, a0); }

PKCS12* d2i_PKCS12(PKCS12** a0, const unsigned char** a1, long a2) { QV_CRYPTO(d2i_PKCS12, nullptr, a0, a1, a2); }

PKCS12* d2i_PKCS12_bio(BIO* a0, PKCS12** a1) { QV_CRYPTO(d2i_PKCS12_bio, nullptr, a0, a1); }

// Moves the pointer at a1 past what it read, so callers pass a copy if they need the start again.
X509* d2i_X509(X509** a0, const unsigned char** a1, long a2) { QV_CRYPTO(d2i_X509, nullptr, a0, a1, a2); }

int i2d_PKCS12(const PKCS12* a0, unsigned char** a1) { QV_CRYPTO(i2d_PKCS12, 0, a0, a1); }

// With a null a1 it returns the length alone; otherwise it writes the bytes and returns their
// count.
int i2d_X509(const X509* a0, unsigned char** a1) { QV_CRYPTO(i2d_X509, 0, a0, a1); }

// Making a key and its certificate (the demo shop's supplier and its
// certifying authority).

int ASN1_INTEGER_set_uint64(ASN1_INTEGER* a0, uint64_t a1) { QV_CRYPTO(ASN1_INTEGER_set_uint64, 0, a0, a1); }

// Key generation goes in order: this context, EVP_PKEY_keygen_init, the number of bits, then
// EVP_PKEY_generate. The bits are refused before the init.
EVP_PKEY_CTX* EVP_PKEY_CTX_new_from_name(OSSL_LIB_CTX* a0, const char* a1, const char* a2)
{
    QV_CRYPTO(EVP_PKEY_CTX_new_from_name, nullptr, a0, a1, a2);
}

void EVP_PKEY_CTX_free(EVP_PKEY_CTX* a0) { QV_CRYPTO_LIBERA(EVP_PKEY_CTX_free, a0); }

int EVP_PKEY_CTX_set_rsa_keygen_bits(EVP_PKEY_CTX* a0, int a1)
{
    QV_CRYPTO(EVP_PKEY_CTX_set_rsa_keygen_bits, 0, a0, a1);
}

int EVP_PKEY_generate(EVP_PKEY_CTX* a0, EVP_PKEY** a1) { QV_CRYPTO(EVP_PKEY_generate, 0, a0, a1); }

int EVP_PKEY_keygen_init(EVP_PKEY_CTX* a0) { QV_CRYPTO(EVP_PKEY_keygen_init, 0, a0); }

int PEM_write_bio_X509(BIO* a0, const X509* a1) { QV_CRYPTO(PEM_write_bio_X509, 0, a0, a1); }

// Reads the issuer and subject set by X509V3_set_ctx, so that call comes first. The extension
// belongs to the caller.
X509_EXTENSION* X509V3_EXT_nconf_nid(CONF* a0, X509V3_CTX* a1, int a2, const char* a3)
{
    QV_CRYPTO(X509V3_EXT_nconf_nid, nullptr, a0, a1, a2, a3);
}

void X509V3_set_ctx(X509V3_CTX* a0, X509* a1, X509* a2, X509_REQ* a3, X509_CRL* a4, int a5)
{
    QV_CRYPTO_SEM_VALOR(X509V3_set_ctx, a0, a1, a2, a3, a4, a5);
}

void X509_EXTENSION_free(X509_EXTENSION* a0) { QV_CRYPTO_LIBERA(X509_EXTENSION_free, a0); }

int X509_NAME_add_entry_by_txt(X509_NAME* a0, const char* a1, int a2, const unsigned char* a3, int a4, int a5, int a6)
{
    QV_CRYPTO(X509_NAME_add_entry_by_txt, 0, a0, a1, a2, a3, a4, a5, a6);
}

// Adds a copy, so the caller still frees its own with X509_EXTENSION_free.
int X509_add_ext(X509* a0, X509_EXTENSION* a1, int a2) { QV_CRYPTO(X509_add_ext, 0, a0, a1, a2); }

ASN1_INTEGER* X509_get_serialNumber(X509* a0) { QV_CRYPTO(X509_get_serialNumber, nullptr, a0); }

// Unlike get0, gives a pointer that may be written through: X509_gmtime_adj sets the date in the
// certificate itself.
ASN1_TIME* X509_getm_notAfter(const X509* a0) { QV_CRYPTO(X509_getm_notAfter, nullptr, a0); }

ASN1_TIME* X509_getm_notBefore(const X509* a0) { QV_CRYPTO(X509_getm_notBefore, nullptr, a0); }

// The offset is in seconds from now: 31536000 is 365 days ahead.
ASN1_TIME* X509_gmtime_adj(ASN1_TIME* a0, long a1) { QV_CRYPTO(X509_gmtime_adj, nullptr, a0, a1); }

X509* X509_new() { QV_CRYPTO(X509_new, nullptr); }

int X509_set_issuer_name(X509* a0, const X509_NAME* a1) { QV_CRYPTO(X509_set_issuer_name, 0, a0, a1); }

int X509_set_pubkey(X509* a0, EVP_PKEY* a1) { QV_CRYPTO(X509_set_pubkey, 0, a0, a1); }

// Versions count from 0, so 2 means v3, the one that allows extensions.
int X509_set_version(X509* a0, long a1) { QV_CRYPTO(X509_set_version, 0, a0, a1); }

// Comes after all the fields and extensions are set, since the signature covers them. Success is
// the signature's size, not 1.
int X509_sign(X509* a0, EVP_PKEY* a1, const EVP_MD* a2) { QV_CRYPTO(X509_sign, 0, a0, a1, a2); }

// libssl

long SSL_CTX_ctrl(SSL_CTX* a0, int a1, long a2, void* a3) { QV_SSL(SSL_CTX_ctrl, 0, a0, a1, a2, a3); }

// The store belongs to the context and is not freed by the caller; addCaFile adds its certificates
// to it.
X509_STORE* SSL_CTX_get_cert_store(const SSL_CTX* a0) { QV_SSL(SSL_CTX_get_cert_store, nullptr, a0); }

// The certificate goes in first, so that the key is checked against it here.
int SSL_CTX_use_PrivateKey(SSL_CTX* a0, EVP_PKEY* a1) { QV_SSL(SSL_CTX_use_PrivateKey, 0, a0, a1); }

int SSL_CTX_use_certificate(SSL_CTX* a0, X509* a1) { QV_SSL(SSL_CTX_use_certificate, 0, a0, a1); }

} // extern "C"
