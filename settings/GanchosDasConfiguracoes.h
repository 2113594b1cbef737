#pragma once
// The hooks of `settings`: the pickers its tabs open and the tabs later
// rooms add to the window.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDosSeletoresDasConfiguracoes();
ListaDeGanchos GanchosDasPaginasDasConfiguracoes();

// All of them.
ListaDeGanchos GanchosDasConfiguracoes();
