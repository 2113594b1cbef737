// Schema validation over libxml2 with the facade's file checks and the
// case-insensitive lookup of schema files.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/SchemaCache.h"
#include "fiscal/base/SchemaFolder.h"
#include "tests/fiscal/base/SslTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// TNome caps a text at 10 characters, so the 20 of "NOME COMPRIDO DEMAIS" break it. The target
// namespace must equal that of the schema that includes this one, as xs:include demands.
const char* kTipos = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:quorvel:pedido"
           targetNamespace="urn:quorvel:pedido" elementFormDefault="qualified">
  <xs:simpleType name="TNome"><xs:restriction base="xs:string"><xs:maxLength value="10"/></xs:restriction></xs:simpleType>
</xs:schema>)";

// The schemaLocation is relative, so the types file has to be written beside this one under
// exactly that name. A document fails on cliente's length only if the include was resolved.
const char* kPedido = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:quorvel:pedido"
           targetNamespace="urn:quorvel:pedido" elementFormDefault="qualified">
  <xs:include schemaLocation="tiposPedido_v1.00.xsd"/>
  <xs:element name="pedido">
    <xs:complexType><xs:sequence>
      <xs:element name="numero" type="xs:positiveInteger"/>
      <xs:element name="cliente" type="TNome"/>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

// The values are pasted in unescaped, so pass plain text without markup. The default namespace
// also covers numero and cliente, which the schema needs because its elementFormDefault is
// qualified.
std::string pedido(const std::string& numero, const std::string& cliente)
{
    return "<pedido xmlns=\"urn:quorvel:pedido\"><numero>" + numero + "</numero><cliente>" + cliente
           + "</cliente></pedido>";
}

// GoogleTest builds a fresh fixture for each test, so files added to the folder by one test are
// not seen by another.
class Schema : public ::testing::Test {
protected:
    void SetUp() override
    {
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        writeFile(folder / "tiposPedido_v1.00.xsd", kTipos);
        writeFile(folder / "pedido_v1.00.xsd", kPedido);
        // Well-formed XML, but an xs:element with neither name nor ref is no valid schema: the
        // failure comes from reading the schema, not the document.
        writeFile(folder / "quebrado.xsd",
                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/></xs:schema>");
        schema = (folder / "pedido_v1.00.xsd").string();
    }
    TestProgramFolder folder;
    TDFeSSL ssl;
    std::string schema;
};

TEST_F(Schema, ResultsAndMessages)
{
    // msgStart is only the beginning of the message, since the rest is libxml2's own wording.
    struct Row {
        const char* name;
        std::string xml;
        std::string file;
        bool valid;
        std::string msgStart;
    } rows[] = {
        {"valid", pedido("12", "ANA"), "pedido_v1.00.xsd", true, ""},
        {"bad value", pedido("abc", "ANA"), "pedido_v1.00.xsd", false,
         " --> 1824 - Element '{urn:quorvel:pedido}numero': 'abc' is not a valid value"},
        {"too long (included type)", pedido("1", "NOME COMPRIDO DEMAIS"), "pedido_v1.00.xsd", false,
         " --> 1832 - Element '{urn:quorvel:pedido}cliente': [facet 'maxLength']"},
        {"not XML", "<pedido>", "pedido_v1.00.xsd", false, "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "},
        {"broken schema", pedido("1", "A"), "quebrado.xsd", false, "Erro: Schema inválido --> "},
    };
    for (const auto& r : rows) {
        // Starts non-empty so that the valid row proves Validar clears the message.
        std::string msg = "?";
        EXPECT_EQ(ssl.Validar(r.xml, (folder / r.file).string(), msg), r.valid) << r.name << ": " << msg;
        EXPECT_EQ(msg.rfind(r.msgStart, 0), 0u) << r.name << ": " << msg;
        // An empty msgStart matches the start of whatever text comes back, so the valid row needs
        // this exact check.
        if (r.valid) {
            EXPECT_EQ(msg, "") << r.name;
        }
    }
}

TEST_F(Schema, SchemaFileIsFoundWhateverTheLetterCase)
{
    std::string msg;
    // The file on disk is pedido_v1.00.xsd. Its include must still resolve when the schema was
    // asked for in another case.
    EXPECT_TRUE(ssl.Validar(pedido("1", "A"), (folder / "Pedido_V1.00.XSD").string(), msg)) << msg;
    // A schema path that is empty or leads to no file raises an exception, whereas a document that
    // fails validation returns false and fills msg.
    EXPECT_EQ(messageOf([&] { ssl.Validar(pedido("1", "A"), "", msg); }), "Arquivo de Schema não especificado");
    const std::string faltando = (folder / "nfe_v4.00.xsd").string();
    EXPECT_EQ(messageOf([&] { ssl.Validar(pedido("1", "A"), faltando, msg); }),
              "Arquivo \n" + faltando + "\nNão encontrado");

    // The exact name wins; otherwise the first match in name order.
    writeFile(folder / "Nfe.xsd", "x");
    // The three spellings are three files only on a case-sensitive file system, which the checks
    // below rely on.
    writeFile(folder / "NFE.xsd", "x");
    writeFile(folder / "nfe.xsd", "x");
    EXPECT_EQ(ArquivoNaPasta(folder.str(), "nfe.xsd"), (folder / "nfe.xsd").string());
    // No file is spelled nFe.xsd, so name order decides. Capitals sort before small letters:
    // NFE.xsd, Nfe.xsd, nfe.xsd, and the first one is taken.
    EXPECT_EQ(ArquivoNaPasta(folder.str(), "nFe.xsd"), (folder / "NFE.xsd").string());
    EXPECT_EQ(LocalizarArquivoSchema((folder / "NFE.XSD").string()), (folder / "NFE.xsd").string());
    EXPECT_EQ(ArquivoNaPasta(folder.str(), "outro.xsd"), "");
    // Nfe.xsd exists as asked, so it is returned although NFE.xsd sorts before it.
    EXPECT_EQ(LocalizarArquivoSchema((folder / "Nfe.xsd").string()), (folder / "Nfe.xsd").string());
    // A folder of that name is no schema file.
    std::filesystem::create_directory(folder / "pasta.xsd");
    EXPECT_EQ(LocalizarArquivoSchema((folder / "pasta.xsd").string()), "");
}

} // namespace

