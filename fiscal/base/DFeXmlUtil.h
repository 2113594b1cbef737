#pragma once
// Small XML routines of the fiscal documents that work on the text itself:
// the Id of the element to sign, a group taken out as a standalone document
// with its namespace, and the hashCSRT value.
#include <string>

namespace qvfiscal {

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
