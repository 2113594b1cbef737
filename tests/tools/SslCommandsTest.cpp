// qvtool's certificate and signature routines, run as the shell runs them.
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/support/SampleNoteXml.h"
#include "tools/qvtool/SslCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace qvtest;

namespace {

// Holds the exit code and the text of both streams together, unlike CommandOutput, which keeps
// them apart.
struct Result {
    int code;
    std::string out;
};

Result run(qvtool::Args argv)
{
    qvtool::CommandRegistry r;
    qvtool::registerSslCommands(r);
    std::ostringstream out, err;
    int code = r.dispatch(argv, out, err);
    // Standard output comes first, then the error stream. An exact comparison of the joined text
    // therefore also proves that the other stream stayed empty.
    return {code, out.str() + err.str()};
}

// One chain in which each step uses the file left by the one before: sign the note, verify it,
// alter it, verify again. The certificate is then described from its two file forms. The first
// step is asserted because everything after it needs the signed text.
TEST(QvtoolSsl, SignVerifyValidateAndPrintCertificate)
{
    TestProgramFolder folder;
    const std::string pfx = (folder / "empresa.pfx").string();
    writeFile(pfx, empresaCertificate().pkcs12(kSenhaPfx));
    writeFile(folder / "nota.xml", sampleNoteXml(2));
    // The "env:" argument names this variable, so the password itself stays off the command line.
    setenv("QV_TESTE_SENHA", kSenhaPfx, 1);

    Result assinado = run({"AssinarXml", (folder / "nota.xml").string(), pfx, "env:QV_TESTE_SENHA", "--sha256"});
    ASSERT_EQ(assinado.code, 0) << assinado.out;
    // The first line end is also the last character, so the signed document is one line and can be
    // saved as it is.
    EXPECT_EQ(assinado.out.find('\n'), assinado.out.size() - 1);
    EXPECT_NE(assinado.out.find("rsa-sha256"), std::string::npos);
    writeFile(folder / "assinado.xml", assinado.out);

    Result ok = run({"VerificarAssinaturaXml", (folder / "assinado.xml").string()});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "OK CNPJ=11222333000181 | RazaoSocial=EMPRESA TESTE LTDA\n");

    // Changes the total but keeps the old signature. The 10 characters of "<vNF>20.00" are swapped
    // for as many, so the document stays well formed and the digest of infNFe is what no longer
    // matches.
    std::string alterado = assinado.out;
    alterado.replace(alterado.find("<vNF>20.00"), 10, "<vNF>21.00");
    writeFile(folder / "alterado.xml", alterado);
    Result falha = run({"VerificarAssinaturaXml", (folder / "alterado.xml").string()});
    EXPECT_EQ(falha.code, 1);
    EXPECT_EQ(falha.out, "ERRO DigestValue não confere. Conteúdo de \"infNFe\" foi alterado\n");

    Result dados = run({"DadosCertificado", pfx, "env:QV_TESTE_SENHA"});
    EXPECT_EQ(dados.code, 0) << dados.out;
    // Compares the beginning of the line; what follows the issuer's name is left open.
    EXPECT_EQ(dados.out.rfind(
                  "NumeroSerie=" + empresaCertificate().serialHex()
                      + " | CNPJ=11222333000181 | RazaoSocial=EMPRESA TESTE LTDA | Certificadora=AC QUORVEL TESTE",
                  0),
              0u)
        << dados.out;
    writeFile(folder / "publico.pem", empresaCertificate().certificatePem());
    Result publico = run({"DadosCertificado", (folder / "publico.pem").string()});
    // The public certificate needs no password and must give the same description. The comparison
    // stops after 80 characters, so later fields may differ between the two forms.
    EXPECT_EQ(publico.out.substr(0, 80), dados.out.substr(0, 80));
    // Without the "env:" prefix the argument is the password itself, here a wrong one.
    EXPECT_EQ(run({"DadosCertificado", pfx, "errada"}).code, 1);
}

TEST(QvtoolSsl, ValidatesAgainstTheSchemaNamedAfterTheDocument)
{
    TestProgramFolder folder;
    // The file name joins the root element and its versao attribute: "pedido" with "1.00" leads to
    // Pedido_v1.00.xsd. The capital P differs from the element's name on purpose.
    writeFile(folder / "schemas" / "Pedido_v1.00.xsd",
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"pedido\"><xs:complexType>"
              "<xs:sequence><xs:element name=\"numero\" type=\"xs:int\"/></xs:sequence>"
              "<xs:attribute name=\"versao\" type=\"xs:string\"/></xs:complexType></xs:element></xs:schema>");
    writeFile(folder / "bom.xml", "<pedido versao=\"1.00\"><numero>1</numero></pedido>");
    writeFile(folder / "ruim.xml", "<pedido versao=\"1.00\"><numero>x</numero></pedido>");
    const std::string schemas = (folder / "schemas").string();
    // No schema is named here, so it has to be found from the document.
    EXPECT_EQ(run({"ValidarXmlSchema", (folder / "bom.xml").string(), schemas}).out, "OK\n");
    // The schema's name is given in another letter case than the file's and must still be found.
    Result ruim = run({"ValidarXmlSchema", (folder / "ruim.xml").string(), schemas, "pedido_V1.00.xsd"});
    EXPECT_EQ(ruim.code, 1);
    // 1824 is libxml2's code for a value that does not fit its simple type; "x" is not an xs:int.
    // The text must also stay on a single line, as the next check shows.
    EXPECT_EQ(ruim.out.rfind("ERRO --> 1824 - Element 'numero': 'x' is not a valid value", 0), 0u) << ruim.out;
    EXPECT_EQ(ruim.out.find('\n'), ruim.out.size() - 1);
    // A DOCTYPE is refused with one clean message.
    writeFile(folder / "doctype.xml",
              "<!DOCTYPE pedido [<!ENTITY x \"1\">]><pedido versao=\"1.00\"><numero>1</numero></pedido>");
    // Apart from the DOCTYPE the document is valid, so the refusal can come from nothing else.
    Result doctype = run({"ValidarXmlSchema", (folder / "doctype.xml").string(), schemas, "Pedido_v1.00.xsd"});
    EXPECT_EQ(doctype.code, 1);
    EXPECT_EQ(doctype.out,
              "ERRO Falha ao interpretar o XML \"xmlParseDoc\" --> DOCTYPE não é aceito em documentos fiscais\n");
}

} // namespace
