/*
 * Gathers the namespace and algorithm URIs of XML signatures as compile-time constants; they are
 * identifiers matched as exact text, so a single changed character names a different algorithm.
 */
#pragma once
// Identifiers of the XML signature (XMLDSig) that the fiscal layouts use.

namespace qvfiscal::xmldsig {

inline constexpr const char* Namespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char* EnvelopedSignature = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char* RsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char* Sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
// The RSA and digest URIs have different prefixes, so one cannot be built from the other.
inline constexpr const char* RsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr const char* Sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr const char* RsaSha512 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr const char* Sha512 = "http://www.w3.org/2001/04/xmlenc#sha512";

} // namespace qvfiscal::xmldsig
