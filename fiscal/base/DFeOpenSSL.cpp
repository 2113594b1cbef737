/*
 * Reads certificates and keys with OpenSSL and uses them to digest, sign and verify streams.
 * PKCS#12 or PEM bytes go through LerPKCS12, a device key through CarregarChaveDoToken, and a
 * public certificate through plain DER decoding; each way ends in FCert (with FPrivKey when there
 * is a key) and in LerDadosCertificadoX509, which fills the certificate data. CalcHash and
 * ValidarHash load the configured certificate on demand when a signature is involved. The two raw
 * handles belong to the object and are freed together by LiberarChaveECertificado before another
 * certificate is read.
 */
#include "fiscal/base/DFeOpenSSL.h"

#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace qvfiscal {

namespace {

constexpr std::size_t kBloco = 32768;

// Leading blanks are skipped and the next ten characters compared, so any kind of PEM block
// matches; empty or all-blank input is not PEM.
bool pareceTextoPem(std::string_view dados)
{
    auto p = dados.find_first_not_of(" \t\r\n");
    return p != std::string_view::npos && dados.substr(p, 10) == "-----BEGIN";
}

// Feeds the stream from its start to the digest in blocks.
void digerirStream(EVP_MD_CTX* ctx, std::istream& s)
{
    // A stream already read to its end keeps its fail bit, and seekg does nothing while that is
    // set.
    s.clear();
    s.seekg(0);
    std::vector<char> buf(kBloco);
    // The last, short block makes read fail but still leaves bytes in gcount. With 40000 bytes the
    // first pass takes 32768 and the second 7232, which the gcount test keeps from being lost.
    while (s.read(buf.data(), static_cast<std::streamsize>(buf.size())) || s.gcount() > 0) {
        if (EVP_DigestUpdate(ctx, buf.data(), static_cast<std::size_t>(s.gcount())) != 1)
            throw EQvDFeException("Erro ao calcular Digest\r\n" + UltimoErroOpenSSL());
        if (s.eof())
            break;
    }
}

// The context returned serves both uses: the caller ends it as a plain digest, or hands it to
// EVP_SignFinal or EVP_VerifyFinal.
MdCtxPtr iniciarDigest(TSSLDgst Digest)
{
    const EVP_MD* md = DigestOpenSSL(Digest);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        throw EQvDFeException("Erro ao carregar Digest: " + NomeDigestOpenSSL(Digest) + "\r\n" + UltimoErroOpenSSL());
    return ctx;
}

std::string imprimirNome(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
    return ConteudoBio(bio.get());
}

} // namespace

// Goes from UTC through a time_t to the machine's time zone. With a zone three hours behind UTC,
// 2025-01-01 02:00 UTC becomes 2024-12-31 23:00, so even the day can change.
TDateTime DataCertificadoLocal(const ASN1_TIME* t)
{
    // ASN1_TIME_to_tm takes a null time as the current time, so an absent date must be caught
    // first.
    if (!t)
        return 0;
    std::tm utc{};
    if (ASN1_TIME_to_tm(t, &utc) != 1)
        return 0;
    std::time_t instante = timegm(&utc);
    std::tm local{};
    localtime_r(&instante, &local);
    DateTimeParts p;
    // std::tm counts years from 1900 and months from 0: 125 and 0 stand for January 2025.
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    return EncodeDateTime(p);
}

