/*
 * Checks how fiscal XML becomes typed values by two routes, and how file bytes become text. The
 * TypedReader tests convert nodes of a parsed TQvXmlDocument through ConteudoTipado and its
 * helpers, or load files through a small TQvXmlReader subclass. The TextReader tests drive
 * TLeitor, which cuts pieces out of plain text: Arquivo holds the whole text, Grupo the piece in
 * use, and rCampo and rAtributo read from Grupo. The conversion and field tables build a fresh
 * document or reader for each row, so no state passes between rows.
 */
#include "fiscal/base/Leitor.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/Signature.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvfiscal;

namespace {

// One element <v> holding the text.
struct OneNode {
    TQvXmlDocument doc{"v"};
    explicit OneNode(const std::string& text, bool floatIsInt = false)
    {
        doc.Root()->SetContent(text);
        // With this flag a decimal text without a separator carries its decimals implied: "1250"
        // read as tcDe2 gives 12.5.
        doc.Root()->SetFloatIsIntString(floatIsInt);
    }
    TQvVariant read(TQvTipoCampo tipo) { return ConteudoTipado(doc.Root(), tipo); }
};

// A date is a number of whole days and a time a fraction of a day, so the rows can add EncodeTime
// to this value.
const TDateTime k7Mar2024 = EncodeDate(2024, 3, 7);

} // namespace

