#pragma once
// Every hook of the program, room by room, as ProgramStartup checks them
// once every installer ran.
#include "core/Ganchos.h"

ListaDeGanchos GanchosDoPrograma();
