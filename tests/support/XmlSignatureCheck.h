#pragma once
// Checks enveloped XML signatures the way a tax authority does, with
// libxmlsec (not with the program's own signer): the signed element is found
// by its Id attribute, digest and signature are recomputed, and the signer's
// certificate carried in KeyInfo must chain to a trusted CA.
#include <string>

namespace qvtest {

struct XmlSignatureVerdict {
    bool present = false; // a Signature element was found
    bool valid = false; // and it verified
    std::string message; // why not, when it did not
};

// Checks the first Signature element of the document (any depth).
XmlSignatureVerdict checkXmlSignature(const std::string& xml, const std::string& trustedCaPem);

} // namespace qvtest
