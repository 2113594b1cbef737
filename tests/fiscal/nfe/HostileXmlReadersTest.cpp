// Every reader of outside XML refuses a hostile note at the input limits,
// before a full parse, and still reads the plain note; notes declared in a
// single-byte code page read their characters once.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/Leitor.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/TextoAnsi.h"
#include "fiscal/base/XmlLimites.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tests/support/HostileNotes.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>

using namespace qvfiscal;

namespace {

// Binary mode keeps the bytes as given, which the encoding tests depend on. The temporary stream
// closes at the end of the statement, so the file is complete before a reader opens it.
void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A schema that takes any content under NFe, so that only the input limits
// can refuse a note.
const char* kSchemaNFe = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.portalfiscal.inf.br/nfe"
           elementFormDefault="qualified">
  <xs:element name="NFe"><xs:complexType><xs:sequence>
    <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

// Gives readers of text and readers of files one signature; each gets both forms and uses the one
// it needs.
struct Reader {
    const char* name;
    // The text of what the reader raised or reported; empty when it read the note.
    std::function<std::string(const std::string& xml, const std::string& file)> read;
};

// Turns a raised std::exception into its message, and a normal return into the empty text.
template <class F> std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class HostileXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Validar needs this schema on disk and the library chosen below before the first reader
        // runs.
        writeBytes(folder / "NFe_v4.00.xsd", kSchemaNFe);
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    }

    // The last entry captures this to reach ssl and folder, so the list must not outlive the
    // fixture. The other entries build a new reader object on each call.
    std::vector<Reader> readers()
    {
        return {
            {"TQvXmlDocument.LoadFromXml",
             [](const std::string& xml, const std::string&) {
                 return errorOf([&] { TQvXmlDocument().LoadFromXml(xml); });
             }},
            {"TQvXmlDocument.LoadFromFile",
             [](const std::string&, const std::string& file) {
                 return errorOf([&] { TQvXmlDocument().LoadFromFile(file); });
             }},
            {"TNFeXmlReader.LerXml",
             [](const std::string& xml, const std::string&) {
                 // Arquivo receives the XML text itself here, not a path; the next entry covers
                 // loading from a path. Loading and reading sit inside one errorOf, so a refusal
                 // at either step counts.
                 return errorOf([&] {
                     TNFe nfe;
                     TNFeXmlReader leitor(&nfe);
                     leitor.Arquivo = xml;
                     leitor.LerXml();
                 });
             }},
            {"TNFeXmlReader.CarregarArquivo",
             [](const std::string&, const std::string& file) {
                 return errorOf([&] {
                     TNFe nfe;
                     TNFeXmlReader leitor(&nfe);
                     leitor.CarregarArquivo(file);
                     leitor.LerXml();
                 });
             }},
            {"TLeitor.CarregarArquivo",
             [](const std::string&, const std::string& file) {
                 return errorOf([&] {
                     TLeitor leitor;
                     leitor.CarregarArquivo(file);
                     leitor.rExtrai(1, "ide");
                     leitor.rCampo(tcStr, "natOp");
                 });
             }},
            {"TDFeSSL.Validar",
             [this](const std::string& xml, const std::string&) {
                 // Validar reports a bad note through its result and msg instead of raising, so
                 // errorOf is not used here.
                 std::string msg;
                 return ssl.Validar(xml, (folder / "NFe_v4.00.xsd").string(), msg) ? std::string() : msg;
             }},
        };
    }

    qvtest::TestProgramFolder folder;
    TDFeSSL ssl;
};

TEST_F(HostileXml, EveryReaderRefusesAtTheLimitsAndReadsThePlainNote)
{
    const std::vector<qvtest::HostileNote> notes = qvtest::hostileNotes();
    // The tail of the message expected for each note. It is read with at(), which throws on a
    // missing key, so a new hostile note needs an entry here. Texto10MB is stopped by the limit
    // for one node, Texto50MB by the limit for the whole document.
    const std::map<std::string, std::string> limit = {
        {"Atributos60mil", "256 atributos por elemento"},
        {"Atributos200mil", "256 atributos por elemento"},
        {"Profundidade1milhao", "128 níveis de elementos"},
        {"Texto10MB", "8 MB de texto em um nó"},
        {"Texto50MB", "16 MB"},
    };
    for (const qvtest::HostileNote& note : notes) {
        const std::string file = (folder / (note.name + ".xml")).string();
        writeBytes(file, note.xml);
        const std::string expected = "Documento XML excede o limite de " + limit.at(note.name) + ".";
        EXPECT_EQ(LimiteXmlExcedido(note.xml), expected) << note.name;
        for (const Reader& r : readers())
            EXPECT_EQ(r.read(note.xml, file), expected) << note.name << " / " << r.name;
        // Removes each large file before the next is written, so they do not add up on disk.
        std::filesystem::remove(file);
    }

    // An ordinary note of about 700 KB must pass each reader, so that a reader refusing everything
    // would fail the test.
    const std::string plain = qvtest::plainNoteOfSize(std::size_t{700} * 1024);
    const std::string file = (folder / "plain.xml").string();
    writeBytes(file, plain);
    EXPECT_EQ(LimiteXmlExcedido(plain), "");
    for (const Reader& r : readers())
        EXPECT_EQ(r.read(plain, file), "") << r.name;
}

// Writes a byte order mark and then each code point as one 16-bit unit, low byte first. Input must
// therefore be well-formed UTF-8 with no code point above U+FFFF.
std::string utf16le(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte. For "€", E2 82 AC, len is 3 and the mask 0x0F
        // leaves 2; the loop adds six bits per following byte and reaches 0x20AC, written as AC
        // 20.
        cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
    }
    return out;
}

