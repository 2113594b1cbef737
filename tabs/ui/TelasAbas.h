#pragma once
// The forms of tabs, pre-sales, orders and quotes that saving a sale or a
// finder button opens, reached through factories: the subsystem's screens
// install at start-up a launcher that shows the form modally (through
// ModalDialogs) and reads it back; tests install scripted ones. Without one
// an identification chooses nothing (nothing is saved), a search finds
// nothing and no utility opens.
#include "core/SharedRecords.h"

#include <functional>

namespace TelasAbas {

// Tfrmidentificacomanda ("Identificação de comanda"), given the record with
// the sale's total in `produtos` and `liquido` and its client in `codigo`:
// the record as the form left it (an empty id1: no tab was chosen).
using IdentificacaoComanda = std::function<TComanda(const TComanda&)>;
void InstalarIdentificacaoComanda(IdentificacaoComanda form);
TComanda identificarComanda(const TComanda& comanda);

// Tfrmidpre ("Identificação de Pré Venda"), likewise (`atendente` 0: no
// pre-sale was identified).
using IdentificacaoPreVenda = std::function<TPre(const TPre&)>;
void InstalarIdentificacaoPreVenda(IdentificacaoPreVenda form);
TPre identificarPreVenda(const TPre& pre);

// Tfrmidpedido ("Identificação do pedido") on the order being saved
// (terminal().pedido_geral_sistema): the delivery moment, address, fee and
// observation lines as the operator left them; its `salvo` (false: nothing
// is saved).
using IdentificacaoPedido = std::function<bool(TPedido& pedido)>;
void InstalarIdentificacaoPedido(IdentificacaoPedido form);
bool identificarPedido(TPedido& pedido);

// The utilities the sales screen's finder buttons open: Tfrmutilcomandas
// ("Utilitário de comandas"), Tfrmutilprevendas ("Utilitário de Pré
// Vendas") and Tfrmutilpedidos ("Utilitário de Pedidos"). Each loads what
// the operator chose into the sale itself.
enum class Utilitario { Comandas, PreVendas, Pedidos };
using UtilitarioAbas = std::function<void(Utilitario qual)>;
void InstalarUtilitario(UtilitarioAbas tela);
void abrirUtilitario(Utilitario qual);

// Tfrmbuscaorcam ("Orçamentos") with `tipo_busca` 0 and `identificador`:
// the number of the quote the operator left current; empty when none.
using BuscaOrcamento = std::function<QString(const QString& identificador)>;
void InstalarBuscaOrcamento(BuscaOrcamento tela);
QString buscarOrcamento(const QString& identificador);

} // namespace TelasAbas
