#include "core/Money.h"

#include "core/AbntRounding.h"
#include "core/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using Largo = __int128;

// unidades / divisor in whole figures by ABNT NBR 5891, for exact units: a
// remainder of exactly half goes to the even quotient.
Largo quocienteABNT(Largo unidades, Largo divisor)
{
    const bool negativo = unidades < 0;
    const Largo tamanho = negativo ? -unidades : unidades;
    Largo q = tamanho / divisor;
    const Largo dobroDoResto = tamanho % divisor * 2;
    if (dobroDoResto > divisor || (dobroDoResto == divisor && q % 2 == 1))
        ++q;
    return negativo ? -q : q;
}

// A Currency of `centavos` cents; beyond its range is an error, as in
// Currency::fromDouble.
Currency deCentavos(Largo centavos)
{
    constexpr Largo porCentavo = Currency::Scale / 100;
    if (centavos > std::numeric_limits<std::int64_t>::max() / porCentavo
        || centavos < std::numeric_limits<std::int64_t>::min() / porCentavo)
        throw std::overflow_error("Currency: valor fora do intervalo");
    return Currency::fromRaw(static_cast<std::int64_t>(centavos * porCentavo));
}

} // namespace

Currency EmCentavos(Currency valor) { return deCentavos(quocienteABNT(valor.raw(), Currency::Scale / 100)); }

Currency PrecoVezesQuantidade(Currency preco, double qtde)
{
    const double milesimos = std::nearbyint(qtde * 1000);
    if (!(std::fabs(milesimos) < 9.2e18))
        throw std::overflow_error("Currency: quantidade fora do intervalo");
    // raw × thousandths is in units of 1e-7; a cent is 1e5 of them.
    const Largo produto = static_cast<Largo>(preco.raw()) * static_cast<std::int64_t>(milesimos);
    return deCentavos(quocienteABNT(produto, static_cast<Largo>(Currency::Scale) * 1000 / 100));
}

Currency ParteEmCentavos(Currency valor, int partes)
{
    if (partes < 1)
        throw std::invalid_argument("ParteEmCentavos: partes < 1");
    return deCentavos(quocienteABNT(valor.raw(), static_cast<Largo>(Currency::Scale / 100) * partes));
}

Currency MoedaDaColuna(const QVariant& coluna)
{
    return coluna.isNull() ? Currency() : Currency::fromDouble(coluna.toDouble());
}

Currency Moeda(double valor) { return Currency::fromDouble(valor); }

Currency CentavosDaColuna(const QVariant& coluna) { return Centavos(coluna.isNull() ? 0.0 : coluna.toDouble()); }

Currency Centavos(double valor) { return Currency::fromDouble(ArredondaABNT(valor, 2)); }

Currency Percentual(Currency valor, double percentual) { return Centavos(valor.toDouble() * percentual / 100); }

QString FormataValor(Currency valor) { return FormataValor(valor.toDouble()); }
