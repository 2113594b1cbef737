#pragma once
// The barcodes of the `pre` family: EAN-13 codes made of the kind's prefix,
// the number with leading zeros up to twelve figures (a larger number keeps
// its last figures, ZerosAEsquerda) and the check figure (DigitoEAN13).
//   tab             "52"    + 10 figures (typed tab number, or the
//                                         movement number of a new tab)
//   pre-sale card   "571"   + 9 figures  (the card number)
//   order           "572"   + 9 figures  (sistema.contadorpedidos)
//   quote           "57000" + 7 figures  (pre.numero)
#include <QString>

enum class PrefixoCodigoInterno { Comanda, CartaoPreVenda, Pedido, Orcamento };

// The prefix's text ("52", "571", "572", "57000").
QString TextoPrefixo(PrefixoCodigoInterno prefixo);
QString CodigoInterno(PrefixoCodigoInterno prefixo, qint64 numero);