TEST(TypedReader, ConvertsByFieldKind)
{
    struct Row {
        const char* text;
        TQvTipoCampo tipo;
        bool floatIsInt;
        TQvVariant expected;
    };
    // Integers keep just their digits, so "-15" gives 15 and "1.234" gives 1234. Text without
    // digits, or a number too big for 32 bits, gives 0, while tcInt64 holds 99999999999. Booleans
    // go by the word, so "1" is false. The "-03:00" offset is dropped without shifting the clock
    // time.
    const Row rows[] = {
        {"-15", tcInt, false, 15},
        {"1.234", tcInt, false, 1234},
        {"abc", tcInt, false, 0},
        {"99999999999", tcInt, false, 0},
        {"99999999999", tcInt64, false, std::int64_t{99999999999}},
        {"12,5", tcDe2, false, 12.5},
        {"12.5", tcDe2, false, 12.5},
        {"x", tcDe2, false, 0.0},
        {"1250", tcDe2, true, 12.5},
        {"TRUE", tcBool, false, true},
        {"1", tcBool, false, false},
        {"  a b ", tcStr, false, "a b"},
        {"10:20", tcHor, false, TQvVariant::FromDateTime(EncodeTime(10, 20, 0))},
        {"102030", tcHorCFe, false, TQvVariant::FromDateTime(EncodeTime(10, 20, 30))},
        {"07032024", tcDatBol, false, TQvVariant::FromDateTime(k7Mar2024)},
        {"2024-03-07", tcDat, false, TQvVariant::FromDateTime(k7Mar2024)},
        {"2024-03-07T10:20:30-03:00", tcDatHor, false, TQvVariant::FromDateTime(k7Mar2024 + EncodeTime(10, 20, 30))},
        {"07/03/2024", tcDatVcto, false, TQvVariant::FromDateTime(k7Mar2024)},
        {"03/07/2024", tcDatUSA, false, TQvVariant::FromDateTime(k7Mar2024)},
        {"", tcDat, false, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(OneNode(r.text, r.floatIsInt).read(r.tipo), r.expected) << r.text;

    // A missing node reads as the empty value of the kind asked for, so callers can read optional
    // elements without testing for null first.
    EXPECT_EQ(ConteudoTipado(nullptr, tcInt), TQvVariant(0));
    EXPECT_EQ(ConteudoTipado(nullptr, tcStr), TQvVariant(""));
    EXPECT_EQ(ConteudoTipado(nullptr, tcBool), TQvVariant(false));
    EXPECT_EQ(ConteudoTipado(nullptr, tcDat).AsDateTime(), 0.0);

    // An empty date gives 0, but a filled one that cannot be a date or time throws. The third
    // character picks the kind: ':' in "ab:cd:00" means a time, '2' in "2024-13-07" a date with
    // month 13.
    for (const char* bad : {"2024-13-07", "ab:cd:00"}) {
        OneNode n(bad);
        EXPECT_THROW(n.read(bad[2] == ':' ? tcHor : tcDat), EQvConvertError) << bad;
    }
}

TEST(TypedReader, GroupsAndSignature)
{
    TQvXmlDocument doc;
    // The CNPJ here is a lone blank, which counts as empty, so the CPF beside it is returned.
    // Group b has neither and gives an empty text.
    doc.LoadFromXml("<g><a><CNPJ> </CNPJ><CPF>52998224725</CPF></a><b/></g>");
    EXPECT_EQ(CNPJouCPFDoGrupo(doc.Root()->Childrens().Find("a")), "52998224725");
    EXPECT_EQ(CNPJouCPFDoGrupo(doc.Root()->Childrens().Find("b")), "");
    EXPECT_EQ(NormalizaTextoBooleano("tRUe"), "True");
    EXPECT_EQ(NormalizaTextoBooleano("1"), "False");

    // The same signature is read with plain names and with a "ds:" prefix. The blanks around the
    // Reference URI must be trimmed away.
    for (const std::string p : {"", "ds:"}) {
        const std::string ns = p.empty() ? " xmlns=\"urn:d\"" : " xmlns:ds=\"urn:d\"";
        TQvXmlDocument s;
        s.LoadFromXml("<" + p + "Signature" + ns + "><" + p + "SignedInfo><" + p + "Reference URI=\" #NFe1 \"><" + p
                      + "DigestValue>dv</" + p + "DigestValue></" + p + "Reference></" + p + "SignedInfo><" + p
                      + "SignatureValue>sv</" + p + "SignatureValue><" + p + "KeyInfo><" + p + "X509Data><" + p
                      + "X509Certificate>cert</" + p + "X509Certificate></" + p + "X509Data></" + p + "KeyInfo></" + p
                      + "Signature>");
        TSignature sig;
        PreencheAssinaturaDoNo(s.Root(), sig);
        EXPECT_EQ(sig.URI, "#NFe1") << p;
        EXPECT_EQ(sig.DigestValue, "dv") << p;
        EXPECT_EQ(sig.SignatureValue, "sv") << p;
        EXPECT_EQ(sig.X509Certificate, "cert") << p;
    }
}

TEST(TypedReader, FilesAreReadAsUtf8)
{
    qvtest::TestProgramFolder folder;
    struct Reader : TQvXmlReader {
        bool LerXml() override { return true; }
    } reader;
    struct Row {
        std::string bytes, text;
    };
    // Lines come out ending in CR LF, whether the file ended them with LF, CR or nothing. Byte
    // order marks are dropped, and the last row is UTF-16 little-endian; its length of 10 is given
    // because the literal holds zero bytes.
    const Row rows[] = {
        {"<a>ação</a>", "<a>ação</a>\r\n"},
        {"\xEF\xBB\xBF<a>é</a>\n<b/>", "<a>é</a>\r\n<b/>\r\n"},
        {"<a>\xE9</a>\r", "<a>é</a>\r\n"}, // Windows-1252 bytes keep their letters
        {std::string("\xFF\xFE<\0a\0>\0\xE7\0", 10), "<a>ç\r\n"},
    };
    for (const auto& r : rows) {
        const auto file = folder / "a.xml";
        qvtest::writeFile(file, r.bytes);
        ASSERT_TRUE(reader.CarregarArquivo(file.string()));
        EXPECT_EQ(reader.Arquivo, r.text);
    }
    // Text loaded from a stream gets no line ending added, unlike the file rows above.
    std::istringstream in("<x>ç</x>");
    reader.CarregarArquivo(in);
    EXPECT_EQ(reader.Arquivo, "<x>ç</x>");
}

TEST(TextReader, ExtractsGroups)
{
    TLeitor l;
    l.Arquivo = "<r><protNFe versao=\"4.00\"><n>1</n></protNFe><protNFe><n>2</n></protNFe>"
                "<protNFe><n>3</n></protNFe></r>";
    // The last argument picks the occurrence, here the second protNFe. The result is also left in
    // Grupo, and a failed search empties Grupo.
    EXPECT_EQ(l.rExtrai(1, "protNFe", "", 2), "<protNFe><n>2</n></protNFe>");
    EXPECT_EQ(l.Grupo, "<protNFe><n>2</n></protNFe>");
    EXPECT_EQ(l.rExtrai(1, "protNFe"), "<protNFe versao=\"4.00\"><n>1</n></protNFe>");
    EXPECT_EQ(l.rExtrai(2, "n"), "<n>1</n>");
    EXPECT_EQ(l.rExtrai(1, "nada"), "");
    EXPECT_EQ(l.Grupo, "");
    // Levels have an upper limit; 11 is past it and throws.
    EXPECT_THROW(l.rExtrai(11, "n"), EQvException);

    // With nothing stored, GroupRestore falls back to the whole Arquivo. After GroupStore,
    // GroupRestore(false) brings "g1" back but keeps it stored, the next plain call brings it back
    // and uses it up, and the one after falls back to Arquivo again.
    l.Grupo = "x";
    l.GroupRestore();
    EXPECT_EQ(l.Grupo, l.Arquivo);
    l.Grupo = "g1";
    l.GroupStore();
    l.Grupo = "g2";
    l.GroupRestore(false);
    EXPECT_EQ(l.Grupo, "g1");
    l.GroupRestore();
    EXPECT_EQ(l.Grupo, "g1");
    l.GroupRestore();
    EXPECT_EQ(l.Grupo, l.Arquivo);
    // Positions count from 1, so the last "a" of "banana" is at 6, and 0 means not found.
    EXPECT_EQ(TLeitor::PosLast("a", "banana"), 6u);
    EXPECT_EQ(TLeitor::PosLast("x", "banana"), 0u);
}

TEST(TextReader, ReadsFields)
{
    struct Row {
        const char* grupo;
        TQvTipoCampo tipo;
        const char* tag;
        // A stop tag: a field found after it reads as missing. With "b" as the stop, an x behind b
        // gives 0 and an x before b gives 9.
        const char* parada;
        TQvVariant expected;
    };
    const TDateTime stamp = k7Mar2024 + EncodeTime(10, 20, 30);
    const Row rows[] = {
        {"<a><chNFe>35</chNFe></a>", tcStr, "chNFe", "", "35"},
        {"<a><ChNFe>35</ChNFe></a>", tcStr, "chNFe", "", "35"},
        {"<a><CHNFE>35</CHNFE></a>", tcStr, "chNFe", "", "35"},
        {"<a><chNFe/></a>", tcStr, "chNFe", "", ""},
        {"<a><x>M&amp;S &#231;</x></a>", tcStr, "x", "", "M&S ç"},
        {"<a><x>M&amp;S</x></a>", tcEsp, "x", "", "M&amp;S"},
        {"<a><stop/><b>1</b><x>9</x></a>", tcInt, "x", "b", 0},
        {"<a><x>9</x><b>1</b></a>", tcInt, "x", "b", 9},
        {"<a><x a=\"1\">7</x></a>", tcInt, "x", "", 7},
        {"<a><d>2024-03-07T10:20:30-03:00</d></a>", tcDatHor, "d", "", TQvVariant::FromDateTime(stamp)},
        {"<a><d>07/03/2024 10:20:30</d></a>", tcDatHor, "d", "", TQvVariant::FromDateTime(stamp)},
        {"<a><d>07/03/202410:20:30</d></a>", tcDatHor, "d", "", TQvVariant::FromDateTime(stamp)},
        {"<a><d>20240307102030</d></a>", tcDatHorCFe, "d", "", TQvVariant::FromDateTime(stamp)},
        {"<a><d>2024-03-07</d></a>", tcDat, "d", "", TQvVariant::FromDateTime(k7Mar2024)},
        {"<a><d>07/03/2024</d></a>", tcDatVcto, "d", "", TQvVariant::FromDateTime(k7Mar2024)},
        {"<a><v>10,5</v></a>", tcDe2, "v", "", 10.5},
        {"<a></a>", tcInt, "v", "", 0},
    };
    for (const auto& r : rows) {
        TLeitor l;
        l.Grupo = r.grupo;
        TQvVariant v = l.rCampo(r.tipo, r.tag, r.parada);
        // An expected empty text is compared through AsString, so the kind of the returned variant
        // does not matter in that case.
        if (r.expected.kind() == TQvVariant::Kind::String && r.expected.AsString().empty())
            EXPECT_EQ(v.AsString(), "") << r.grupo;
        else
            EXPECT_EQ(v, r.expected) << r.grupo;
    }

    TLeitor l;
    l.Grupo = "<a><v>1</v><d>2024-13-07</d></a>";
    // Here "1" is an error for tcBool, while ConteudoTipado reads it as false. The message names
    // the tag in capitals and ends with the refused value.
    try {
        l.rCampo(tcBool, "v");
        FAIL();
    } catch (const EQvException& e) {
        EXPECT_EQ(std::string(e.what()), "Tag <V> com conteúdo inválido. 1");
    }
    EXPECT_THROW(l.rCampo(tcDat, "d"), EQvException);
    // With two implied decimals, "1" is one hundredth.
    l.FloatIsIntString = true;
    EXPECT_EQ(l.rCampo(tcDe2, "v"), TQvVariant(0.01));
}

TEST(TextReader, ReadsAttributes)
{
    struct Row {
        const char* grupo;
        const char* atributo;
        const char* tag;
        const char* expected;
    };
    // Either kind of quote works, and the name may carry its "=" sign. Entities are decoded, a
    // CDATA wrapper is removed, and a missing attribute reads the same as an empty one.
    const Row rows[] = {
        {"<infProt Id='ID123'><x/></infProt>", "Id", "", "ID123"},
        {"<infProt Id=\"ID123\"><x/></infProt>", "Id", "", "ID123"},
        {"<a Id=\"1\"><infNFe Id=\"NFe35\" versao=\"4.00\"/></a>", "Id", "infNFe", "NFe35"},
        {"<a v=\"M&amp;S &#x41;\"/>", "v=", "", "M&S A"},
        {"<a v=\"<![CDATA[x]]>\"/>", "v", "", "x"},
        {"<a/>", "Id", "", ""},
        {"<a Id=\"\"/>", "Id", "", ""},
    };
    for (const auto& r : rows) {
        TLeitor l;
        l.Grupo = r.grupo;
        EXPECT_EQ(l.rAtributo(r.atributo, r.tag).AsString(), r.expected) << r.grupo;
    }
}
