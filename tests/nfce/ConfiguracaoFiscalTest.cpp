// The set-up of the NFC-e and NF-e components from the shop's settings:
// TLS choice, libraries, environment, state, certificate, the note
// collection and the options of their print-outs.
#include "core/EInOutError.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/PinDoTokenA3.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "tests/nfce/FiscalShopFixture.h"
#include "tests/support/SoftHsmToken.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace qvfiscal;
using qvtest::TlsTestCertificates;

namespace {

class FiscalComponents : public qvtest::FiscalShop {
protected:
    // The program's print-outs, registered before the data module links
    // its components to them.
    static void SetUpTestSuite() { InstalarImpressosFiscais(); }
    static const qvtest::TestCertificate& filial()
    {
        static const qvtest::TestCertificate c =
            qvtest::ac().issue(qvtest::icpBrasilCompany("FILIAL TESTE LTDA", "99888777000100"));
        return c;
    }
    // The fiscal data module made again, as a new run of the program would.
    void refazerModuloFiscal()
    {
        SetDmfiscal(nullptr);
        dmfiscal_.reset();
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
        dmfiscal().DataModuleCreate();
    }
    void conf(const char* campo, int valor)
    {
        DataSet& t = dmfiscal().tblconf_nf;
        t.First();
        t.Edit();
        t.FieldByName(campo).SetAsInteger(valor);
        t.Post();
    }
    void ambos()
    {
        ConfigurarNFCe();
        ConfigurarNFe();
    }
};

TEST_P(FiscalComponents, TlsChoiceByItemInBothComponents)
{
    const struct {
        int item;
        TSSLType tipo;
    } casos[] = {{7, TSSLType::LT_TLSv1_3},
                 {6, TSSLType::LT_SSHv2},
                 {-1, TSSLType::LT_all},
                 {9, TSSLType::LT_all},
                 {5, TSSLType::LT_TLSv1_2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        setPath("NFCE_NFE_TLS_Protocolo", c.item);
        ambos();
        for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
            EXPECT_EQ(n->Configuracoes().WebServices().SSLType(), c.tipo);
            EXPECT_EQ(n->SSL().SSLType(), c.tipo);
        }
    }
}

TEST_P(FiscalComponents, LibrariesFollowTheLibraryPresetAndTheXmlSignatureSetting)
{
    conf("SSLLib", 4); // libWinCrypt
    conf("SSLCryptLib", 1); // cryOpenSSL, replaced by the preset
    conf("SSLXmlSignLib", 4); // xsLibXml2
    ambos();
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        const TGeralConf& g = n->Configuracoes().Geral();
        EXPECT_EQ(g.SSLLib(), TSSLLib::libWinCrypt);
        EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
        EXPECT_EQ(g.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
        EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    }
    EXPECT_EQ(dmfiscal().nfe().SSL().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    // A value outside the enumeration sets nothing: the other two settings
    // rule, which is the custom library.
    conf("SSLLib", 17);
    conf("SSLXmlSignLib", 3); // xsMsXmlCapicom: libxml2 signs in its place
    ambos();
    const TGeralConf& g = dmfiscal().nfe().Configuracoes().Geral();
    EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
    EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(g.SSLHttpLib(), TSSLHttpLib::httpIndy);
    EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(dmfiscal().nfe().SSL().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
}

// The CAPICOM presets name a Windows XML signature with no back-end here:
// their encryption and HTTP hold, libxml2 signs, and the note is built
// again and again without the preset's refusal reaching the caller.
TEST_P(FiscalComponents, CapicomPresetsKeepTheirEncryptionAndHttpAndSignWithLibxml2)
{
    const struct {
        int preset;
        TSSLHttpLib http;
    } casos[] = {{2, TSSLHttpLib::httpWinINet}, {3, TSSLHttpLib::httpIndy}};
    for (const auto& c : casos) {
        conf("SSLLib", c.preset);
        conf("SSLCryptLib", 1); // cryOpenSSL, replaced by the preset
        conf("SSLHttpLib", 3); // httpOpenSSL, replaced by the preset
        conf("SSLXmlSignLib", 3); // xsMsXmlCapicom: libxml2 signs in its place
        ambos();
        ambos();
        for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
            const TGeralConf& g = n->Configuracoes().Geral();
            EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryCapicom) << c.preset;
            EXPECT_EQ(g.SSLHttpLib(), c.http) << c.preset;
            EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2) << c.preset;
            EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom) << c.preset;
            EXPECT_EQ(n->SSL().SSLCryptLib(), TSSLCryptLib::cryCapicom) << c.preset;
            EXPECT_EQ(n->SSL().SSLHttpLib(), c.http) << c.preset;
            EXPECT_EQ(n->SSL().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2) << c.preset;
        }
    }
}

