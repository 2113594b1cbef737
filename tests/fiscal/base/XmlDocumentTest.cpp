/*
 * Exercises the XML document wrapper over libxml2: building, parsing, searching, editing,
 * importing and writing trees. Most tests change a tree through its nodes and lists and then
 * compare the whole written text, usually through compact, which sets the save options on the
 * document it is given. Those options stay set, so a test that checks the default layout must do
 * so before calling it. Failures are expected as EQvXmlException, often with the exact message.
 * The last test compares the output with libxml2's own writers, byte for byte.
 */
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/XmlC14N.h"
#include "fiscal/base/XmlTexto.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/xmlsave.h>

#include <sstream>

using namespace qvfiscal;

namespace {

// The writers' options; libxml2 ends the text with one line break.
std::string compact(TQvXmlDocument& doc)
{
    // The options remain on the document after this call and also govern its later Xml() calls.
    doc.SetSaveOptions(soNoDeclaration | soNoEmptyTags);
    std::string xml = doc.Xml();
    // Only the final line break is taken off; one between the root and a comment after it stays.
    EXPECT_EQ(xml.back(), '\n');
    xml.pop_back();
    return xml;
}

} // namespace

TEST(XmlDocument, NamespacesAndPrefixesAsCreated)
{
    struct Row {
        const char* name;
        const char* ns;
        const char* prefix;
        const char* xml;
    };
    // The prefix argument only declares the namespace. The element is written with a prefix when
    // its name carries one: p:x gives a p:x tag, while x with prefix p gives a plain x that
    // declares xmlns:p.
    const Row rows[] = {
        {"NFe", "http://www.portalfiscal.inf.br/nfe", "", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"></NFe>"},
        {"p:x", "urn:a", "p", "<p:x xmlns:p=\"urn:a\"></p:x>"},
        {"x", "urn:a", "p", "<x xmlns:p=\"urn:a\"></x>"},
    };
    for (const auto& r : rows) {
        TQvXmlDocument doc(r.name, r.ns, r.prefix);
        EXPECT_EQ(compact(doc), r.xml) << r.name;
    }
}

TEST(XmlDocument, NamesAndSearchByLocalName)
{
    TQvXmlDocument doc;
    doc.LoadFromXml("<soap:Envelope xmlns:soap=\"urn:s\"><soap:Body><r>1</r></soap:Body></soap:Envelope>");
    // The parser splits soap:Body into prefix and local name, so a parsed node is found, and names
    // itself, without the prefix.
    TQvXmlNode* body = doc.Root()->Childrens().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Name(), "Body");
    EXPECT_EQ(body->LocalName(), "Body");

    TQvXmlNode* created = body->AddChild("p:x", "urn:p", "p");
    EXPECT_EQ(created->Name(), "p:x");
    EXPECT_EQ(created->LocalName(), "x");
    // A created node keeps p:x whole as its name, so Find, which compares that name, misses x.
    // FindAnyNs compares the local part and finds it.
    EXPECT_EQ(body->Childrens().Find("x"), nullptr);
    EXPECT_EQ(body->Childrens().FindAnyNs("x"), created);
    EXPECT_EQ(body->Childrens().FindAllAnyNs("r").size(), 1u);
    EXPECT_EQ(body->Childrens().FindAll("nada").size(), 0u);
}

TEST(XmlDocument, ContentIsEscapedAddedOrCData)
{
    struct Row {
        std::vector<std::string> writes;
        const char* xml;
    };
    // Plain text is escaped, text wrapped in CDATA marks becomes a real CDATA section, and a
    // second write appends to the first: um then dois gives umdois.
    const Row rows[] = {
        {{"a&b"}, "<r>a&amp;b</r>"},
        {{"<![CDATA[x<y]]>"}, "<r><![CDATA[x<y]]></r>"},
        {{"antes<![CDATA[x<y"}, "<r><![CDATA[]]></r>"},
        {{"um", "dois"}, "<r>umdois</r>"},
        {{"ação"}, "<r>ação</r>"},
    };
    for (const auto& r : rows) {
        TQvXmlDocument doc("r");
        for (const auto& w : r.writes)
            doc.Root()->SetContent(w);
        EXPECT_EQ(compact(doc), r.xml);
    }
}