// Both fields are gathered in one pass because their order in the extension is not fixed, and a
// CNPJ wins over the CPF wherever it stands. From a field starting "0101198012345678901" the
// fallback returns "12345678901"; a field of eight characters or fewer gives an empty result.
std::string LerCNPJExtensaoOpenSSL(X509* cert)
{
    // This is a decoded copy owned here, so it has to be freed after the loop.
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    if (!names)
        return {};
    std::string cnpj, dadosResponsavel;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, i);
        if (gn->type != GEN_OTHERNAME || !gn->d.otherName->value)
            continue;
        // The last argument asks for the dotted number even when OpenSSL knows a name for the
        // identifier; the comparisons below depend on that form.
        char oid[64];
        OBJ_obj2txt(oid, sizeof oid, gn->d.otherName->type_id, 1);
        const ASN1_TYPE* v = gn->d.otherName->value;
        // ICP-Brasil writes these as OCTET STRING; some authorities use a
        // printable string type.
        if (v->type != V_ASN1_OCTET_STRING && v->type != V_ASN1_PRINTABLESTRING && v->type != V_ASN1_UTF8STRING
            && v->type != V_ASN1_IA5STRING)
            continue;
        const ASN1_STRING* s = v->value.asn1_string;
        // Built with the explicit length, since an ASN.1 string need not end in a zero byte.
        std::string texto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                          static_cast<std::size_t>(ASN1_STRING_length(s)));
        if (std::string(oid) == "2.16.76.1.3.3" && cnpj.empty())
            cnpj = Trim(texto).substr(0, 14);
        else if (std::string(oid) == "2.16.76.1.3.1" && dadosResponsavel.empty())
            dadosResponsavel = texto;
    }
    GENERAL_NAMES_free(names);
    if (!cnpj.empty())
        return cnpj;
    // Birth date (8), then the CPF (11).
    return dadosResponsavel.size() > 8 ? dadosResponsavel.substr(8, 11) : std::string();
}

// Only borrows the certificate; the caller still owns it. It ends by setting the type to A1, so a
// caller with a device key must set A3 afterwards.
void LerDadosCertificadoX509(X509* cert, TDadosCertificado& dados)
{
    const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
    // The serial is turned to hexadecimal from its bytes and not through a number, since it can be
    // longer than the built-in integer types.
    dados.SetNumeroSerie(HexaMaiusculo(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                                        static_cast<std::size_t>(ASN1_STRING_length(serial)))));
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    if (X509_digest(cert, EVP_sha1(), md, &mdLen) == 1)
        dados.SetThumbPrint(HexaMaiusculo(std::string_view(reinterpret_cast<char*>(md), mdLen)));
    dados.SetSubjectName(imprimirNome(X509_get_subject_name(cert)));
    // A CNPJ already present in dados takes precedence over the extension's.
    if (dados.CNPJ().empty())
        dados.SetCNPJ(LerCNPJExtensaoOpenSSL(cert));
    dados.SetDataVenc(DataCertificadoLocal(X509_get0_notAfter(cert)));
    dados.SetDataInicioValidade(DataCertificadoLocal(X509_get0_notBefore(cert)));
    dados.SetIssuerName(imprimirNome(X509_get_issuer_name(cert)));
    // Given a null pointer, i2d_X509 allocates the buffer itself, and it must be released with
    // OPENSSL_free.
    unsigned char* der = nullptr;
    int derLen = i2d_X509(cert, &der);
    if (derLen > 0) {
        dados.SetDERBase64(
            Base64Encode(std::string_view(reinterpret_cast<char*>(der), static_cast<std::size_t>(derLen))));
        OPENSSL_free(der);
    }
    dados.SetTipo(TSSLTipoCertificado::tpcA1);
}

// PEM text and binary PKCS#12 take separate roads to the same result. On false both outputs are
// null, so the caller has nothing to free.
bool LerPKCS12(std::string_view dados, std::string_view senha, X509** cert, EVP_PKEY** key)
{
    // Older PKCS#12 files are often encrypted with algorithms that OpenSSL 3 keeps in its legacy
    // provider, so the providers must be loaded before parsing.
    CarregarProvedoresOpenSSL();
    *cert = nullptr;
    *key = nullptr;
    if (dados.empty())
        return false;
    const SecureString pass(senha); // zero-terminated copy, wiped afterwards
    BioPtr bio(BIO_new_mem_buf(dados.data(), static_cast<int>(dados.size())));
    if (!bio)
        return false;

    if (pareceTextoPem(dados)) {
        X509Ptr c(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        // Rewinding lets the key stand before or after the certificate in the text.
        BIO_reset(bio.get());
        PKeyPtr k(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(pass.data())));
        // A key that does not belong to the certificate is refused here, since it would produce
        // signatures the certificate cannot verify.
        if (!c || !k || X509_check_private_key(c.get(), k.get()) != 1)
            return false;
        *cert = c.release();
        *key = k.release();
        return true;
    }

    Pkcs12Ptr p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12)
        return false;
    // The extra certificates in the file are not kept, but the list must be freed whether the
    // parse succeeds or not.
    STACK_OF(X509)* chain = nullptr;
    const int ok = PKCS12_parse(p12.get(), pass.data(), key, cert, &chain);
    sk_X509_pop_free(chain, X509_free);
    // The parse can succeed without finding a certificate for the key, so the certificate is
    // tested as well.
    if (ok > 0 && *cert)
        return true;
    EVP_PKEY_free(*key);
    X509_free(*cert);
    *key = nullptr;
    *cert = nullptr;
    return false;
}

