#pragma once
// Inclusive Canonical XML 1.0 (without comments) of an element and its
// descendants, taken in place over the original document so that the
// namespaces and xml:* attributes in scope from its ancestors are kept.
#include <libxml/tree.h>

#include <string>

namespace qvfiscal {

// `apex` null canonicalises the whole document; `excluir` (when not null)
// leaves that element and its descendants out, as the enveloped-signature
// transform does with the Signature. Raises "Erro ao aplicar transformação
// C14N" when libxml2 fails.
std::string CanonizarSubarvore(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr excluir = nullptr);

} // namespace qvfiscal
