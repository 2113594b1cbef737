#pragma once
// libxml2 output written into a std::string: gathered in a buffer the
// thread keeps and copied out once (XmlTexto.cpp says why).
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <string>

namespace qvfiscal {

// A text as libxml2's character type (both are UTF-8).
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// An output buffer that appends to `texto` (no encoder); close it with
// xmlOutputBufferClose before reading `texto`.
xmlOutputBufferPtr SaidaParaTexto(std::string& texto);

// The document as UTF-8 text with libxml2's save options (xmlSaveOption).
// Returns what xmlSaveDoc returned (-1: it failed), or SemContexto when no
// save context could be made.
constexpr long SemContexto = -2;
long SalvarXmlEmTexto(xmlDocPtr doc, int opcoes, std::string& texto);
// One node and what is below it, the same way.
long SalvarNoEmTexto(xmlNodePtr no, int opcoes, std::string& texto);

} // namespace qvfiscal
