#pragma once
// Money as the program keeps it. Amounts are Currency, so their sums and
// differences are exact; the tables keep money in numeric/double columns and
// a few figures (percentages, quotients) are worked out in double, so the
// conversions to and from those happen here and nowhere else. Rounding to
// cents is ABNT NBR 5891: ArredondaABNT on a double, EmCentavos on exact
// figures (the same rule).
#include "fiscal/base/Currency.h"

#include <QString>
#include <QVariant>

using qvfiscal::Currency;

// Rounded to cents by ABNT NBR 5891 from exact figures: above half goes up,
// below goes down, an exact half to the even cent (a Currency has no figure
// beyond its fourth decimal to break the tie); a negative amount rounds as
// its size.
Currency EmCentavos(Currency valor);
// A price times a quantity kept at three decimals (the nearest thousandth),
// multiplied exactly and rounded to cents once by the same rule: 2.345 kg at
// 3.99 is 9.35655, so 9.36.
Currency PrecoVezesQuantidade(Currency preco, double qtde);

// `valor` split in `partes` equal parts, each rounded to cents by the same
// rule from the exact quotient (100,00 in three is 33,33).
Currency ParteEmCentavos(Currency valor, int partes);

// A stored money column (NULL is 0) at Currency's four decimals.
Currency MoedaDaColuna(const QVariant& coluna);
// An amount a screen or the terminal's state holds as a double, at
// Currency's four decimals.
Currency Moeda(double valor);
// A stored money column rounded to cents from every figure it holds.
Currency CentavosDaColuna(const QVariant& coluna);
// A figure worked out in double rounded to cents, once.
Currency Centavos(double valor);
// `percentual` % of an amount, rounded to cents.
Currency Percentual(Currency valor, double percentual);
// The value bound to a money column.
inline QVariant ColunaDaMoeda(Currency valor) { return valor.toDouble(); }

// The money text of the grids and prints (FormataValor's).
QString FormataValor(Currency valor);
