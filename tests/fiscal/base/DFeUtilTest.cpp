/*
 * Checks the helpers for access keys, layout codes, signed XML, time zones and municipalities,
 * mostly through tables whose rows carry an input and the expected result. Keys are composed first
 * and then taken apart again, so the composing, validating and reading functions are held to the
 * same field positions. Two settings are shared by the whole process: the random source and the
 * global time-zone configuration. A test that changes one of them puts it back before it ends,
 * otherwise later tests would depend on the order of execution. The municipality lookups read a
 * small table written to a temporary folder.
 */
#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/DFeXmlUtil.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvIBGE.h"
#include "fiscal/base/FusoHorario.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <deque>

using namespace qvfiscal;

namespace {

// Replaces the random source for one test with a list of draws.
struct ScriptedDraws {
    explicit ScriptedDraws(std::deque<std::uint32_t> values)
    {
        // The replacement captures this to count its uses, so the object must stay alive and in
        // place while it is installed. It ignores the limit passed in and returns the listed
        // values as they are.
        DefineGeradorAleatorio([this, v = std::move(values)](std::uint32_t) mutable {
            // front() on an empty deque is undefined, so a test must list at least as many values
            // as the code under test will draw.
            const std::uint32_t x = v.front();
            v.pop_front();
            ++used;
            return x;
        });
    }
    // An empty function brings back the operating system's draws. Without this a later test would
    // call a lambda whose object is gone.
    ~ScriptedDraws() { DefineGeradorAleatorio({}); }
    // Lets a test prove that refused values were really drawn and skipped.
    int used = 0;
};

// Year and month enter the key as 2403; the day leaves no trace in it.
const TDateTime kMarco2024 = EncodeDate(2024, 3, 7);

} // namespace

TEST(AccessKey, Composition)
{
    // The key may be given with 44 digits or with 43. With 43 the check digit is left for the loop
    // to work out, so such a row tests the layout and not the digit.
    struct Row {
        const char* name;
        const char* doc;
        int serie, numero, codigo, extra;
        const char* key;
    };
    // The first key reads 35, 2403, 11222333000181, 55, 001, 000000123, 1, 12345670 and check
    // digit 2. A CPF is filled with zeros to 14 digits. An extra digit takes the first of the
    // eight code places, leaving seven for the code. A number of ten digits loses its last one:
    // 1234567890 becomes 123456789.
    const Row rows[] = {
        {"CNPJ with punctuation", "11.222.333/0001-81", 1, 123, 12345670, -1,
         "35240311222333000181550010000001231123456702"},
        {"CPF padded to 14", "529.982.247-25", 920, 123, 12345670, -1, "35240300052998224725559200000001231123456700"},
        {"remainder 1 gives 0", "11222333000181", 1, 123, 10000001, -1, "35240311222333000181550010000001231100000010"},
        {"code below -1 is zeros", "11222333000181", 1, 123, -5, -1, "3524031122233300018155001000000123100000000"},
        {"extra digit", "11222333000181", 1, 123, 2345670, 1, "3524031122233300018155001000000123112345670"},
        {"long number keeps leftmost", "11222333000181", 1, 1234567890, 12345670, -1,
         "3524031122233300018155001123456789112345670"},
    };
    for (const auto& r : rows) {
        std::string key = CompoeChaveAcesso(35, kMarco2024, r.doc, r.serie, r.numero, 1, r.codigo, 55, r.extra);
        if (std::string(r.key).size() == 43) {
            int dv = 0;
            // The digit is a modulo 11 sum with weights 2 to 9 from the right. The first row sums
            // to 460, remainder 9, so 11 - 9 = 2. The third sums to 331, remainder 1, which would
            // give 10 and is written as 0.
            CalculaDigitoChave(dv, r.key);
            EXPECT_EQ(key, r.key + std::to_string(dv)) << r.name;
        } else {
            EXPECT_EQ(key, r.key) << r.name;
        }
        int dv = -1;
        // Works out the digit again from the finished key, starting from -1 so that a call that
        // sets nothing can't pass.
        EXPECT_TRUE(CalculaDigitoChave(dv, key.substr(0, 43))) << r.name;
        EXPECT_EQ(dv, key[43] - '0') << r.name;
    }
}

