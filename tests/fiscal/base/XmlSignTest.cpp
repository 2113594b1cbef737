// The enveloped signature of fiscal documents: checked by xmlsec1 and by
// VerificarAssinatura, byte-identical to OpenSSL's own signature, one line,
// one Signature, declaration handling, SHA-1 and SHA-256.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextoAnsi.h"
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/support/SampleNoteXml.h"

#include "fiscal/base/DFeSSLXmlSignClass.h"
#include "fiscal/base/DFeSSLXmlSignLibXml2.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/XmlC14N.h"

#include <functional>
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <vector>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// The test framework builds a new fixture for each test, so a digest setting, handler or loaded
// certificate left in ssl by one test cannot reach the next. The folder holds the CA file and the
// signed text handed to xmlsec1.
class XmlSign : public ::testing::Test {
protected:
    void SetUp() override
    {
        configurarFacade(ssl);
        writeFile(folder / "ca.pem", testCa().certificate().certificatePem());
    }

    std::string assinarNota(const std::string& xml) { return ssl.Assinar(xml, "NFe", "infNFe"); }

    // xmlsec1's verdict on a signed text, trusting the test CA only.
    CommandResult xmlsec1(const std::string& assinado, const std::string& idAttr = "infNFe")
    {
        writeFile(folder / "assinado.xml", assinado);
        // Without a DTD xmlsec1 cannot know which attribute is an ID, so --id-attr tells it that
        // Id on this element is one. Otherwise a reference such as "#NFe..." would not resolve and
        // a good signature would fail.
        return runCommand("xmlsec1 --verify --id-attr:Id " + idAttr + " --trusted-pem " + quoted(folder / "ca.pem")
                          + " " + quoted(folder / "assinado.xml"));
    }

    static int count(const std::string& s, const std::string& what)
    {
        int n = 0;
        // The search moves on by one character, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            ++n;
        return n;
    }

    TestProgramFolder folder;
    TDFeSSL ssl;
};

TEST_F(XmlSign, SignedNoteVerifiesWithXmlsec1AndHere)
{
    const std::string assinado = assinarNota(sampleNoteXml());
    auto r = xmlsec1(assinado);
    EXPECT_EQ(r.exitCode, 0) << r.output << "\n" << assinado;
    // A successful check must also leave the message empty, not just return true.
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    EXPECT_EQ(msg, "");
}

TEST_F(XmlSign, ChangedAfterSigningFailsBothCheckers)
{
    std::string alterado = assinarNota(sampleNoteXml());
    // 16 is the length of "<vNF>30.00</vNF>". The amount changes after the digest was taken, so
    // the digest of infNFe no longer matches while the signature over SignedInfo is untouched.
    alterado.replace(alterado.find("<vNF>30.00</vNF>"), 16, "<vNF>3.00</vNF>");
    auto r = xmlsec1(alterado);
    EXPECT_NE(r.exitCode, 0) << r.output;
    std::string msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, "infNFe"));
    EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");
}