// The CSC is given to the component again whenever its stored text, its key
// file or what the component holds changed; a key file others may read stops
// the set-up as on the first note.
TEST_P(FiscalComponents, TheCscFollowsItsStoredTextTheKeyFileAndTheComponent)
{
    TGeralConfNFe& geral = dmfiscal().nfce().Configuracoes().Geral();
    setConfignf("nfce_token", SecretStore::protect("CSC-UM", SecretKey::Shop));
    ConfigurarNFCe();
    EXPECT_EQ(geral.CSC(), "CSC-UM");
    geral.SetCSC("OUTRO");
    ConfigurarNFCe();
    EXPECT_EQ(geral.CSC(), "CSC-UM");
    setConfignf("nfce_token", SecretStore::protect("CSC-DOIS", SecretKey::Shop));
    ConfigurarNFCe();
    EXPECT_EQ(geral.CSC(), "CSC-DOIS");
    setConfignf("nfce_token", "CSC-EM-CLARO");
    ConfigurarNFCe();
    EXPECT_EQ(geral.CSC(), "CSC-EM-CLARO");

    setConfignf("nfce_token", SecretStore::protect("CSC-TRES", SecretKey::Shop));
    ConfigurarNFCe();
    QFile chave(SecretStore::keyFile(SecretKey::Shop));
    ASSERT_TRUE(chave.setPermissions(chave.permissions() | QFileDevice::ReadOther));
    EXPECT_THROW(ConfigurarNFCe(), EInOutError);
    ASSERT_TRUE(chave.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ConfigurarNFCe();
    EXPECT_EQ(geral.CSC(), "CSC-TRES");
}

// What the set-up knows of the CSC it gave lives with the component: a
// data module made again, as often as not where the last one was, gives its
// new component the stored CSC on its first set-up.
TEST_P(FiscalComponents, ARemadeComponentIsGivenTheCscOnItsFirstSetUp)
{
    setConfignf("nfce_token", SecretStore::protect("CSC-UM", SecretKey::Shop));
    ConfigurarNFCe();
    for (int vez = 0; vez < 2; ++vez) {
        refazerModuloFiscal();
        const TGeralConfNFe& geral = dmfiscal().nfce().Configuracoes().Geral();
        EXPECT_TRUE(geral.CSC().empty());
        ConfigurarNFCe();
        EXPECT_EQ(geral.CSC(), "CSC-UM") << vez;
    }
}

TEST_P(FiscalComponents, EnvironmentStateNumbersFoldersAndModels)
{
    setConfignf("operacao", QVariant());
    conf("TimeOut", 30000);
    conf("Tentativas", 7);
    setConfignf("nfce_id_token", "000001");
    setConfignf("nfce_token", SecretStore::protect("CSC-SEGREDO", SecretKey::Shop));
    ambos();
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        EXPECT_EQ(n->Configuracoes().WebServices().Ambiente, taHomologacao);
        EXPECT_EQ(n->Configuracoes().WebServices().UF(), "SP");
        EXPECT_EQ(n->Configuracoes().WebServices().TimeOut(), 30000);
        EXPECT_EQ(n->Configuracoes().WebServices().Tentativas(), 7);
    }
    TConfiguracoesNFe& nfce = dmfiscal().nfce().Configuracoes();
    EXPECT_EQ(nfce.Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(nfce.Geral().CSC(), "CSC-SEGREDO");
    EXPECT_EQ(nfce.Geral().IdCSC(), "000001");
    EXPECT_EQ(nfce.Arquivos().PathNFe, ProgramFolder::file("xml/nfce").toStdString());
    EXPECT_EQ(nfce.WebServices().TimeZoneConf.ModoDeteccao(), TTimeZoneModoDeteccao::tzLeg);
    TConfiguracoesNFe& nfe = dmfiscal().nfe().Configuracoes();
    EXPECT_EQ(nfe.Geral().ModeloDF(), moNFe);
    EXPECT_TRUE(nfe.Geral().CSC().empty());
    EXPECT_EQ(nfe.Arquivos().PathSchemas(), ProgramFolder::file("schemas").toStdString() + "/");

    // Production, and a state that is no state keeps the last one.
    setConfignf("operacao", 1);
    dm().dbdados.Exec("update sistema set uf='XX'");
    ambos();
    EXPECT_EQ(dmfiscal().nfe().Configuracoes().WebServices().Ambiente, taProducao);
    EXPECT_EQ(dmfiscal().nfe().Configuracoes().WebServices().UF(), "SP");
}

TEST_P(FiscalComponents, TheCallEmptiesTheNoteCollection)
{
    dmfiscal().nfe().NotasFiscais().Add();
    dmfiscal().nfce().NotasFiscais().Add();
    ambos();
    EXPECT_EQ(dmfiscal().nfe().NotasFiscais().Count(), 0);
    EXPECT_EQ(dmfiscal().nfce().NotasFiscais().Count(), 0);
}

TEST_P(FiscalComponents, CertificateWithAndWithoutPassword)
{
    ambos(); // the fixture's PFX has no password
    pfx("senha.pfx", "s3nh'a");
    setConfignf("serie", ProgramFolder::file("senha.pfx"));
    setConfignf("senha", SecretStore::protect("s3nh'a", SecretKey::Shop));
    EXPECT_NO_THROW(ambos());
    setConfignf("senha", SecretStore::protect("errada", SecretKey::Shop));
    EXPECT_ANY_THROW(ConfigurarNFe());
    EXPECT_ANY_THROW(ConfigurarNFCe());
}

// The certificate is read and decrypted on the first set-up of a component
// and again only when its file changed (touched, or another certificate
// written in it) or the component holds a certificate loaded by another
// road; a component made again reads it whatever the one before it, likely
// at the same address, had read.
TEST_P(FiscalComponents, TheCertificateIsReadAgainOnlyWhenTheComponentOrItsFileChanged)
{
    namespace fs = std::filesystem;
    const fs::path arquivo = ProgramFolder::file("loja.pfx").toStdString();
    const std::string bytesDaFilial = filial().pkcs12("");
    // A mark on what the last read found, which the next read writes over.
    const auto lidoDeNovo = [](TQvNFe& n) {
        n.SSL().DadosCertificado().SetRazaoSocial("MARCA");
        ConfigurarNFCe();
        return n.SSL().DadosCertificado().RazaoSocial() != "MARCA";
    };
    TQvNFe* nfce = &dmfiscal().nfce();
    ConfigurarNFCe();
    EXPECT_EQ(nfce->SSL().CertCNPJ(), "11222333000181");
    EXPECT_FALSE(lidoDeNovo(*nfce));

    fs::last_write_time(arquivo, fs::last_write_time(arquivo) - std::chrono::hours(1));
    EXPECT_TRUE(lidoDeNovo(*nfce)) << "touched";
    EXPECT_FALSE(lidoDeNovo(*nfce));

    pfx("loja.pfx", "", filial());
    ConfigurarNFCe();
    EXPECT_EQ(nfce->SSL().CertCNPJ(), "99888777000100") << "another certificate in the file";

    pfx("loja.pfx", "");
    ConfigurarNFCe();
    nfce->SSL().SetDadosPFX(bytesDaFilial);
    nfce->SSL().CarregarCertificado();
    ConfigurarNFCe();
    EXPECT_EQ(nfce->SSL().CertCNPJ(), "11222333000181") << "loaded by another road";

    // A remade component that, before its first set-up, names the same file
    // in its settings and holds another certificate.
    for (int vez = 0; vez < 2; ++vez) {
        refazerModuloFiscal();
        nfce = &dmfiscal().nfce();
        nfce->Configuracoes().Certificados().SetArquivoPFX(arquivo.string());
        nfce->SSL().SetDadosPFX(bytesDaFilial);
        nfce->SSL().CarregarCertificado();
        ConfigurarNFCe();
        EXPECT_EQ(nfce->SSL().CertCNPJ(), "11222333000181") << "remade " << vez;
    }
}

// "confnf.xml" keeps the numbers in integer fields, so text reaches the
// set-up only as an empty field: it is no whole number either.
TEST_P(FiscalComponents, TimeOutThatIsNoWholeNumberRaisesAfterTheEarlierSteps)
{
    conf("SSLLib", 4); // libWinCrypt
    conf("Tentativas", 9);
    DataSet& t = dmfiscal().tblconf_nf;
    t.First();
    t.Edit();
    t.FieldByName("TimeOut").Clear();
    t.Post();
    dm().dbdados.Exec("update sistema set uf='MG'");
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        n->NotasFiscais().Add();
        n->Configuracoes().WebServices().SetUF("RS");
    }
    EXPECT_ANY_THROW(ConfigurarNFCe());
    EXPECT_ANY_THROW(ConfigurarNFe());
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        EXPECT_EQ(n->NotasFiscais().Count(), 0);
        EXPECT_EQ(n->Configuracoes().Geral().SSLLib(), TSSLLib::libWinCrypt);
        EXPECT_EQ(n->Configuracoes().WebServices().Tentativas(), 9);
        EXPECT_EQ(n->Configuracoes().WebServices().UF(), "RS"); // a later step
    }
}

