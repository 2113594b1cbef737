#pragma once
// Numbers to the program's fixed-width texts and back. Brazilian style by
// hand (decimal ",", thousands "."), never through a locale, so receipts,
// grids and stored SQL read the same on every machine.
#include <QString>
#include <QVariant>

// Money: ABNT-rounded to 2 decimals, "###,###,##0.00", right-aligned in 14
// characters (10 spaces prepended, last 14 kept). 1234.5 -> "      1.234,50".
QString FormataValor(double valor);
// A price as an operator reads it: two decimals, or three for a price
// that has them (fuel by the litre): 22 -> "22,00", 5.899 -> "5,899". No
// padding.
QString FormataPreco(double valor);
// Quantity: 3 decimals right-aligned in 14; a null value gives "         0.000".
QString FormataQtde(const QVariant& valor);
// 5 and 4 decimals, only cut to the last 14 characters (not padded).
QString FormataValor5(double valor);
QString FormataValor4(double valor);
// Re-format an amount typed by the operator.
QString FormataTextoValor(const QString& texto);
QString FormataTextoQtde(const QString& texto);
QString FormataTextoValor5(const QString& texto);

// A number with `casas` decimals (ABNT) and thousands points, no padding:
// 1234.5, 2 -> "1.234,50". The building block of the texts above.
QString FormataNumero(double valor, int casas);

// A typed amount to a number: everything but digits, "," and "-" is dropped
// (so "1.234,56" is 1234.56 and "12.5" is 125), "," is the decimal point, an
// empty text is 0 and anything that does not convert is 0.
double TextoParaValor(const QString& texto);

// The plain number literal for SQL text: "." as decimal point, no thousands
// separator, never an exponent (at most 10 decimals, trailing zeros dropped).
// 1234.5 -> "1234.5", 100 -> "100", 1.4210854715202E-14 -> "0".
QString ValorParaSQL(double valor);
// The same figures written into `out`, which has room for
// kValorParaSQLMaximo characters (the largest double has 309 figures):
// how many were written.
constexpr int kValorParaSQLMaximo = 320;
int ValorParaSQL(double valor, char* out);
