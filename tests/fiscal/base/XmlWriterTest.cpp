/*
 * Tests of how a typed value becomes an XML element and which alerts it leaves behind. A value
 * enters through Campo, which has the base writer build a node, hands it to the document as its
 * root and returns its text; Alertas then tells what the same call reported. The result therefore
 * comes in two halves, and a field can be dropped and still raise an alert. Options, prefix and
 * alert list live in the writer, so tests that reuse one must reset what they change. The cleaning
 * of text, the CNPJ and CPF elements and the signature element are tested directly.
 */
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvXmlWriter.h"
#include "fiscal/base/Signature.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// Supplies the two overrides with a GerarXml that builds nothing and default options, so a test
// can create one node at a time.
class TestWriter : public TQvXmlWriter {
public:
    bool GerarXml() override { return true; }
    std::unique_ptr<TQvXmlWriterOptions> CriaOpcoes() override { return std::make_unique<TQvXmlWriterOptions>(); }

    // The element as text ("" when none was made) and the alerts, one per line.
    std::string Campo(TQvTipoCampo tipo, int min, int max, int ocorrencias, const TQvVariant& valor,
                      const std::string& atributo = {})
    {
        // Without this, Alertas would still hold the messages of an earlier field. The CNPJ calls
        // go round Campo, so tests using them must clear the list or take a new writer.
        ListaDeAlertas().clear();
        // B02, cUF and UF come back in the alert text that alerta() expects, so the two must
        // change together.
        auto node = CriaNoTipado(tipo, "B02", "cUF", static_cast<std::int16_t>(min), static_cast<std::int16_t>(max),
                                 static_cast<std::int16_t>(ocorrencias), valor, "UF", true, atributo);
        return texto(std::move(node));
    }
    // Takes the node over. A null node gives "", which differs from an element that was written
    // empty, "<cUF/>".
    std::string texto(std::unique_ptr<TQvXmlNode> node)
    {
        if (!node)
            return "";
        // The move empties node, so the text is read through the pointer SetRoot returns; the
        // document owns the element from here on.
        TQvXmlNode* appended = Document().SetRoot(std::move(node));
        return appended->OuterXml();
    }
    std::string Alertas() const
    {
        std::string out;
        for (const auto& a : ListaDeAlertas())
            out += (out.empty() ? "" : "\n") + a;
        return out;
    }
};

// Builds the one alert line expected from Campo: "Conteúdo inválido" becomes "TAG:%TAGNIVEL%
// ID:B02/cUF(UF) - Conteúdo inválido.". The %TAGNIVEL% mark is still unreplaced at this stage.
std::string alerta(const std::string& msg) { return "TAG:%TAGNIVEL% ID:B02/cUF(UF) - " + msg + "."; }

} // namespace

