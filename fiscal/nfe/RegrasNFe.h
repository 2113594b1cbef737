#pragma once
// The vocabulary of the business-rule tables run by TNFeValidarRegras: what a
// rule sees, a row of a table (code, log label, when it applies, when it
// fails, message), the runner, and the comparisons the rules share. Used only
// by the validator's own sources.
#include "fiscal/base/Currency.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qvfiscal::regras {

// What every rule may read: the note, the reference time of the check and
// the settings of the component.
struct TDadosRegra {
    const TNFe& nfe;
    TDateTime agora;
    TQvTipoAmbiente ambiente;
    int tpEmis; // the configured emission type as its one-digit code
    int codigoUF;
};

// Where a run writes: one log line per rule tested, one error line per
// failure.
class TSaidaRegras {
public:
    virtual void RegistraLog(const std::string& texto) = 0;
    virtual void AdicionaErro(const std::string& texto) = 0;

protected:
    ~TSaidaRegras() = default;
};

// One row of a rule table. `aplica` may be null (the rule always runs); when
// it answers false the rule is skipped, log line included. Rules over an
// item or an entry take that as their second argument.
template <class... A> struct TRegra {
    int codigo;
    const char* rotulo;
    bool (*aplica)(const TDadosRegra&, const A&...);
    bool (*falha)(const TDadosRegra&, const A&...);
    const char* mensagem;
};

// Runs the rows in order: log line first, then the message when the rule
// fails. The suffix ends both (the item number and "]" for item rules).
template <std::size_t N, class... A>
void Executa(const TRegra<A...> (&regras)[N], const TDadosRegra& d, TSaidaRegras& saida, const std::string& sufixo,
             const A&... args)
{
    for (const TRegra<A...>& r : regras) {
        if (r.aplica && !r.aplica(d, args...))
            continue;
        saida.RegistraLog(r.rotulo + sufixo);
        if (r.falha(d, args...))
            saida.AdicionaErro(r.mensagem + sufixo);
    }
}

// The value is one of the list.
template <class T, class U> bool Um(const T& valor, std::initializer_list<U> lista)
{
    for (const U& x : lista)
        if (valor == x)
            return true;
    return false;
}

// Money and quantities are equal when their difference, taken to the
// nearest 0.000000001 (halves away from zero), is at most the tolerance.
inline constexpr double kTolerancia = 0.001;
bool Igual(double a, double b, double tolerancia = kTolerancia);
bool Igual(Currency a, Currency b, double tolerancia = kTolerancia);
// Greater (less) by more than the tolerance.
bool Acima(Currency a, Currency b, double tolerancia = kTolerancia);
bool Abaixo(Currency a, Currency b, double tolerancia = kTolerancia);
// Above zero beyond the tolerance.
bool Positivo(Currency v);

// Empty after trimming.
bool VazioAparado(std::string_view s);
// The decimal digits of a text, trimmed.
std::string DigitosDe(std::string_view s);
// The state of a municipality code: its first two digits (0 when they are
// not a number).
int EstadoDoMunicipio(int cMun);
// The IBGE code of a state abbreviation; one that names no state gives a
// code that matches no municipality.
int CodigoDaUF(std::string_view uf);

bool Modelo55(const TDadosRegra& d);
bool Modelo65(const TDadosRegra& d);
// Layout 4.00 or later (versions compare as numbers).
bool Layout400(const TDadosRegra& d);

// The item messages and log labels end with the item number and "]".
std::string SufixoItem(const TDetCollectionItem& item);

// The blocks of one run, in the order Validar calls them.
void ValidarRegrasComuns(const TDadosRegra& d, TSaidaRegras& saida);
void ValidarRegrasNFe(const TDadosRegra& d, TSaidaRegras& saida);
void ValidarRegrasNFCe(const TDadosRegra& d, TSaidaRegras& saida);
void ValidarRegrasEmissao(const TDadosRegra& d, TSaidaRegras& saida);
void ValidarRegrasParticipantes(const TDadosRegra& d, TSaidaRegras& saida);

// Sums and note-wide flags gathered by the item loop for the total rules.
struct TSomasItens {
    Currency vBC, vICMS, vBCST, vICMSST, vFCP, vFCPST, vFCPSTRet, vICMSMonoReten;
    Currency vPISST, vCOFINSST, vProd;
    Currency vPIS, vCOFINS, vPISServ, vCOFINSServ;
    Currency vFrete, vSeg, vDesc, vOutro, vII, vIPI, vIPIDevol, vICMSDeson, vTotTrib;
    bool combustivelOutraUF = false;
    bool importacao = false;
    bool faturamentoDireto = false;
};

TSomasItens ValidarRegrasItens(const TDadosRegra& d, TSaidaRegras& saida);
void ValidarRegrasTotais(const TDadosRegra& d, const TSomasItens& s, TSaidaRegras& saida);
void ValidarRegrasPagamentos(const TDadosRegra& d, TSaidaRegras& saida);

} // namespace qvfiscal::regras
