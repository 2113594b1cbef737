/*
 * Checks the writer that builds XML and TXT text from groups and fields, and the signature block
 * that is written through it. wGrupo opens a tag, and the same call with a leading slash closes
 * it; wCampo adds a field between the two. The XML collects in ArquivoFormatoXML, while broken
 * field rules go to ListaDeAlertas and writing continues. Because text and alerts pile up in the
 * object, each case starts with a new writer.
 */
#include "fiscal/base/Gerador.h"
#include "fiscal/base/Signature.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

TEST(TextWriter, GroupsAndFields)
{
    TGerador g;
    g.wGrupo("ide");
    // The arguments are field type, layout id, tag name, minimum and maximum size, occurrences and
    // value.
    g.wCampo(tcStr, "B01", "x", 0, 10, 1, "v");
    g.wGrupo("/ide");
    EXPECT_EQ(g.ArquivoFormatoXML, "<ide><x>v</x></ide>");

    TGerador i;
    // Indenting adds three spaces per level and ends each line with CR LF, the last one included.
    i.Opcoes.IdentarXML = true;
    i.wGrupo("ide");
    i.wCampo(tcStr, "B01", "x", 0, 10, 1, "v");
    i.wGrupo("/ide");
    EXPECT_EQ(i.ArquivoFormatoXML, "<ide>\r\n   <x>v</x>\r\n</ide>\r\n");

    TGerador p;
    // The prefix goes on groups and fields alike, in opening and closing tags; callers pass bare
    // names.
    p.Prefixo = "ns:";
    p.wGrupo("x");
    p.wCampo(tcStr, "", "x", 0, 10, 1, "v");
    p.wGrupo("/x");
    EXPECT_EQ(p.ArquivoFormatoXML, "<ns:x><ns:x>v</ns:x></ns:x>");
}

TEST(TextWriter, FieldRules)
{
    // resumido chooses between <x/> and <x></x> for an empty value, limpa turns escaping on, and
    // ocorrencias 0 lets an empty field be left out altogether.
    struct Row {
        const char* name;
        bool resumido, limpa;
        TQvTipoCampo tipo;
        int min, max, ocorrencias;
        TQvVariant valor;
        const char* xml;
        std::string alerta;
    };
    // An empty required value raises no alert here because its minimum is 0. A value below the
    // minimum is still written, along with its alert. 2.25 is exact in binary, so 2.3 shows that a
    // tie rounds away from zero; rounding to even would give 2.2.
    const Row rows[] = {
        {"empty required short", true, true, tcStr, 0, 5, 1, "", "<x/>", ""},
        {"empty required pair", false, true, tcStr, 0, 5, 1, "", "<x></x>", ""},
        {"empty optional", true, true, tcStr, 0, 5, 0, "", "", ""},
        {"escaped", true, true, tcStr, 0, 9, 1, "a<b&c", "<x>a&lt;b&amp;c</x>", ""},
        {"raw", true, false, tcStr, 0, 9, 1, "a<b&c", "<x>a<b&c</x>", ""},
        {"one char below min", true, true, tcStr, 2, 9, 1, "A", "<x>A</x>",
         "TAG:<g> ID:I1/x(d) - Tamanho menor que o mínimo permitido [A]."},
        {"decimal one place", true, true, tcDe1, 0, 9, 1, 2.25, "<x>2.3</x>", ""},
        {"date-time CF-e", true, true, tcDatHorCFe, 0, 14, 1,
         TQvVariant::FromDateTime(EncodeDate(2024, 3, 7) + EncodeTime(1, 2, 3)), "<x>20240307010203</x>", ""},
        {"boolean text", true, true, tcBoolStr, 0, 5, 1, false, "<x>false</x>", ""},
        {"line break removed", true, true, tcStr, 0, 20, 1, "a\r\nb", "<x>ab</x>", ""},
    };
    for (const auto& r : rows) {
        TGerador g;
        // No group is opened, so the path that begins the alert text is set by hand.
        g.TagNivel = "<g>";
        g.Opcoes.TagVaziaNoFormatoResumido = r.resumido;
        g.wCampo(r.tipo, "I1", "x", static_cast<std::int16_t>(r.min), static_cast<std::int16_t>(r.max),
                 static_cast<std::int16_t>(r.ocorrencias), r.valor, "d", r.limpa);
        EXPECT_EQ(g.ArquivoFormatoXML, r.xml) << r.name;
        // An empty expected alert stands for an empty list; otherwise the first alert is compared.
        EXPECT_EQ(g.ListaDeAlertas.empty() ? "" : g.ListaDeAlertas.front(), r.alerta) << r.name;
    }
}

