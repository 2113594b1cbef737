#pragma once
// Small XML routines of the fiscal documents that work on the text itself:
// the Id of the element to sign, a group taken out as a standalone document
// with its namespace, and the hashCSRT value.
#include "fiscal/base/DFeSSLTypes.h"

#include <string>

namespace qvfiscal {

// The empty XMLDSig enveloped-signature element, as one text: the signature
// and digest methods follow the digest (SHA-256, SHA-512, else RSA-SHA1 and
// SHA-1). idSignature and idSignatureValue are complete attributes with their
// leading blank (or empty); the Reference URI is "#" + uri, or empty.
std::string MontaModeloAssinatura(const std::string& uri, bool comX509, const std::string& idSignature, TSSLDgst digest,
                                  const std::string& idSignatureValue = {});

// The value of the Id attribute (atributo, "Id" when empty) of the first
// `elemento` ("" = from the start of the text); empty when the element or the
// attribute is absent. Missing quotes raise EQvDFeException.
std::string ExtraiURI(const std::string& xml, const std::string& elemento = {}, const std::string& atributo = {});
// The group `tag` as a standalone document: kept as it is when it declares a
// namespace, else wrapped in a start tag declaring `ns`; preceded by the
// text's XML declaration. Empty when there is no such group.
std::string ExtraiGrupoComNamespace(const std::string& xml, const std::string& tag, const std::string& ns);
// Base64 of the SHA-1 digest of the CSRT followed by the access key.
std::string HashCSRT(const std::string& csrt, const std::string& chave);

} // namespace qvfiscal
