#pragma once
// The NF-e services list carried inside the program (QvNFeServicos.ini of
// this folder, written by tools/gerar-lista-servicos.py): the authorities'
// addresses of every state, of the national and contingency places and the
// namespace/action sections, dated in its section [Lista]. A newer list
// installed as QvNFeServicos.ini in the program folder takes its place.
#include <string>

namespace qvfiscal {

const std::string& TextoServicosNFeEmbutido();

} // namespace qvfiscal