// Tiny limits let short texts reach each edge. Depth 3 takes a, b and c but refuses d; namespace
// declarations count as attributes; "012345" plus the CDATA "67890" make 11 characters against 10.
// Limits this small show as "0 MB" in the message.
TEST(XmlLimits, CountWhatTheParserWouldSee)
{
    TLimitesXml l;
    l.TamanhoMaximo = 1000;
    l.AtributosPorElemento = 2;
    l.Profundidade = 3;
    l.TamanhoTexto = 10;
    struct Row {
        const char* name;
        std::string xml;
        std::string limit; // empty: within every limit
    } rows[] = {
        {"AtTheLimits", "<a x='1' y=\"2\"><b><c>0123456789</c><c/></b></a>", ""},
        {"OneAttributeTooMany", "<a x='1' y='2' z='3'/>", "2 atributos por elemento"},
        {"NamespaceDeclarationsCount", "<a xmlns='u' xmlns:p='v' p:x='1'/>", "2 atributos por elemento"},
        {"MarkupInsideValuesIsText", "<a x='>=<b>' y='/>'><b/></a>", ""},
        {"EmptyElementsCloseAtOnce", "<a><b/><b/><b><c/></b></a>", ""},
        {"OneLevelTooDeep", "<a><b><c><d/></c></b></a>", "3 níveis de elementos"},
        {"ClosedLevelsCountAgain", "<a><b><c></c></b><b><c/></b></a>", ""},
        {"TextTooLong", "<a>01234567890</a>", "0 MB de texto em um nó"},
        {"CDataAndTextAreOneRun", "<a>012345<![CDATA[67890]]></a>", "0 MB de texto em um nó"},
        {"CommentsAndInstructionsAreSkipped", "<?xml version='1.0'?><!-- <a><b><c><d> x=1 y=2 z=3 --><a/>", ""},
        {"TooLarge", "<a>" + std::string(1000, ' ') + "</a>", "0 MB"},
        {"Utf16ByUnits", utf16le("<a x='1' y='2' z='3'/>"), "2 atributos por elemento"},
        {"Utf16WithinLimits", utf16le("<a x='1' y='2'>ÇÃO €</a>"), ""},
    };
    // TooLarge also breaks the text limit, yet the size message is expected, so the size has to be
    // judged first.
    for (const Row& r : rows)
        EXPECT_EQ(LimiteXmlExcedido(r.xml, l),
                  r.limit.empty() ? std::string() : "Documento XML excede o limite de " + r.limit + ".")
            << r.name;
}

// "VENDA ÇÃO €" in the note's natOp, written in the given code page under
// the given declaration.
std::string noteIn(const std::string& declaration, bool cp1252)
{
    std::string x = qvtest::sampleNoteXml(1);
    // The 20 is the length of the searched element. If the sample note lost that element, find
    // would return npos and replace would throw.
    x.replace(x.find("<natOp>VENDA</natOp>"), 20, "<natOp>VENDA ÇÃO €</natOp>");
    if (!declaration.empty())
        x = "<?xml version=\"1.0\" encoding=\"" + declaration + "\"?>" + x;
    // Code page 1252 is used even under an ISO-8859-1 declaration, because "€" has a byte in 1252
    // and none in ISO-8859-1.
    return cp1252 ? Utf8ParaCp1252(x) : x;
}

// The same text must come out of the document, the note reader and the validator whatever the
// declaration says. In Iso88591JaDecodificado the bytes are already UTF-8, so obeying the
// declaration would turn "Ç" into two characters.
TEST_F(HostileXml, DeclaredSingleByteEncodingsAreDecodedOnce)
{
    const struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"Iso88591Declarado", noteIn("ISO-8859-1", true)},
        {"Windows1252Declarado", noteIn("windows-1252", true)},
        {"Windows1252SemDeclaracao", noteIn("", true)},
        {"Utf8Declarado", noteIn("UTF-8", false)},
        {"Utf8SemDeclaracao", noteIn("", false)},
        // The text a file reader hands on: already UTF-8, declaration kept.
        {"Iso88591JaDecodificado", noteIn("ISO-8859-1", false)},
        {"Utf16", utf16le(noteIn("UTF-16", false))},
    };
    for (const Row& r : rows) {
        const std::string file = (folder / (std::string(r.name) + ".xml")).string();
        writeBytes(file, r.bytes);

        TQvXmlDocument doc;
        doc.LoadFromXml(r.bytes);
        // Reaches natOp by position, as the third child two levels below the root, so a change in
        // the element order of the sample note breaks this line.
        EXPECT_EQ(doc.Root()->Childrens()[0]->Childrens()[0]->Childrens()[2]->Content(), "VENDA ÇÃO €") << r.name;
        TQvXmlDocument fromFile;
        fromFile.LoadFromFile(file);
        EXPECT_EQ(fromFile.Root()->Childrens()[0]->Childrens()[0]->Childrens()[2]->Content(), "VENDA ÇÃO €") << r.name;

        TNFe nfe;
        TNFeXmlReader leitor(&nfe);
        leitor.CarregarArquivo(file);
        leitor.LerXml();
        EXPECT_EQ(nfe.Ide.natOp, "VENDA ÇÃO €") << r.name;

        std::string msg;
        // The schema takes any content under NFe, so a failure here points to decoding or parsing
        // and not to the fields of the note.
        EXPECT_TRUE(ssl.Validar(r.bytes, (folder / "NFe_v4.00.xsd").string(), msg)) << r.name << ": " << msg;
    }
}

} // namespace
