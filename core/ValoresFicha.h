#pragma once
// The amounts of one row of the client ledger `ficha`: the one rule behind
// every account screen, print and list, so that a row's columns add up as
// shown and a client owes the same wherever the sum is taken. Null amounts
// count as 0. Debit and credit are taken in cents; the discount percentage
// `desconto` applies to debit − credit and is rounded to cents (ABNT) once;
// the rest is exact.
#include "core/Money.h"

#include <QVariant>

struct ValoresFicha {
    Currency debito; // "Débito", in cents
    Currency credito; // "Crédito", in cents
    Currency vldesconto; // "Desconto $": (debito − credito) × desconto / 100 (a title's: debito × desconto / 100)
    Currency vldebito; // "Líquido": debito − credito − vldesconto
    // A receivable title offered for settlement: debito − credito − the
    // `desconto` % of the debit alone (in cents).
    Currency titulo;
};

// A receivable title (`tipo_lancamento` 6) takes its discount on the debit
// alone, as it is offered and settled: a title settled with a discount then
// leaves nothing owing, whichever list shows it.
inline constexpr int kTipoTituloReceber = 6;
ValoresFicha ValoresDaFicha(const QVariant& debito, const QVariant& credito, const QVariant& desconto,
                            int tipo_lancamento = 0);
