#pragma once
// The forms of tabs and pre-sales that saving a sale opens, reached through
// factories: the subsystem's screens install at start-up a launcher that
// shows the form modally (through ModalDialogs) and reads it back; tests
// install scripted ones. Without one an identification chooses nothing
// (nothing is saved) and no extract is offered.
#include "core/SharedRecords.h"

#include <functional>

namespace TelasAbas {

// Tfrmidentificacomanda ("Identificação de comanda"), given the record with
// the sale's total in `produtos` and `liquido` and its client in `codigo`:
// the record as the form left it (an empty id1: no tab was chosen).
using IdentificacaoComanda = std::function<TComanda(const TComanda&)>;
void setIdentificacaoComanda(IdentificacaoComanda form);
TComanda identificarComanda(const TComanda& comanda);

// Tfrmidpre ("Identificação de Pré Venda"), likewise (`atendente` 0: no
// pre-sale was identified).
using IdentificacaoPreVenda = std::function<TPre(const TPre&)>;
void setIdentificacaoPreVenda(IdentificacaoPreVenda form);
TPre identificarPreVenda(const TPre& pre);

// ImprimirExtratoComanda: offers and prints the consumption extract of the
// tab `numero`.
using ExtratoComanda = std::function<void(int numero)>;
void setExtratoComanda(ExtratoComanda extrato);
void imprimirExtratoComanda(int numero);

} // namespace TelasAbas
