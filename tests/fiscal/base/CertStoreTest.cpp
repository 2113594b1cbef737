// The certificate store: a folder of PKCS#12 files, listed, chosen by
// serial number or through the picker the user interface supplies.
#include "fiscal/base/DFeCertStore.h"
#include "fiscal/base/DFeSSL.h"
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/support/SampleNoteXml.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// Fills a temporary folder with five files and points one facade at it; the tests then list the
// folder, load from it by serial number or picker, and sign with what was loaded. SetUp leaves the
// facade with a folder and a password but no certificate, so each test decides how one gets in.
// The PFX test builds its own facades for both store back-ends and takes just the certificates
// from the fixture. The last test stands outside the fixture and checks how the default folder
// path is put together.
class CertStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three of these five files should be listed. outra.P12 tries an upper-case extension and
        // the legacy format at once, sem-senha.pfx has an empty password although the facade holds
        // kSenhaPfx, and senha-diferente.pfx would add a fourth entry if it opened.
        writeFile(folder / "store" / "empresa.pfx", empresaCertificate().pkcs12(kSenhaPfx));
        writeFile(folder / "store" / "outra.P12", outra.pkcs12(kSenhaPfx, Pkcs12Format::Legacy));
        writeFile(folder / "store" / "sem-senha.pfx", semSenha.pkcs12(""));
        writeFile(folder / "store" / "senha-diferente.pfx", outra.pkcs12("outra senha"));
        writeFile(folder / "store" / "leia-me.txt", "not a certificate");
        ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.SetPastaCertificados((folder / "store").string());
        ssl.SetSenha(kSenhaPfx);
    }

    TestProgramFolder folder;
    // Members are built before SetUp runs, so SetUp can already export these two.
    TestCertificate outra = testCa().issue(icpBrasilCompany("OUTRA EMPRESA SA", "99888777000100"));
    TestCertificate semSenha = testCa().issue(icpBrasilCompany("TERCEIRA LTDA", "11222333000262"));
    TDFeSSL ssl;
};

TEST_F(CertStore, ListsTheCertificatesThatOpen)
{
    ssl.LerCertificadosStore();
    const TListaCertificados& lista = ssl.ListaCertificados();
    // ASSERT, because the loop below indexes three entries and must not run on a shorter list.
    ASSERT_EQ(lista.Count(), 3); // the file with another password and the text file are left out
    struct Row {
        const TestCertificate* cert;
        const char* cnpj;
        const char* razao;
    } rows[] = {
        {&empresaCertificate(), "11222333000181", "EMPRESA TESTE LTDA"},
        {&outra, "99888777000100", "OUTRA EMPRESA SA"},
        {&semSenha, "11222333000262", "TERCEIRA LTDA"},
    };
    // Rows are compared by position, so the list has to come out in file-name order: empresa,
    // outra, sem-senha.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lista[i].NumeroSerie(), rows[i].cert->serialHex()) << i;
        EXPECT_EQ(lista[i].CNPJ(), rows[i].cnpj) << i;
        EXPECT_EQ(lista[i].RazaoSocial(), rows[i].razao) << i;
        EXPECT_EQ(lista[i].Certificadora(), "AC QUORVEL TESTE") << i;
        EXPECT_GT(lista[i].DataVenc(), 0) << i;
        // Listing leaves the type unknown; the next test loads one of these same certificates and
        // then gets tpcA1.
        EXPECT_EQ(lista[i].Tipo(), TSSLTipoCertificado::tpcDesconhecido) << i;
    }
}

TEST_F(CertStore, LoadsBySerialNumberAndSigns)
{
    // The serial goes in as lower case with a space after its fourth digit and must still find the
    // file. substr(4) needs at least four digits.
    std::string serie = outra.serialHex();
    std::transform(serie.begin(), serie.end(), serie.begin(), [](unsigned char c) { return std::tolower(c); });
    ssl.SetNumeroSerie(serie.substr(0, 4) + " " + serie.substr(4));
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertCNPJ(), "99888777000100");
    EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA1);
    EXPECT_EQ(ssl.SSLCryptClass().GetCertPFXData().view(), readFile(folder / "store" / "outra.P12"));

    // Signing shows that the private key came along with the certificate. The signer's data is
    // read after the check of the signature.
    const std::string assinado = ssl.Assinar(sampleNoteXml(1, "99888777000100"), "NFe", "infNFe");
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    EXPECT_EQ(ssl.DadosCertificadoAssinatura().CNPJ(), "99888777000100");

    ssl.SetNumeroSerie("DEADBEEF");
    EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }), "Certificado Série: \"DEADBEEF\", não encontrado!");
    // The serial is still DEADBEEF, yet the message is now about the folder: opening the store
    // comes before searching it.
    ssl.SetPastaCertificados((folder / "nada").string());
    EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }),
              "TDFeWinCrypt. Erro ao abrir StoreName: My Location: 2 (pasta " + (folder / "nada").string() + ")");
}