// With ocorrencias 0 an empty or zero value yields no element, with 1 it is written anyway, and
// with -1 nothing is written. Dropping the element does not silence the checks: an optional int
// zero with min 3 and max 2 gives no XML but does give the too-long alert.
TEST(TypedWriter, FormatsSizesAndOccurrences)
{
    struct Row {
        const char* name;
        TQvTipoCampo tipo;
        int min, max, ocorrencias;
        // The type held by the variant matters as well as tipo: the decimal rows pass a double, a
        // Currency and a text through the same tcDe2.
        TQvVariant valor;
        const char* xml;
        std::string alertas;
    };
    // Adding the two gives 2024-03-07T10:20:30. A time alone has a zero date, which tcDatHor takes
    // as empty, and a date alone is midnight, which tcHor takes as empty.
    const TDateTime data = EncodeDate(2024, 3, 7);
    const TDateTime hora = EncodeTime(10, 20, 30);
    // Raw currency 12345 is 1.2345, written as 1.23. The double nearest 2.675 lies slightly below
    // it, yet 2.68 is expected, so rounding must not simply follow the binary value. With max 15,
    // the 16 characters of 1234567890123.45 pass and the 17 of 12345678901234.50 raise an alert.
    // Below the minimum there is also some slack: "A" against 2 is silent, "AB" against 3 is not.
    const Row rows[] = {
        {"decimal", tcDe2, 1, 15, 1, 1234.5, "<cUF>1234.50</cUF>", ""},
        {"decimal currency", tcDe2, 1, 15, 1, Currency::fromRaw(12345), "<cUF>1.23</cUF>", ""},
        {"decimal rounds half up", tcDe2, 1, 15, 1, 2.675, "<cUF>2.68</cUF>", ""},
        {"decimal optional zero", tcDe2, 1, 15, 0, 0.0, "", ""},
        {"decimal required zero", tcDe2, 1, 15, 1, 0.0, "<cUF>0.00</cUF>", ""},
        {"decimal 16 chars fit", tcDe2, 1, 15, 1, 1234567890123.45, "<cUF>1234567890123.45</cUF>", ""},
        {"decimal too long", tcDe2, 1, 15, 1, 12345678901234.5, "<cUF>12345678901234.50</cUF>",
         alerta("Tamanho maior que o máximo permitido [12345678901234.5]")},
        {"decimal not a number", tcDe2, 1, 15, 1, "abc", "<cUF>0.00</cUF>", ""},
        {"money optional zero", tcDe2, 1, 15, 0, Currency{}, "", ""},
        {"money optional zero wider than its field", tcDe2, 1, 2, 0, Currency{}, "",
         alerta("Tamanho maior que o máximo permitido")},
        {"int optional zero", tcInt, 2, 2, 0, 0, "", ""},
        {"int optional zero filled past its field", tcInt, 3, 2, 0, 0, "",
         alerta("Tamanho maior que o máximo permitido")},
        {"numeric text optional empty filled past its field", tcNumStr, 3, 2, 0, "", "",
         alerta("Tamanho maior que o máximo permitido")},
        {"optional null text", tcStr, 1, 10, 0, TQvVariant(), "", ""},
        {"int required zero", tcInt, 2, 2, 1, 0, "<cUF>00</cUF>", ""},
        {"int padded", tcInt, 2, 2, 1, 7, "<cUF>07</cUF>", ""},
        {"int from bad text", tcInt, 1, 2, 1, "x", "<cUF>0</cUF>", ""},
        {"int64", tcInt64, 1, 20, 1, std::int64_t{12345678901234}, "<cUF>12345678901234</cUF>", ""},
        {"numeric text padded", tcNumStr, 8, 8, 1, "123", "<cUF>00000123</cUF>", ""},
        {"one char below min", tcStr, 2, 10, 1, "A", "<cUF>A</cUF>", ""},
        {"two chars below min", tcStr, 3, 10, 1, "AB", "<cUF>AB</cUF>",
         alerta("Tamanho menor que o mínimo permitido [AB]")},
        {"required empty", tcStr, 1, 10, 1, "", "<cUF/>", alerta("Nenhum valor informado")},
        {"optional empty", tcStr, 1, 10, 0, "  ", "", ""},
        {"too long", tcStr, 1, 2, 1, "123", "<cUF>123</cUF>", alerta("Tamanho maior que o máximo permitido [123]")},
        {"characters not bytes", tcStr, 1, 5, 1, "ÇÃO", "<cUF>CAO</cUF>", ""},
        {"date", tcDat, 0, 10, 1, TQvVariant::FromDateTime(data), "<cUF>2024-03-07</cUF>", ""},
        {"date zero", tcDat, 0, 10, 1, TQvVariant::FromDateTime(0), "<cUF/>", ""},
        {"date CF-e", tcDatCFe, 0, 10, 1, TQvVariant::FromDateTime(data), "<cUF>20240307</cUF>", ""},
        {"date-time", tcDatHor, 0, 20, 1, TQvVariant::FromDateTime(data + hora), "<cUF>2024-03-07T10:20:30</cUF>", ""},
        {"time on zero date is empty", tcDatHor, 0, 20, 0, TQvVariant::FromDateTime(EncodeTime(10, 0, 0)), "", ""},
        {"time", tcHor, 0, 8, 1, TQvVariant::FromDateTime(data + hora), "<cUF>10:20:30</cUF>", ""},
        {"midnight is empty", tcHor, 0, 8, 0, TQvVariant::FromDateTime(data), "", ""},
        {"time CF-e", tcHorCFe, 0, 8, 1, TQvVariant::FromDateTime(hora), "<cUF>102030</cUF>", ""},
        {"due date", tcDatVcto, 0, 10, 1, TQvVariant::FromDateTime(data), "<cUF>07/03/2024</cUF>", ""},
        {"boolean", tcBool, 0, 5, 1, true, "<cUF>true</cUF>", ""},
        {"special digits", tcEsp, 0, 5, 1, "123", "<cUF>123</cUF>", ""},
        {"special with letter", tcEsp, 0, 5, 1, "12A", "<cUF>12A</cUF>", alerta("Conteúdo inválido")},
        {"special optional empty", tcEsp, 0, 5, 0, "", "", alerta("Conteúdo inválido")},
        {"not written at all", tcStr, 1, 5, -1, "", "", ""},
        {"original text kept", tcStrOrig, 0, 10, 1, " a ", "<cUF>a</cUF>", ""},
    };
    for (const auto& r : rows) {
        // A new writer for each row keeps options, document and alerts from carrying over.
        TestWriter w;
        EXPECT_EQ(w.Campo(r.tipo, r.min, r.max, r.ocorrencias, r.valor), r.xml) << r.name;
        EXPECT_EQ(w.Alertas(), r.alertas) << r.name;
    }
}