TEST(AccessKey, NumericCodeDraw)
{
    // Both 0 and -1 ask for a drawn code, whereas the composition table shows -5 giving eight
    // zeros.
    for (int code : {0, -1}) {
        // The number itself and a rejected run are drawn first and skipped.
        ScriptedDraws draws({123, 12345678, 87654321});
        const std::string key = CompoeChaveAcesso(35, kMarco2024, "11222333000181", 1, 123, 1, code, 55);
        EXPECT_EQ(key.substr(35, 8), "87654321");
        // 123 equals the document number and 12345678 is a run, so the third draw is the first to
        // be accepted. A count of 3 shows that neither was skipped without being drawn.
        EXPECT_EQ(draws.used, 3);
        EXPECT_EQ(CodigoNumericoDaChave(key), 87654321);
    }
    struct Row {
        int code, number, digits;
        bool ok;
    };
    // Codes are judged with their leading zeros: 1234567 in eight places is the run 01234567. Runs
    // also go round from 9 to 0, as in 90123456. Changing the last figure is enough to break one,
    // so 12345679 passes.
    const Row rows[] = {
        {123, 123, 8, false},    {0, 5, 8, false},       {11111111, 5, 8, false}, {1234567, 5, 8, false},
        {90123456, 5, 8, false}, {12345679, 5, 8, true}, {123456, 5, 7, false},   {8901234, 5, 7, false},
        {1234567, 5, 7, false},  {1234568, 5, 7, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CodigoNumericoAceito(r.code, r.number, r.digits), r.ok) << r.code;
    // A document's own code stays when accepted; a refused one gets a leading
    // figure, the same every time.
    const struct {
        int code, number, digits, accepted;
    } proprios[] = {
        {31415926, 42, 8, 31415926}, {1, 1, 8, 10000001}, {11111111, 5, 8, 21111111}, {1234567, 5, 7, 2234567}};
    // Only the first place of the padded code changes: 00000001 becomes 10000001, 11111111 becomes
    // 21111111 and 1234567 in seven places becomes 2234567.
    for (const auto& r : proprios)
        EXPECT_EQ(CodigoNumericoAceitavel(r.code, r.number, r.digits), r.accepted) << r.code;

    // Without a scripted source the operating system's draws are used.
    for (int i = 0; i < 20; ++i) {
        // Real draws can't be compared with fixed values, so the rules are checked instead, over
        // twenty draws. The upper limit itself is excluded.
        const int c = SorteiaCodigoNumerico(42, 8);
        EXPECT_TRUE(c >= 0 && c < 99999999 && CodigoNumericoAceito(c, 42, 8));
    }
}

TEST(AccessKey, Validation)
{
    const std::string good = "35240311222333000181550010000001231123456702";
    // Gives an altered key a matching check digit. Without it the rows with a bad state, month or
    // issuer would be refused for the digit and would prove nothing about the field they name.
    auto withDv = [](std::string k43) {
        int dv = 0;
        CalculaDigitoChave(dv, k43);
        return k43 + std::to_string(dv);
    };
    struct Row {
        const char* name;
        std::string key;
        bool ok;
    };
    const Row rows[] = {
        {"good", good, true},
        {"in blocks", ChaveEmBlocos(good), true},
        {"43 digits", good.substr(0, 43), false},
        {"45 digits", good + "1", false},
        {"wrong check digit", good.substr(0, 43) + "3", false},
        {"state 00", withDv("00" + good.substr(2, 41)), false},
        {"month 13", withDv("352413" + good.substr(6, 37)), false},
        {"bad CNPJ", withDv("35240311222333000182" + good.substr(20, 23)), false},
        {"CPF issuer series 920", "35240300052998224725559200000001231123456700", true},
        {"CPF issuer but series 1", withDv("3524030005299822472555001" + good.substr(25, 18)), false},
    };
    // The blocks row shows that separating spaces are tolerated. The two CPF rows have the same
    // issuer digits, which pass with series 920 and fail with series 1.
    for (const auto& r : rows)
        EXPECT_EQ(ChaveAcessoValida(r.key), r.ok) << r.name;
}

TEST(AccessKey, PartsAndFormatting)
{
    const std::string k = "35240311222333000181550010000001231123456702";
    EXPECT_EQ(ModeloDaChave(k), "55");
    EXPECT_EQ(CodigoUFDaChave(k), 35);
    EXPECT_EQ(SerieDaChave(k), 1);
    EXPECT_EQ(TipoEmissaoDaChave(k), 1);
    EXPECT_EQ(CodigoNumericoDaChave(k), 12345670);
    EXPECT_EQ(DigitoDaChave(k), 2);
    // Text that is no key gives 0, which is also a possible check digit, so the result alone
    // doesn't tell whether the key was usable.
    EXPECT_EQ(DigitoDaChave("abc"), 0);
    EXPECT_EQ(DocumentoEmitenteDaChave(k), "11222333000181");

    // The issuer field holds 00052998224725 in every row. The expected text shows how it was read:
    // 11 digits when taken as a CPF, all 14 when not. Digit 30 counts from 1 and is the fifth
    // figure of the document number, so 000020123 has a 2 there.
    struct Row {
        std::string key;
        const char* doc;
    };
    // Issuer's CPF or CNPJ by model and emission type.
    const Row rows[] = {
        {"35240300052998224725550010000001233123456702", "00052998224725"}, // type 3, digit 30 not 2
        {"35240300052998224725550010000201233123456702", "52998224725"}, // type 3, digit 30 is 2
        {"35240300052998224725570010000001233123456702", "52998224725"}, // model 57, type 3
        {"35240300052998224725589200000001231123456702", "52998224725"}, // model 58, series 920
        {"35240300052998224725599200000001231123456702", "00052998224725"}, // other model
    };
    for (const auto& r : rows)
        EXPECT_EQ(DocumentoEmitenteDaChave(r.key), r.doc) << r.key;

    // Model 59 divides the places after the model differently: a series of nine digits, 123456789,
    // then six digits, then a code of six, 345670. It has no emission type, and the reader gives
    // 0.
    EXPECT_EQ(SerieDaChave("35240311222333000181591234567891231123456702"), 123456789);
    EXPECT_EQ(CodigoNumericoDaChave("35240311222333000181591234567891231123456702"), 345670);
    EXPECT_EQ(TipoEmissaoDaChave("35240311222333000181591234567891231123456702"), 0);
    // Model 62 has seven code digits, as the place before them is taken by the extra digit: 1, 1,
    // 2345670.
    EXPECT_EQ(CodigoNumericoDaChave("35240311222333000181620010000001231123456702"), 2345670);
    // A key cut off before the code field raises, unlike DigitoDaChave, which answers 0 for bad
    // text.
    EXPECT_THROW(CodigoNumericoDaChave("3524031122233300018"), EQvConvertError);

    EXPECT_EQ(ChaveEmBlocos(k), "3524 0311 2223 3300 0181 5500 1000 0001 2311 2345 6702");
    // 44 digits in eleven blocks need ten spaces, so 54 also rules out a space at the end.
    EXPECT_EQ(ChaveEmBlocos(k).size(), 54u);
    EXPECT_EQ(FormataNumeroNota("123"), "000.000.123");
    // Blanks are trimmed and the first nine digits are kept; the tenth, 0, is lost.
    EXPECT_EQ(FormataNumeroNota(" 1234567890 "), "123.456.789");
    // With the flag set, a numeric text is trimmed and filled to three places. Text such as S/N is
    // trimmed but not filled.
    EXPECT_EQ(AjustaNumeroEndereco(true, " 7 "), "007");
    EXPECT_EQ(AjustaNumeroEndereco(true, "12"), "012");
    EXPECT_EQ(AjustaNumeroEndereco(false, "7"), "7");
    EXPECT_EQ(AjustaNumeroEndereco(true, " S/N "), "S/N");
}

TEST(DFeValidators, LayoutCodes)
{
    struct Row {
        const char* name;
        bool actual, expected;
    };
    // The validators run while this table is being built, before any comparison. One that raised
    // would end the test without naming its row.
    const Row rows[] = {
        {"UF 35", CodigoUFValido(35), true},
        {"UF 91", CodigoUFValido(91), true},
        {"UF 5", CodigoUFValido(5), false},
        {"UF 00", CodigoUFValido(0), false},
        {"sigla SP", SiglaUFValida("SP"), true},
        {"sigla EX", SiglaUFValida("EX"), true},
        {"sigla S", SiglaUFValida("S"), false},
        {"sigla AC.AL", SiglaUFValida("AC.AL"), false},
        {"AAMM 2412", AnoMesAAMMValido("2412"), true},
        {"AAMM 2413", AnoMesAAMMValido("2413"), false},
        {"AAMM 241", AnoMesAAMMValido("241"), false},
        {"municipio 9999999", CodigoMunicipioValido(9999999), true},
        {"municipio SP", CodigoMunicipioValido(3550308), true},
        {"municipio bad digit", CodigoMunicipioValido(3550309), false},
        {"municipio listed exception", CodigoMunicipioValido(2201919), true},
        {"municipio exception family", CodigoMunicipioValido(2201918), false},
        {"municipio 0000", CodigoMunicipioValido(3500008), false},
        {"municipio bad state", CodigoMunicipioValido(9950308), false},
        {"SUFRAMA", InscricaoSUFRAMAValida("100000001"), true},
        {"SUFRAMA wrong", InscricaoSUFRAMAValida("100000002"), false},
        {"SUFRAMA short", InscricaoSUFRAMAValida("1000"), false},
        {"drawback 9", NumeroDrawbackValido("241234565", 2024), true},
        {"drawback 11", NumeroDrawbackValido("20241234565", 2024), true},
        {"drawback old year", NumeroDrawbackValido("241234565", 2030), false},
        {"drawback wrong digit", NumeroDrawbackValido("241234566", 2024), false},
        {"RECOPI", NumeroRECOPIValido("1234567890.1234567837"), true},
        {"RECOPI wrong", NumeroRECOPIValido("12345678901234567838"), false},
        {"export zeros", RegistroExportacaoValido("000000000000"), true},
        {"export empty", RegistroExportacaoValido(""), true},
        {"export good", RegistroExportacaoValido("240000001001", 2024), true},
        {"export seq 000", RegistroExportacaoValido("240000001000", 2024), false},
        {"export old year", RegistroExportacaoValido("210000001001", 2024), false},
        {"NVE", CodigoNVEValido("Ab1234"), true},
        {"NVE digit first", CodigoNVEValido("1b1234"), false},
        {"service 101", ItemListaServicoValido(101), true},
        {"service 714", ItemListaServicoValido(714), false},
        {"service 1707", ItemListaServicoValido(1707), false},
        {"service 4001", ItemListaServicoValido(4001), true},
        {"NF ref 2 on 4.00", ModeloNFRefValido(2, 4.0), true},
        {"NF ref 2 on 3.10", ModeloNFRefValido(2, 3.1), false},
        {"numeric", TextoNumerico("0123"), true},
        {"numeric empty", TextoNumerico(""), false},
        {"signature", XmlTemAssinatura("<a><Signature/></a>"), true},
        {"signature in capitals", XmlTemAssinatura("<a><SIGNATURE/></a>"), true},
        {"signature cut short or as text", XmlTemAssinatura("<a>signature</a><Signatur"), false},
        {"CNPJ", CNPJValido("11.222.333/0001-81"), true},
        {"CPF", CPFValido("529.982.247-25"), true},
        {"CNPJ or CPF (CPF)", CNPJouCPFValido("52998224725"), true},
        {"CNPJ or CPF (CNPJ)", CNPJouCPFValido("11222333000181"), true},
        {"IE SP", InscricaoEstadualValida("110.042.490.114", "SP"), true},
        {"GTIN", GTINValido("7891000315507"), true},
        {"GTIN prefix Brazil", PrefixoGTINValido("7891000315507"), true},
        {"GTIN prefix restricted", PrefixoGTINValido("2000000000008"), false},
    };
    // Several rows come in pairs that differ in one respect. The drawback number 241234565 holds
    // for reference year 2024 and fails for 2030, and its long form starts with the year in four
    // digits. Municipality 2201919 passes as a listed exception, though its last digit doesn't
    // follow the rule that 3550308 obeys, while its neighbour 2201918 fails.
    for (const auto& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;

    // The result has three values, 1, 0 and -1, so it must be compared and not used as a
    // condition: -1 would count as true.
    struct Pais {
        int code, expected;
    };
    for (const auto& p : {Pais{1058, 1}, Pais{132, 1}, Pais{1236, 0}, Pais{1235, -1}, Pais{10, -1}, Pais{0, 0}})
        EXPECT_EQ(VerificaCodigoPais(p.code), p.expected) << p.code;
    // A letter among the digits raises a conversion error, whereas a wrong length or check digit
    // gives false. Callers with free text have to expect both.
    EXPECT_THROW(InscricaoSUFRAMAValida("1000000a12"), EQvConvertError);
}

TEST(DFeXml, SignedElementIdAndGroups)
{
    const std::string nfe = "<NFe><infNFe versao=\"4.00\" Id=\"NFe3524\"><ide/></infNFe></NFe>";
    // Without an element name the first Id is found, and an empty attribute name falls back to Id.
    // An element or attribute that isn't there gives an empty text and no error.
    EXPECT_EQ(ExtraiURI(nfe), "NFe3524");
    EXPECT_EQ(ExtraiURI(nfe, "infNFe", ""), "NFe3524");
    EXPECT_EQ(ExtraiURI(nfe, "infEvento", "Id"), "");
    EXPECT_EQ(ExtraiURI(nfe, "", "Nada"), "");
    // An attribute that is there but badly quoted does raise, and the message tells whether the
    // opening or the closing quote is missing.
    try {
        ExtraiURI("<a Id=x/>");
        FAIL();
    } catch (const EQvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Não encontrei inicio do URI: aspas inicial");
    }
    try {
        ExtraiURI("<a Id=\"x/>");
        FAIL();
    } catch (const EQvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Não encontrei inicio do URI: aspas final");
    }

    const std::string ns = "http://www.portalfiscal.inf.br/nfe";
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct Row {
        std::string xml, expected;
    };
    // The extracted group always carries the given namespace exactly once: added when missing, not
    // doubled when present. A prefix goes together with its declaration, a lower-case tag takes
    // the requested spelling, and a leading XML declaration is kept. NFeX only begins with the
    // name, so it is no match and gives an empty text.
    const Row rows[] = {
        {decl + "<nfeProc><NFe><infNFe/></NFe><protNFe/></nfeProc>",
         decl + "<NFe xmlns=\"" + ns + "\"><infNFe/></NFe>"},
        {"<nfeProc><NFe xmlns=\"" + ns + "\"><infNFe/></NFe></nfeProc>", "<NFe xmlns=\"" + ns + "\"><infNFe/></NFe>"},
        {"<nfeProc><nfe:NFe xmlns:nfe=\"x\"><a/></nfe:NFe></nfeProc>", "<NFe xmlns=\"" + ns + "\"><a/></NFe>"},
        {"<nfeProc><nfe><a/></nfe></nfeProc>", "<NFe xmlns=\"" + ns + "\"><a/></NFe>"},
        {"<nfeProc><NFeX/></nfeProc>", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ExtraiGrupoComNamespace(r.xml, "NFe", ns), r.expected) << r.xml;

    // The result has 28 base64 characters, the length of a 20-byte digest.
    EXPECT_EQ(HashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
}

TEST(DFeXml, SignatureTemplate)
{
    const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    // The complete text is compared, blanks before "/>" included. Digest, signature value and
    // certificate are empty elements, since this is only the template for the signing step.
    EXPECT_EQ(MontaModeloAssinatura("NFe35", true, "", TSSLDgst::dgstSHA1),
              "<Signature xmlns=\"" + dsig + "\"><SignedInfo><CanonicalizationMethod Algorithm=\"" + c14n
                  + "\" /><SignatureMethod Algorithm=\"" + dsig
                  + "rsa-sha1\" /><Reference URI=\"#NFe35\"><Transforms>"
                    "<Transform Algorithm=\""
                  + dsig + "enveloped-signature\" /><Transform Algorithm=\"" + c14n
                  + "\" /></Transforms><DigestMethod Algorithm=\"" + dsig
                  + "sha1\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    // Attribute texts are inserted as given, so each must bring its own leading blank. An empty
    // identifier gives an empty URI without "#", which in XML Signature means the whole document,
    // and the false flag leaves KeyInfo empty.
    const std::string sha256 = MontaModeloAssinatura("", false, " Id=\"S1\"", TSSLDgst::dgstSHA256, " Id=\"V1\"");
    EXPECT_TRUE(sha256.starts_with("<Signature xmlns=\"" + dsig + "\" Id=\"S1\"><SignedInfo>"));
    // Signature and digest algorithms lie in different namespaces, xmldsig-more and xmlenc, so the
    // two addresses can't be built from one prefix. SHA-512 below follows the same pattern.
    EXPECT_NE(sha256.find("Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"), std::string::npos);
    EXPECT_NE(sha256.find("Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"), std::string::npos);
    EXPECT_NE(sha256.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_TRUE(sha256.ends_with("<SignatureValue Id=\"V1\"></SignatureValue><KeyInfo></KeyInfo></Signature>"));
    const std::string sha512 = MontaModeloAssinatura("a", false, "", TSSLDgst::dgstSHA512);
    EXPECT_NE(sha512.find("xmldsig-more#rsa-sha512\" />"), std::string::npos);
    EXPECT_NE(sha512.find("xmlenc#sha512\" />"), std::string::npos);
}

TEST(TimeZone, OffsetsBySetting)
{
    struct Row {
        const char* uf;
        TDateTime date;
        const char* offset;
    };
    // Summer time adds one hour and is tested on both sides of its limits: SP is at -03:00 on 3
    // November 2018 and at -02:00 the day after. MT moves from -04:00 to -03:00, while BA stays at
    // -03:00. The state may be given by letters or by number.
    const Row rows[] = {
        {"SP", EncodeDate(2024, 1, 10), "-03:00"},
        {"35", EncodeDate(2024, 1, 10), "-03:00"},
        {"AM", EncodeDate(2024, 1, 10), "-04:00"},
        {"AC", EncodeDate(2024, 1, 10), "-05:00"},
        {"SP", EncodeDate(2018, 1, 10), "-02:00"},
        {"SP", EncodeDate(2018, 11, 3), "-03:00"},
        {"SP", EncodeDate(2018, 11, 4), "-02:00"},
        {"SP", EncodeDate(2019, 2, 17), "-03:00"},
        {"SP", EncodeDate(2012, 2, 25) + EncodeTime(23, 30, 0), "-02:00"}, // Carnival: one week more
        {"SP", EncodeDate(2012, 2, 26), "-03:00"},
        {"SP", EncodeDate(2007, 12, 1), "-03:00"}, // before the fixed rule of 2008
        {"MT", EncodeDate(2017, 12, 1), "-03:00"},
        {"BA", EncodeDate(2017, 12, 1), "-03:00"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TimeZoneDoEstado(r.uf, r.date), r.offset) << r.uf << ' ' << r.date;

    TQvTimeZoneConf conf;
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    // In manual mode the state has no influence: SP gets +01:30.
    conf.SetTimeZone("+01:30");
    const TDateTime now = EncodeDate(2024, 5, 1) + EncodeTime(12, 0, 0);
    EXPECT_EQ(TimeZoneConfigurado(conf, "SP", now), "+01:30");
    const int sistema = TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(now));
    // The clock time is taken as the machine's own, so the shift is the difference between both
    // zones in days. On a machine at -03:00 it is (90 + 180) / 1440, or 4.5 hours, and 12:00
    // becomes 16:30.
    EXPECT_NEAR(DataHoraNoFuso(conf, "SP", now), now + (90 - sistema) / 1440.0, 1e-9);
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
    // Exact equality is right here, because the system's zone needs no shift.
    EXPECT_EQ(DataHoraNoFuso(conf, "SP", now), now);

    // DataHoraComTimeZone takes no configuration and reads the global one. The mode is set back
    // below, and as EXPECT_EQ doesn't leave the test on failure, that line is still reached.
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    EXPECT_EQ(DataHoraComTimeZone(now, "AM"), "2024-05-01T12:00:00-04:00");
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
}

// Where a state has two legal zones, the issuer's municipality decides: the
// oceanic islands of PE keep UTC-2, the west of AM keeps UTC-5; a document
// of another state (an event to the national authority) keeps that state's.
TEST(TimeZone, TheMunicipalityDecidesWhereTheStateHasTwoZones)
{
    struct Row {
        const char* nome;
        int municipio;
        const char* uf;
        const char* offset;
    };
    // The municipality counts only when its first two digits are the state asked for: 1304062
    // belongs to 13, AM, so with SP it is ignored. 0 and -1 both stand for no municipality and
    // give the state's usual zone.
    const Row rows[] = {
        {"Fernando de Noronha", 2605459, "PE", "-02:00"},
        {"Fernando de Noronha, by state code", 2605459, "26", "-02:00"},
        {"Recife", 2611606, "PE", "-03:00"},
        {"Tabatinga", 1304062, "AM", "-05:00"},
        {"Eirunepe", 1301407, "13", "-05:00"},
        {"Manaus", 1302603, "AM", "-04:00"},
        {"Tabatinga's event to another state", 1304062, "SP", "-03:00"},
        {"unknown municipality", 0, "AM", "-04:00"},
        {"not found (-1)", -1, "PE", "-03:00"},
    };
    const TDateTime agora = EncodeDate(2026, 3, 10) + EncodeTime(12, 0, 0);
    TQvTimeZoneConf conf;
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nome);
        conf.SetCodigoMunicipio(r.municipio);
        EXPECT_EQ(TimeZoneConfigurado(conf, r.uf, agora), r.offset);
        // The instant moved into the zone and back is the same instant.
        const TDateTime noFuso = DataHoraNoFuso(conf, r.uf, agora);
        const int sistema = TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(agora));
        // The tolerance of 1e-9 days is below a tenth of a millisecond, enough for rounding in the
        // fractions of a day but not for a wrong minute.
        EXPECT_NEAR(noFuso, agora + (TQvTimeZoneConf::MinutosDoFuso(r.offset) - sistema) / 1440.0, 1e-9);
        EXPECT_NEAR(DataHoraLocalDoFuso(conf, r.uf, noFuso), agora, 1e-9);
    }

    // The writers' setting takes the municipality with the rest.
    conf.SetCodigoMunicipio(2605459);
    TimeZoneConfGlobal().Assign(conf);
    EXPECT_EQ(DataHoraComTimeZone(agora, "PE"), "2026-03-10T12:00:00-02:00");
    // Assigning a fresh configuration resets mode and municipality together. Resetting the mode
    // alone would leave the island's code in the global setting.
    TimeZoneConfGlobal().Assign(TQvTimeZoneConf());
}

TEST(Municipalities, LookupByCodeAndName)
{
    qvtest::TestProgramFolder folder;
    qvtest::writeFile(folder / "QvIBGE.txt", "3550308;SP;São Paulo\n3509502;SP;Campinas\n4314902;RS;Porto Alegre\n");
    std::string uf, nome;
    MunicipioDoCodigoIBGE(3550308, uf, folder.str(), false, nome);
    EXPECT_EQ(uf, "SP");
    EXPECT_EQ(nome, "São Paulo");
    // The code isn't in the table, yet nothing is raised although the flag is true. The state is
    // emptied, so the SP of the call before doesn't remain.
    MunicipioDoCodigoIBGE(9950308, uf, folder.str(), true, nome);
    EXPECT_EQ(uf, "");
    // The name is found without regard to capitals or accents, but it must belong to the given
    // state: Campinas in RS gives 0.
    EXPECT_EQ(CodigoIBGEDoMunicipio("sao paulo", "SP", folder.str()), 3550308);
    EXPECT_EQ(CodigoIBGEDoMunicipio("Campinas", "RS", folder.str()), 0);

    qvtest::TestProgramFolder empty;
    MunicipioDoCodigoIBGE(3550308, uf, empty.str(), false, nome);
    EXPECT_EQ(nome, "");
    // The flag decides about a missing table: false gives an empty name, true raises. The same
    // code was found in the first folder a moment ago, so the answer follows the folder passed in
    // and not data left from an earlier lookup.
    EXPECT_THROW(MunicipioDoCodigoIBGE(3550308, uf, empty.str(), true, nome), EQvDFeException);
}
