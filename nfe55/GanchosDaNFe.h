#pragma once
// The hooks of `nfe55`: the NF-e editor, its item form, the manager and the
// operation-model picker, which the screens of `nfe55/ui` fill.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDaNFe();
