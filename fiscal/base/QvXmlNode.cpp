/*
 * Mirrors a libxml2 tree with C++ wrappers that own what they wrap. Building a node wrapper wraps
 * everything below it; adding a child, attribute or namespace changes libxml2 first and then
 * records a wrapper in the matching list. Destroying an owning node makes the wrappers below
 * forget their pointers, then frees the libxml2 subtree in one go, while removing one list item
 * frees just what that item wraps. Elements and attributes point at namespace declarations
 * directly, so those pointers are redirected before a declaration is freed.
 */
#include "fiscal/base/QvXmlNode.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlTexto.h"

#include <cmath>

namespace qvfiscal {

namespace {

// Null reads as empty. The text is copied, so a buffer allocated by libxml2 still has to be freed
// by the caller.
std::string S(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Points every reference to `from` in the subtree of top to `to`, so that a
// declaration can be freed or replaced without leaving dangling pointers.
void redirectNsInTree(xmlNodePtr top, xmlNsPtr from, xmlNsPtr to)
{
    if (!top)
        return;
    if (top->ns == from)
        top->ns = to;
    // Attributes hold a namespace pointer of their own, apart from their element's. Searching from
    // the declaring element downwards is enough, since a declaration is in force only there and
    // below.
    for (xmlAttrPtr a = top->properties; a; a = a->next)
        if (a->ns == from)
            a->ns = to;
    for (xmlNodePtr c = top->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            redirectNsInTree(c, from, to);
}

std::string serialise(xmlNodePtr node)
{
    // Passes no save options, so the document's SaveOptions, indentation included, play no part in
    // OuterXml and InnerXml.
    std::string out;
    SalvarNoEmTexto(node, 0, out);
    return out;
}

} // namespace

// ---- lists ---------------------------------------------------------------

template <class Item> void TQvXmlOwnedList<Item>::Remove(Item* item)
{
    const int i = IndexOf(item);
    if (i < 0)
        throw EQvXmlException("Item não se encontra na lista.");
    // The item leaves the list before it is destroyed, so its destructor never runs while the list
    // still holds it. Later items move down one place, and the pointer passed in is dead
    // afterwards.
    std::unique_ptr<Item> owned = std::move(items_[static_cast<std::size_t>(i)]);
    items_.erase(items_.begin() + i);
    owned.reset(); // frees what it wraps
}

// Compares addresses, not names or contents: an equal item of another list gives -1.
template <class Item> int TQvXmlOwnedList<Item>::IndexOf(const Item* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

template <class Item> void TQvXmlOwnedList<Item>::releaseAll()
{
    // release has to come before clear, whose destructors would otherwise free the libxml2 objects
    // one by one.
    for (auto& item : items_)
        item->release();
    items_.clear();
}

// The list's template members are defined in this source file, so other sources can link only to
// the item types instantiated here; a new item type needs its own line.
template class TQvXmlOwnedList<TQvXmlNode>;
template class TQvXmlOwnedList<TQvXmlAttribute>;
template class TQvXmlOwnedList<TQvXmlNamespace>;

// Gives the first match in document order, or null. Text nodes are wrapped as well, and libxml2
// names them "text", so that name can match one of them.
TQvXmlNode* TQvXMLNodeList::Find(const std::string& name) const
{
    for (const auto& n : items_)
        if (n->Name() == name)
            return n.get();
    return nullptr;
}

TQvXmlNodeArray TQvXMLNodeList::FindAll(const std::string& name) const
{
    TQvXmlNodeArray out;
    for (const auto& n : items_)
        if (n->Name() == name)
            out.push_back(n.get());
    return out;
}

// Looking for "x" finds both a created "p:x", whose stored name holds the prefix, and a parsed
// p:x, whose stored name does not.
TQvXmlNode* TQvXMLNodeList::FindAnyNs(const std::string& name) const
{
    for (const auto& n : items_)
        if (n->LocalName() == name)
            return n.get();
    return nullptr;
}

TQvXmlNodeArray TQvXMLNodeList::FindAllAnyNs(const std::string& name) const
{
    TQvXmlNodeArray out;
    for (const auto& n : items_)
        if (n->LocalName() == name)
            out.push_back(n.get());
    return out;
}

// Parsed names are stored without their prefix, so xsi:type is found as "type"; of two attributes
// with the same stored name the first is returned.
TQvXmlAttribute* TQvXMLAttributeList::ItemPorNome(const std::string& name) const
{
    for (const auto& a : items_)
        if (a->Name() == name)
            return a.get();
    return nullptr;
}

TQvXmlNamespace* TQvXMLNamespaceList::Add(const std::string& uri, const std::string& prefix)
{
    xmlNodePtr node = parent_->xmlNodeInternal();
    // libxml2 returns null when the element already declares this prefix, so a repeated prefix
    // ends in the exception below. A blank prefix declares the default namespace.
    xmlNsPtr ns = xmlNewNs(node, X(uri), Trim(prefix).empty() ? nullptr : X(prefix));
    if (!ns)
        throw EQvXmlException("Erro ao adicionar namespace");
    xmlSetNs(node, ns);
    return addOwned(std::make_unique<TQvXmlNamespace>(parent_, ns));
}

// ---- node ----------------------------------------------------------------

TQvXmlNode::TQvXmlNode(TQvXmlDocument* document, xmlNodePtr node) : document_(document), node_(node)
{
    if (!document)
        throw EQvXmlException("XmlDocument não pode ser nulo.");
    if (!node)
        throw EQvXmlException("XmlNode não pode ser nulo.");
    // Only elements carry declarations and attributes; other node types may have a different
    // layout behind these fields.
    if (node->type == XML_ELEMENT_NODE)
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
            namespaces_.addOwned(std::make_unique<TQvXmlNamespace>(this, ns));
    // Each child wraps its own children in turn, so the recursion goes as deep as the tree.
    for (xmlNodePtr c = node->children; c; c = c->next) {
        auto child = std::make_unique<TQvXmlNode>(document, c);
        children_.addOwned(std::move(child));
    }
    if (node->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = node->properties; a; a = a->next)
            attributes_.addOwned(std::make_unique<TQvXmlAttribute>(this, a));
}

void TQvXmlNode::release()
{
    // Clearing the flag turns this node's destructor into a no-op, and releaseAll does the same
    // all the way down. Whoever calls this must free the libxml2 tree.
    owns_ = false;
    children_.releaseAll();
    attributes_.releaseAll();
    namespaces_.releaseAll();
}

TQvXmlNode::~TQvXmlNode()
{
    if (!owns_ || !node_)
        return;
    // The whole subtree goes with the node: the wrappers below only forget.
    children_.releaseAll();
    // The lists are emptied here because their own destructors run after this body, when the
    // attributes and declarations they point to would already be freed.
    attributes_.releaseAll();
    namespaces_.releaseAll();
    // Unlinked first so that the parent and siblings keep no pointer to freed memory.
    xmlUnlinkNode(node_);
    xmlFreeNode(node_);
}

std::string TQvXmlNode::Name() const { return S(node_->name); }

void TQvXmlNode::SetName(const std::string& name)
{
    if (name.empty())
        throw EQvXmlException("O nome do nó não pode ser vazio.");
    xmlNodeSetName(node_, X(name));
}

std::string TQvXmlNode::LocalName() const
{
    std::string n = Name();
    auto colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

TQvXmlNodeType TQvXmlNode::NodeType() const
{
    const int t = static_cast<int>(node_->type);
    // Only 1 to 21 have an enumerator to be cast to; any other number becomes ntUnknown.
    return (t >= 1 && t <= 21) ? static_cast<TQvXmlNodeType>(t) : ntUnknown;
}

std::string TQvXmlNode::Content() const
{
    xmlChar* c = xmlNodeGetContent(node_);
    std::string out = S(c);
    if (c)
        xmlFree(c);
    return out;
}

void TQvXmlNode::SetContent(const std::string& content)
{
    static const std::string open = "<![CDATA[", close = "]]>";
    // For "a<![CDATA[b]]>c" start is 1, from is 10 and end is 11, so the CDATA child holds "b".
    // Without a closing marker the child is empty.
    const auto start = content.find(open);
    if (start != std::string::npos) {
        const auto from = start + open.size();
        const auto end = content.find(close, from);
        const std::string inner = end == std::string::npos ? std::string() : content.substr(from, end - from);
        AppendChild(document_->CreateCDATA(inner));
        return;
    }
    // This text goes into the libxml2 tree without a wrapper: Content and the XML methods see it,
    // Childrens does not list it.
    xmlNodeAddContent(node_, X(content));
}

std::string TQvXmlNode::OuterXml() const { return serialise(node_); }

std::string TQvXmlNode::InnerXml() const
{
    std::string out;
    // Walks the libxml2 children rather than children_, so text that has no wrapper is written
    // too.
    for (xmlNodePtr c = node_->children; c; c = c->next)
        out += serialise(c);
    return out;
}

TQvXmlNode* TQvXmlNode::AddChild(const std::string& name, const std::string& ns, const std::string& prefix)
{
    return AppendChild(document_->CreateElement(name, ns, prefix));
}

TQvXmlNode* TQvXmlNode::AppendChild(std::unique_ptr<TQvXmlNode> node)
{
    if (!node || !node->node_)
        return nullptr;
    if (node->node_->doc != node_->doc) {
        // A node of another document is copied into this one: its names may
        // live in the other document's dictionary, which dies with it.
        xmlNodePtr copy = xmlDocCopyNode(node->node_, node_->doc, 1);
        if (!copy)
            throw EQvXmlException("Erro ao adicionar nó");
        // The assignment destroys the previous wrapper and with it the original node, so pointers
        // to that wrapper or those below it are dead. Callers should go on with the returned
        // pointer.
        node = std::make_unique<TQvXmlNode>(document_, copy);
    }
    xmlNodePtr added = xmlAddChild(node_, node->node_);
    if (!added)
        throw EQvXmlException("Erro ao adicionar nó");
    // xmlAddChild can merge a text node into its neighbour, free the one given and return the
    // other, so the wrapper keeps the result rather than the argument.
    node->node_ = added;
    node->document_ = document_;
    return children_.addOwned(std::move(node));
}

void TQvXmlNode::ImportXml(const std::string& xml)
{
    if (xml.empty())
        return;
    // The outer element lets a fragment have several top elements; it also means the fragment may
    // not begin with an XML declaration. Only elements are taken: "<b/>t<c/>" appends b and c and
    // drops the t.
    xmlDocPtr tmp = ParseXmlSeguro("<a>" + xml + "</a>");
    xmlNodePtr top = xmlDocGetRootElement(tmp);
    for (xmlNodePtr c = top ? top->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // Copied straight into this document, so AppendChild finds a matching document and does
        // not copy again, and nothing depends on tmp once it is freed.
        xmlNodePtr copy = xmlDocCopyNode(c, node_->doc, 1);
        if (copy)
            AppendChild(std::make_unique<TQvXmlNode>(document_, copy));
    }
    xmlFreeDoc(tmp);
}

TQvXmlAttribute* TQvXmlNode::SetAttribute(const std::string& name, const std::string& content)
{
    xmlAttrPtr attr = name.empty() ? nullptr : xmlSetProp(node_, X(name), X(content));
    if (!attr)
        throw EQvXmlException("Erro ao adicionar atributo");
    // xmlSetProp changes an existing attribute in place and returns the same pointer. Its wrapper
    // is reused, because a second one would free the attribute twice.
    for (auto* a : attributes_)
        if (a->attr_ == attr)
            return a;
    return attributes_.addOwned(std::make_unique<TQvXmlAttribute>(this, attr));
}

TQvXmlNamespace* TQvXmlNode::SetNamespace(const std::string& href, const std::string& prefix)
{
    if (Trim(href).empty())
        throw EQvXmlException("Erro Namespace não pode ser vazio ou nulo");
    // As in the list's Add, a prefix already declared on this element gives null and raises. The
    // node's own namespace pointer stays as it was.
    xmlNsPtr ns = xmlNewNs(node_, X(href), Trim(prefix).empty() ? nullptr : X(prefix));
    if (!ns)
        throw EQvXmlException("Erro ao adicionar namespace");
    return namespaces_.addOwned(std::make_unique<TQvXmlNamespace>(this, ns));
}

namespace {
// The position is kept in the node, one for each list. With two items the calls give the first,
// the second, then false with a null out, after which a new round starts. A loop left early
// resumes where it stopped, and nested loops over the same list of one node disturb each other.
template <class List, class Item> bool nextOf(const List& list, int& index, Item*& out)
{
    if (index + 1 < static_cast<int>(list.Count())) {
        ++index;
        out = list[static_cast<std::size_t>(index)];
        return true;
    }
    index = -1;
    out = nullptr;
    return false;
}
} // namespace

bool TQvXmlNode::GetNextChild(TQvXmlNode*& node) { return nextOf(children_, nextChild_, node); }
bool TQvXmlNode::GetNextAttribute(TQvXmlAttribute*& attribute)
{
    return nextOf(attributes_, nextAttribute_, attribute);
}
bool TQvXmlNode::GetNextNamespace(TQvXmlNamespace*& ns) { return nextOf(namespaces_, nextNamespace_, ns); }

int TQvXmlNode::AsInteger() const { return StrToInt(Content()); }

double TQvXmlNode::AsDouble() const { return StrToFloat(Content()); }

TDateTime TQvXmlNode::AsDateTime(const std::string& format) const
{
    const std::string c = Trim(Content());
    if (c.empty() || c == "0")
        return 0;
    return StrToDateTimeFmt(c, format);
}

TDateTime TQvXmlNode::AsDate(const std::string& format) const { return DateOf(AsDateTime(format)); }

TDateTime TQvXmlNode::AsTime(const std::string& format) const
{
    const TDateTime v = AsDateTime(format);
    // Keeps the part of the day: 45000.75 gives 0.75, that is 18:00. The absolute value serves
    // dates before day zero, whose numbers are negative.
    return std::fabs(v - DateOf(v));
}

// ---- attribute -----------------------------------------------------------

TQvXmlAttribute::~TQvXmlAttribute()
{
    // Null after release, when the attribute is freed along with its element; otherwise it is
    // unlinked and freed here.
    if (attr_)
        xmlRemoveProp(attr_);
}

std::string TQvXmlAttribute::Name() const { return attr_ ? S(attr_->name) : std::string(); }

void TQvXmlAttribute::SetName(const std::string& name)
{
    if (name.empty())
        throw EQvXmlException("O nome do atributo não pode ser vazio.");
    // The value must be read before the removal, because Content looks it up on the element by the
    // current name. If setting the new name fails, attr_ stays null, which Name, Content and the
    // destructor accept.
    const std::string value = Content();
    xmlRemoveProp(attr_);
    attr_ = xmlSetProp(node_->xmlNodeInternal(), X(name), X(value));
    if (!attr_)
        throw EQvXmlException("Erro ao adicionar atributo");
}

std::string TQvXmlAttribute::Content() const
{
    if (!attr_)
        return {};
    // libxml2 returns the value in a newly allocated buffer, which is copied and then freed.
    xmlChar* v = xmlGetNoNsProp(node_->xmlNodeInternal(), attr_->name);
    std::string out = S(v);
    if (v)
        xmlFree(v);
    return out;
}

void TQvXmlAttribute::SetContent(const std::string& content)
{
    attr_ = xmlSetProp(node_->xmlNodeInternal(), attr_->name, X(content));
}

// ---- namespace -----------------------------------------------------------

TQvXmlNamespace::~TQvXmlNamespace()
{
    if (!ns_)
        return;
    xmlNodePtr node = node_->xmlNodeInternal();
    // Take the declaration out of the element's chain before freeing it.
    for (xmlNsPtr* p = &node->nsDef; *p; p = &(*p)->next) {
        if (*p == ns_) {
            *p = ns_->next;
            break;
        }
    }
    // Elements and attributes that used the declaration end up in no namespace, so they are
    // written without its prefix. Redirecting has to come before the free, or they would point at
    // freed memory.
    ns_->next = nullptr;
    redirectNsInTree(node, ns_, nullptr);
    xmlFreeNs(ns_);
}

std::string TQvXmlNamespace::Prefixo() const { return ns_ ? S(ns_->prefix) : std::string(); }

std::string TQvXmlNamespace::Content() const { return ns_ ? S(ns_->href) : std::string(); }

// Both setters keep the other half of the declaration and build a new one through replace.
void TQvXmlNamespace::SetPrefixo(const std::string& prefix) { replace(Content(), prefix); }

void TQvXmlNamespace::SetContent(const std::string& uri) { replace(uri, Prefixo()); }

void TQvXmlNamespace::replace(const std::string& uri, const std::string& prefix)
{
    xmlNodePtr node = node_->xmlNodeInternal();
    // Created without a node, so libxml2 neither appends it to the element nor compares its prefix
    // with the one being replaced. The loop below then puts it in position: a, b, c with b
    // replaced becomes a, fresh, c.
    xmlNsPtr fresh = xmlNewNs(nullptr, X(uri), Trim(prefix).empty() ? nullptr : X(prefix));
    if (!fresh)
        throw EQvXmlException("Erro ao adicionar namespace");
    // Same place among the element's declarations.
    for (xmlNsPtr* p = &node->nsDef; *p; p = &(*p)->next) {
        if (*p == ns_) {
            fresh->next = ns_->next;
            *p = fresh;
            break;
        }
    }
    ns_->next = nullptr;
    // References move to the new declaration before the old one is freed. A pointer obtained
    // earlier from xmlNsInternal is dead after this.
    redirectNsInTree(node, ns_, fresh);
    xmlFreeNs(ns_);
    ns_ = fresh;
}

} // namespace qvfiscal
