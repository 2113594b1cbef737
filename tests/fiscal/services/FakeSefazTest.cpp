// The fake tax authority's own checks: XML signatures verified without the
// program's signer, and requests it cannot route.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeStatusServico.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/XmlSignatureCheck.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// The first test alters this document by replacing the exact text <valor>10.00</valor>. If the
// amount changes here and not there, the altered copy equals the signed one and its signature
// verifies.
const std::string kDocumento = "<envTeste xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                               "<infTeste Id=\"ID35260312345678000195\"><valor>10.00</valor></infTeste></envTeste>";

// Signs kDocumento with the certificate in the given PFX. A fresh TDFeSSL is used per call, so the
// certificate of one call cannot carry over into the next.
std::string assinar(const std::string& pfx, const std::string& senha)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(pfx);
    ssl.SetSenha(senha);
    return ssl.Assinar(kDocumento, "envTeste", "infTeste");
}

// Takes envTeste and answers like a status query, so the status service
// reads the outcome.
class ServicoAssinado : public qvtest::FakeSefazService {
public:
    std::string name() const override { return "Assinado"; }
    std::vector<std::string> requestRoots() const override { return {"envTeste"}; }
    std::string answer(const qvtest::FakeSefazRequest&, int cStat, const std::string& motivo) override
    {
        // A cStat of 0 means no rejection, and gives 107 with "Aceito"; motivo is then ignored.
        // Any other code is passed on with its motivo, which is how the signature rejection
        // reaches the client.
        return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>"
               + std::to_string(cStat ? cStat : 107) + "</cStat><xMotivo>" + (cStat ? motivo : "Aceito")
               + "</xMotivo></retConsStatServ>";
    }
};

// A status query that sends a given document instead of consStatServ.
class EnvioDeDocumento : public TNFeStatusServico {
public:
    EnvioDeDocumento(TQvNFe* owner, std::string documento) : TNFeStatusServico(owner), FDocumento(std::move(documento))
    {}

protected:
    // Replaces only the outgoing message. The base class still reads the answer, so
    // ServicoAssinado has to reply with a retConsStatServ.
    void DefinirDadosMsg() override { DadosMsg = FDocumento; }

private:
    std::string FDocumento;
};

} // namespace

TEST(FakeSefaz, ChecksSignaturesWithoutTheProgramsSigner)
{
    const auto& certs = qvtest::TlsTestCertificates::shared();
    const std::string assinado = assinar(certs.clientPfx, certs.clientPfxPassword);
    const std::string alterado = ReplaceAll(assinado, "<valor>10.00</valor>", "<valor>99.00</valor>");
    // Opened with the same password as the first certificate, so both PFX fixtures must share it.
    const std::string outraAC = assinar(certs.clientOtherCaPfx, certs.clientPfxPassword);

    struct Caso {
        const char* nome;
        std::string xml;
        bool presente, valida;
    };
    const Caso casos[] = {
        {"signed", assinado, true, true},
        {"changed after signing", alterado, true, false},
        {"signer of another CA", outraAC, true, false},
        {"unsigned", kDocumento, false, false},
    };
    for (const auto& k : casos) {
        // Presence and validity are checked apart. The document signed under the other CA is
        // unaltered, so its expected failure comes from checking against caPem.
        const auto v = qvtest::checkXmlSignature(k.xml, certs.caPem);
        EXPECT_EQ(v.present, k.presente) << k.nome;
        EXPECT_EQ(v.valid, k.valida) << k.nome << ": " << v.message;
    }

    // Over the wire: a bad signature gets the rejection.
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    fake.addService(std::make_unique<ServicoAssinado>());
    qvtest::NFeTestComponent c(folder, fake.servicesIni());
    c.usarCertificadoDeTeste();

    EnvioDeDocumento bom(&c.nfe, assinado);
    EXPECT_TRUE(bom.Executar()) << bom.Msg;
    EXPECT_TRUE(fake.lastRequest().signatureValid) << fake.lastRequest().signatureMessage;
    EXPECT_EQ(fake.lastRequest().service, "Assinado");

    // The checks on bom must stay above this exchange, because lastRequest() afterwards describes
    // the altered document.
    EnvioDeDocumento ruim(&c.nfe, alterado);
    EXPECT_FALSE(ruim.Executar());
    EXPECT_EQ(ruim.cStat, qvtest::kFakeSignatureRejection);
    EXPECT_EQ(ruim.xMotivo, "Rejeicao: Assinatura difere do calculado");
    EXPECT_TRUE(fake.lastRequest().signaturePresent);
    EXPECT_FALSE(fake.lastRequest().signatureValid);
}

// No service is added to this fake, so nothing claims the root element. The fault surfaces as an
// exception, unlike a rejection, where Executar returns false and cStat can be read.
TEST(FakeSefaz, RequestsNoServiceTakesGetASoapFault)
{
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    qvtest::NFeTestComponent c(folder, fake.servicesIni());
    c.usarCertificadoDeTeste();
    EnvioDeDocumento desconhecido(&c.nfe, "<consDesconhecido versao=\"1.00\"/>");
    EXPECT_THROW(desconhecido.Executar(), EQvDFeException);
    const auto r = fake.lastRequest();
    EXPECT_EQ(r.requestRoot, "consDesconhecido");
    // The root is recorded even though no service took the request, which separates an unrouted
    // request from an unreadable one.
    EXPECT_EQ(r.service, "");
    EXPECT_EQ(r.httpStatus, 500);
}