// Tells a wrong password from bytes that are no PKCS#12 by checking the MAC, without decrypting
// the key. Opening a file reported as Valido can therefore still fail in LerPKCS12. Empty input
// gives NaoEPFX.
TConferenciaPFX ConferirPFX(std::string_view dados, std::string_view senha)
{
    CarregarProvedoresOpenSSL();
    if (pareceTextoPem(dados))
        return TConferenciaPFX::Valido;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.data());
    Pkcs12Ptr p12(dados.empty() ? nullptr : d2i_PKCS12(nullptr, &p, static_cast<long>(dados.size())));
    // A failed decode leaves entries in OpenSSL's error queue, which would otherwise turn up in
    // the message of a later, unrelated error.
    ERR_clear_error();
    if (!p12)
        return TConferenciaPFX::NaoEPFX;
    if (!PKCS12_mac_present(p12.get()))
        return TConferenciaPFX::Valido;
    const SecureString pass(senha);
    // A file made without a password may carry its MAC under "" or under none.
    const bool ok = PKCS12_verify_mac(p12.get(), pass.data(), static_cast<int>(pass.size())) == 1
                    || (senha.empty() && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1);
    ERR_clear_error();
    return ok ? TConferenciaPFX::Valido : TConferenciaPFX::SenhaErrada;
}

// The providers are loaded by reading a certificate (LerPKCS12) and by the
// first digest (DigestOpenSSL), not here: the fiscal components are set up at
// the program's start.
TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { TDFeOpenSSL::Clear(); }

TDFeOpenSSL::~TDFeOpenSSL() { LiberarChaveECertificado(); }

void TDFeOpenSSL::Clear()
{
    TDFeSSLCryptClass::Clear();
    FVersion.clear();
    FOldVersion = false;
}

std::string TDFeOpenSSL::Versao() { return OpenSSLVersion(); }

std::string TDFeOpenSSL::OpenSSLVersion()
{
    OpenSSLOldVersion();
    return OpenSSL_version(OPENSSL_VERSION);
}

// Old means before 1.1.0. The number is padded to nine hexadecimal digits so that each part has a
// fixed place: 0x1000200f becomes "01000200f", read as 1, 0, 2, and is old; 0x30000020 becomes
// "030000020", read as 3, 0, 0, and is not. A filled FVersion marks the answer as already worked
// out, until Clear empties it.
bool TDFeOpenSSL::OpenSSLOldVersion()
{
    if (!FVersion.empty())
        return FOldVersion;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%09lx", OpenSSL_version_num());
    std::string h(hex);
    FVersion = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    const unsigned long partes[] = {std::stoul(h.substr(0, 2), nullptr, 16), std::stoul(h.substr(2, 2), nullptr, 16),
                                    std::stoul(h.substr(4, 2), nullptr, 16)};
    const unsigned long minimo[] = {1, 1, 0};
    FOldVersion = false;
    // The first part that differs decides; equal parts all through mean exactly the minimum, which
    // is not old.
    for (int i = 0; i < 3; ++i) {
        if (partes[i] != minimo[i]) {
            FOldVersion = partes[i] < minimo[i];
            break;
        }
    }
    return FOldVersion;
}