// Rebuilds the digest and the signature with the openssl command from the canonical bytes and
// compares them with the values in the signed text. Byte equality can be asked for because RSA
// signing as "openssl dgst -sign" does it by default has no random part: same key and bytes, same
// signature.
TEST_F(XmlSign, ValuesAreOpenSslsOwnOverTheCanonicalBytes)
{
    TestProgramFolder tmp;
    writeFile(tmp / "key.pem", empresaCertificate().privateKeyPem());
    for (auto [digest, name] : {std::pair{TSSLDgst::dgstSHA1, "sha1"}, std::pair{TSSLDgst::dgstSHA256, "sha256"}}) {
        ssl.SetSSLDgst(digest);
        const std::string assinado = assinarNota(sampleNoteXml());
        xmlDocPtr doc = xmlReadMemory(assinado.data(), static_cast<int>(assinado.size()), nullptr, nullptr, 0);
        ASSERT_NE(doc, nullptr);
        xmlNodePtr nfe = xmlDocGetRootElement(doc);
        // Relies on the layout of the signed note: infNFe is the first child of NFe, Signature the
        // last, and SignedInfo the first child of Signature.
        xmlNodePtr inf = xmlFirstElementChild(nfe);
        xmlNodePtr sig = xmlLastElementChild(nfe);
        xmlNodePtr signedInfo = xmlFirstElementChild(sig);
        // Both elements are canonicalised inside the full document, because inclusive canonical
        // XML writes out the namespaces an element inherits. Taken out of the tree first, they
        // would give other bytes.
        writeFile(tmp / "inf.c14n", CanonizarSubarvore(doc, inf));
        writeFile(tmp / "signedinfo.c14n", CanonizarSubarvore(doc, signedInfo));
        auto contentOf = [&](const char* tag) {
            // Skips the tag plus its two angle brackets, 11 + 2 = 13 characters for DigestValue.
            // It works for tags written without attributes, and the Base64 text is decoded so that
            // raw bytes are compared.
            const auto b = assinado.find(std::string("<") + tag + ">") + std::string(tag).size() + 2;
            return Base64Decode(assinado.substr(b, assinado.find(std::string("</") + tag, b) - b));
        };
        // The tree can go here, since the commands below work from the canonical files already
        // written.
        xmlFreeDoc(doc);

        // With -binary openssl writes the raw digest bytes, not hex text, which is the form
        // contentOf returns.
        auto d = runCommand(std::string("openssl dgst -") + name + " -binary -out " + quoted(tmp / "d.bin") + " "
                            + quoted(tmp / "inf.c14n"));
        auto s = runCommand(std::string("openssl dgst -") + name + " -sign " + quoted(tmp / "key.pem") + " -out "
                            + quoted(tmp / "s.bin") + " " + quoted(tmp / "signedinfo.c14n"));
        // A failed openssl run stops the test here, before the result files are compared.
        ASSERT_EQ(d.exitCode + s.exitCode, 0) << d.output << s.output;
        EXPECT_EQ(contentOf("DigestValue"), readFile(tmp / "d.bin")) << name;
        EXPECT_EQ(contentOf("SignatureValue"), readFile(tmp / "s.bin")) << name;
        const std::string metodo = digest == TSSLDgst::dgstSHA256 ? "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"
                                                                  : "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
        EXPECT_NE(assinado.find("<SignatureMethod Algorithm=\"" + metodo + "\">"), std::string::npos) << name;
        EXPECT_EQ(xmlsec1(assinado).exitCode, 0) << name;
    }
}

TEST_F(XmlSign, SigningAgainReplacesTheSignature)
{
    const std::string uma = assinarNota(sampleNoteXml());
    // The second signature uses another digest, so the text shows which of the two signatures it
    // carries.
    ssl.SetSSLDgst(TSSLDgst::dgstSHA256);
    const std::string duas = assinarNota(uma);
    // The blank after the name keeps SignatureMethod and SignatureValue out of the count.
    EXPECT_EQ(count(duas, "<Signature "), 1);
    // The closing tags are 12 + 6 = 18 characters, so finding them at size - 18 proves that the
    // text ends with the new signature as the last child of NFe.
    EXPECT_EQ(duas.rfind("</Signature></NFe>"), duas.size() - 18);
    EXPECT_NE(duas.find("rsa-sha256"), std::string::npos);
    EXPECT_EQ(xmlsec1(duas).exitCode, 0);
}

TEST_F(XmlSign, OneLineWithTheDeclarationTheCallerGave)
{
    const std::string nota = sampleNoteXml();
    // A UTF-8 declaration is kept with the letter case it came in, though a line break after it
    // goes. None is added when the caller gave none, and one naming another encoding is left out.
    struct Row {
        const char* name;
        std::string input;
        std::string head;
    } rows[] = {
        {"UTF-8 declaration kept", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nota,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe "},
        {"lower-case declaration kept as written", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + nota,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe "},
        {"no declaration, none added", nota, "<NFe "},
        {"other declaration dropped", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nota, "<NFe "},
    };
    for (const auto& r : rows) {
        const std::string assinado = assinarNota(r.input);
        // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
        EXPECT_EQ(assinado.rfind(r.head, 0), 0u) << r.name << ": " << assinado.substr(0, 80);
        EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos) << r.name;
        // Elements without content are written as an opening and a closing tag, the way canonical
        // XML writes them, not in the short form.
        EXPECT_NE(assinado.find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">"
                                "</CanonicalizationMethod>"),
                  std::string::npos)
            << r.name;
        std::string msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << r.name << ": " << msg;
        EXPECT_EQ(xmlsec1(assinado).exitCode, 0) << r.name;
    }
}

