/*
 * Runs one check from start to verdict: start libxmlsec, parse the text, find the signature,
 * register Id attributes, load the CA, verify. Every check holds one process-wide lock for its
 * whole length, so checks from several threads queue up. A step that fails returns at once with
 * its own message and valid still false; present turns true as soon as a signature is found, so it
 * tells a missing signature from a failing one.
 */
#include "tests/support/XmlSignatureCheck.h"

#include <memory>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace qvtest {

namespace {

constexpr const char* kDsigNs = "http://www.w3.org/2000/09/xmldsig#";

std::mutex& xmlsecMutex()
{
    static std::mutex m;
    return m;
}

// Once per process; never shut down (other tests may still check).
bool initXmlsec()
{
    // The lambda runs on the first call only, and its result is kept: after a failed start each
    // later check reports the same failure without trying again.
    static const bool ok = [] {
        xmlInitParser();
        // Keep libxmlsec's own error printing quiet: the verdict carries the reason.
        xmlSecErrorsSetCallback([](const char*, int, const char*, const char*, const char*, int, const char*) {});
        return xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0
               && xmlSecCryptoInit() >= 0;
    }();
    return ok;
}

// Depth-first in document order, comparing local name and namespace, so the prefix (ds:Signature
// or plain Signature) makes no difference.
xmlNodePtr findSignature(xmlNodePtr node)
{
    for (xmlNodePtr n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, BAD_CAST "Signature") && n->ns && xmlStrEqual(n->ns->href, BAD_CAST kDsigNs))
            return n;
        if (xmlNodePtr found = findSignature(n->children))
            return found;
    }
    return nullptr;
}

// Reference URIs point at Id attributes; without a DTD they are not IDs
// until registered.
void registerIds(xmlDocPtr doc, xmlNodePtr node)
{
    for (xmlNodePtr n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if (!xmlStrEqual(a->name, BAD_CAST "Id"))
                continue;
            std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlNodeListGetString(doc, a->children, 1), xmlFree);
            // With duplicate values the first attribute in document order keeps the ID; later ones
            // are skipped.
            if (value && !xmlGetID(doc, value.get()))
                xmlAddID(nullptr, doc, value.get(), a);
        }
        registerIds(doc, n->children);
    }
}

} // namespace

XmlSignatureVerdict checkXmlSignature(const std::string& xml, const std::string& trustedCaPem)
{
    XmlSignatureVerdict verdict;
    std::lock_guard<std::mutex> lock(xmlsecMutex());
    if (!initXmlsec()) {
        verdict.message = "libxmlsec could not start";
        return verdict;
    }
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "request.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc) {
        verdict.message = "malformed XML";
        return verdict;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    xmlNodePtr signature = findSignature(root);
    if (!signature) {
        verdict.message = "no Signature element";
        return verdict;
    }
    verdict.present = true;
    // Must come before the verification, which resolves a reference such as "#abc" through the
    // document's ID table.
    registerIds(doc.get(), root);

    // Declared before the context that uses it, so it is destroyed after it.
    std::unique_ptr<xmlSecKeysMngr, decltype(&xmlSecKeysMngrDestroy)> manager(xmlSecKeysMngrCreate(),
                                                                              xmlSecKeysMngrDestroy);
    if (!manager || xmlSecCryptoAppDefaultKeysMngrInit(manager.get()) < 0
        || xmlSecCryptoAppKeysMngrCertLoadMemory(
               manager.get(), reinterpret_cast<const xmlSecByte*>(trustedCaPem.data()),
               static_cast<xmlSecSize>(trustedCaPem.size()), xmlSecKeyDataFormatPem, xmlSecKeyDataTypeTrusted)
               < 0) {
        verdict.message = "cannot load the trusted CA";
        return verdict;
    }
    std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> ctx(xmlSecDSigCtxCreate(manager.get()),
                                                                        xmlSecDSigCtxDestroy);
    if (!ctx) {
        verdict.message = "cannot create the signature context";
        return verdict;
    }
    if (xmlSecDSigCtxVerify(ctx.get(), signature) < 0) {
        verdict.message = "signature could not be processed (unknown key, untrusted certificate or bad reference)";
        return verdict;
    }
    // A non-negative return above only means that processing ran to its end; the status holds the
    // outcome. Altered signed content therefore ends here, not in the branch above.
    verdict.valid = ctx->status == xmlSecDSigStatusSucceeded;
    if (!verdict.valid)
        verdict.message = "digest or signature value differs";
    return verdict;
}

} // namespace qvtest