TEST(XmlDocument, SaveOptions)
{
    TQvXmlDocument empty;
    // A document without a root can still be written, as the declaration alone.
    EXPECT_EQ(empty.Root(), nullptr);
    EXPECT_EQ(empty.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

    TQvXmlDocument doc("a");
    doc.Root()->AddChild("b");
    doc.Root()->SetAttribute("c", "ç");
    // The default layout has the declaration, two-space indentation and self-closed empty
    // elements. It is checked before compact changes the options.
    EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a c=\"ç\">\n  <b/>\n</a>\n");
    EXPECT_EQ(compact(doc), "<a c=\"ç\"><b></b></a>");
    // OuterXml and InnerXml do not follow the document's save options: b is self-closed here
    // although compact has just asked for no empty tags.
    EXPECT_EQ(doc.Root()->OuterXml(), "<a c=\"ç\"><b/></a>");
    EXPECT_EQ(doc.Root()->InnerXml(), "<b/>");
}

TEST(XmlDocument, BadTextKeepsThePreviousDocument)
{
    TQvXmlDocument doc;
    doc.LoadFromXml("<a><b>1</b></a>");
    try {
        // b is never closed, so parsing fails partway. The old tree may be replaced only once the
        // new text has been parsed in full.
        doc.LoadFromXml("<a><b></a>");
        FAIL() << "no exception";
    } catch (const EQvXmlException& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->Childrens().Find("b")->Content(), "1");
    // The kept tree must also remain editable, not merely readable.
    doc.Root()->AddChild("c");
    EXPECT_EQ(compact(doc), "<a><b>1</b><c></c></a>");
}

TEST(XmlDocument, DoctypeAndExternalEntitiesAreRefused)
{
    qvtest::TestProgramFolder folder;
    // The file really exists, so an entity that was resolved would bring its text into the
    // document.
    const auto secret = folder / "secret.txt";
    qvtest::writeFile(secret, "SEGREDO");
    const std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret.string() + "\">]><r>&e;</r>";
    TQvXmlDocument doc;
    try {
        doc.LoadFromXml(xml);
        FAIL() << "DOCTYPE accepted";
    } catch (const EQvXmlException& e) {
        // The exact message shows that the DOCTYPE itself was the reason, not some later failure
        // on the entity.
        EXPECT_EQ(std::string(e.what()), "Documento XML com DOCTYPE não é aceito.");
    }
    EXPECT_EQ(doc.Root(), nullptr);

    // An entity reference without a declaration is an error, never a file read.
    EXPECT_THROW(doc.LoadFromXml("<r>&e;</r>"), EQvXmlException);

    const auto file = folder / "doc.xml";
    qvtest::writeFile(file, xml);
    // The same text must be refused when it comes from a file, not only from a string.
    EXPECT_THROW(doc.LoadFromFile(file.string()), EQvXmlException);
}

TEST(XmlDocument, EnumeratorsRestartAfterTheLast)
{
    TQvXmlDocument doc;
    doc.LoadFromXml("<a><b/><c/></a>");
    // A null n asks for the first child. The call that finds no more returns false and sets n back
    // to null, so the next one starts again at b.
    TQvXmlNode* n = nullptr;
    ASSERT_TRUE(doc.Root()->GetNextChild(n));
    EXPECT_EQ(n->Name(), "b");
    ASSERT_TRUE(doc.Root()->GetNextChild(n));
    EXPECT_EQ(n->Name(), "c");
    EXPECT_FALSE(doc.Root()->GetNextChild(n));
    EXPECT_EQ(n, nullptr);
    ASSERT_TRUE(doc.Root()->GetNextChild(n));
    EXPECT_EQ(n->Name(), "b");

    // The enumerator starts before the first item, so MoveNext must be called before an item is
    // read; two children give two true results.
    auto e = doc.Root()->Childrens().GetEnumerator();
    int seen = 0;
    while (e->MoveNext())
        ++seen;
    EXPECT_EQ(seen, 2);
}