TEST_F(XmlSign, IndentedInputStillVerifiesOnOneLine)
{
    std::string nota = sampleNoteXml(2);
    // "<det " ends in a blank because that element has attributes. The others are matched as whole
    // tags.
    for (std::string tag : {"<ide>", "<emit>", "<det ", "<total>", "</infNFe>"})
        nota.replace(nota.find(tag), tag.size(), "\r\n    " + tag);
    nota.replace(nota.find("<cUF>"), 5, "\t <cUF>");
    const std::string assinado = assinarNota(nota);
    EXPECT_EQ(assinado.find_first_of("\r\n\t"), std::string::npos);
    // Blanks between tags go too (the authority refuses them), before the
    // digest: the text sent is the text signed.
    EXPECT_EQ(assinado.find("> "), std::string::npos);
    // Together with the test above this covers both sides of a tag. A text value with a blank next
    // to a tag would fail here as well.
    EXPECT_EQ(assinado.find(" <"), std::string::npos);
    EXPECT_EQ(xmlsec1(assinado).exitCode, 0);
    // The same note without any indentation signs to the very same text. That holds because the
    // blanks go before the digest is taken and the signature has no random part.
    EXPECT_EQ(assinarNota(sampleNoteXml(2)), assinado);
}

// A note built in memory (elements made without a namespace under a root
// that declares it, as the writers make them) is signed as it stands to the
// very text its written-out form signs to, and the result verifies; a tree
// whose texts the signed text would change is told apart.
TEST_F(XmlSign, ABuiltDocumentSignsAsItsWrittenTextDoes)
{
    struct Caso {
        const char* nome;
        std::string texto;
        // The answer expected from ArvoreIgualAoTextoAssinado. Rows with false end after that
        // check, because signing the tree would not match signing its text. A CR within other text
        // is accepted, but a line feed, a control character, blanks alone and bytes that are not
        // UTF-8 are not.
        bool comoNoTexto;
    } casos[] = {
        {"marcação, acentos e CR", "A & B <c> \"d\" \xC3\xA9\r fim", true},
        {"quebra de linha", "linha\noutra", false},
        {"caractere de controle", "sino\x07", false},
        {"só brancos", "   ", false},
        {"só brancos, tab e CR", " \t\r ", false},
        {"não UTF-8", "caf\xE9", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TQvXmlDocument doc;
        // Only NFe is given a namespace. Its descendants are created without one, and
        // AdotaNamespacePadrao has to place them before signing.
        auto nfe = doc.CreateElement("NFe");
        nfe->SetNamespace("http://www.portalfiscal.inf.br/nfe");
        TQvXmlNode* inf = nfe->AddChild("infNFe");
        inf->SetAttribute("Id", "NFe35260311222333000181650010000000421123456780");
        inf->SetAttribute("versao", "4.00");
        inf->AddChild("natOp")->SetContent("VENDA");
        inf->AddChild("xProd")->SetContent(c.texto);
        // SetRoot takes over the element, so the tree is reached through the returned pointer from
        // here on.
        TQvXmlNode* raiz = doc.SetRoot(std::move(nfe));
        EXPECT_EQ(ArvoreIgualAoTextoAssinado(raiz->xmlNodeInternal()), c.comoNoTexto);
        if (!c.comoNoTexto)
            continue;
        // Makes the written tree comparable with the signed text, which here has no declaration
        // and writes empty elements as a pair of tags.
        doc.SetSaveOptions(soNoDeclaration | soNoEmptyTags);
        // The order matters. The namespaces must be in place before the text is taken, and the
        // text must be taken before AssinarDocumento puts the signature into this same tree. The
        // lambda returns the unsigned text, while doc is left signed.
        const std::string pelaArvore = [&] {
            AdotaNamespacePadrao(raiz->xmlNodeInternal());
            const std::string antes = doc.Xml();
            ssl.AssinarDocumento(doc.xmlDocInternal(), "NFe", "infNFe");
            return antes;
        }();
        const std::string peloTexto = assinarNota(pelaArvore);
        std::string assinadaNaArvore = doc.Xml();
        // The signed text is a single line, so line feeds from writing the tree are dropped before
        // comparing. No content is lost, since the row with a line feed in its text has already
        // been skipped.
        std::erase(assinadaNaArvore, '\n');
        EXPECT_EQ(assinadaNaArvore, peloTexto);
        std::string msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(assinadaNaArvore, msg, "infNFe")) << msg;
        EXPECT_EQ(xmlsec1(assinadaNaArvore).exitCode, 0);
    }
}

