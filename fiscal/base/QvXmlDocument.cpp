/*
 * Builds, parses and writes XML documents, keeping one libxml2 tree and at most one wrapper over
 * its root in step. Outside text passes the limit checks, then the choice of encoding, then a
 * parse that stops at a DOCTYPE; adopt swaps the finished tree in once its wrappers exist. Trees
 * built straight on libxml2 enter through SetRootXml and get wrappers when Root is first called. A
 * root wrapper owns its node, so the wrapper has to be released or destroyed before the tree under
 * it is freed or replaced.
 */
#include "fiscal/base/QvXmlDocument.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlLimites.h"
#include "fiscal/base/XmlTexto.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <fstream>
#include <istream>
#include <iterator>
#include <mutex>
#include <ostream>

namespace qvfiscal {

namespace {

// Options of every parse of outside text: no network, no DTD loading, no
// entity substitution (none of XML_PARSE_NOENT, _DTDLOAD, _DTDATTR,
// _XINCLUDE), errors kept in the context instead of printed.
constexpr int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Lives on the stack of parseWith and is reached through the context's _private, so it is valid
// only while that parse runs.
struct ParseState {
    bool doctype = false;
};

// A DOCTYPE is refused before anything of it is read: entities can only be
// declared there, so no entity (local file, network) is ever resolved.
void refuseDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // The flag lets parseWith tell this stop from an ordinary syntax error and raise its own
    // message.
    static_cast<ParseState*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

std::string lastErrorMessage(xmlParserCtxtPtr ctxt)
{
    // The context's own error comes first, because the thread's last error may belong to an
    // earlier call. It has to be read before the context is freed.
    const xmlError* err = ctxt ? &ctxt->lastError : nullptr;
    if (!err || !err->message)
        err = xmlGetLastError();
    std::string msg = err && err->message ? Trim(err->message) : std::string();
    return msg.empty() ? std::string("Documento XML inválido") : msg;
}

// Prepares a context, lets read parse with it, and frees the context on each way out. On failure
// the tree is freed too; on success it belongs to the caller. The handler is replaced in this
// context's own table, so other parses keep theirs.
template <class ReadFn> xmlDocPtr parseWith(ReadFn read)
{
    InicializaLibXml2();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EQvXmlException("Não foi possível carregar a biblioteca LibXml2.");
    ParseState state;
    ctxt->_private = &state;
    ctxt->sax->internalSubset = refuseDoctype;
    xmlDocPtr doc = read(ctxt);
    if (state.doctype) {
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        throw EQvXmlException("Documento XML com DOCTYPE não é aceito.");
    }
    if (!doc || !ctxt->wellFormed) {
        // The message is copied out before the context that holds it is freed.
        std::string msg = lastErrorMessage(ctxt);
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        throw EQvXmlException(msg);
    }
    xmlFreeParserCtxt(ctxt);
    // Attribute values keep their UTF-8 characters when written (without an
    // encoding libxml2 would turn them into character references).
    if (!doc->encoding)
        doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    return doc;
}

// Reads the thread's last libxml2 error, so call it before another libxml2 call can replace that
// error.
std::string saveError()
{
    const xmlError* err = xmlGetLastError();
    std::string msg = err && err->message ? Trim(err->message) : std::string();
    return msg.empty() ? std::string("Erro ao salvar o documento XML") : msg;
}

} // namespace

void InicializaLibXml2()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the initialisation has finished.
    std::call_once(once, [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
    });
}

// Only an unprefixed declaration counts. An element with xmlns="" gives null, which cancels the
// inherited default for everything below it; one with just xmlns:p gives herdada.
xmlNsPtr NamespacePadraoDe(xmlNodePtr elemento, xmlNsPtr herdada)
{
    for (xmlNsPtr ns = elemento->nsDef; ns; ns = ns->next)
        if (!ns->prefix)
            return ns->href && *ns->href ? ns : nullptr;
    return herdada;
}

namespace {

// Hands the default in force down the recursion, so no level has to search upwards. An element
// already in a namespace keeps it, yet its own default declaration still reaches its children.
// Attributes are left alone, as a default namespace does not apply to them.
void AdotaNamespacePadrao(xmlNodePtr elemento, xmlNsPtr herdada)
{
    const xmlNsPtr padrao = NamespacePadraoDe(elemento, herdada);
    if (!elemento->ns)
        elemento->ns = padrao;
    for (xmlNodePtr filho = elemento->children; filho; filho = filho->next)
        if (filho->type == XML_ELEMENT_NODE)
            AdotaNamespacePadrao(filho, padrao);
}

} // namespace

