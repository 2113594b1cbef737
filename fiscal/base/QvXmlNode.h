#pragma once
// Wrappers over libxml2 nodes, attributes and namespace declarations, with the
// owned lists that hold them. A node wrapper owns its libxml2 node (and the
// wrappers below it); a list owns its item wrappers. Texts are UTF-8.
#include "fiscal/base/DateTime.h"

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

class TQvXmlDocument;
class TQvXmlNode;
class TQvXmlAttribute;
class TQvXmlNamespace;

// Ordinals are libxml2's node type numbers.
enum TQvXmlNodeType {
    ntUnknown = 0,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation,
    ntHtmlDocument,
    ntDtd,
    ntElementDeclaration,
    ntAttributeDeclaration,
    ntEntityDeclaration,
    ntNamespaceDeclaration,
    ntXIncludeStart,
    ntXIncludeEnd,
    ntDocbDocument
};

using TQvXmlNodeArray = std::vector<TQvXmlNode*>;

// Forward enumerator over a list: starts before the first item; MoveNext
// returns false after the last one and starts over on the next call.
template <class List, class Item> class TQvXmlListEnumerator {
public:
    explicit TQvXmlListEnumerator(const List& list) : list_(&list) {}
    bool MoveNext()
    {
        if (index_ + 1 < static_cast<int>(list_->Count())) {
            ++index_;
            return true;
        }
        index_ = -1;
        return false;
    }
    Item* Current() const { return index_ < 0 ? nullptr : (*list_)[static_cast<std::size_t>(index_)]; }
    Item* GetCurrent() const { return Current(); }

private:
    const List* list_;
    int index_ = -1;
};

