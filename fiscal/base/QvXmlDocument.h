#pragma once
// An XML document over libxml2: owns the libxml2 document and the wrapper of
// its root element. Text from outside is parsed safely: no network, no DTD
// loading, no entity substitution, and a document with a DOCTYPE is refused.
#include "fiscal/base/QvXmlNode.h"

#include <libxml/tree.h>

#include <iosfwd>
#include <memory>
#include <string>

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

    TQvXmlNode* Root() const { return root_.get(); }
    // The node becomes the root element; the previous root is freed.
    TQvXmlNode* SetRoot(std::unique_ptr<TQvXmlNode> node);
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
    void SaveToFile(const std::string& fileName) const;
    void SaveToStream(std::ostream& stream) const;

private:
    void adopt(xmlDocPtr doc);

    xmlDocPtr doc_ = nullptr;
    std::unique_ptr<TQvXmlNode> root_;
    TSaveOptions saveOptions_ = soFormat | soAsXml;
};

// Parses XML from outside into a libxml2 document with the safe options (no
// network, no DTD loading, no entity substitution) and refuses a DOCTYPE;
// raises EQvXmlException with libxml2's message. The caller frees the result.
xmlDocPtr ParseXmlSeguro(const std::string& xml, const char* url = nullptr);
xmlDocPtr ParseXmlArquivoSeguro(const std::string& fileName);

} // namespace qvfiscal