void AdotaNamespacePadrao(xmlNodePtr elemento)
{
    if (!elemento || elemento->type != XML_ELEMENT_NODE)
        return;
    // Attach the element before calling this: a detached one has no parent to inherit a default
    // from.
    AdotaNamespacePadrao(elemento, NamespacePadraoAcima(elemento));
}

xmlNsPtr NamespacePadraoAcima(xmlNodePtr elemento)
{
    xmlNodePtr pai = elemento ? elemento->parent : nullptr;
    // The parent of a root element is the document node, which carries no declarations, hence the
    // type test.
    return pai && pai->type == XML_ELEMENT_NODE ? xmlSearchNs(elemento->doc, pai, nullptr) : nullptr;
}

TEntradaXml::TEntradaXml(std::string_view bytes)
{
    // Past the end this gives 0x100, which equals no byte, so short input needs no length test:
    // for "<" alone, b(1) is 0x100 and the text is not taken as UTF-16.
    const auto b = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    const bool utf16 = (b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF) || (b(0) == '<' && b(1) == 0)
                       || (b(0) == 0 && b(1) == '<');
    // texto points either into the caller's bytes or into convertido_, so both must outlive the
    // parse. A byte E7 followed by "a" is not valid UTF-8, so such a text is converted and the
    // byte read as "ç".
    if (utf16 || IsValidUtf8(bytes)) {
        texto = bytes;
    } else {
        convertido_ = Cp1252ParaUtf8(bytes);
        texto = convertido_;
    }
    if (!utf16)
        opcoes = XML_PARSE_IGNORE_ENC;
}

xmlDocPtr ParseXmlSeguro(std::string_view xml, const char* url)
{
    VerificaLimitesXml(xml);
    const TEntradaXml entrada(xml);
    return parseWith([&](xmlParserCtxtPtr ctxt) {
        return xmlCtxtReadMemory(ctxt, entrada.texto.data(), static_cast<int>(entrada.texto.size()), url, nullptr,
                                 kSafeParseOptions | entrada.opcoes);
    });
}

