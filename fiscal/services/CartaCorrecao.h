#pragma once
// The component's holder of correction letters: callers fill CCe and call
// the component's EnviarCartaCorrecao, which sends them as CC-e events.
#include "fiscal/services/EventoNFe.h"

namespace qvfiscal {

class TCartaCorrecao {
public:
    TEventoNFe CCe;
};

} // namespace qvfiscal
