// Certificates: data derived from the names, loading from PFX (modern and
// legacy), PEM and files, the source rules of the facade, validity dates,
// the ICP-Brasil fields and the download cache.
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SslEncoding.h"
#include "tests/fiscal/base/SslTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// Drives the certificate side of the TDFeSSL facade, mostly over the OpenSSL back-end, with
// certificates issued at run time by testCa(). The order runs roughly from the inside out: the
// plain data holder, the functions that read an X509, loading through the facade and its source
// rules, and last the download with its cache file. The setters name a source and a password;
// CarregarCertificado, or a property that loads on demand, then does the reading. Failures are
// compared as message texts through messageOf. FakeDownloadSSL answers HTTPGet from memory, so the
// download tests need no server.
TEST(DadosCertificado, DerivesHolderCnpjAndAuthorityFromTheNames)
{
    struct Row {
        const char* subject;
        const char* razao;
        const char* cnpj;
    } rows[] = {
        {"C=BR, O=ICP-Brasil, OU=RFB e-CNPJ A1, CN=EMPRESA TESTE LTDA:11222333000181, L=SAO PAULO",
         "EMPRESA TESTE LTDA", "11222333000181"},
        {"CN=FULANO DE TAL:11144477735", "FULANO DE TAL", "11144477735"},
        {"CN=EMPRESA SEM DOCUMENTO, O=ICP-Brasil", "EMPRESA SEM DOCUMENTO", ""},
        {"CN=EMPRESA COM DIGITO ERRADO:11222333000182, O=X", "EMPRESA COM DIGITO ERRADO", ""},
        {"O=ICP-Brasil, OU=Sem nome comum", "", ""},
    };
    // The name is the CN up to the colon and the number is what follows it, kept only if its check
    // digits hold: 11222333000181 is taken, while 11222333000182 leaves the CNPJ empty but still
    // gives the name. An 11-digit CPF lands in the same field, and without a CN both stay empty.
    for (const auto& r : rows) {
        TDadosCertificado d;
        d.SetSubjectName(r.subject);
        EXPECT_EQ(d.RazaoSocial(), r.razao) << r.subject;
        EXPECT_EQ(d.CNPJ(), r.cnpj) << r.subject;
    }

    struct IssuerRow {
        const char* issuer;
        const char* certificadora;
    } issuers[] = {
        {"C=BR, O=ICP-Brasil, CN=AC QUORVEL TESTE RFB v5", "AC QUORVEL TESTE"},
        {"C=BR, CN=AC SIMPLES, O=ICP-Brasil", "AC SIMPLES"},
        {"C=BR, O=ICP-Brasil", ""},
    };
    // The authority is the issuer's CN without its RFB ending: "AC QUORVEL TESTE RFB v5" becomes
    // "AC QUORVEL TESTE". A CN without that ending is taken whole, wherever it stands in the name.
    for (const auto& r : issuers) {
        TDadosCertificado d;
        d.SetIssuerName(r.issuer);
        EXPECT_EQ(d.Certificadora(), r.certificadora) << r.issuer;
    }
}

TEST(DadosCertificado, ClearKeepsThumbprintAndStartOfValidity)
{
    TDadosCertificado d;
    d.SetThumbPrint("AB");
    d.SetDataInicioValidade(100);
    d.SetDataVenc(200);
    d.SetSubjectName("CN=X:11222333000181");
    d.SetTipo(TSSLTipoCertificado::tpcA1);
    // Clear resets the end date, the CNPJ and the type but not the thumbprint and the start date,
    // so an object used again carries those two over until they are set anew.
    d.Clear();
    EXPECT_EQ(d.ThumbPrint(), "AB");
    EXPECT_EQ(d.DataInicioValidade(), 100);
    EXPECT_EQ(d.DataVenc(), 0);
    EXPECT_EQ(d.CNPJ(), "");
    EXPECT_EQ(d.Tipo(), TSSLTipoCertificado::tpcDesconhecido);
}