xmlDocPtr ParseXmlArquivoSeguro(const std::string& fileName)
{
    // Checked before the file is read into memory. The bytes then take the same path as text, with
    // the same choice of encoding.
    VerificaTamanhoArquivoXml(fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EQvXmlException("Não foi possível abrir o arquivo " + fileName);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseXmlSeguro(bytes, fileName.c_str());
}

TQvXmlDocument::TQvXmlDocument(const std::string& name, const std::string& ns, const std::string& prefix)
{
    InicializaLibXml2();
    doc_ = xmlNewDoc(BAD_CAST "1.0");
    doc_->encoding = xmlStrdup(BAD_CAST "UTF-8");
    // Element and attribute names are kept once each in the document's
    // dictionary instead of once per node.
    doc_->dict = xmlDictCreate();
    // The dictionary must be in place before this first node, since libxml2 takes names from it
    // while creating nodes.
    if (!name.empty()) {
        root_ = std::make_unique<TQvXmlNode>(this, xmlNewDocNode(doc_, nullptr, X(name), nullptr));
        xmlDocSetRootElement(doc_, root_->xmlNodeInternal());
        if (!ns.empty())
            root_->SetNamespace(ns, prefix);
    }
}

TQvXmlDocument::~TQvXmlDocument()
{
    // Must happen before xmlFreeDoc: left to member destruction, the wrapper would run later and
    // free nodes already gone.
    if (root_) {
        root_->release(); // freed with the document
        root_.reset();
    }
    if (doc_)
        xmlFreeDoc(doc_);
}

std::string TQvXmlDocument::Name() const { return doc_ && doc_->name ? std::string(doc_->name) : std::string(); }

TQvXmlNode* TQvXmlDocument::Root() const
{
    // Although const, the first call after SetRootXml builds the wrappers for the whole tree and
    // stores them.
    if (!root_ && doc_)
        if (xmlNodePtr raiz = xmlDocGetRootElement(doc_))
            root_ = std::make_unique<TQvXmlNode>(const_cast<TQvXmlDocument*>(this), raiz);
    return root_.get();
}

// Destroying a wrapper unlinks and frees its node; an unwrapped root is unlinked and freed by
// hand. Run it before setting another root, because xmlDocSetRootElement only detaches the old
// one.
void TQvXmlDocument::LiberaRaiz()
{
    if (root_) {
        root_.reset();
        return;
    }
    if (xmlNodePtr raiz = doc_ ? xmlDocGetRootElement(doc_) : nullptr) {
        xmlUnlinkNode(raiz);
        xmlFreeNode(raiz);
    }
}

void TQvXmlDocument::SetRootXml(xmlNodePtr raiz)
{
    // Tested before LiberaRaiz, so a null leaves the current root in place. The new root must not
    // be part of the current tree, which is freed first.
    if (!raiz)
        throw EQvXmlException("XmlNode não pode ser nulo.");
    LiberaRaiz();
    xmlDocSetRootElement(doc_, raiz);
}

TQvXmlNode* TQvXmlDocument::SetRoot(std::unique_ptr<TQvXmlNode> node)
{
    if (!node)
        throw EQvXmlException("XmlNode não pode ser nulo.");
    LiberaRaiz();
    node->document_ = this;
    xmlDocSetRootElement(doc_, node->xmlNodeInternal());
    root_ = std::move(node);
    return root_.get();
}

void TQvXmlDocument::Clear() { LiberaRaiz(); }

std::unique_ptr<TQvXmlNode> TQvXmlDocument::CreateElement(const std::string& name, const std::string& ns,
                                                          const std::string& prefix)
{
    // An empty name leads to a null node, which the wrapper's constructor refuses with an
    // exception.
    xmlNodePtr n = name.empty() ? nullptr : xmlNewDocNode(doc_, nullptr, X(name), nullptr);
    auto node = std::make_unique<TQvXmlNode>(this, n);
    if (!ns.empty())
        node->SetNamespace(ns, prefix);
    return node;
}

std::unique_ptr<TQvXmlNode> TQvXmlDocument::CreateCDATA(const std::string& content)
{
    return std::make_unique<TQvXmlNode>(this, xmlNewCDataBlock(doc_, X(content), static_cast<int>(content.size())));
}

// Takes over doc whatever happens: it is freed on failure and kept on success. After a successful
// load, wrapper pointers taken from the previous tree are no longer valid.
void TQvXmlDocument::adopt(xmlDocPtr doc)
{
    // Build the wrappers first so that a failure leaves the document as it was.
    xmlNodePtr rootElement = xmlDocGetRootElement(doc);
    if (!rootElement) {
        xmlFreeDoc(doc);
        throw EQvXmlException(saveError());
    }
    std::unique_ptr<TQvXmlNode> newRoot;
    try {
        newRoot = std::make_unique<TQvXmlNode>(this, rootElement);
    } catch (...) {
        xmlFreeDoc(doc);
        throw;
    }
    if (root_) {
        root_->release();
        root_.reset();
    }
    if (doc_)
        xmlFreeDoc(doc_);
    doc_ = doc;
    root_ = std::move(newRoot);
}

void TQvXmlDocument::LoadFromXml(const std::string& xml) { adopt(ParseXmlSeguro(xml)); }

void TQvXmlDocument::LoadFromFile(const std::string& fileName) { adopt(ParseXmlArquivoSeguro(fileName)); }

void TQvXmlDocument::LoadFromStream(std::istream& stream)
{
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    LoadFromXml(bytes);
}

std::string TQvXmlDocument::Xml() const
{
    std::string out;
    AcrescentarXml(out);
    return out;
}

void TQvXmlDocument::AcrescentarXml(std::string& texto) const
{
    if (SalvarXmlEmTexto(doc_, saveOptions_, texto) < 0)
        throw EQvXmlException(saveError());
}

void TQvXmlDocument::SaveToFile(const std::string& fileName) const
{
    xmlSaveCtxtPtr ctx = xmlSaveToFilename(fileName.c_str(), "UTF-8", saveOptions_);
    long rc = ctx ? xmlSaveDoc(ctx, doc_) : -1;
    // Closing writes out what is still buffered, so a failure here also means the file is
    // incomplete. The context is closed even when xmlSaveDoc failed, as that frees it.
    if (ctx && xmlSaveClose(ctx) < 0)
        rc = -1;
    if (rc == -1)
        throw EQvXmlException(saveError());
}

void TQvXmlDocument::SaveToStream(std::ostream& stream) const
{
    // The text is complete before the first write, so a failed serialisation puts nothing in the
    // stream.
    const std::string xml = Xml();
    stream.write(xml.data(), static_cast<std::streamsize>(xml.size()));
}

} // namespace qvfiscal
