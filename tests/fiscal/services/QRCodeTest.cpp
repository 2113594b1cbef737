// NFC-e QR-code addresses of versions 1, 2 and 3, the consultation address
// and the FS-DA contingency key. Expected values were worked out by hand
// from the layout's rules (SHA-1 of the texts, hexadecimal of the parts).
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SslEncoding.h"
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

using namespace qvfiscal;

namespace {

// Addresses are looked up by state, with the _H sections serving taHomologacao. Version 1 uses the
// plain keys, while versions 2 and 3 share the _2.00 key. The bases differ on purpose: the RS one
// for version 2 already ends in "?p=" and the SP one does not, whereas for version 1 it is SP that
// already has a query.
const char* const kServicosRS = "[NFCe_RS_H]\r\n"
                                "URL-QRCode=https://nfce.rs.test/qrcode\r\n"
                                "URL-QRCode_2.00=https://nfce.rs.test/qrcode?p=\r\n"
                                "URL-ConsultaNFCe=https://nfce.rs.test/consulta\r\n"
                                "URL-ConsultaNFCe_2.00=https://nfce.rs.test/consulta/v2\r\n"
                                "[NFCe_SP_H]\r\n"
                                "URL-QRCode=https://nfce.sp.test/qrcode?uf=SP\r\n"
                                "URL-QRCode_2.00=https://nfce.sp.test/nfce/qr\r\n";

const std::string kChaveRS = "43260312345678000195650010000000421123456787";
// The 35th digit, the emission type, is 9 here and 1 in the other keys; the check digit at the end
// changes with it. The note builder sets no emission type of its own, so this digit is what marks
// a note as offline.
const std::string kChaveRSOffLine = "43260312345678000195650010000000429123456782";
const std::string kChaveSP = "35260312345678000195650010000000421123456785";
// The addresses carry the hexadecimal of these Base64 characters, not of the bytes they encode:
// "vqbf" becomes 76716266.
const std::string kDigest = "vqbf4FsqXmgZ6AYE0M5xCJ2QdNc=";

class QRCodeTest : public ::testing::Test {
protected:
    QRCodeTest() : comp(folder, kServicosRS)
    {
        auto& g = comp.nfe.Configuracoes().Geral();
        g.SetModeloDF(moNFCe);
        g.SetCSC("A1B2C3D4E5F6");
        g.SetIdCSC("1");
        // A fixed offset keeps the emission time, and with it the version 1 hash, independent of
        // the machine's time zone.
        auto& fuso = comp.nfe.Configuracoes().WebServices().TimeZoneConf;
        fuso.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
        fuso.SetTimeZone("-03:00");
    }

    // Builds the smallest note the addresses need. The state code comes from the first two digits
    // of the key, so 43 selects the RS addresses and 35 the SP ones without a separate argument.
    // Raw currency units are ten-thousandths: 518000 is 51.80 and 93200 is 9.32.
    static TNFe nota(const std::string& chave, const std::string& destinatario = "")
    {
        TNFe n;
        n.infNFe.ID = "NFe" + chave;
        n.infNFe.Versao = 4.0;
        n.Ide.cUF = std::stoi(chave.substr(0, 2));
        n.Ide.tpAmb = taHomologacao;
        n.Ide.dEmi = EncodeDateTime({2026, 3, 10, 14, 0, 0});
        n.Dest.CNPJCPF = destinatario;
        n.Total.ICMSTot.vNF = Currency::fromRaw(518000);
        n.Total.ICMSTot.vICMS = Currency::fromRaw(93200);
        n.signature.DigestValue = kDigest;
        return n;
    }

    // Must stay declared before comp: members are built in declaration order and destroyed in
    // reverse, so the folder exists when comp is constructed from it and outlives it.
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent comp;
};

} // namespace

