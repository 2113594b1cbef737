#pragma once

#include "core/Money.h"
#include "core/NumberText.h"

// A value of money as the lists show it, without the padding. Sources bring
// it in with a using-declaration, so the files of one batch share it.
namespace textomoeda {

inline QString dinheiro(double valor) { return FormataValor(valor).trimmed(); }
inline QString dinheiro(Currency valor) { return FormataValor(valor).trimmed(); }

} // namespace textomoeda