TEST(CertificadoOpenSSL, LoadsModernLegacyAndPemWithTheirData)
{
    const TestCertificate& cert = empresaCertificate();
    // Certificate and encrypted key in one text. It goes in through SetDadosPFX like the PKCS#12
    // bytes, so the loader has to tell the formats apart by content.
    const std::string pem = cert.certificatePem() + cert.privateKeyPem(kSenhaPfx);
    struct Row {
        const char* name;
        std::string dados;
    } rows[] = {
        {"modern PKCS#12", cert.pkcs12(kSenhaPfx, Pkcs12Format::Modern, &testCa().certificate())},
        {"legacy PKCS#12", cert.pkcs12(kSenhaPfx, Pkcs12Format::Legacy)},
        {"PEM with encrypted key", pem},
    };
    // OpenSSL keeps the ciphers of old PKCS#12 files in a separate legacy provider; without it the
    // second row could not be opened.
    EXPECT_TRUE(ProvedorLegadoCarregado());
    for (const auto& r : rows) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetDadosPFX(r.dados);
        ssl.SetSenha(kSenhaPfx);
        ASSERT_NO_THROW(ssl.CarregarCertificado()) << r.name;
        EXPECT_TRUE(ssl.CertificadoLido()) << r.name;
        const TDadosCertificado& d = ssl.DadosCertificado();
        EXPECT_EQ(d.NumeroSerie(), cert.serialHex()) << r.name;
        EXPECT_NE(d.SubjectName().find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << d.SubjectName();
        EXPECT_EQ(d.RazaoSocial(), "EMPRESA TESTE LTDA") << r.name;
        EXPECT_EQ(d.CNPJ(), "11222333000181") << r.name;
        EXPECT_EQ(d.Certificadora(), "AC QUORVEL TESTE") << r.name;
        EXPECT_EQ(d.Tipo(), TSSLTipoCertificado::tpcA1) << r.name;
        EXPECT_EQ(d.DERBase64(), Base64Encode(cert.certificateDer())) << r.name;
        // The thumbprint is the SHA-1 of the certificate's DER bytes, in the text form CalcHash
        // gives by default.
        EXPECT_EQ(d.ThumbPrint(), ssl.CalcHash(cert.certificateDer(), TSSLDgst::dgstSHA1)) << r.name;
        EXPECT_GT(d.DataVenc(), d.DataInicioValidade()) << r.name;
    }
}

