// Whose certificate signed a document: only one that chains to the roots
// given, names the issuer's CNPJ root (or CPF) and was valid when the
// document was signed is the issuer's.
#include "fiscal/base/CadeiaICPBrasil.h"
#include "fiscal/base/SignatarioDocumento.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qvfiscal;
using namespace qvtest;

namespace {

constexpr const char* kEmitente = "11222333000181";

struct LiberaX509 {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, LiberaX509>;

void sk_X509_free_fn(STACK_OF(X509) * s) { sk_X509_free(s); }

// The certificates of the chain the program carries, in its order.
std::vector<X509Ptr> certificadosDaCadeia()
{
    std::vector<X509Ptr> lista;
    const std::string& pem = CadeiaICPBrasil();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
        lista.emplace_back(x);
    BIO_free(bio);
    ERR_clear_error();
    return lista;
}

std::string sha256(X509* c)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(c, EVP_sha256(), md, &n);
    static const char* hexa = "0123456789ABCDEF";
    std::string s;
    for (unsigned int i = 0; i < n; ++i) {
        s += hexa[md[i] >> 4];
        s += hexa[md[i] & 15];
    }
    return s;
}

std::string nome(X509* c)
{
    char texto[512] = "";
    X509_NAME_oneline(X509_get_subject_name(c), texto, sizeof texto);
    return texto;
}

TEST(Signatario, OnlyAnIcpBrasilCertificateOfTheIssuerIsTheIssuers)
{
    const TestCertificateAuthority raiz("AC RAIZ TESTE ICP-BRASIL", -5L * 365 * 86400);
    const TestCertificateAuthority estranha("AC QUE O PROGRAMA NAO CONHECE");
    TestProgramFolder pasta;
    const std::string raizes = (pasta / "raizes.pem").string();
    writeFile(raizes, raiz.certificate().certificatePem());

    // A producer's note: the holder's CPF, no CNPJ.
    const CertificateOptions pessoa = icpBrasilCompany("FULANO DE TAL", "");
    CertificateOptions vencido = icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente);
    vencido.notBeforeSeconds = -3L * 365 * 86400;
    vencido.notAfterSeconds = -365L * 86400;
    const std::time_t agora = std::time(nullptr);

    const struct {
        const char* nome;
        std::string der;
        const char* emitente;
        std::int64_t momento;
        TSituacaoSignatario situacao;
        const char* motivo; // a part of the reason
    } casos[] = {
        {"the issuer's, from the roots", raiz.issue(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente)).certificateDer(),
         "11.222.333/0001-81", agora, TSituacaoSignatario::Confirmado, ""},
        {"the head office's for a branch",
         raiz.issue(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente)).certificateDer(), "11222333000262", agora,
         TSituacaoSignatario::Confirmado, ""},
        {"a person's for its CPF", raiz.issue(pessoa).certificateDer(), "111.444.777-35", 0,
         TSituacaoSignatario::Confirmado, ""},
        {"self-signed, naming another company",
         selfSignedCertificate(icpBrasilCompany("OUTRA EMPRESA LTDA", "11444777000161")).certificateDer(), kEmitente,
         agora, TSituacaoSignatario::Recusado, "outro CNPJ (11444777000161)"},
        {"self-signed, naming the issuer",
         selfSignedCertificate(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente)).certificateDer(), kEmitente, agora,
         TSituacaoSignatario::Recusado, "ICP-Brasil"},
        // A real authority newer than the roots, or a made-up one: only the
        // tax authority can tell.
        {"from an authority outside the roots",
         estranha.issue(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente)).certificateDer(), kEmitente, agora,
         TSituacaoSignatario::NaoVerificado, "não conhece"},
        {"the issuer's, expired when signed", raiz.issue(vencido).certificateDer(), kEmitente, agora,
         TSituacaoSignatario::Recusado, "vencido"},
        {"the issuer's, signed while it was valid", raiz.issue(vencido).certificateDer(), kEmitente,
         agora - 2L * 365 * 86400, TSituacaoSignatario::Confirmado, ""},
        {"no certificate at all", "not a certificate", kEmitente, agora, TSituacaoSignatario::Recusado, "legível"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TSignatario s = VerificarSignatario(c.der, c.emitente, c.momento, {raizes, false});
        EXPECT_EQ(s.situacao, c.situacao) << s.motivo;
        EXPECT_NE(s.motivo.find(c.motivo), std::string::npos) << s.motivo;
        EXPECT_EQ(s.motivo.empty(), c.situacao == TSituacaoSignatario::Confirmado) << s.motivo;
    }
}

// Without the roots a certificate naming another company is still refused;
// one naming the issuer cannot be judged.
TEST(Signatario, WithoutTheRootsOnlyTheAuthorityCanTell)
{
    const TestCertificateAuthority raiz("AC RAIZ TESTE ICP-BRASIL");
    TestProgramFolder pasta;
    const std::string vazio = (pasta / "vazio.pem").string();
    writeFile(vazio, "");
    for (const std::string& raizes : {std::string(), (pasta / "nao-existe.pem").string(), vazio}) {
        SCOPED_TRACE(raizes);
        const TSignatario doEmitente =
            VerificarSignatario(raiz.issue(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente)).certificateDer(),
                                kEmitente, 0, {raizes, false});
        EXPECT_EQ(doEmitente.situacao, TSituacaoSignatario::NaoVerificado);
        EXPECT_FALSE(doEmitente.motivo.empty());
        const TSignatario deOutra = VerificarSignatario(
            selfSignedCertificate(icpBrasilCompany("OUTRA EMPRESA LTDA", "11444777000161")).certificateDer(), kEmitente,
            0, {raizes, false});
        EXPECT_EQ(deOutra.situacao, TSituacaoSignatario::Recusado);
    }
}