TEST(SchemaCache, ASchemaIsParsedOnceAndAgainWhenItsFileChanges)
{
    TestProgramFolder folder;
    const std::filesystem::path arquivo = folder / "pedido.xsd";
    const std::string aceita = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="pedido" type="xs:string"/></xs:schema>)";
    // Declares only nota, so the same pedido document that the first version accepts has no
    // declaration here. The verdict thus shows which version was used.
    const std::string recusa = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="nota" type="xs:string"/></xs:schema>)";
    writeFile(arquivo, aceita);
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    std::string msg;
    EXPECT_TRUE(ssl.Validar("<pedido>1</pedido>", arquivo.string(), msg)) << msg;
    const SchemaCompilado primeiro = SchemaAnalisado(arquivo.string());
    EXPECT_EQ(SchemaAnalisado(arquivo.string()), primeiro); // kept, not parsed again

    writeFile(arquivo, recusa);
    // Both writes may fall within one tick of the file system's clock, so the time is pushed
    // forward to make the change visible.
    std::filesystem::last_write_time(arquivo, std::filesystem::last_write_time(arquivo) + std::chrono::seconds(5));
    EXPECT_FALSE(ssl.Validar("<pedido>1</pedido>", arquivo.string(), msg));
    EXPECT_NE(SchemaAnalisado(arquivo.string()), primeiro);

    writeFile(arquivo, "não é um schema");
    // Ten seconds, because the version before already carries a time five seconds ahead; another
    // five could land on that same time and hide the change.
    std::filesystem::last_write_time(arquivo, std::filesystem::last_write_time(arquivo) + std::chrono::seconds(10));
    // Text that is no XML at all is reported as an invalid schema, and the version compiled
    // earlier is not used in its place.
    EXPECT_FALSE(ssl.Validar("<pedido>1</pedido>", arquivo.string(), msg));
    EXPECT_EQ(msg.rfind("Erro: Schema inválido", 0), 0u) << msg;
}