TEST(CertificadoOpenSSL, WrongPasswordSaysSoWithOpenSslErrorOnTheNextLine)
{
    TDFeSSL ssl;
    configurarFacade(ssl);
    // Only the password is changed from a setup that otherwise loads, so the failure can come from
    // nothing else.
    ssl.SetSenha("outra senha");
    const std::string msg = messageOf([&] { ssl.CarregarCertificado(); });
    // rfind with position 0 finds the text only at the very start, which makes this a prefix test.
    // What follows "Error: " is OpenSSL's own wording and is left out of the comparison.
    EXPECT_EQ(msg.rfind("Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\r\nError: ", 0), 0u)
        << msg;
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(CertificadoOpenSSL, CnpjOrCpfFromTheIcpBrasilFieldsWhenTheSubjectHasNone)
{
    CertificateOptions semCnpjNoNome = icpBrasilCompany("EMPRESA TESTE LTDA", kCnpjEmpresa);
    // Relies on the CN being the last entry of the subject that icpBrasilCompany builds. If
    // another entry came last, the CN with its number would remain and the extension would never
    // be needed.
    semCnpjNoNome.subject.back() = {"CN", "EMPRESA TESTE LTDA"};
    CertificateOptions soCpf = semCnpjNoNome;
    soCpf.cnpj.clear();
    struct Row {
        const char* name;
        CertificateOptions options;
        const char* expected;
    } rows[] = {
        {"CNPJ field", semCnpjNoNome, "11222333000181"},
        {"responsible person's CPF", soCpf, "11144477735"},
    };
    // soCpf is a copy of the first row's options with just the CNPJ cleared, so the first
    // certificate holds the CPF too and shows that the CNPJ wins when both are there.
    for (const auto& r : rows) {
        TestCertificate c = testCa().issue(r.options);
        EXPECT_EQ(LerCNPJExtensaoOpenSSL(c.x509()), r.expected) << r.name;
        TDadosCertificado d;
        LerDadosCertificadoX509(c.x509(), d);
        EXPECT_EQ(d.CNPJ(), r.expected) << r.name;
        EXPECT_EQ(d.RazaoSocial(), "EMPRESA TESTE LTDA") << r.name;
    }
}

TEST(CertificadoOpenSSL, ValidityDatesFollowRfc5280AndBecomeLocalTime)
{
    // In a POSIX TZ value the offset is what must be added to local time to reach UTC, hence a
    // positive 3 for UTC-3. tzset makes the C library read it again, and it stays set for later
    // tests in the process.
    setenv("TZ", "<-03>3", 1); // UTC-3 all year
    tzset();
    struct Row {
        const char* asn1;
        const char* local;
    } rows[] = {
        {"251231235959Z", "2025-12-31T20:59:59"}, {"491231235959Z", "2049-12-31T20:59:59"}, // UTCTime 00-49: 20xx
        {"500101000000Z", "1949-12-31T21:00:00"}, // UTCTime 50-99: 19xx
        {"990615120000Z", "1999-06-15T09:00:00"}, {"20510101000000Z", "2050-12-31T21:00:00"}, // GeneralizedTime
    };
    // Three hours come off each time, which can change the year: 500101000000Z is midnight on 1
    // January 1950 and becomes 21:00 on 31 December 1949. The last value has a four-digit year, so
    // ASN1_TIME_set_string stores it as GeneralizedTime.
    for (const auto& r : rows) {
        ASN1_TIME* t = ASN1_TIME_new();
        ASSERT_EQ(ASN1_TIME_set_string(t, r.asn1), 1) << r.asn1;
        EXPECT_EQ(FormatIsoDateTime(DataCertificadoLocal(t)), r.local) << r.asn1;
        ASN1_TIME_free(t);
    }
    // A missing date gives 0 and is not an error.
    EXPECT_EQ(DataCertificadoLocal(nullptr), 0);

    // Takes the same dates through a whole certificate: notAfter must reach DataVenc and notBefore
    // DataInicioValidade, both already in local time.
    CertificateOptions o = icpBrasilCompany("EMPRESA TESTE LTDA", kCnpjEmpresa);
    o.notBefore = "500101000000Z";
    o.notAfter = "251231235959Z";
    TestCertificate c = testCa().issue(o);
    TDadosCertificado d;
    LerDadosCertificadoX509(c.x509(), d);
    EXPECT_EQ(FormatIsoDateTime(d.DataVenc()), "2025-12-31T20:59:59");
    EXPECT_EQ(FormatIsoDateTime(d.DataInicioValidade()), "1949-12-31T21:00:00");
}

TEST(CertificadoOpenSSL, PublicCertificateLoadsWithoutKey)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_TRUE(ssl.CarregarCertificadoPublico(Base64Encode(empresaCertificate().certificateDer())));
    EXPECT_EQ(ssl.DadosCertificado().CNPJ(), "11222333000181");
    auto& openssl = dynamic_cast<TDFeOpenSSL&>(ssl.SSLCryptClass());
    EXPECT_NE(openssl.Certificado(), nullptr);
    // No key came with it, so a certificate loaded this way cannot sign.
    EXPECT_EQ(openssl.ChavePrivada(), nullptr);
    // Bad input is reported by the return value and not by an exception, both for empty text and
    // for valid Base64 whose bytes are no certificate.
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(Base64Encode("not a certificate")));
}

TEST(FacadeCertificado, SourceSettersFollowTheirRules)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");

    // File and URL are the one pair of sources seen here to stand together; the steps below show
    // other sources displacing each other.
    ssl.SetArquivoPFX("/tmp/a.pfx");
    ssl.SetURLPFX("https://example.invalid/a.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/a.pfx"); // the download's cache file stays
    // Spaces are dropped and letters raised, so " 0a 1b Cc " is kept as "0A1BCC". Naming a serial
    // number also clears both the file and the URL.
    ssl.SetNumeroSerie(" 0a 1b Cc ");
    EXPECT_EQ(ssl.NumeroSerie(), "0A1BCC");
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    EXPECT_EQ(ssl.URLPFX(), "");
    // Bytes displace the serial number, and the file name set next displaces the bytes.
    ssl.SetDadosPFX("bytes");
    EXPECT_EQ(ssl.NumeroSerie(), "");
    ssl.SetArquivoPFX("/tmp/b.pfx");
    EXPECT_TRUE(ssl.DadosPFX().empty());

    ssl.SetSenha("abc");
    EXPECT_EQ(ssl.Senha().view(), "abc");
    ssl.SetSenha("");
    EXPECT_TRUE(ssl.Senha().empty());
}