TEST_F(QRCodeTest, AddressesOfEachVersionFollowTheLayoutRules)
{
    struct Caso {
        const char* nome;
        TVersaoQrCode versao;
        TNFe nfe;
        std::string esperado;
    };
    // Version 1 strips the consumer's punctuation, leaves out cDest when there is none, and pads
    // the token id to 000001. The hexadecimal letters are upper case for RS and lower case for SP,
    // which changes the hashed text. Version 2 writes the id as plain 1, and offline inserts the
    // day 10, the total and the digest before it. Version 3 online ends after the environment,
    // with neither id nor hash.
    const std::vector<Caso> casos = {
        {"version 1 with a consumer, upper-case state", veqr100, nota(kChaveRS, "123.456.789-09"),
         "https://nfce.rs.test/qrcode?chNFe=" + kChaveRS
             + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=323032362D30332D31305431343A30303A30302D30333A3030"
               "&vNF=51.80&vICMS=9.32&digVal=7671626634467371586D675A36415945304D3578434A3251644E633D"
               "&cIdToken=000001&cHashQRCode=358CD404CE186AFD649DCD0C4140F7C6483B9529"},
        {"version 1 without consumer, lower-case state, base with a query", veqr100, nota(kChaveSP),
         "https://nfce.sp.test/qrcode?uf=SP&chNFe=" + kChaveSP
             + "&nVersao=100&tpAmb=2&dhEmi=323032362d30332d31305431343a30303a30302d30333a3030"
               "&vNF=51.80&vICMS=9.32&digVal=7671626634467371586d675a36415945304d3578434a3251644e633d"
               "&cIdToken=000001&cHashQRCode=48E7FAD2F87A7DD138B2E19FB92148490DECAA35"},
        {"version 2 online", veqr200, nota(kChaveSP),
         "https://nfce.sp.test/nfce/qr?p=" + kChaveSP + "|2|2|1|6E5AEDC0E418BE3407B07C4E00D5029A53B509C5"},
        {"version 2 offline, base already with ?p=", veqr200, nota(kChaveRSOffLine),
         "https://nfce.rs.test/qrcode?p=" + kChaveRSOffLine
             + "|2|2|10|51.80|7671626634467371586D675A36415945304D3578434A3251644E633D|1|"
               "E340B4C2EE5E8C95AB6EF9898C40FE625D9E5624"},
        {"version 3 online", veqr300, nota(kChaveSP), "https://nfce.sp.test/nfce/qr?p=" + kChaveSP + "|3|2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        comp.nfe.Configuracoes().Geral().VersaoQRCode = c.versao;
        EXPECT_EQ(comp.nfe.GetURLQRCode(c.nfe), c.esperado);
    }

    // The explicit-value form: version 3 is written as the pipe form with
    // the CSC hash, version 1 as the query-string form.
    comp.nfe.Configuracoes().Geral().VersaoQRCode = veqr300;
    // With separate values, version 3 still appends the token id and a hash, while the overload
    // taking a note ends at "|3|2" for an online key. The two forms are not interchangeable in
    // this version.
    EXPECT_EQ(comp.nfe.GetURLQRCode(43, taHomologacao, kChaveRS, "", EncodeDateTime({2026, 3, 10, 14, 0, 0}),
                                    Currency::fromRaw(518000), Currency(), kDigest, 4.0),
              "https://nfce.rs.test/qrcode?p=" + kChaveRS + "|3|2|1|F3778978ACE8EEF694DAF54E193922BBA6256071");
    comp.nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
    // For version 1 both overloads must agree, so the expected text is taken from the first table
    // row.
    EXPECT_EQ(comp.nfe.GetURLQRCode(43, taHomologacao, kChaveRS, "12345678909", EncodeDateTime({2026, 3, 10, 14, 0, 0}),
                                    Currency::fromRaw(518000), Currency::fromRaw(93200), kDigest, 4.0),
              casos[0].esperado);
}

TEST_F(QRCodeTest, OfflineVersion3CarriesTheIssuersSignatureOfTheText)
{
    comp.usarCertificadoDeTeste();
    comp.nfe.Configuracoes().Geral().VersaoQRCode = veqr300;
    // With the CSC emptied, the address can still be produced, because offline version 3 relies on
    // the issuer's certificate instead of the shared code.
    comp.nfe.Configuracoes().Geral().SetCSC("");
    const std::string url = comp.nfe.GetURLQRCode(nota(kChaveRSOffLine, "12.345.678/0001-95"));
    const std::string texto = kChaveRSOffLine + "|3|2|10|51.80|1|12345678000195";
    const std::string inicio = "https://nfce.rs.test/qrcode?p=" + texto + "|";
    // ASSERT is needed because the next line cuts the address at this length; a shorter text would
    // make substr throw.
    ASSERT_EQ(url.rfind(inicio, 0), 0u) << url;
    const std::string assinatura = Base64Decode(url.substr(inicio.size()));

    const std::string& pem = qvtest::TlsTestCertificates::shared().client.certPem;
    // The memory BIO reads directly from the PEM string without copying it, so the string must
    // stay alive until the certificate has been parsed.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(cert, nullptr);
    // X509_get_pubkey hands out a reference of its own, which is why the key is freed separately
    // from the certificate.
    EVP_PKEY* chave = X509_get_pubkey(cert);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
    // The signed text ends before the last pipe, so the separator is not covered by the signature.
    // EVP_DigestVerify gives 1 only for a match; 0 and other values mean mismatch or error, hence
    // the comparison with 1.
    const int ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                                    reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(chave);
    X509_free(cert);
    EXPECT_EQ(ok, 1);
}

TEST_F(QRCodeTest, VersionsFollowTheLayoutAndTheConsultationAddressItsVersion)
{
    struct Caso {
        TVersaoQrCode pedida;
        TVersaoDF layout;
        TVersaoQrCode efetiva;
    };
    // The rows with layouts 2.00 and 3.10 give veqr000 whatever was asked for. Under 4.00 an unset
    // version is raised to veqr100 and the others pass unchanged.
    for (const Caso& c : std::vector<Caso>{{veqr200, ve310, veqr000},
                                           {veqr300, ve200, veqr000},
                                           {veqr000, ve400, veqr100},
                                           {veqr100, ve400, veqr100},
                                           {veqr200, ve400, veqr200},
                                           {veqr300, ve400, veqr300}})
        EXPECT_EQ(TQvNFe::AjustarVersaoQRCode(c.pedida, c.layout), c.efetiva);

    comp.nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    EXPECT_EQ(comp.nfe.GetURLConsultaNFCe(43, taHomologacao, 4.0), "https://nfce.rs.test/consulta/v2");
    // Version 2 is still configured, but layout 3.1 does not take it, so the plain address without
    // the version suffix is used.
    EXPECT_EQ(comp.nfe.GetURLConsultaNFCe(43, taHomologacao, 3.1), "https://nfce.rs.test/consulta");

    comp.nfe.Configuracoes().Geral().SetCSC("");
    // Version 2 needs the CSC for its hash, so both overloads throw once it is empty.
    EXPECT_THROW(comp.nfe.GetURLQRCode(nota(kChaveSP)), EQvNFeException);
    EXPECT_THROW(comp.nfe.GetURLQRCode(35, taHomologacao, kChaveSP, "", 0, Currency(), Currency(), kDigest, 4.0),
                 EQvNFeException);
}

TEST_F(QRCodeTest, ContingencyKeyOfEachKindOfNote)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> prepara;
        std::string esperado;
    };
    // The 36 digits split into state (2), emission type (1), CNPJ or CPF (14), total in cents
    // (14), one flag each for ICMS and ST (1 present, 2 absent), day (2) and check digit.
    const std::vector<Caso> casos = {
        {"foreign destination, FS-DA",
         [](TNFe& n) {
             // A foreign destination gives state 99 and fourteen zeros in place of the document,
             // even though a CNPJ is filled in here. The total 12.34 becomes 00000000001234.
             n.Dest.EnderDest.UF = "EX";
             n.Dest.CNPJCPF = "12345678000195";
             n.Ide.tpEmis = teFSDA;
             n.Total.ICMSTot.vNF = Currency::fromRaw(123400);
         },
         "995000000000000000000000000123422101"},
        {"outgoing note, taxes present, half cent to even",
         [](TNFe& n) {
             n.Dest.EnderDest.UF = "RS";
             n.Dest.EnderDest.cMun = 4314902;
             n.Dest.CNPJCPF = "12345678000195";
             // The total is 1234.5650, or 123456.5 cents, which goes to the even 123456; rounding
             // halves up would give 123457.
             n.Total.ICMSTot.vNF = Currency::fromRaw(12345650);
             n.Total.ICMSTot.vICMS = Currency::fromInt(1);
             n.Total.ICMSTot.vST = Currency::fromInt(5);
             n.Ide.dEmi = EncodeDate(2026, 3, 5);
         },
         "430123456780001950000000012345611050"},
        {"incoming note in SVC-AN, CPF, odd half cent up",
         [](TNFe& n) {
             // For an incoming note the state comes from the issuer's address: 3550308 gives 35.
             // The CPF is padded on the left to fourteen digits, 00012345678909.
             n.Ide.tpNF = tnEntrada;
             n.Ide.tpEmis = teSVCAN;
             n.Emit.EnderEmit.cMun = 3550308;
             n.Dest.CNPJCPF = "12345678909";
             // This is 13.5 cents, which becomes 14: the even neighbour is now the upper one.
             n.Total.ICMSTot.vNF = Currency::fromRaw(1350);
         },
         "356000123456789090000000000001422100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        n.Ide.tpNF = tnSaida;
        n.Ide.tpEmis = teNormal;
        n.Ide.dEmi = EncodeDateTime({2026, 3, 10, 14, 0, 0});
        // Runs after the defaults so that a case can override them, as the FS-DA and SVC-AN rows
        // do with the emission type.
        c.prepara(n);
        EXPECT_EQ(TQvNFe::GerarChaveContingencia(n), c.esperado);
    }
}