// One writer serves the whole test, so an option set for one check holds for the next calls until
// it is set back.
TEST(TypedWriter, OptionsChangeTheText)
{
    TestWriter w;
    w.Opcoes().DecimalChar = ',';
    EXPECT_EQ(w.Campo(tcDe2, 1, 15, 1, 1234.5), "<cUF>1234,50</cUF>");
    w.Opcoes().DecimalChar = '.';
    // Drops the decimals only when they are zero: 5.0 becomes 5, while 5.5 stays 5.50.
    w.Opcoes().SuprimirDecimais = true;
    EXPECT_EQ(w.Campo(tcDe2, 1, 15, 1, 5.0), "<cUF>5</cUF>");
    EXPECT_EQ(w.Campo(tcDe2, 1, 15, 1, 5.5), "<cUF>5.50</cUF>");
    w.Opcoes().SuprimirDecimais = false;

    // The double space shrinks to one, and the CR LF pair becomes a single ";", not two.
    EXPECT_EQ(w.Campo(tcStr, 1, 60, 1, "duas  palavras\r\nnova linha"), "<cUF>duas palavras;nova linha</cUF>");
    EXPECT_EQ(w.Campo(tcStr, 1, 60, 1, "a<b&c"), "<cUF>a&lt;b&amp;c</cUF>");
    // A value already wrapped in CDATA keeps its "<" as it is, unlike the plain text above, which
    // is escaped.
    EXPECT_EQ(w.Campo(tcStr, 1, 60, 1, "<![CDATA[x<y]]>"), "<cUF><![CDATA[x<y]]></cUF>");
    EXPECT_EQ(w.Campo(tcStr, 1, 60, 1, "v", " versao = 4.00 "), "<cUF versao=\"4.00\">v</cUF>");

    // In this mode no node is made but the checks still run, so the text is "" and the alert is
    // there.
    w.Opcoes().SomenteValidar = true;
    EXPECT_EQ(w.Campo(tcStr, 1, 2, 1, "123"), "");
    EXPECT_EQ(w.Alertas(), alerta("Tamanho maior que o máximo permitido [123]"));

    w.Opcoes().SomenteValidar = false;
    w.PrefixoPadrao = "p";
    EXPECT_EQ(w.Campo(tcStr, 1, 2, 1, "12"), "<p:cUF>12</p:cUF>");
}