TEST(FacadeCertificado, FileSourceEndsAsBytesAndPasswordChangeUnloads)
{
    TestProgramFolder folder;
    const auto arquivo = folder / "certificado.pfx";
    writeFile(arquivo, empresaCertificate().pkcs12(kSenhaPfx));

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    // The setter takes a path that does not exist; the error comes only when the load tries to
    // read it.
    ssl.SetArquivoPFX((folder / "faltando.pfx").string());
    EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }),
              "Arquivo: " + (folder / "faltando.pfx").string() + " não encontrado");

    ssl.SetArquivoPFX(arquivo.string());
    ssl.SetSenha(kSenhaPfx);
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    // Once loaded, the file name is cleared and the file's bytes take its place as the source, so
    // a later load no longer needs the file on disk.
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    EXPECT_EQ(ssl.DadosPFX().view(), readFile(arquivo));

    ssl.SetSenha(kSenhaPfx); // same password: stays loaded
    EXPECT_TRUE(ssl.CertificadoLido());
    // A different password unloads at once, before any load has tried it.
    ssl.SetSenha("x");
    EXPECT_FALSE(ssl.CertificadoLido());
    // The properties load on demand.
    ssl.SetSenha(kSenhaPfx);
    // No load is called here: reading the property loads the certificate again from the bytes kept
    // since the first load.
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_TRUE(ssl.CertificadoLido());
}

// The origin a caller loads a certificate with stands beside that
// certificate only: whatever lets it go drops the origin, and a load that
// fails or is given none leaves none, also when the back-end itself unloads.
TEST(FacadeCertificado, TheOriginStaysOnlyWithTheCertificateLoadedWithIt)
{
    const std::string der = Base64Encode(empresaCertificate().certificateDer());
    // Common start for all the cases below. The ASSERT inside needs a function returning void, and
    // on failure it leaves this lambda only, not the test.
    const auto carregado = [](TDFeSSL& ssl) {
        configurarFacade(ssl);
        ssl.CarregarCertificado("arquivo|selo");
        ASSERT_EQ(ssl.OrigemCertificado(), "arquivo|selo");
    };
    {
        // The calls here let nothing go, so the origin must survive them, including the reading of
        // a property and a digest.
        TDFeSSL ssl;
        carregado(ssl);
        ssl.SetSenha(kSenhaPfx); // the same password
        ssl.SetArquivoPFX(""); // no source named: nothing let go
        EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
        EXPECT_FALSE(ssl.CalcHash("texto", TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true).empty());
        EXPECT_EQ(ssl.OrigemCertificado(), "arquivo|selo");
    }

    // Each entry gets a fresh facade with a certificate and its origin, does one thing, and must
    // leave the origin empty. The DadosPFX entry uses the same certificate in another container:
    // naming new bytes is enough to drop the origin, even if the company does not change.
    const struct {
        const char* via;
        std::function<void(TDFeSSL&)> soltar;
    } vias[] = {
        {"ArquivoPFX", [](TDFeSSL& s) { s.SetArquivoPFX("/tmp/outro.pfx"); }},
        {"DadosPFX", [](TDFeSSL& s) { s.SetDadosPFX(empresaCertificate().pkcs12(kSenhaPfx, Pkcs12Format::Legacy)); }},
        {"URLPFX", [](TDFeSSL& s) { s.SetURLPFX("https://certificados.example.invalid/a.pfx"); }},
        {"NumeroSerie", [](TDFeSSL& s) { s.SetNumeroSerie("0A1B"); }},
        {"URIPKCS11", [](TDFeSSL& s) { s.SetURIPKCS11("pkcs11:token=loja;object=chave"); }},
        {"Senha", [](TDFeSSL& s) { s.SetSenha("outra senha"); }},
        {"DescarregarCertificado", [](TDFeSSL& s) { s.DescarregarCertificado(); }},
        {"another back-end", [](TDFeSSL& s) { s.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt); }},
        {"Clear", [](TDFeSSL& s) { s.Clear(); }},
        {"a public certificate", [&](TDFeSSL& s) { EXPECT_TRUE(s.CarregarCertificadoPublico(der)); }},
        {"a load without origin",
         [](TDFeSSL& s) {
             // This load succeeds from the source already set, yet the old origin goes, because it
             // belongs to the earlier load.
             s.CarregarCertificado();
             EXPECT_TRUE(s.CertificadoLido());
         }},
        {"a failed load",
         [](TDFeSSL& s) {
             // Changing the password already drops the first origin, so what this entry really
             // shows is that "outro|selo" is not kept when its load fails.
             s.SetSenha("outra senha");
             EXPECT_ANY_THROW(s.CarregarCertificado("outro|selo"));
             EXPECT_FALSE(s.CertificadoLido());
         }},
    };
    for (const auto& v : vias) {
        SCOPED_TRACE(v.via);
        TDFeSSL ssl;
        carregado(ssl);
        v.soltar(ssl);
        EXPECT_EQ(ssl.OrigemCertificado(), "");
    }
}