TEST(TextWriter, TagLevelInAlerts)
{
    TGerador g;
    g.wGrupo("infNFe versao=\"4.00\"");
    g.wGrupo("det nItem=\"1\"");
    g.wGrupo("prod");
    g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, "");
    g.wGrupo("/prod");
    g.wGrupo("/det");
    // The alert keeps the path as it was when the field was written, attributes included, even
    // though two groups have been closed since. The minimum of 1 is what makes the empty value an
    // error.
    EXPECT_EQ(g.ListaDeAlertas.at(0),
              "TAG:<infNFe versao=\"4.00\"><det nItem=\"1\"><prod> ID:I02/cProd() - Nenhum valor informado.");
    // Each closing call removes the last level with its attributes, although it names just the
    // tag; infNFe is still open.
    EXPECT_EQ(g.TagNivel, "<infNFe versao=\"4.00\">");
}

TEST(TextWriter, CnpjCpfFieldsAndFile)
{
    TGerador g;
    // Punctuation is dropped before the choice of tag: 11 digits remain, so a CPF is written.
    g.wCampoCNPJCPF("C02", "C02a", "529.982.247-25", true, true);
    g.wCampoCPF("E03", "1", 1058, true);
    g.wCampoCNPJ("E02", "", 2496, true);
    EXPECT_EQ(g.ArquivoFormatoXML, "<CPF>52998224725</CPF><CPF>1</CPF><CNPJ/>");
    // The single digit gives two alerts, size first and then content, yet it is still written. The
    // empty CNPJ passed with 2496 gives none.
    EXPECT_EQ(g.ListaDeAlertas,
              (std::vector<std::string>{"TAG: ID:E03/CPF(CPF) - Tamanho menor que o mínimo permitido [1].",
                                        "TAG: ID:E03/CPF(CPF) - Conteúdo inválido."}));

    qvtest::TestProgramFolder folder;
    const auto file = folder / "g.xml";
    EXPECT_TRUE(g.SalvarArquivo(file.string(), fgXML));
    // The saved file ends with a CR LF that the text in memory does not have.
    EXPECT_EQ(qvtest::readFile(file), g.ArquivoFormatoXML + "\r\n");
}

TEST(TextWriter, TxtLayoutFillsPlaceholders)
{
    TGerador g;
    // A name followed by the bytes C2 A8 is a placeholder. VERSAO takes the versao attribute of
    // its group, X takes field x, and Y, which no field fills, ends up empty.
    g.LayoutArquivoTXT = {"<A>REGA|VERSAO\xC2\xA8|^ID^", "<B>B1|X\xC2\xA8|Y\xC2\xA8"};
    g.wGrupo("a versao=\"4.00\"", "A");
    g.wGrupo("b", "B");
    g.wCampo(tcStr, "", "x", 0, 5, 1, "1");
    // This comes after the last field and supplies the text that replaces ^ID^.
    g.gtAjustarRegistros("NFe1");
    EXPECT_EQ(g.ArquivoFormatoTXT, "REGa|4.00|NFe1\r\nB1|1|");
}

TEST(SignatureRecord, TextAndCopy)
{
    TSignature s;
    // A record with nothing set still gives the full structure, with empty elements where values
    // belong, and counts as success.
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
              "<Reference URI=\"\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");

    TSignature t;
    t.URI = "#a";
    t.X509Certificate = std::string(1000, 'M');
    // False does not mean that the text is missing or cut: all 1000 characters of the certificate
    // are still in it.
    EXPECT_FALSE(t.GerarXML());
    EXPECT_NE(t.Gerador.ArquivoFormatoXML.find(std::string(1000, 'M')), std::string::npos);

    s = t;
    EXPECT_EQ(s.URI, "#a");
    s.Clear();
    EXPECT_EQ(s.X509Certificate, "");
}
