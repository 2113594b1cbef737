#include "fiscal/base/Currency.h"

#include <ostream>
#include <string>

namespace qvfiscal {

std::ostream& operator<<(std::ostream& os, Currency valor)
{
    const std::int64_t raw = valor.raw();
    // The magnitude as unsigned, so the most negative amount has one too.
    const std::uint64_t tamanho = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    const auto escala = static_cast<std::uint64_t>(Currency::Scale);
    std::string casas = std::to_string(tamanho % escala);
    casas.insert(0, 4 - casas.size(), '0');
    while (casas.size() > 2 && casas.back() == '0')
        casas.pop_back();
    return os << (raw < 0 ? "-" : "") << tamanho / escala << ',' << casas;
}

} // namespace qvfiscal