// A PKCS#12 file that holds the certificate without its key.
std::string pkcs12SemChave(const TestCertificate& c, const std::string& senha)
{
    // Going through PEM gives this function its own X509 to free. The memory BIO reads from pem
    // without copying it, so pem must outlive bio.
    const std::string pem = c.certificatePem();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    // The null key is what leaves the private key out; the zeros select OpenSSL's default
    // algorithms and iteration counts.
    PKCS12* p12 = PKCS12_create(senha.c_str(), "sem chave", nullptr, x, nullptr, 0, 0, 0, 0, 0);
    unsigned char* der = nullptr;
    // With der null on entry, OpenSSL allocates the buffer, which OPENSSL_free must release. A
    // negative length means failure and ends as an empty string.
    const int len = i2d_PKCS12(p12, &der);
    std::string out(reinterpret_cast<const char*>(der), static_cast<std::size_t>(len > 0 ? len : 0));
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(x);
    BIO_free(bio);
    return out;
}

TEST_F(CertStore, PfxBytesAreCheckedBeforeLoading)
{
    const std::string naoEncontrado =
        "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.";
    struct Row {
        const char* nome;
        std::string pfx;
        std::string senha;
        std::string erro; // empty: loads
        std::string cnpj;
    } rows[] = {
        {"not a PFX", "<html/>", kSenhaPfx, "PFXDataToCertContextWinApi: DadosPFX informado não são válidos", ""},
        {"wrong password", empresaCertificate().pkcs12(kSenhaPfx), "outra senha",
         "PFXDataToCertContextWinApi: Senha informada está errada", ""},
        {"no private key", pkcs12SemChave(outra, kSenhaPfx), kSenhaPfx, naoEncontrado, ""},
        {"legacy file", outra.pkcs12(kSenhaPfx, Pkcs12Format::Legacy), kSenhaPfx, "", "99888777000100"},
        {"no password", semSenha.pkcs12(""), "", "", "11222333000262"},
    };
    // Both back-ends must give the same texts. One facade runs through all the rows, so each row
    // also shows that nothing is left from the one before: the legacy file loads right after three
    // failures.
    for (auto lib : {TSSLCryptLib::cryWinCrypt, TSSLCryptLib::cryCapicom}) {
        TDFeSSL s;
        s.SetSSLCryptLib(lib);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.nome) + " " + s.SSLCryptClass().ClassName());
            s.SetDadosPFX(r.pfx);
            s.SetSenha(r.senha);
            EXPECT_EQ(messageOf([&] { s.CarregarCertificado(); }), r.erro.empty() ? "(no exception)" : r.erro);
            EXPECT_EQ(s.CertificadoLido(), r.erro.empty());
            // The certificate properties load on demand, so asking for the CNPJ after a failed row
            // would try the load again.
            if (r.erro.empty()) {
                EXPECT_EQ(s.CertCNPJ(), r.cnpj);
            }
        }
    }
}

TEST_F(CertStore, PickerChoosesOrCancels)
{
    EXPECT_EQ(messageOf([&] { ssl.SelecionarCertificado(); }), "Seleção de Certificado não disponível neste programa");

    int vistos = 0;
    // The default picker belongs to the class, not to ssl, and holds the local vistos by
    // reference. It must be cleared before the test ends, or it would outlive vistos.
    TDFeSSL::DefinirSeletorCertificadoPadrao([&](const TListaCertificados& lista) {
        vistos = lista.Count();
        return lista[1].NumeroSerie();
    });
    EXPECT_EQ(ssl.SelecionarCertificado(), outra.serialHex());
    EXPECT_EQ(vistos, 3);
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.NumeroSerie(), outra.serialHex());
    EXPECT_EQ(ssl.CertRazaoSocial(), "OUTRA EMPRESA SA");

    // The facade's own picker wins over the default, which is still set. An empty answer means
    // cancelled: nothing is returned, and the certificate loaded just before is gone too.
    ssl.SetSeletorCertificado([](const TListaCertificados&) { return std::string(); });
    EXPECT_EQ(ssl.SelecionarCertificado(), "");
    EXPECT_FALSE(ssl.CertificadoLido());
    TDFeSSL::DefinirSeletorCertificadoPadrao(nullptr);
}

TEST(CertStoreFolderDefault, FollowsLocationAndStoreName)
{
    // Must be set before the folder is asked for; the value then stays in the environment of the
    // whole test process.
    setenv("XDG_DATA_HOME", "/home/caixa/.dados", 1);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
    auto& store = dynamic_cast<TDFeCertStore&>(ssl.SSLCryptClass());
    EXPECT_EQ(store.PastaStore(), "/home/caixa/.dados/quorvel/certificados/My");
    // The machine location does not use XDG_DATA_HOME, and the store name becomes the last folder:
    // "Loja" in place of the default "My".
    ssl.SetStoreLocation(TSSLStoreLocation::slLocalMachine);
    ssl.SetStoreName("Loja");
    EXPECT_EQ(store.PastaStore(), "/etc/quorvel/certificados/Loja");
}

} // namespace