TEST(XmlDocument, RemoveKeepsOrderAndRefusesForeignItems)
{
    TQvXmlDocument doc;
    doc.LoadFromXml("<a><x/><y/><z/></a><!-- fim -->");
    auto& kids = doc.Root()->Childrens();
    // The remaining items move down one place, so y becomes item 0 and z item 1; an index taken
    // before a removal is no longer good after it.
    kids.Remove(kids[0]);
    ASSERT_EQ(kids.Count(), 2u);
    EXPECT_EQ(kids[0]->Name(), "y");
    EXPECT_EQ(kids[1]->Name(), "z");
    // libxml2 puts nodes outside the root on lines of their own, even without indentation, hence
    // the break before the comment.
    EXPECT_EQ(compact(doc), "<a><y></y><z></z></a>\n<!-- fim -->");
    try {
        // The new w is a child of y, so it belongs to y's list and not to this one, though both
        // are in the same document.
        kids.Remove(kids[0]->AddChild("w"));
        FAIL();
    } catch (const EQvXmlException& e) {
        EXPECT_EQ(std::string(e.what()), "Item não se encontra na lista.");
    }
}

TEST(XmlDocument, ErrorMessages)
{
    // The rows share this root and run in order, so what one row does to it is still there for the
    // next.
    TQvXmlDocument doc("a");
    TQvXmlNode* root = doc.Root();
    struct Row {
        std::function<void()> action;
        const char* message;
    };
    const Row rows[] = {
        {[&] { root->SetNamespace("   "); }, "Erro Namespace não pode ser vazio ou nulo"},
        {[&] {
             // The first call binds p to urn:a. The second must fail because an element cannot
             // declare one prefix twice.
             root->SetNamespace("urn:a", "p");
             root->SetNamespace("urn:b", "p");
         },
         "Erro ao adicionar namespace"},
        {[&] { root->SetName(""); }, "O nome do nó não pode ser vazio."},
        {[&] { root->SetAttribute("k", "v")->SetName(""); }, "O nome do atributo não pode ser vazio."},
        {[&] { TQvXmlNode(nullptr, root->xmlNodeInternal()); }, "XmlDocument não pode ser nulo."},
        {[&] { TQvXmlNode(&doc, nullptr); }, "XmlNode não pode ser nulo."},
    };
    for (const auto& r : rows) {
        try {
            r.action();
            // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no exception for " << r.message;
        } catch (const EQvXmlException& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}

TEST(XmlDocument, AttributesAndNamespacesEditInPlace)
{
    TQvXmlDocument doc("a");
    TQvXmlNode* root = doc.Root();
    root->SetAttribute("x", "1");
    root->SetAttribute("y", "2");
    root->SetAttribute("x", "3"); // replaced, not added
    EXPECT_EQ(root->Attributes().Count(), 2u);
    // The lookup must find x under its old name; after the rename it is written after y, although
    // x was set first.
    root->Attributes().ItemPorNome("x")->SetName("z");
    EXPECT_EQ(compact(doc), "<a y=\"2\" z=\"3\"></a>");
    root->Attributes().Remove(root->Attributes().ItemPorNome("y"));
    EXPECT_EQ(compact(doc), "<a z=\"3\"></a>");

    TQvXmlNamespace* ns = root->SetNamespace("urn:a", "p");
    root->SetNamespace("urn:b");
    // The pointer from the first SetNamespace is still good after a second namespace was added,
    // and editing it changes the declaration in place.
    ns->SetPrefixo("q");
    EXPECT_EQ(compact(doc), "<a xmlns:q=\"urn:a\" xmlns=\"urn:b\" z=\"3\"></a>");
    // Removing takes the declaration off the element, so ns must not be used after this.
    root->Namespaces().Remove(ns);
    EXPECT_EQ(compact(doc), "<a xmlns=\"urn:b\" z=\"3\"></a>");

    TQvXmlNode* child = root->AddChild("c");
    // Adding a namespace to the list also puts the element in it, which is why the name is written
    // c:c.
    child->Namespaces().Add("urn:c", "c");
    EXPECT_EQ(child->OuterXml(), "<c:c xmlns:c=\"urn:c\"/>");
    // Removal must also undo the element's link to the namespace, or the node would still refer to
    // a declaration that is gone. The name goes back to plain c.
    child->Namespaces().Remove(child->Namespaces()[0]);
    EXPECT_EQ(child->OuterXml(), "<c/>");
}

TEST(XmlDocument, ImportRootReplaceAndStreams)
{
    TQvXmlDocument doc("a");
    // A fragment may have several top-level nodes, but only its elements are imported: the loose
    // text and the comment are left out, so two children remain.
    doc.Root()->ImportXml("<b>1</b>texto<c x=\"2\"/><!-- n -->");
    EXPECT_EQ(compact(doc), "<a><b>1</b><c x=\"2\"></c></a>");
    EXPECT_EQ(doc.Root()->Childrens().Count(), 2u);

    // CreateElement gives an element that is not yet in the tree; SetRoot puts it in the place of
    // the old root with all its children.
    doc.SetRoot(doc.CreateElement("novo"));
    EXPECT_EQ(compact(doc), "<novo></novo>");
    doc.Clear();
    EXPECT_EQ(doc.Root(), nullptr);

    std::istringstream in("<r><v>12</v><d>2024-03-07T10:20:30-03:00</d></r>");
    doc.LoadFromStream(in);
    EXPECT_EQ(doc.Root()->Childrens().Find("v")->AsInteger(), 12);
    EXPECT_DOUBLE_EQ(doc.Root()->Childrens().Find("v")->AsDouble(), 12.0);
    // The mask covers only the date part, so the time and the offset are ignored and the result is
    // the whole day.
    EXPECT_DOUBLE_EQ(doc.Root()->Childrens().Find("d")->AsDate("YYYY-MM-DD"), EncodeDate(2024, 3, 7));
    std::ostringstream out;
    doc.SetSaveOptions(soNoDeclaration | soNoEmptyTags);
    doc.SaveToStream(out);
    // The stream receives the closing line break too, the one that compact takes off elsewhere.
    EXPECT_EQ(out.str(), "<r><v>12</v><d>2024-03-07T10:20:30-03:00</d></r>\n");

    qvtest::TestProgramFolder folder;
    const auto file = (folder / "saida.xml").string();
    doc.SaveToFile(file);
    TQvXmlDocument back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.Root()->Childrens().Find("v")->Content(), "12");
}

TEST(XmlDocument, NodeFromAnotherDocumentOutlivesIt)
{
    // Declared outside the block, so the target is still alive when the source document is
    // destroyed at its end.
    TQvXmlDocument target("alvo");
    {
        TQvXmlDocument source;
        source.LoadFromXml("<a><b x=\"1\">t</b></a>");
        auto element = source.CreateElement("c");
        element->SetAttribute("y", "2");
        // The element changes owner here: it must no longer depend on the source, or the checks
        // after the block would read freed memory.
        target.Root()->AppendChild(std::move(element));
        // This import goes through text, so the target gets newly parsed nodes and nothing of the
        // source's tree.
        target.Root()->ImportXml(source.Root()->OuterXml());
    }
    EXPECT_EQ(compact(target), "<alvo><c y=\"2\"></c><a><b x=\"1\">t</b></a></alvo>");
    // The moved node must name its new owner; the source no longer exists at this point.
    EXPECT_EQ(target.Root()->Childrens().Find("c")->Document(), &target);
}

TEST(XmlDocument, NodeTypesOfParsedChildren)
{
    TQvXmlDocument doc;
    // Parsing keeps every kind of node as a child, and text next to a CDATA section stays a
    // separate node: five children in document order.
    doc.LoadFromXml("<a>t<![CDATA[c]]><!--k--><?pi x?><b/></a>");
    const TQvXmlNodeType expected[] = {ntText, ntCData, ntComment, ntProcessingInstr, ntElement};
    ASSERT_EQ(doc.Root()->Childrens().Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(doc.Root()->Childrens()[i]->NodeType(), expected[i]);
}

// A text of megabytes is gathered in the thread's kept buffer and copied
// out: what comes out is what libxml2 writes into a buffer of its own,
// whether the writes are small (tags, escaped texts) or large, written again
// or while a canonical form is still open (which holds the kept buffer), and
// the canonical form of a subtree likewise.
TEST(XmlDocument, ALargeDocumentIsWrittenWhole)
{
    TQvXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
    doc.SetSaveOptions(soNoDeclaration | soNoEmptyTags);
    TQvXmlNode* inf = doc.Root()->AddChild("infNFe");
    inf->SetAttribute("Id", "NFe1");
    // The items come to 948,890 bytes: 43 fixed ones each, counting the tags, the escapes and the
    // two bytes of the accented letter, plus 88,890 digits. That alone is below the 1,048,576
    // checked further down; the long text added after them takes it over.
    for (int i = 0; i < 20000; ++i)
        inf->AddChild("xProd")->SetContent("ITEM " + std::to_string(i) + " A & B <C> \xC3\xA9");
    inf->AddChild("vazio");
    // One text of 300 KiB makes a single large write, and the final ampersand makes sure it still
    // goes through escaping.
    doc.Root()->AddChild("infCpl")->SetContent(std::string(std::size_t{300} * 1024, 'x') + "&");

    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", soNoDeclaration | soNoEmptyTags);
    xmlSaveDoc(ctx, doc.xmlDocInternal());
    // Closing flushes what the save context still holds, so the buffer may be read only after
    // this.
    xmlSaveClose(ctx);
    const std::string esperado(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                               static_cast<std::size_t>(xmlBufferLength(buf)));
    // The text has been copied into esperado, so the buffer can go.
    xmlBufferFree(buf);
    const std::string texto = doc.Xml();
    EXPECT_GT(texto.size(), 1u << 20);
    EXPECT_EQ(texto, esperado);
    // Written again, into the buffer the first one grew.
    EXPECT_EQ(doc.Xml(), esperado);
    // Written while another text holds the kept buffer.
    std::string aberto;
    xmlOutputBufferPtr saida = SaidaParaTexto(aberto);
    ASSERT_NE(saida, nullptr);
    xmlOutputBufferWriteString(saida, "<aberto/>");
    xmlOutputBufferFlush(saida);
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of over a megabyte.
    EXPECT_TRUE(doc.Xml() == esperado);
    // Closing finishes the output and releases it, so aberto is read only after this.
    xmlOutputBufferClose(saida);
    EXPECT_TRUE(aberto == "<aberto/>") << aberto.substr(0, 80);

    xmlChar* c14n = nullptr;
    // No node set means the whole document, and the 0 leaves comments out. The result is the
    // length in bytes, negative on failure, and the text belongs to the caller, who frees it with
    // xmlFree.
    const int n = xmlC14NDocDumpMemory(doc.xmlDocInternal(), nullptr, XML_C14N_1_0, nullptr, 0, &c14n);
    ASSERT_GT(n, 0);
    // A null node stands for the whole document, which makes the two results comparable.
    EXPECT_EQ(CanonizarSubarvore(doc.xmlDocInternal(), nullptr),
              std::string(reinterpret_cast<const char*>(c14n), static_cast<std::size_t>(n)));
    xmlFree(c14n);
}
