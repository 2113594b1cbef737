#pragma once
// The hooks of `core/ui`: the pickers its selection dialogs open
// (SelectionDialogs.h), each filled by its `Instalar…`, only from
// ProgramStartup (tests install fakes).
#include "core/Ganchos.h"

#include <QString>

#include <functional>

namespace SelectionDialogs {
// The production printer picker (the printing subsystem's screen).
void InstalarSeletorImpressora(std::function<bool()> picker);
// The product line picker (the products subsystem's screen).
void InstalarSeletorLinhaProduto(std::function<QString()> picker);
} // namespace SelectionDialogs

ListaDeGanchos GanchosDasTelasComuns();
