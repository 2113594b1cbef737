/*
 * Shared predicates for the rule tables; the amount comparisons round to whole billionths first,
 * so binary noise in a double cannot tip a result lying right at the tolerance.
 */
#include "fiscal/nfe/RegrasNFe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

#include <cmath>

namespace qvfiscal::regras {

namespace {

// A difference in units of 0.000000001, halves away from zero.
double EmNanos(double v) { return std::round(v * 1e9); }

} // namespace

// A gap equal to the tolerance still counts as equal: 10.001 against 10.000 gives 1000000 on both
// sides.
bool Igual(double a, double b, double tolerancia) { return std::fabs(EmNanos(a - b)) <= EmNanos(tolerancia); }

// Currency differences are exact; only the comparison goes through double.
bool Igual(Currency a, Currency b, double tolerancia) { return Igual((a - b).toDouble(), 0.0, tolerancia); }

// Strict, so with a non-negative tolerance a pair that is Igual is never also Acima.
bool Acima(Currency a, Currency b, double tolerancia) { return EmNanos((a - b).toDouble()) > EmNanos(tolerancia); }

bool Abaixo(Currency a, Currency b, double tolerancia) { return Acima(b, a, tolerancia); }

// With the default tolerance 0.001 is not positive, while 0.0011 is.
bool Positivo(Currency v) { return Acima(v, Currency()); }

bool VazioAparado(std::string_view s) { return Trim(s).empty(); }

std::string DigitosDe(std::string_view s) { return Trim(OnlyNumber(s)); }

int EstadoDoMunicipio(int cMun)
{
    int uf = 0;
    // 3550308 is cut to "35" and gives 35; substr takes a shorter code whole.
    return TryStrToInt(std::to_string(cMun).substr(0, 2), uf) ? uf : 0;
}

int CodigoDaUF(std::string_view uf) { return UFParaCodigo(uf); }

bool Modelo55(const TDadosRegra& d) { return d.nfe.Ide.modelo == 55; }

bool Modelo65(const TDadosRegra& d) { return d.nfe.Ide.modelo == 65; }

bool Layout400(const TDadosRegra& d) { return d.nfe.infNFe.Versao >= 4.00; }

std::string SufixoItem(const TDetCollectionItem& item) { return std::to_string(item.Prod.nItem) + "]"; }

} // namespace qvfiscal::regras