// The check can place the elements in their default namespace in the same
// walk: each element ends where AdotaNamespacePadrao puts it (an element
// declaring its own default keeps it for what is below it; one already in a
// namespace stays there). A tree that fails the check is told apart alike.
TEST_F(XmlSign, TheCheckPlacesElementsAsAdotaNamespacePadraoDoes)
{
    // Builds one tree with each situation the walk can meet: elements without a namespace, obs
    // with a default of its own and a child below it, and cod already placed in a prefixed
    // namespace. The returned node belongs to doc, so doc must outlive it.
    const auto monta = [](TQvXmlDocument& doc, const std::string& texto) {
        auto nfe = doc.CreateElement("NFe");
        nfe->SetNamespace("http://www.portalfiscal.inf.br/nfe");
        TQvXmlNode* inf = nfe->AddChild("infNFe");
        inf->AddChild("natOp")->SetContent(texto);
        TQvXmlNode* outro = inf->AddChild("obs");
        outro->SetNamespace("urn:outro");
        outro->AddChild("xTexto")->SetContent("A");
        TQvXmlNode* cod = inf->AddChild("cod");
        cod->SetNamespace("urn:prefixado", "p");
        // Declaring the prefix does not by itself move the element into it. This puts cod in the
        // namespace it has just declared, which makes it the element the placing must leave alone.
        xmlSetNs(cod->xmlNodeInternal(), cod->xmlNodeInternal()->nsDef); // p:cod
        cod->SetContent("1");
        return doc.SetRoot(std::move(nfe))->xmlNodeInternal();
    };
    // Lists the elements in document order as name=namespace, with "-" for an element that has
    // none. Two trees can then be compared by value, even though their namespace nodes are
    // different objects.
    const auto namespaces = [](xmlNodePtr raiz) {
        std::vector<std::string> v;
        // A lambda cannot call itself by name, so the recursion goes through a std::function
        // captured by reference.
        const std::function<void(xmlNodePtr)> visita = [&](xmlNodePtr n) {
            for (; n; n = n->next)
                if (n->type == XML_ELEMENT_NODE) {
                    v.push_back(std::string(reinterpret_cast<const char*>(n->name)) + "="
                                + (n->ns ? reinterpret_cast<const char*>(n->ns->href) : "-"));
                    visita(n->children);
                }
        };
        visita(raiz);
        return v;
    };
    // Two equal trees: one is checked and then placed in a second call, the other is checked and
    // placed in one walk.
    TQvXmlDocument separado, junto;
    xmlNodePtr a = monta(separado, "VENDA");
    xmlNodePtr b = monta(junto, "VENDA");
    ASSERT_TRUE(ArvoreIgualAoTextoAssinado(a));
    AdotaNamespacePadrao(a);
    ASSERT_TRUE(ArvoreIgualAoTextoAssinado(b, true));
    EXPECT_EQ(namespaces(b), namespaces(a));
    // Comparing the two trees alone would also pass if both were wrong in the same way, so the
    // expected places are spelled out. xTexto follows obs into urn:outro, not the default of NFe.
    EXPECT_EQ(namespaces(b), (std::vector<std::string>{"NFe=http://www.portalfiscal.inf.br/nfe",
                                                       "infNFe=http://www.portalfiscal.inf.br/nfe",
                                                       "natOp=http://www.portalfiscal.inf.br/nfe", "obs=urn:outro",
                                                       "xTexto=urn:outro", "cod=urn:prefixado"}));

    // Asking for the placing as well must not hide the line feed that makes this tree differ from
    // its signed text.
    TQvXmlDocument falha;
    EXPECT_FALSE(ArvoreIgualAoTextoAssinado(monta(falha, "linha\noutra"), true));
}

