// A certificate on an A3 token (a SoftHSM2 token with the key and
// certificate of the test CA's client): the note is signed by the token and
// xmlsec1 checks it; the HTTPS exchange with the stand-in authority, which
// asks for a client certificate, is authenticated by the token; a wrong PIN
// is said.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/base/QvException.h"
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/SoftHsmToken.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

using namespace qvfiscal;
using namespace qvtest;

namespace {

const SoftHsmToken& token()
{
    const TlsTestCertificates& c = TlsTestCertificates::shared();
    return SoftHsmToken::criar(c.client.keyPem, c.client.certPem);
}

class TokenA3 : public ::testing::TestWithParam<TSSLCryptLib> {
protected:
    void SetUp() override
    {
        writeFile(folder.path() / "ca.pem", TlsTestCertificates::shared().caPem);
        ssl.SetSSLCryptLib(GetParam());
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.SetArquivoCAServidor((folder.path() / "ca.pem").string());
    }
    void usarToken(const std::string& pin = SoftHsmToken::kPin)
    {
        ssl.SetURIPKCS11(token().uri);
        ssl.SetSenha(pin);
    }

    TestProgramFolder folder;
    TDFeSSL ssl;
};

TEST_P(TokenA3, TheTokenSignsTheNoteAndXmlsec1ChecksIt)
{
    QV_REQUIRE_TOKEN(token());
    usarToken();
    const std::string assinado = ssl.Assinar(sampleNoteXml(), "NFe", "infNFe");
    EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA3);
    EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
    writeFile(folder.path() / "assinado.xml", assinado);
    const CommandResult r =
        runCommand("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + quoted(folder.path() / "ca.pem") + " "
                   + quoted(folder.path() / "assinado.xml"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

TEST_P(TokenA3, TheAuthorityTakesTheTokenAsTheClientCertificate)
{
    QV_REQUIRE_TOKEN(token());
    for (TSSLHttpLib http : {TSSLHttpLib::httpWinHttp, TSSLHttpLib::httpOpenSSL}) {
        TlsTestServer autoridade; // asks for a client certificate of the test CA
        autoridade.enqueue(scriptedReply(200, "<retConsStatServ/>"));
        ssl.SetSSLHttpLib(http);
        usarToken();
        EXPECT_EQ(ssl.Enviar("<consStatServ/>", autoridade.url("/ws"), "urn:acao"), "<retConsStatServ/>");
        ASSERT_EQ(autoridade.requests().size(), 1u);
        EXPECT_NE(autoridade.requests()[0].clientSubject.find("12345678000195"), std::string::npos);
    }
}

// A token stays logged in for the rest of the process once a PIN opened it:
// a plain test, run before the parameterised ones, sees the first login.
TEST(TokenA3Login, AWrongPinIsSaid)
{
    QV_REQUIRE_TOKEN(token());
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetURIPKCS11(token().uri);
    ssl.SetSenha("9999");
    const std::string msg = messageOf([&] { ssl.CarregarCertificado(); });
    EXPECT_NE(msg.find("PIN errado"), std::string::npos) << msg;
    EXPECT_FALSE(ssl.CertificadoLido());
    // Told apart from any other failure: the caller must not try it again.
    EXPECT_THROW(ssl.CarregarCertificado(), EQvPINRecusado);
}

TEST_P(TokenA3, AnObjectNotOnTheTokenIsSaid)
{
    QV_REQUIRE_TOKEN(token());
    ssl.SetURIPKCS11("pkcs11:token=LOJA;object=outro?module-path=" + std::string(SoftHsmToken::kModulo));
    ssl.SetSenha(SoftHsmToken::kPin);
    EXPECT_NE(messageOf([&] { ssl.CarregarCertificado(); }).find("Token/cartão (A3)"), std::string::npos);
}

// The program's own back-ends: OpenSSL, and the store's that the NFC-e uses.
INSTANTIATE_TEST_SUITE_P(Backends, TokenA3, ::testing::Values(TSSLCryptLib::cryOpenSSL, TSSLCryptLib::cryWinCrypt));

TEST(URIPKCS11, PartsTheEngineTakes)
{
    EXPECT_TRUE(EhURIPKCS11("PKCS11:token=A"));
    EXPECT_FALSE(EhURIPKCS11("/home/loja/certificado.pfx"));
    EXPECT_FALSE(EhURIPKCS11("pkcs11:"));
    const URIPKCS11 u =
        LerURIPKCS11("pkcs11:token=LOJA;object=nfe;type=private?pin-source=x&module-path=/usr/lib/a/b.so");
    EXPECT_EQ(u.objeto, "pkcs11:token=LOJA;object=nfe");
    EXPECT_EQ(u.modulo, "/usr/lib/a/b.so");
    EXPECT_EQ(LerURIPKCS11("pkcs11:id=%01").objeto, "pkcs11:id=%01");
    EXPECT_EQ(LerURIPKCS11("pkcs11:id=%01").modulo, "");
}

} // namespace
