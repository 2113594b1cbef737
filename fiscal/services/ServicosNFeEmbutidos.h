#pragma once
// The NF-e services list carried inside the program (QvNFeServicos.ini of
// this folder): the sections, keys and versions of every state, the national
// and contingency places and the namespace/action sections. Its addresses are
// placeholders: the shop installs the current list, with the authorities'
// addresses, as QvNFeServicos.ini in the program folder.
#include <string>

namespace qvfiscal {

const std::string& TextoServicosNFeEmbutido();

} // namespace qvfiscal
