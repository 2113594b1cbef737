#pragma once
// An XML document over libxml2: owns the libxml2 document and the wrapper of
// its root element. Text from outside is parsed safely: no network, no DTD
// loading, no entity substitution, and a document with a DOCTYPE is refused.
#include "fiscal/base/QvXmlNode.h"

#include <libxml/tree.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace qvfiscal {

// libxml2's save-option flags; the number handed to libxml2 is their sum.
using TSaveOptions = int;
constexpr TSaveOptions soFormat = 1; // indent the output
constexpr TSaveOptions soNoDeclaration = 2; // no <?xml ...?> line
constexpr TSaveOptions soNoEmptyTags = 4; // <x></x> instead of <x/>
constexpr TSaveOptions soAsXml = 32;

// Has libxml2 initialised, once per process.
void InicializaLibXml2();

class TQvXmlDocument {
public:
    // With a name, the document gets a root element of that name (declaring
    // the namespace when one is given).
    explicit TQvXmlDocument(const std::string& name = {}, const std::string& ns = {}, const std::string& prefix = {});
    ~TQvXmlDocument();
    TQvXmlDocument(const TQvXmlDocument&) = delete;
    TQvXmlDocument& operator=(const TQvXmlDocument&) = delete;

    xmlDocPtr xmlDocInternal() const { return doc_; }
    std::string Name() const;

    // The root's wrapper, made when first asked for after SetRootXml.
    TQvXmlNode* Root() const;
    // The node becomes the root element; the previous root is freed.
    TQvXmlNode* SetRoot(std::unique_ptr<TQvXmlNode> node);
    // The same for an element built straight on libxml2 in this document
    // (a writer's tree): no wrapper is made for it or for what is below it
    // until Root() is asked for. Until then the tree may be changed through
    // libxml2 alone; afterwards only through the wrappers.
    void SetRootXml(xmlNodePtr raiz);
    // Frees the root element.
    void Clear();

    TSaveOptions SaveOptions() const { return saveOptions_; }
    void SetSaveOptions(TSaveOptions options) { saveOptions_ = options; }

    // A new element of this document, not yet in the tree.
    std::unique_ptr<TQvXmlNode> CreateElement(const std::string& name, const std::string& ns = {},
                                              const std::string& prefix = {});
    std::unique_ptr<TQvXmlNode> CreateCDATA(const std::string& content);

    // Replaces the document with the parsed text; on failure raises
    // EQvXmlException and keeps the current document.
    void LoadFromXml(const std::string& xml);
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(std::istream& stream);

    // The whole document serialised with SaveOptions, UTF-8.
    std::string Xml() const;
    // The same text put at the end of `texto`.
    void AcrescentarXml(std::string& texto) const;
    void SaveToFile(const std::string& fileName) const;
    void SaveToStream(std::ostream& stream) const;

private:
    void adopt(xmlDocPtr doc);
    // Frees the root element, wrapped or not.
    void LiberaRaiz();

    xmlDocPtr doc_ = nullptr;
    mutable std::unique_ptr<TQvXmlNode> root_;
    TSaveOptions saveOptions_ = soFormat | soAsXml;
};

// Elements made without a namespace take the default namespace declared on
// them or above them, as a parser reading their text would place them (the
// schema validator looks at the namespace; the text written is the same).
void AdotaNamespacePadrao(xmlNodePtr elemento);
// The default namespace in force on `elemento`: its own declaration, else
// `herdada` (what is in force on its parent, NamespacePadraoAcima).
xmlNsPtr NamespacePadraoDe(xmlNodePtr elemento, xmlNsPtr herdada);
xmlNsPtr NamespacePadraoAcima(xmlNodePtr elemento);

// Text handed to libxml2 is read once, in one way: UTF-16 (with a
// byte-order mark or starting with "<" as a 16-bit unit) is left to libxml2;
// anything else is UTF-8, bytes that are not being taken as Windows-1252
// (as CarregaArquivoTexto does), and the declared encoding is ignored so
// that a text declared ISO-8859-1 or windows-1252 but already UTF-8 is not
// decoded a second time. The bytes given are never changed.
struct TEntradaXml {
    explicit TEntradaXml(std::string_view bytes);
    std::string_view texto; // what libxml2 reads
    int opcoes = 0; // parser options to add (XML_PARSE_IGNORE_ENC)

private:
    std::string convertido_;
};

// Parses XML from outside into a libxml2 document with the safe options (no
// network, no DTD loading, no entity substitution) and refuses a DOCTYPE;
// raises EQvXmlException with libxml2's message. The limits of
// XmlLimites.h are checked first ("Documento XML excede o limite de ...").
// The caller frees the result.
xmlDocPtr ParseXmlSeguro(std::string_view xml, const char* url = nullptr);
xmlDocPtr ParseXmlArquivoSeguro(const std::string& fileName);

} // namespace qvfiscal
