// Whose certificate signed a document: only one that chains to the roots
// given, names the issuer's CNPJ root (or CPF) and was valid when the
// document was signed is the issuer's.
#include "fiscal/base/SignatarioDocumento.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace qvfiscal;
using namespace qvtest;

namespace {

constexpr const char* kEmitente = "11222333000181";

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

} // namespace
