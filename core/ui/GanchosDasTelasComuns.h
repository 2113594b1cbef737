#pragma once
// The hooks of `core/ui`: the pickers its selection dialogs open.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDasTelasComuns();