TEST(TypedWriter, TextCleaning)
{
    // The fields do not follow the parameter order of LimpaTextoCampo, which takes the text
    // second.
    struct Row {
        bool espacos, acentos;
        const char* quebra;
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {true, true, ";", "  Açúcar   e\tcafé ", "Acucar e cafe"},
        {false, false, ";", "a  b\r\nc\rd", "a  b;c;d"},
        {true, false, "\n", "a\r\nb", "a\nb"},
        {true, true, "", "linha\num", "linhaum"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LimpaTextoCampo(r.espacos, r.in, r.acentos, r.quebra), r.out) << r.in;
}

// After the punctuation is removed, 11 digits give a CPF element and 14 a CNPJ element. The 13
// digits of 1222333000181 are padded to 14 when zeros is true and raise one alert; unpadded they
// raise a second one under the joined ID C02-C02a.
TEST(TypedWriter, CnpjOrCpf)
{
    struct Row {
        const char* numero;
        bool obrigatorio, zeros;
        const char* xml;
        std::vector<std::string> alertas;
    };
    const std::string inv = "Conteúdo inválido";
    const Row rows[] = {
        {"529.982.247-25", true, true, "<CPF>52998224725</CPF>", {}},
        {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"1222333000181",
         true,
         true,
         "<CNPJ>01222333000181</CNPJ>",
         {"TAG:%TAGNIVEL% ID:C02/CNPJ(CNPJ) - " + inv + "."}},
        {"1222333000181",
         true,
         false,
         "<CNPJ>1222333000181</CNPJ>",
         {"TAG:%TAGNIVEL% ID:C02/CNPJ(CNPJ) - " + inv + ".",
          "TAG:%TAGNIVEL% ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - " + inv + "."}},
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", {"TAG:%TAGNIVEL% ID:C02/CNPJ(CNPJ) - " + inv + "."}},
        {"", false, true, "", {}},
    };
    for (const auto& r : rows) {
        TestWriter w;
        EXPECT_EQ(w.texto(w.CriaNoCNPJouCPF("C02", "C02a", r.numero, r.obrigatorio, r.zeros)), r.xml) << r.numero;
        // Compares the whole list, so a repeated or reordered alert fails too.
        EXPECT_EQ(w.ListaDeAlertas(), r.alertas) << r.numero;
    }

    TestWriter w;
    EXPECT_EQ(w.texto(w.CriaNoCNPJ("E02", "", 1058, false)), "");
    EXPECT_EQ(w.ListaDeAlertas(), (std::vector<std::string>{"TAG:%TAGNIVEL% ID:E02/CNPJ(CNPJ(MF)) - " + inv + ".",
                                                            "TAG:%TAGNIVEL% ID:E02/CNPJ(CNPJ(MF)) - " + inv + "."}));
    // This writer is reused, and its two alerts from the call above would spoil the next checks.
    w.ListaDeAlertas().clear();
    EXPECT_EQ(w.texto(w.CriaNoCNPJ("E02", "123", 2496, true)), "<CNPJ/>");
    EXPECT_TRUE(w.ListaDeAlertas().empty());
    EXPECT_EQ(w.texto(w.CriaNoCNPJ("E02", "11.222.333/0001-81", 1058, true)), "<CNPJ>11222333000181</CNPJ>");
    EXPECT_TRUE(w.ListaDeAlertas().empty());
}

// Only URI and DigestValue are filled. The value and certificate elements are still written, as
// open and close tags, and Xml() ends with a line break that OuterXml() in the other tests does
// not show.
TEST(TypedWriter, SignatureElement)
{
    TestWriter w;
    TSignature s;
    s.URI = "#NFe1";
    s.DigestValue = "dv";
    w.Document().SetRoot(w.CriaNoAssinatura(s));
    EXPECT_EQ(w.Document().Xml(),
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod "
              "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
              "<Reference URI=\"#NFe1\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
              "<DigestValue>dv</DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>\n");
}