// Can be called repeatedly: OpenSSL's free functions accept null, and the pointers are nulled so
// that the destructor does not free them again.
void TDFeOpenSSL::LiberarChaveECertificado()
{
    FNoDispositivo.reset();
    EVP_PKEY_free(FPrivKey);
    X509_free(FCert);
    FPrivKey = nullptr;
    FCert = nullptr;
}

void TDFeOpenSSL::CarregarCertificadoDeToken()
{
    LiberarChaveECertificado();
    const SecureString pin = FpDFeSSL.Senha();
    // Fills both handles at once; the PIN copy lives only for this call.
    CarregarChaveDoToken(FpDFeSSL.URIPKCS11(), pin.view(), &FCert, &FPrivKey);
    FNoDispositivo = std::make_shared<const ChaveClienteEmDispositivo>(FCert, FPrivKey);
    LerDadosCertificadoX509(FCert, FpDadosCertificado);
    // Must follow LerDadosCertificadoX509, which has just set A1.
    FpDadosCertificado.SetTipo(TSSLTipoCertificado::tpcA3);
}

void TDFeOpenSSL::CarregarPFX(std::string_view dados, std::string_view senha)
{
    LiberarChaveECertificado();
    // Emptied first so that the message below reports this failure and not an older one.
    ERR_clear_error();
    if (!LerPKCS12(dados, senha, &FCert, &FPrivKey))
        throw EQvDFeException("Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\r\n"
                              + UltimoErroOpenSSL());
    LerDadosCertificadoX509(FCert, FpDadosCertificado);
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() { CarregarPFX(FpDFeSSL.DadosPFX().view(), FpDFeSSL.Senha().view()); }

// Leaves FPrivKey null: the certificate can verify signatures, while a request to sign makes
// CalcHash load the configured one. When the text does not decode to a certificate, the former one
// is already gone and none is loaded.
bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64)
{
    DescarregarCertificado();
    const std::string der = Base64Decode(DadosX509Base64);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    FCert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (!FCert) {
        ERR_clear_error();
        return false;
    }
    LerDadosCertificadoX509(FCert, FpDadosCertificado);
    return true;
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina)
{
    MdCtxPtr ctx = iniciarDigest(Digest);
    if (Assina && !FPrivKey)
        CarregarCertificado();
    // Tested again because loading can bring a certificate without its key.
    if (Assina && !FPrivKey)
        throw EQvDFeExceptionNoPrivateKey("Certificado sem Chave Privada: não é possível assinar");
    digerirStream(ctx.get(), AStream);
    if (Assina) {
        // EVP_PKEY_get_size gives the largest signature the key can make, 256 bytes for a 2048-bit
        // RSA key; the string is then cut to the length really written.
        std::string sig(static_cast<std::size_t>(EVP_PKEY_get_size(FPrivKey)), '\0');
        unsigned int len = 0;
        if (EVP_SignFinal(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len, FPrivKey) != 1)
            throw EQvDFeException("Erro ao assinar\r\n" + UltimoErroOpenSSL());
        sig.resize(len);
        return sig;
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    return std::string(reinterpret_cast<char*>(md), len);
}

// Hash must hold raw bytes: a SHA-1 check expects 20 bytes, not the 40 hexadecimal digits.
bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado)
{
    MdCtxPtr ctx = iniciarDigest(Digest);
    if (Assinado && !FCert)
        CarregarCertificado();
    digerirStream(ctx.get(), AStream);
    if (Assinado) {
        // The result is 1 for a match, 0 for a mismatch and can be negative on an error, so it
        // must be compared with 1 and not used as a truth value.
        const int r = EVP_VerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(Hash.data()),
                                      static_cast<unsigned int>(Hash.size()), X509_get0_pubkey(FCert));
        ERR_clear_error();
        return r == 1;
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    // Exactly the digest: a value that merely contains it is not a match.
    return Hash.size() == len && CRYPTO_memcmp(Hash.data(), md, len) == 0;
}

void TDFeOpenSSL::DescarregarCertificado()
{
    LiberarChaveECertificado();
    TDFeSSLCryptClass::DescarregarCertificado();
}

} // namespace qvfiscal
