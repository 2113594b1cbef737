#pragma once
// Advances on an open order (`pre2`): money a customer pays before the
// order is charged. Recording one charges the card, PIX or Payer payment
// of an integrated form through the installed PaymentServices, then writes
// the cash line of type 99 and the `pre2` row together in one transaction
// under the order's record key. All unreversed advances of an order
// together never exceed its `liquido`, checked before the charge and again
// inside the transaction, so two workstations taking advances on one order
// at once are serialised and the later one refused. A charge approved and
// then not stored is cancelled with its provider where it can be, and the
// daily log keeps its form, amount and NSU/TxID.
//
// Reversing one cancels an integrated payment with its provider first; only
// then are the withdrawal of type 6 and `estornado` written, together, and
// only while the advance is still not reversed and no recorded sale counts
// it among its payments (pos/AdiantamentoNaVenda.h), checked again inside
// the transaction under the order's key: of two workstations reversing one
// advance, one writes.
#include "core/Money.h"

#include <QString>

#include <optional>

// What an approved charge left for the `pre2` row (empty for plain forms).
struct CobrancaAdiantamento {
    bool integrado = false; // tpIntegra 1
    std::optional<int> tBand; // card brand code; NULL for PIX and plain forms
    QString cnpj, cAut, nsu, e2e;
    QString rede; // the card answer's acquirer (for a PayGo cancellation)
};

enum class ResultadoAdiantamento {
    Gravado,
    AcimaDoPedido, // with the notice and its log line
    NaoAprovado, // the provider did not approve: nothing written
    FalhaAoGravar, // approved but not stored: cancelled where it could be, logged, told
};

// The unreversed advances of the order plus `valor` fit in its `liquido`
// (to the cent). No order: nothing fits.
bool AdiantamentoCabeNoPedido(qint64 numero, Currency valor);

// The whole recording of an advance of `valor` in the form `forma`
// (`formas.descricao`) on the open order `numero`: the limit (notice
// "O Adiantamento é de valor superior ao valor do pedido!" and its log
// line), the "ADIANTAMENTO - " log line, the charge by the form's `evento`
// (7 PayGo, 8 PIX, 5 Payer), the cash line and the row.
ResultadoAdiantamento LancarAdiantamento(qint64 numero, const QString& forma, Currency valor);

enum class ResultadoEstorno {
    Estornado,
    SemAdiantamento, // none, or already reversed
    SemValor, // no amount or form
    SaldoInsuficiente, // more than the shift's cash of that form
    CancelamentoRecusado, // the provider refused to cancel: nothing written
    UsadoEmVenda, // a recorded sale counts it among its payments: nothing written
};
// Reverses the advance of the order `numero` with the posting number
// `movimento` (rights are the caller's): the shift's cash of its form, the
// provider's cancellation of an integrated payment, the log line, then the
// withdrawal and `estornado` in one transaction.
ResultadoEstorno EstornarAdiantamento(qint64 numero, double movimento);
