#include "core/AbntRounding.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

std::uint64_t powerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Values too large for the whole-number path (far beyond any amount) are
// written by the standard conversion, which rounds half away from zero.
NumeroArredondado hugeValue(long double a, bool negative, int casas)
{
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(a), std::chars_format::fixed, casas);
    std::string text(buf, res.ptr);
    NumeroArredondado n;
    n.negativo = negative;
    const auto point = text.find('.');
    n.inteiros = text.substr(0, point);
    n.decimais = point == std::string::npos ? std::string() : text.substr(point + 1);
    return n;
}

// The rounded value in units of 10^-casas, when it fits the whole-number
// path (every amount does); false for larger values.
bool unidadesArredondadas(long double a, int casas, std::uint64_t& units)
{
    if (a >= 1e15L || a * static_cast<long double>(powerOfTen(casas)) >= 1e18L)
        return false;
    const std::uint64_t scale = powerOfTen(casas);
    // The last whole figure stays in q so that its parity can be seen.
    const long double tens = std::truncl(a / 10);
    const long double v = (a / 10 - tens) * 10 * static_cast<long double>(scale);
    // v in units of 1e-9 (rounded to 9 decimal places to drop floating-point noise).
    const std::uint64_t v9 = static_cast<std::uint64_t>(std::llroundl(v * 1e9L));
    std::uint64_t q = v9 / 1000000000ULL;
    const std::uint64_t fraction = v9 % 1000000000ULL;
    const std::uint64_t r = fraction / 10000000ULL; // first two figures of the fraction
    if (r > 50)
        ++q;
    else if (r == 50 && (q % 2 == 1 || fraction % 100000000ULL > 1000))
        ++q;
    units = static_cast<std::uint64_t>(tens) * 10 * scale + q;
    return true;
}

void verificaCasas(int casas)
{
    if (casas < 0 || casas > 8)
        throw std::invalid_argument("ArredondaABNT: casas decimais fora de 0 a 8");
}

} // namespace

NumeroArredondado ArredondaABNTDigitos(double valor, int casas)
{
    verificaCasas(casas);
    NumeroArredondado n;
    if (!std::isfinite(valor)) {
        n.inteiros = "0";
        n.decimais.assign(static_cast<std::size_t>(casas), '0');
        return n;
    }
    const bool negative = valor < 0;
    // Extended precision keeps the noise of the binary value away from the
    // figures being looked at, as the old run-time did.
    const long double a = std::fabs(static_cast<long double>(valor));
    std::uint64_t units = 0;
    if (!unidadesArredondadas(a, casas, units))
        return hugeValue(a, negative, casas);
    const std::uint64_t scale = powerOfTen(casas);
    n.negativo = negative && units != 0;
    n.inteiros = std::to_string(units / scale);
    const std::string dec = std::to_string(units % scale);
    if (casas > 0)
        n.decimais = std::string(static_cast<std::size_t>(casas) - dec.size(), '0') + dec;
    return n;
}

double ArredondaABNT(double valor, int casas)
{
    verificaCasas(casas);
    if (!std::isfinite(valor))
        return 0;
    // Both sides of the division are exact and the division rounds to the
    // nearest double, so this is the value the rounded figures read as.
    std::uint64_t units = 0;
    if (unidadesArredondadas(std::fabs(static_cast<long double>(valor)), casas, units) && units < (1ULL << 53)) {
        const double r = static_cast<double>(units) / static_cast<double>(powerOfTen(casas));
        return valor < 0 && units != 0 ? -r : r;
    }
    const NumeroArredondado n = ArredondaABNTDigitos(valor, casas);
    std::string text = (n.negativo ? "-" : "") + n.inteiros;
    if (!n.decimais.empty())
        text += "." + n.decimais;
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}