TEST(FacadeCertificado, BackEndsWithoutImplementationRefuseByName)
{
    // All rows share this facade and run in order. The first ones need it with no back-end chosen,
    // so that the base classes answer; from "OpenSSL has no store" on, OpenSSL is selected and its
    // class name appears in the messages.
    TDFeSSL ssl;
    std::string msg;
    struct Row {
        const char* name;
        std::function<void()> call;
        const char* expected;
    } rows[] = {
        {"digest without back-end", [&] { ssl.CalcHash("abc", TSSLDgst::dgstSHA1); },
         "\"CalcHash\" não suportado em: TDFeSSLCryptClass"},
        {"check without back-end", [&] { ssl.ValidarHash("abc", TSSLDgst::dgstSHA1, "x"); },
         "\"ValidarHash\" não suportado em: TDFeSSLCryptClass"},
        {"PFX without back-end",
         [&] {
             // Some bytes are needed to get past the check for a missing source and reach the
             // back-end.
             ssl.SetDadosPFX("x");
             ssl.CarregarCertificado();
         },
         "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass"},
        {"store without back-end", [&] { ssl.LerCertificadosStore(); },
         "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass"},
        {"sign without back-end", [&] { ssl.Assinar("<a/>", "", "a"); },
         "TDFeSSLXmlSignClass.Assinar, não implementado"},
        {"schema without back-end", [&] { ssl.SSLXmlSignClass().Validar("<a/>", "x.xsd", msg); },
         "\"Validar\" não suportado em: TDFeSSLXmlSignClass"},
        {"check signature without back-end", [&] { ssl.VerificarAssinatura("<a/>", msg); },
         "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass"},
        {"OpenSSL has no store",
         [&] {
             ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
             ssl.SelecionarCertificado();
         },
         "\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"},
        {"OpenSSL has no serial numbers",
         [&] {
             ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
             // Replaces the bytes left by the earlier row, so that the load goes by serial number.
             ssl.SetNumeroSerie("01");
             ssl.CarregarCertificado();
         },
         "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"},
        {"digest missing from this OpenSSL",
         [&] {
             ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
             ssl.CalcHash("abc", TSSLDgst::dgstSHA);
         },
         "Erro ao carregar Digest: sha\r\n"},
    };
    // The expected texts are prefixes, as the digest error goes on after its line break. The
    // message behind << is built only when a check fails, and then the call runs a second time, so
    // each row must bear repeating.
    for (const auto& r : rows)
        EXPECT_EQ(messageOf(r.call).rfind(r.expected, 0), 0u) << r.name << ": " << messageOf(r.call);
}

TEST(FacadeCertificado, RefusedSignatureLibraryKeepsThePreviousOne)
{
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    for (auto lib : {TSSLXmlSignLib::xsXmlSec, TSSLXmlSignLib::xsMsXml, TSSLXmlSignLib::xsMsXmlCapicom}) {
        const std::string msg = messageOf([&] { ssl.SetSSLXmlSignLib(lib); });
        EXPECT_NE(msg.find(NomeSSLXmlSignLib(lib)), std::string::npos) << msg;
        EXPECT_NE(msg.find("desativado"), std::string::npos) << msg;
        // After a refusal both the selector and the signing object are the earlier ones, so a
        // caller that catches the error can go on signing.
        EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
    }
    // The store selectors of stored settings keep their value and get the folder store.
    for (auto lib : {TSSLCryptLib::cryWinCrypt, TSSLCryptLib::cryCapicom}) {
        TDFeSSL s;
        s.SetSSLCryptLib(lib);
        EXPECT_EQ(s.SSLCryptLib(), lib);
        EXPECT_EQ(s.SSLCryptClass().ClassName(), lib == TSSLCryptLib::cryWinCrypt ? "TDFeWinCrypt" : "TDFeCapicom");
    }
}