TEST_F(XmlSign, NamespacesOfAncestorsAreKept)
{
    // xml:lang and a prefix declared between the root and the signed element.
    const std::string nota = sampleNoteXml(1);
    // The signed element now sits three levels down. Inclusive canonical XML adds the inherited
    // xmlns:q and xml:lang to infNFe before the digest, so a signer that ignored the ancestors
    // would produce a digest xmlsec1 refuses.
    std::string doc = "<lote xmlns=\"urn:quorvel:lote\"><grupo xmlns:q=\"urn:quorvel:extra\" xml:lang=\"pt-BR\">" + nota
                      + "</grupo></lote>";
    // Puts an element and an attribute that use the prefix inside the signed part, while the
    // prefix stays declared outside it.
    doc.replace(doc.find("<ide>"), 5, "<q:marca q:tipo=\"1\">x</q:marca><ide>");
    const std::string assinado = ssl.Assinar(doc, "NFe", "infNFe");
    auto r = xmlsec1(assinado);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

TEST_F(XmlSign, ElementWithoutIdSignsTheWholeDocument)
{
    std::string nota = sampleNoteXml(1);
    const auto id = nota.find(" Id=\"");
    // Removes the attribute from its leading blank through its closing quote. The search for that
    // quote starts 5 characters on, just past the opening one.
    nota.erase(id, nota.find('"', id + 5) + 1 - id);
    const std::string assinado = assinarNota(nota);
    // In XML signatures an empty URI refers to the whole document, which is what gets signed when
    // there is no Id to point to.
    EXPECT_NE(assinado.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_EQ(xmlsec1(assinado).exitCode, 0);
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

TEST_F(XmlSign, CheckExposesTheSignerAndUnloadsTheCertificate)
{
    const std::string assinado = assinarNota(sampleNoteXml());
    std::string msg;
    ASSERT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    // After a check this data describes the certificate carried in the signature, here the one ssl
    // signed with.
    EXPECT_EQ(ssl.DadosCertificadoAssinatura().CNPJ(), "11222333000181");
    EXPECT_EQ(ssl.DadosCertificadoAssinatura().NumeroSerie(), empresaCertificate().serialHex());
    // The certificate taken from the checked text must not stay loaded, or the next signature
    // could be tried with a certificate that has no private key.
    EXPECT_FALSE(ssl.CertificadoLido());
    // The next signature loads the shop's certificate again.
    EXPECT_EQ(xmlsec1(assinarNota(sampleNoteXml(2))).exitCode, 0);

    // Another company's valid signature checks, and says whose it is.
    TDFeSSL outra;
    // This object does not go through configurarFacade, so its libraries and certificate are set
    // here. The password must be the one the PKCS#12 data was made with.
    outra.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    outra.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    outra.SetDadosPFX(testCa().issue(icpBrasilCompany("OUTRA EMPRESA SA", "99888777000100")).pkcs12("x"));
    outra.SetSenha("x");
    // The check is made by ssl, not by outra, so the data read next must come from the signature
    // and not from the certificate ssl signs with.
    ASSERT_TRUE(ssl.VerificarAssinatura(outra.Assinar(sampleNoteXml(), "NFe", "infNFe"), msg, "infNFe")) << msg;
    EXPECT_EQ(ssl.DadosCertificadoAssinatura().CNPJ(), "99888777000100");
}

// Each row starts from one good signature and changes a single part. Both checkers must refuse it.
TEST_F(XmlSign, ForgedPartsOfTheSignatureAreCaught)
{
    const std::string assinado = assinarNota(sampleNoteXml());
    // Issued by the same CA, so its chain is as good as the real one. It fails because its public
    // key does not belong to the signature value.
    const std::string outroCert =
        Base64Encode(testCa().issue(icpBrasilCompany("OUTRA", "99888777000100")).certificateDer());
    // Returns a copy of the signed text with the content of one tag replaced, so the rows do not
    // affect each other.
    auto trocar = [&](const std::string& tag, const std::string& novo) {
        std::string s = assinado;
        const auto b = s.find("<" + tag + ">") + tag.size() + 2;
        s.replace(b, s.find("</" + tag, b) - b, novo);
        return s;
    };
    // 13 is the length of "<DigestValue>".
    const auto dv = assinado.find("<DigestValue>") + 13;
    const std::string digestReal = Base64Decode(assinado.substr(dv, assinado.find("</DigestValue>") - dv));
    std::string uriTrocada = assinado;
    // Skips the 6 characters of URI="# and turns the NFe at the start of the Id into NFX.
    uriTrocada.replace(uriTrocada.find("URI=\"#") + 6, 3, "NFX");
    // The padded digest still contains the real one, so the comparison must be for equality, not
    // for containment. A swapped certificate or a changed signature value is refused with an empty
    // message, while the other rows name the cause.
    struct Row {
        const char* name;
        std::string xml;
        std::string msg;
    } rows[] = {
        {"certificate swapped", trocar("X509Certificate", outroCert), ""},
        {"signature value changed", trocar("SignatureValue", Base64Encode(std::string(256, 'A'))), ""},
        {"digest value padded", trocar("DigestValue", Base64Encode("xx" + digestReal + "yy")),
         "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
        {"reference to another Id", uriTrocada,
         "Referência \"#NFX35250111222333000181550010000001231000001230\" da assinatura não corresponde ao Id de "
         "\"infNFe\""},
        {"certificate missing", trocar("X509Certificate", ""), "Certificado da assinatura inválido ou ausente"},
    };
    for (const auto& r : rows) {
        // Starting from "?" shows that the check sets the message itself, also in the rows where
        // it ends up empty.
        std::string msg = "?";
        EXPECT_FALSE(ssl.VerificarAssinatura(r.xml, msg, "infNFe")) << r.name;
        EXPECT_EQ(msg, r.msg) << r.name;
        EXPECT_NE(xmlsec1(r.xml).exitCode, 0) << r.name;
    }
}

// The element checked is the one a reader takes: a document with a second
// element of the signed name (the signed original moved into another
// element beside a changed copy of the same Id) or a second signature beside
// it is refused, whichever of them is genuine. What the check found intact
// is told by its digest, the one an authority's protocol names.
TEST_F(XmlSign, TheCheckedElementIsTheOnlyOneAndItsDigestIsTold)
{
    const std::string assinado = assinarNota(sampleNoteXml());
    std::string msg;
    ASSERT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    const auto dv = assinado.find("<DigestValue>") + 13;
    EXPECT_EQ(ssl.DigestAssinaturaVerificada(),
              Base64Decode(assinado.substr(dv, assinado.find("</DigestValue>") - dv)));

    // Cuts out one element with both its tags. The 3 added to the name stand for the "</" and ">"
    // of the closing tag, and including that ">" keeps "</SignatureValue>" from being taken as the
    // end of Signature.
    const auto parte = [&assinado](const std::string& tag) {
        const auto a = assinado.find("<" + tag);
        return assinado.substr(a, assinado.find("</" + tag + ">", a) + tag.size() + 3 - a);
    };
    const std::string inf = parte("infNFe");
    const std::string assinatura = parte("Signature");
    std::string mudado = inf;
    mudado.replace(mudado.find("<vNF>30.00</vNF>"), 16, "<vNF>3.00</vNF>");
    // Everything before infNFe, including the opening NFe tag, so each row can put the document
    // together again in a new order.
    const std::string cabeca = assinado.substr(0, assinado.find("<infNFe"));
    // Changes the first four characters of the digest, which makes a second signature that differs
    // from the genuine one.
    const std::string outraAssinatura = parte("Signature").replace(assinatura.find("<DigestValue>") + 13, 4, "AAAA");
    // The first two rows keep a genuine infNFe elsewhere while the changed one stands in its usual
    // place. Matching the signature by Id alone could accept the hidden copy while a reader takes
    // the amount 3.00 from the other. The 12 cut off in the second row is "</Signature>", reopened
    // to hold the Object.
    struct Row {
        const char* name;
        std::string xml;
        std::string msg;
    } rows[] = {
        {"the signed infNFe wrapped before a changed one",
         cabeca + "<Envelope>" + inf + "</Envelope>" + mudado + assinatura + "</NFe>",
         "O documento tem mais de um elemento \"infNFe\": não se sabe qual deles a assinatura cobre"},
        {"the signed infNFe inside the signature's Object",
         cabeca + mudado + assinatura.substr(0, assinatura.size() - 12) + "<Object>" + inf + "</Object></Signature>"
             + "</NFe>",
         "O documento tem mais de um elemento \"infNFe\": não se sabe qual deles a assinatura cobre"},
        {"two signatures, the genuine one first", cabeca + inf + assinatura + outraAssinatura + "</NFe>",
         "O documento tem mais de uma assinatura (Signature) junto de \"infNFe\""},
        {"two signatures, the genuine one last", cabeca + inf + outraAssinatura + assinatura + "</NFe>",
         "O documento tem mais de uma assinatura (Signature) junto de \"infNFe\""},
    };
    for (const auto& r : rows) {
        msg = "?";
        EXPECT_FALSE(ssl.VerificarAssinatura(r.xml, msg, "infNFe")) << r.name;
        EXPECT_EQ(msg, r.msg) << r.name;
        // The successful check before the loop had filled this digest. A refusal must clear it, or
        // a caller could take the old value as proof for the refused text.
        EXPECT_TRUE(ssl.DigestAssinaturaVerificada().empty()) << r.name;
    }
}

TEST_F(XmlSign, DocumentsThatCannotBeSignedOrChecked)
{
    const std::string nota = sampleNoteXml(1);
    std::string foreign = nota;
    // This Signature declares no namespace of its own, so it falls into the default one of its
    // parent and is not an XML signature, whatever its name.
    foreign.replace(foreign.find("</NFe>"), 6, "<Signature><SignedInfo/></Signature></NFe>");
    // Declares an external entity pointing at a local file. The parse is refused because of the
    // DOCTYPE itself, although the entity is not used in the note.
    const std::string doctype = "<!DOCTYPE NFe [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>" + nota;
    std::string msg;
    struct Row {
        const char* name;
        std::string xml;
        std::string msg;
    } rows[] = {
        {"no signature", nota, "Erro: Falha ao localizar o nó de Assinatura"},
        {"Signature outside the signature namespace", foreign, "Erro: Falha ao localizar o nó de Assinatura"},
        {"not XML", "<NFe><infNFe>", "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "},
        {"DOCTYPE", doctype, "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> DOCTYPE"},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(ssl.VerificarAssinatura(r.xml, msg, "infNFe")) << r.name;
        // Just the start is compared, because the parser's own wording follows the arrow.
        EXPECT_EQ(msg.rfind(r.msg, 0), 0u) << r.name << ": " << msg;
    }
    // Signing refuses the same broken and DOCTYPE texts with the same opening words as the check
    // above.
    EXPECT_EQ(messageOf([&] {
                  assinarNota("<NFe><infNFe>");
              }).rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0),
              0u);
    EXPECT_EQ(messageOf([&] { assinarNota(doctype); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> DOCTYPE não é aceito em documentos fiscais");
    // The text parses well but has no Lote element, so there is no parent to sign in.
    EXPECT_EQ(messageOf([&] { ssl.Assinar(nota, "Lote", "infNFe"); }), "Nenhum elemento encontrado");
    // A foreign Signature is content, not a signature: signing adds ours.
    const std::string assinado = assinarNota(foreign);
    // The two spellings tell them apart: the foreign one has no attributes, while the one added by
    // signing declares its namespace.
    EXPECT_EQ(count(assinado, "<Signature>"), 1);
    EXPECT_EQ(count(assinado, "<Signature xmlns="), 1);
}

TEST_F(XmlSign, PrefixedElementNamesActAsLocalNames)
{
    // The note's elements carry no prefix, yet the prefixed names find them, so the part before
    // the colon does not take part in the search.
    const std::string assinado = ssl.Assinar(sampleNoteXml(), "nfe:NFe", "nfe:infNFe");
    EXPECT_EQ(xmlsec1(assinado).exitCode, 0);
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "nfe:infNFe")) << msg;
}

TEST_F(XmlSign, HandlerBeforeSigningMayTakeOver)
{
    const std::string nota = sampleNoteXml(1);
    // A handler that leaves its first argument alone lets the normal signing go on.
    ssl.SetAntesDeAssinar([](std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, const std::string&) {});
    EXPECT_NE(assinarNota(nota).find("<SignatureValue>"), std::string::npos);
    // Text the handler puts in its first argument is returned as it is, without a signature of
    // ours. The third argument receives the name of the element to sign.
    ssl.SetAntesDeAssinar([](std::string& xml, const std::string&, const std::string& inf, const std::string&,
                             const std::string&,
                             const std::string&) { xml = "<assinado-por-fora elemento=\"" + inf + "\"/>"; });
    EXPECT_EQ(assinarNota(nota), "<assinado-por-fora elemento=\"infNFe\"/>");
}

TEST(XmlSignDigestKind, ReadFromTheSignatureMethod)
{
    // The digest is read from what follows the "#", and letter case does not matter, as the
    // RSA-SHA512 row shows.
    struct Row {
        const char* method;
        TSSLDgst digest;
    } rows[] = {
        {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", TSSLDgst::dgstSHA1},
        {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", TSSLDgst::dgstSHA256},
        {"http://www.w3.org/2001/04/xmldsig-more#RSA-SHA512", TSSLDgst::dgstSHA512},
    };
    for (const auto& r : rows)
        EXPECT_EQ(
            TDFeSSLXmlSignClass::ObterDigestDoXML(std::string("<SignatureMethod Algorithm=\"") + r.method + "\"/>"),
            r.digest)
            << r.method;
    // The name ends in sha1 but is not an RSA method, so matching on the digest part alone would
    // wrongly accept it. The message quotes the part after the "#".
    EXPECT_EQ(messageOf([] {
                  TDFeSSLXmlSignClass::ObterDigestDoXML(
                      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#hmac-sha1\"/>");
              }),
              "Digest Algorithm, \"hmac-sha1\" não suportado");
    EXPECT_EQ(messageOf([] { TDFeSSLXmlSignClass::ObterDigestDoXML("<Signature/>"); }),
              "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
}

// A signed note stored in a single-byte code page under its declaration is
// read as the same characters once, so its signature still checks (the
// bytes themselves are never rewritten).
TEST_F(XmlSign, NoteDeclaredInASingleByteCodePageStillVerifies)
{
    std::string nota = sampleNoteXml();
    // The euro sign is the telling character. Windows-1252 has it at 0x80, where ISO-8859-1 has a
    // control character, so the text declared as ISO-8859-1 gives the signed digest only if it is
    // read as Windows-1252.
    nota.replace(nota.find("<natOp>VENDA</natOp>"), 20, "<natOp>VENDA ÇÃO €</natOp>");
    const std::string assinado = assinarNota(nota);
    for (const char* declarada : {"ISO-8859-1", "windows-1252"}) {
        // The whole signed text is converted after signing, so the digest inside it was taken over
        // the UTF-8 form. The check has to get back to those characters before it compares.
        const std::string bytes =
            "<?xml version=\"1.0\" encoding=\"" + std::string(declarada) + "\"?>" + Utf8ParaCp1252(assinado);
        std::string msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(bytes, msg, "infNFe")) << declarada << ": " << msg;
    }
}
} // namespace