TEST_P(FiscalComponents, SerialNumberLoadsFromTheCertificateStore)
{
    ASSERT_TRUE(QDir().mkpath(ProgramFolder::file("certificados")));
    pfx("certificados/filial.pfx", "", filial());
    pfx("certificados/loja.pfx", "");
    conf("SSLLib", 4); // libWinCrypt: the certificate store
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()})
        n->Configuracoes().Certificados().SetPastaCertificados(ProgramFolder::file("certificados").toStdString());
    setConfignf("serie", QString::fromStdString(loja().serialHex()));
    ambos();
    for (TQvNFe* n : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        EXPECT_EQ(n->SSL().CertNumeroSerie(), loja().serialHex());
        EXPECT_EQ(n->SSL().CertCNPJ(), "11222333000181");
    }
    setConfignf("serie", "DEADBEEF"); // in no file of the store
    EXPECT_ANY_THROW(ConfigurarNFCe());
    EXPECT_ANY_THROW(ConfigurarNFe());
}

TEST_P(FiscalComponents, NFCePrintOutTakesTheTitleFolderTypeAndAnExistingLogo)
{
    TQvDFeDANFeReport* danfece = dmfiscal().danfece();
    ASSERT_NE(danfece, nullptr);
    EXPECT_EQ(dmfiscal().nfce().DANFE(), danfece);
    danfece->SetTipoDANFE(tiRetrato);
    danfece->ImprimeNomeFantasia = false;
    danfece->Logo = "anterior";
    setPath("NFCE_Pasta_Arquivo_LOGO", ProgramFolder::file("falta.png"));
    ConfigurarNFCe();
    EXPECT_EQ(danfece->Sistema, "Quorvel");
    EXPECT_EQ(danfece->TipoDANFE(), tiNFCe);
    EXPECT_TRUE(danfece->ImprimeNomeFantasia);
    EXPECT_EQ(danfece->PathPDF(), ProgramFolder::file("xml/nfce/").toStdString());
    EXPECT_EQ(danfece->Logo, "anterior"); // no such file: kept

    QFile logo(ProgramFolder::file("logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("png");
    logo.close();
    setPath("NFCE_Pasta_Arquivo_LOGO", "logo.png"); // relative: the program folder's
    ConfigurarNFCe();
    EXPECT_EQ(danfece->Logo, ProgramFolder::file("logo.png").toStdString());
}

TEST_P(FiscalComponents, NFePrintOutMarginsLayoutImagesAndEan)
{
    TQvNFeDANFeRL* danfe = dmfiscal().danfe();
    ASSERT_NE(danfe, nullptr);
    EXPECT_EQ(dmfiscal().nfe().DANFE(), danfe);
    dm().dbdados.Exec("update sistema set email='loja@exemplo.com.br'");
    for (const char* nome : {"logo.bmp", "marca.bmp"}) {
        QFile f(ProgramFolder::file(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bmp");
    }
    setPath("NFe_Pasta_Logo", ProgramFolder::file("logo.bmp"));
    setPath("NFe_Pasta_Marca_Agua", ProgramFolder::file("marca.bmp"));
    danfe->LogoemCima = true;
    const struct {
        double esquerda, direita;
        int modelo;
        double esperadaEsquerda, esperadaDireita;
        TQvTipoImpressao tipo;
    } casos[] = {
        {5, 7.25, 0, 5, 7.25, tiRetrato},
        {0, 0, 1, 3.5, 3.5, tiPaisagem}, // 0 after 5: back to 3.5 mm
        {-2, 4, 2, 3.5, 4, tiSimplificado},
        {6, -1, 3, 6, 3.5, tiNFCe}, // no such layout: the NFC-e type stays
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        setPath("NFE_Margem_Esquerda", c.esquerda);
        setPath("NFE_Margem_Direita", c.direita);
        setPath("NFe_DANFE_Modelo", c.modelo);
        danfe->SetTipoDANFE(tiPaisagem);
        danfe->SetExibeEAN(true);
        ConfigurarNFe();
        EXPECT_DOUBLE_EQ(danfe->MargemEsquerda, c.esperadaEsquerda);
        EXPECT_DOUBLE_EQ(danfe->MargemDireita, c.esperadaDireita);
        EXPECT_EQ(danfe->TipoDANFE(), c.tipo);
        EXPECT_FALSE(danfe->ExibeEAN());
    }
    EXPECT_EQ(danfe->Sistema, "Quorvel");
    EXPECT_FALSE(danfe->LogoemCima);
    EXPECT_EQ(danfe->Email, "loja@exemplo.com.br");
    EXPECT_EQ(danfe->PathPDF(), ProgramFolder::file("xml/nfe/").toStdString());
    EXPECT_EQ(danfe->Logo, ProgramFolder::file("logo.bmp").toStdString());
    EXPECT_EQ(danfe->MarcadAgua, ProgramFolder::file("marca.bmp").toStdString());

    // Files that are gone leave the images as they were.
    QFile::remove(ProgramFolder::file("logo.bmp"));
    setPath("NFe_Pasta_Marca_Agua", QString());
    ConfigurarNFe();
    EXPECT_EQ(danfe->Logo, ProgramFolder::file("logo.bmp").toStdString());
    EXPECT_EQ(danfe->MarcadAgua, ProgramFolder::file("marca.bmp").toStdString());
}

// A token locks after a few wrong PINs: a stored PIN the token refuses is
// asked for once; a typed one it takes is stored instead, and when it
// refuses that too the stored PIN is never tried again (not at the next
// sale, not at the next start) until the settings store another.
TEST_P(FiscalComponents, AWrongTokenPinIsAskedForOnceThenNeverTriedAgain)
{
    const QString uri = QStringLiteral("pkcs11:token=LOJA;object=nfe");
    QStringList tentados;
    const auto entrar = [&tentados](const QString& pin) {
        tentados << pin;
        if (pin != QLatin1String("1234"))
            throw EQvPINRecusado("Token/cartão (A3): PIN errado");
    };
    const auto guardada = [] { return ConfignfSettings(::dm().dbdados).get(ConfignfField::senha); };
    const auto entra = [&](const QVariant& digitado, bool* recusado = nullptr) {
        DialogResponderScope dialogos([&digitado](DialogRequest& r) { r.answer = digitado; });
        try {
            EntrarNoTokenA3(uri, guardada(), entrar);
        } catch (const EQvPINRecusado& e) {
            if (recusado)
                *recusado = true;
            EXPECT_NE(std::string(e.what()).find("não será tentado outra vez"), std::string::npos) << e.what();
        }
        return dialogos.seen().size();
    };
    struct Caso {
        const char* nome;
        QVariant digitado; // invalid: the operator gives up
        QStringList tentados;
        bool recusado;
    };
    const Caso casos[] = {
        {"typed right", QStringLiteral("1234"), {"9999", "1234"}, false},
        {"typed wrong", QStringLiteral("0000"), {"9999", "0000"}, true},
        {"none typed", QVariant(), {"9999"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        setConfignf("senha", SecretStore::protect(QStringLiteral("9999"), SecretKey::Shop));
        tentados.clear();
        bool recusado = false;
        EXPECT_EQ(entra(c.digitado, &recusado), 1u) << "asked once";
        EXPECT_EQ(tentados, c.tentados);
        EXPECT_EQ(recusado, c.recusado);
        // The next sale or start.
        tentados.clear();
        recusado = false;
        EXPECT_EQ(entra(QStringLiteral("1234"), &recusado), 0u);
        EXPECT_EQ(recusado, c.recusado);
        if (c.recusado) {
            EXPECT_TRUE(tentados.isEmpty()) << "the token is not touched";
            EXPECT_TRUE(PinDoTokenA3Recusado(uri, guardada()));
        } else {
            // The typed PIN is the stored one now, kept encrypted.
            EXPECT_EQ(tentados, QStringList{"1234"});
            EXPECT_TRUE(guardada().startsWith(SecretStore::kShopMarker));
            EXPECT_EQ(SecretStore::reveal(guardada()), "1234");
        }
    }
    // Another PIN stored by the settings is tried.
    setConfignf("senha", SecretStore::protect(QStringLiteral("1234"), SecretKey::Shop));
    tentados.clear();
    EXPECT_EQ(entra(QVariant()), 0u);
    EXPECT_EQ(tentados, QStringList{"1234"});

    // A failure that is no refused PIN (no such token) is passed on as it is
    // and asks nothing.
    tentados.clear();
    setConfignf("senha", SecretStore::protect(QStringLiteral("9999"), SecretKey::Shop));
    DialogResponderScope dialogos;
    EXPECT_THROW(EntrarNoTokenA3(uri, guardada(), [](const QString&) { throw EQvDFeException("sem token"); }),
                 EQvDFeException);
    EXPECT_TRUE(dialogos.seen().empty());
    EXPECT_FALSE(PinDoTokenA3Recusado(uri, guardada()));
}

// The same through the shop's own set-up and a token: refused twice, the
// set-up stops, saying so, and the next one stops at once without asking.
TEST_P(FiscalComponents, TheSetUpWithARefusedTokenPinStopsAndSaysSo)
{
    const qvtest::SoftHsmToken& token = qvtest::SoftHsmToken::criar(TlsTestCertificates::shared().client.keyPem,
                                                                    TlsTestCertificates::shared().client.certPem);
    QV_REQUIRE_TOKEN(token);
    setConfignf("serie", QString::fromStdString(token.uri));
    setConfignf("senha", SecretStore::protect(QStringLiteral("9999"), SecretKey::Shop));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        DialogResponderScope dialogos([](DialogRequest& r) { r.answer = QStringLiteral("0000"); });
        try {
            ConfigurarNFCe();
            ADD_FAILURE() << "no error";
        } catch (const EQvPINRecusado& e) {
            EXPECT_NE(std::string(e.what()).find("informe o PIN correto nas configurações"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(dialogos.names(), vez == 0 ? QStringList{"PinDoTokenA3"} : QStringList{});
        EXPECT_FALSE(dmfiscal().nfce().SSL().CertificadoLido());
    }
}

QV_INSTANTIATE_BOTH_ENGINES(FiscalComponents);

} // namespace
