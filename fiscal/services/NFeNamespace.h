#pragma once
// The namespace of the national NF-e layout, as a URI and as the declaration
// text the request builders put into their root element.
#include <string>

namespace qvfiscal {

inline const std::string NAME_SPACE_NFE_URI = "http://www.portalfiscal.inf.br/nfe";
inline const std::string NAME_SPACE_NFE = "xmlns=\"" + NAME_SPACE_NFE_URI + "\"";

} // namespace qvfiscal