// The common part of the three lists: items owned in order, reachable by
// position, removable (which frees what the item wraps).
template <class Item> class TQvXmlOwnedList {
public:
    explicit TQvXmlOwnedList(TQvXmlNode* parent) : parent_(parent) {}
    TQvXmlOwnedList(const TQvXmlOwnedList&) = delete;
    TQvXmlOwnedList& operator=(const TQvXmlOwnedList&) = delete;

    TQvXmlNode* Parent() const { return parent_; }
    std::size_t Count() const { return items_.size(); }
    Item* operator[](std::size_t i) const { return items_.at(i).get(); }
    Item* Items(std::size_t i) const { return items_.at(i).get(); }

    // Frees the item; raises "Item não se encontra na lista." for an item of
    // another list.
    void Remove(Item* item);
    // The position of the item, -1 when it is not here.
    int IndexOf(const Item* item) const;

    class iterator {
    public:
        using base = typename std::vector<std::unique_ptr<Item>>::const_iterator;
        explicit iterator(base it) : it_(it) {}
        Item* operator*() const { return it_->get(); }
        iterator& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

    private:
        base it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

protected:
    friend class TQvXmlNode;
    Item* addOwned(std::unique_ptr<Item> item)
    {
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    // Destroys the wrappers without touching libxml2 (their nodes are freed
    // with the parent's tree).
    void releaseAll();

    TQvXmlNode* parent_;
    std::vector<std::unique_ptr<Item>> items_;
};

class TQvXMLNodeList;
class TQvXMLAttributeList;
class TQvXMLNamespaceList;
using TQvXMLNodeListEnumerator = TQvXmlListEnumerator<TQvXMLNodeList, TQvXmlNode>;
using TQvXMLAttributeListEnumerator = TQvXmlListEnumerator<TQvXMLAttributeList, TQvXmlAttribute>;
using TQvXMLNamespaceListEnumerator = TQvXmlListEnumerator<TQvXMLNamespaceList, TQvXmlNamespace>;

class TQvXMLNodeList : public TQvXmlOwnedList<TQvXmlNode> {
public:
    using TQvXmlOwnedList::TQvXmlOwnedList;
    // Exact name (letter case counts), as stored: a created "p:x" is found by
    // "p:x", a parsed soap:Body by "Body".
    TQvXmlNode* Find(const std::string& name) const;
    TQvXmlNodeArray FindAll(const std::string& name) const;
    // By local name, whatever the prefix or namespace.
    TQvXmlNode* FindAnyNs(const std::string& name) const;
    TQvXmlNodeArray FindAllAnyNs(const std::string& name) const;
    std::unique_ptr<TQvXMLNodeListEnumerator> GetEnumerator() const
    {
        return std::make_unique<TQvXMLNodeListEnumerator>(*this);
    }
};

class TQvXMLAttributeList : public TQvXmlOwnedList<TQvXmlAttribute> {
public:
    using TQvXmlOwnedList::TQvXmlOwnedList;
    TQvXmlAttribute* ItemPorNome(const std::string& name) const;
    std::unique_ptr<TQvXMLAttributeListEnumerator> GetEnumerator() const
    {
        return std::make_unique<TQvXMLAttributeListEnumerator>(*this);
    }
};

class TQvXMLNamespaceList : public TQvXmlOwnedList<TQvXmlNamespace> {
public:
    using TQvXmlOwnedList::TQvXmlOwnedList;
    // Declares the namespace on the parent and puts the parent in it (its
    // name is then written with the prefix).
    TQvXmlNamespace* Add(const std::string& uri, const std::string& prefix);
    std::unique_ptr<TQvXMLNamespaceListEnumerator> GetEnumerator() const
    {
        return std::make_unique<TQvXMLNamespaceListEnumerator>(*this);
    }
};

class TQvXmlNode {
public:
    // Wraps an existing libxml2 node and, recursively, its namespace
    // declarations, children (every node type) and attributes.
    TQvXmlNode(TQvXmlDocument* document, xmlNodePtr node);
    ~TQvXmlNode();
    TQvXmlNode(const TQvXmlNode&) = delete;
    TQvXmlNode& operator=(const TQvXmlNode&) = delete;

    TQvXmlDocument* Document() const { return document_; }
    xmlNodePtr xmlNodeInternal() const { return node_; }

    std::string Name() const;
    void SetName(const std::string& name);
    std::string LocalName() const;
    TQvXmlNodeType NodeType() const;

    TQvXMLNamespaceList& Namespaces() { return namespaces_; }
    TQvXMLNodeList& Childrens() { return children_; }
    TQvXMLAttributeList& Attributes() { return attributes_; }
    const TQvXMLNamespaceList& Namespaces() const { return namespaces_; }
    const TQvXMLNodeList& Childrens() const { return children_; }
    const TQvXMLAttributeList& Attributes() const { return attributes_; }

    // The text of the node and all its descendants.
    std::string Content() const;
    // Adds text after what is there (markup is escaped when written); a text
    // holding "<![CDATA[" becomes a CDATA child with what stands between the
    // markers, anything outside them is dropped.
    void SetContent(const std::string& content);
    std::string OuterXml() const;
    std::string InnerXml() const;

    // Decimals in this node are integers with implied places (typed reading).
    bool FloatIsIntString() const { return floatIsIntString_; }
    void SetFloatIsIntString(bool v) { floatIsIntString_ = v; }

    TQvXmlNode* AddChild(const std::string& name, const std::string& ns = {}, const std::string& prefix = {});
    // Takes over a detached node (made by CreateElement or CreateCDATA) as the
    // last child; null is ignored. Returns the appended node.
    TQvXmlNode* AppendChild(std::unique_ptr<TQvXmlNode> node);
    // Appends copies of the elements of an XML fragment.
    void ImportXml(const std::string& xml);
    TQvXmlAttribute* SetAttribute(const std::string& name, const std::string& content);
    // Declares a namespace (default when the prefix is blank) on this node
    // without putting the node in it.
    TQvXmlNamespace* SetNamespace(const std::string& href, const std::string& prefix = {});

    bool GetNextChild(TQvXmlNode*& node);
    bool GetNextAttribute(TQvXmlAttribute*& attribute);
    bool GetNextNamespace(TQvXmlNamespace*& ns);

    std::string AsString() const { return Content(); }
    int AsInteger() const;
    double AsDouble() const;
    // Format is the date order ("DD/MM/YYYY" when empty); "0" or an empty
    // content gives the zero date-time.
    TDateTime AsDateTime(const std::string& format = {}) const;
    TDateTime AsDate(const std::string& format = {}) const;
    TDateTime AsTime(const std::string& format = {}) const;

private:
    friend class TQvXmlDocument;
    friend class TQvXmlOwnedList<TQvXmlNode>;
    friend class TQvXmlAttribute;
    friend class TQvXmlNamespace;
    friend class TQvXMLNamespaceList;
    void release(); // forget the libxml2 node (it is freed elsewhere)

    TQvXmlDocument* document_;
    xmlNodePtr node_;
    bool owns_ = true;
    TQvXMLNamespaceList namespaces_{this};
    TQvXMLNodeList children_{this};
    TQvXMLAttributeList attributes_{this};
    int nextChild_ = -1, nextAttribute_ = -1, nextNamespace_ = -1;
    bool floatIsIntString_ = false;
};

class TQvXmlAttribute {
public:
    TQvXmlAttribute(TQvXmlNode* node, xmlAttrPtr attr) : node_(node), attr_(attr) {}
    ~TQvXmlAttribute();
    TQvXmlAttribute(const TQvXmlAttribute&) = delete;
    TQvXmlAttribute& operator=(const TQvXmlAttribute&) = delete;

    TQvXmlNode* Node() const { return node_; }
    xmlAttrPtr xmlAttrInternal() const { return attr_; }
    std::string Name() const;
    // Moves the attribute to the end of the element's attributes.
    void SetName(const std::string& name);
    std::string Content() const;
    void SetContent(const std::string& content);

private:
    friend class TQvXmlOwnedList<TQvXmlAttribute>;
    friend class TQvXmlNode;
    void release() { attr_ = nullptr; }
    TQvXmlNode* node_;
    xmlAttrPtr attr_;
};

class TQvXmlNamespace {
public:
    TQvXmlNamespace(TQvXmlNode* node, xmlNsPtr ns) : node_(node), ns_(ns) {}
    ~TQvXmlNamespace();
    TQvXmlNamespace(const TQvXmlNamespace&) = delete;
    TQvXmlNamespace& operator=(const TQvXmlNamespace&) = delete;

    TQvXmlNode* Node() const { return node_; }
    xmlNsPtr xmlNsInternal() const { return ns_; }
    std::string Prefixo() const;
    void SetPrefixo(const std::string& prefix);
    std::string Content() const;
    void SetContent(const std::string& uri);

private:
    friend class TQvXmlOwnedList<TQvXmlNamespace>;
    friend class TQvXmlNode;
    void release() { ns_ = nullptr; }
    void replace(const std::string& uri, const std::string& prefix);
    TQvXmlNode* node_;
    xmlNsPtr ns_;
};

} // namespace qvfiscal
