#pragma once
// A sold line's values as the reports of sold products read them, as SQL
// expressions over `cupom1` joined with its sale `cupom`, so that every
// report sums the same figures: the line's value after its own discount, its
// share of its sale's rounding and its net value. The share is the sale's
// `arredondamento` spread over its lines in proportion to their value after
// discount, so the shares of a sale add up to its rounding.
#include <QString>

// The value after its own discount of the `cupom1` row named `linha`.
QString ComDescontoDaLinha(const QString& linha = QStringLiteral("cupom1"));
// The line's share of its sale's rounding (0 for a sale of no value).
QString RateioDaLinha();
// The line's net value: after its discount, less its share of the rounding.
QString LiquidoDaLinha();
