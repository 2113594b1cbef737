#pragma once
// Rounding by ABNT NBR 5891, the one rule for every amount and quantity text.
#include <cstdint>
#include <string>

// x rounded to `casas` decimals (0 to 8): above half goes up, below goes
// down, an exact half goes to the even digit unless figures beyond it are not
// zero. Works on |x| and restores the sign. 1.235 -> 1.24, 1.245 -> 1.24,
// 1.2451 -> 1.25, 2.5 (0 decimals) -> 2.
double ArredondaABNT(double valor, int casas);

// The same rounding as decimal figures, for exact texts: the integer part
// without leading zeros ("0" at least) and exactly `casas` decimals.
struct NumeroArredondado {
    bool negativo = false; // false when the rounded value is zero
    std::string inteiros;
    std::string decimais;
};
NumeroArredondado ArredondaABNTDigitos(double valor, int casas);