TEST(FacadeCertificado, DocumentCnpjMustShareTheCertificatesCompanyRoot)
{
    TDFeSSL ssl;
    configurarFacade(ssl);
    // An empty document CNPJ passes unchecked, and punctuation is ignored. The comparison covers
    // the first eight digits: 11222333 matches for branches 0001 and 0002, while 99888777 does
    // not.
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(""));
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("11.222.333/0001-81"));
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("11222333000262")); // another branch
    EXPECT_EQ(messageOf([&] { ssl.ValidarCNPJCertificado("99888777000100"); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    // This number shares the root, so only its wrong check digits can refuse it; hence the other
    // message.
    EXPECT_EQ(messageOf([&] { ssl.ValidarCNPJCertificado("11222333000182"); }), "Erro CNPJ Documento: CNPJ inválido");
}

// A facade whose HTTP exchange is a table of answers.
class FakeDownloadSSL : public TDFeSSL {
public:
    std::string body;
    int code = 200;
    int downloads = 0;
    // Both flags start at the value opposite to the one the tests expect, so a passing check
    // proves that HTTPGet ran and recorded them.
    bool certificateOnDownload = true;
    bool verifiedOnDownload = false;
    std::string HTTPGet(const std::string&) override
    {
        ++downloads;
        // The two settings are noted during the exchange because the facade puts the caller's
        // values back afterwards.
        certificateOnDownload = UseCertificateHTTP();
        verifiedOnDownload = VerificarCertificadoServidor();
        return body;
    }
    int HTTPResultCode() const override { return code; }
};

// Issues a certificate whose end lies the given number of days ahead; 20 days, for example, are
// 1728000 seconds.
TestCertificate certificateEndingIn(int days, const std::string& cnpj = kCnpjEmpresa)
{
    CertificateOptions o = icpBrasilCompany("EMPRESA TESTE LTDA", cnpj);
    o.notAfterSeconds = days * 86400L;
    return testCa().issue(o);
}

// Moves the modification time back, since the age of the cache file takes part in deciding on a
// new download.
void setFileDate(const std::filesystem::path& p, int daysAgo)
{
    std::filesystem::last_write_time(p,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
}

// The cached file serves while its certificate has enough time left, 20 days in the table. Near
// the end, at 10 days, it is fetched again, unless the file is dated today: a file just replaced
// is not downloaded anew at each load.
TEST(FacadeCertificado, DownloadedPfxIsCachedUntilCloseToItsEnd)
{
    TestProgramFolder folder;
    const auto cache = folder / "cache" / "certificado.pfx";
    const std::string url = "https://certificados.example.invalid/empresa.pfx";
    const std::string novo = certificateEndingIn(300).pkcs12(kSenhaPfx);

    struct Row {
        const char* name;
        int cachedDays; // 0: no cached file
        int fileAgeDays;
        int expectedDownloads;
    } rows[] = {
        {"no cache: downloaded and written", 0, 0, 1},
        {"cache ending in 20 days serves", 20, 3, 0},
        {"cache ending in 10 days, dated today, serves", 10, 0, 0},
        {"cache ending in 10 days, older, is replaced", 10, 2, 1},
    };
    for (const auto& r : rows) {
        // Removing the folder and not just the file makes the first row also show that the
        // download creates the folder.
        std::filesystem::remove_all(folder / "cache");
        if (r.cachedDays) {
            writeFile(cache, certificateEndingIn(r.cachedDays).pkcs12(kSenhaPfx));
            setFileDate(cache, r.fileAgeDays);
        }
        FakeDownloadSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.body = novo;
        // With a URL set as well, the file name is where the download is cached and not a source
        // of its own.
        ssl.SetArquivoPFX(cache.string());
        ssl.SetURLPFX(url);
        ssl.SetSenha(kSenhaPfx);
        ASSERT_NO_THROW(ssl.CarregarCertificado()) << r.name;
        EXPECT_EQ(ssl.downloads, r.expectedDownloads) << r.name;
        EXPECT_TRUE(ssl.CertificadoLido()) << r.name;
        if (r.expectedDownloads) {
            EXPECT_EQ(readFile(cache), novo) << r.name;
            // The file holds a private key, so only its owner may read or write it. The mask with
            // perms::all leaves the special mode bits out of the comparison.
            EXPECT_EQ(std::filesystem::status(cache).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << r.name;
            // The download must go out without a client certificate, as the certificate is the
            // very thing being fetched. The setting is back on afterwards.
            EXPECT_FALSE(ssl.certificateOnDownload) << r.name;
            EXPECT_TRUE(ssl.UseCertificateHTTP()) << r.name;
            EXPECT_EQ(std::filesystem::status(cache).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << r.name;
        }
    }
}

TEST(FacadeCertificado, FailedDownloadsSayWhyAndKeepTheCache)
{
    TestProgramFolder folder;
    const auto cache = folder / "certificado.pfx";
    const std::string url = "https://certificados.example.invalid/empresa.pfx";
    // Five days from its end and, below, dated two days back: a file dated today could be served
    // as it is, and no row would reach the download.
    const std::string antigo = certificateEndingIn(5).pkcs12(kSenhaPfx);
    struct Row {
        const char* name;
        int code;
        std::string body;
        std::string expected;
    } rows[] = {
        {"not found", 404, "", "Http erro 404, baixando Certificado de " + url},
        {"empty body", 200, "", "Certificado obtido de " + url + " é inválido"},
        {"not a PFX", 200, "<html/>", "Certificado obtido de " + url + " é inválido"},
        {"another company", 200, certificateEndingIn(300, "99888777000100").pkcs12(kSenhaPfx),
         "CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual"},
    };
    // No company CNPJ is set here, so in the last row the 99888777 certificate is refused against
    // the one in the cache. After each failure the old file must still be there byte for byte,
    // since it can still be used until its end.
    for (const auto& r : rows) {
        writeFile(cache, antigo);
        setFileDate(cache, 2);
        FakeDownloadSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.code = r.code;
        ssl.body = r.body;
        ssl.SetArquivoPFX(cache.string());
        ssl.SetURLPFX(url);
        ssl.SetSenha(kSenhaPfx);
        EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }), r.expected) << r.name;
        EXPECT_EQ(readFile(cache), antigo) << r.name;
    }
}

TEST(FacadeCertificado, DownloadsOnlyOverCheckedHttpsForTheSameCompany)
{
    TestProgramFolder folder;
    const auto cache = folder / "certificado.pfx";
    struct Row {
        const char* name;
        std::string url;
        std::string empresa;
        std::string expected;
    } rows[] = {
        {"plain http", "http://certificados.example.invalid/a.pfx", "",
         "Certificado deve ser obtido por https: http://certificados.example.invalid/a.pfx"},
        {"another company without cache", "https://c.example.invalid/a.pfx", "99.888.777/0002-00",
         "CNPJ do Certificado obtido de https://c.example.invalid/a.pfx é diferente do CNPJ atual"},
        {"same company root", "https://c.example.invalid/a.pfx", std::string(kCnpjEmpresa).substr(0, 8) + "000999",
         "(no exception)"},
    };
    for (const auto& r : rows) {
        // With no cached certificate to compare with, the expected company comes from
        // SetCNPJEmpresaPFX alone.
        std::filesystem::remove(cache);
        FakeDownloadSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetVerificarCertificadoServidor(false); // switched off for the exchanges, never for a key
        ssl.body = certificateEndingIn(300).pkcs12(kSenhaPfx);
        ssl.SetArquivoPFX(cache.string());
        ssl.SetURLPFX(r.url);
        ssl.SetSenha(kSenhaPfx);
        // Only the root counts: the third row passes 11222333000999 and accepts a certificate for
        // 11222333000181, while 99.888.777/0002-00 is refused. An empty value stands for no
        // company given.
        ssl.SetCNPJEmpresaPFX(r.empresa);
        EXPECT_EQ(messageOf([&] { ssl.CarregarCertificado(); }), r.expected) << r.name;
        // The file may exist only after a successful load; a refused certificate must never be
        // written.
        EXPECT_EQ(std::filesystem::exists(cache), r.expected == "(no exception)") << r.name;
        // A row refused by its URL alone may end without any exchange, and the flag would then say
        // nothing.
        if (ssl.downloads) {
            EXPECT_TRUE(ssl.verifiedOnDownload) << r.name;
        }
        // The caller's choice is back in place after the load, whether it succeeded or failed.
        EXPECT_FALSE(ssl.VerificarCertificadoServidor()) << r.name;
    }
}

} // namespace