// The chain the program carries is the ICP-Brasil's: its self-signed roots
// are exactly the five in force, by the SHA-256 fingerprints the ITI
// publishes (v5, v6, v10, v11, v12), and every other certificate of it (the
// 167 authorities of the ITI's archive of 2026-06-25) chains to them.
TEST(CadeiaDoPrograma, ItsRootsAreThePublishedOnesAndEveryAuthorityChainsToThem)
{
    const std::set<std::string> pins = {
        "CAA53FC6091C6951887C976E378F6EF89AA6377C55D97B6475422B71ED7E9B17", // v5
        "3BDB9B509352F1D3D71C2BF64D9A38A4E6CEBDA27809D77F7AC476CBDE6E314A", // v6
        "6E0BFF069A26994C15DE2C4888CC54AF84882E5495B7FBF66BE9CCFFEC7489F6", // v10
        "1406710058180FA4081AAB3F246F1702429C552A11FA3143B84C88CB3AB8E5E7", // v11
        "D8478E37CE19C690CF657381E68FE600E4E1A042536830F06847E03E554C4B01", // v12
    };
    const std::vector<X509Ptr> cadeia = certificadosDaCadeia();
    ASSERT_EQ(cadeia.size(), 172u);
    EXPECT_EQ(CertificadosDaCadeiaICPBrasil(), 172);
    std::set<std::string> raizes;
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> confiaveis(X509_STORE_new(), X509_STORE_free);
    const std::unique_ptr<STACK_OF(X509), decltype(&sk_X509_free_fn)> intermediarias(sk_X509_new_null(),
                                                                                     sk_X509_free_fn);
    for (const X509Ptr& c : cadeia) {
        if (X509_NAME_cmp(X509_get_subject_name(c.get()), X509_get_issuer_name(c.get())) == 0) {
            raizes.insert(sha256(c.get()));
            X509_STORE_add_cert(confiaveis.get(), c.get());
        } else {
            sk_X509_push(intermediarias.get(), c.get());
        }
    }
    EXPECT_EQ(raizes, pins);
    // On the day the archive's copy was checked (the chain's own dates, not
    // the machine's).
    const std::time_t dia = 1797552000; // 2026-12-18 00:00 UTC
    for (int i = 0; i < sk_X509_num(intermediarias.get()); ++i) {
        X509* c = sk_X509_value(intermediarias.get(), i);
        const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                                  X509_STORE_CTX_free);
        ASSERT_EQ(X509_STORE_CTX_init(ctx.get(), confiaveis.get(), c, intermediarias.get()), 1);
        X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(ctx.get()), dia);
        EXPECT_EQ(X509_verify_cert(ctx.get()), 1)
            << nome(c) << ": " << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
    }
}

// Suppliers' signatures are judged by that chain: a certificate naming a
// real ICP-Brasil authority as its issuer (its name and key identifier) but
// signed with another key is refused, not taken for that authority's.
TEST(CadeiaDoPrograma, ACertificateClaimingARealAuthorityButSignedByAnotherIsRefused)
{
    const std::vector<X509Ptr> cadeia = certificadosDaCadeia();
    X509* autoridade = nullptr;
    for (const X509Ptr& c : cadeia)
        if (X509_NAME_cmp(X509_get_subject_name(c.get()), X509_get_issuer_name(c.get())) != 0
            && X509_get0_subject_key_id(c.get()) && X509_check_ca(c.get())) {
            autoridade = c.get();
            break;
        }
    ASSERT_NE(autoridade, nullptr);
    const TestCertificateAuthority outra("AC QUALQUER");
    const TestCertificate certificado = outra.issue(icpBrasilCompany("EMPRESA TESTE LTDA", kEmitente));
    X509* x = certificado.x509();
    X509_set_issuer_name(x, X509_get_subject_name(autoridade));
    X509_EXTENSION_free(X509_delete_ext(x, X509_get_ext_by_NID(x, NID_authority_key_identifier, -1)));
    AUTHORITY_KEYID* aki = AUTHORITY_KEYID_new();
    aki->keyid = ASN1_OCTET_STRING_dup(X509_get0_subject_key_id(autoridade));
    X509_add1_ext_i2d(x, NID_authority_key_identifier, aki, 0, X509V3_ADD_DEFAULT);
    AUTHORITY_KEYID_free(aki);
    ASSERT_GT(X509_sign(x, certificado.key(), EVP_sha256()), 0);

    const TSignatario s = VerificarSignatario(certificado.certificateDer(), kEmitente, std::time(nullptr), {{}, true});
    EXPECT_EQ(s.situacao, TSituacaoSignatario::Recusado) << s.motivo;
    EXPECT_NE(s.motivo.find("ICP-Brasil"), std::string::npos) << s.motivo;
}

} // namespace
