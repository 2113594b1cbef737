#pragma once
// The hooks of `pos`: the services of its neighbours (NeighbourServices.h),
// the printing it asks for (ServicosImpressao.h) and the settings window
// (ServicosConfiguracao.h).
#include "core/Ganchos.h"

ListaDeGanchos GanchosDosVizinhos();
ListaDeGanchos GanchosDaImpressaoDoPdv();
ListaDeGanchos GanchosDaConfiguracao();

// All of them.
ListaDeGanchos GanchosDoPdv();
