#pragma once
// The former Brazilian daylight-saving calendar, as the authorities' answers
// still reflect it for old dates.
#include "fiscal/base/DateTime.h"

#include <optional>
#include <string>

namespace qvfiscal {

// True when UF is one of MT, MS, GO, MG, ES, RJ, SP, PR, SC, RS, DF and the
// local date-time lies in a daylight-saving period: from the third Sunday of
// October (years up to 2017) or the first Sunday of November (2018) at 00:00
// to the third Sunday of February of the next year at 00:00 inclusive, one
// week later when that Sunday is the Sunday of Carnival. No period begins
// after 2018.
bool EstadoEmHorarioDeVerao(const std::string& UF, TDateTime DataHora);

// One of MT, MS, GO, MG, ES, RJ, SP, PR, SC, RS, DF: the states that kept
// daylight saving while the country had it.
bool EstadoTinhaHorarioDeVerao(const std::string& UF);

// The period of the former calendar a local date-time belongs to (the one
// starting in its own year for October to December, in the year before
// otherwise): from Inicio (00:00 of its first Sunday) to Fim (00:00 of the
// Sunday it ends). None when no period starts in that year (after 2018).
struct TPeriodoHorarioDeVerao {
    TDateTime Inicio;
    TDateTime Fim;
};
std::optional<TPeriodoHorarioDeVerao> PeriodoDeHorarioDeVerao(TDateTime DataHora);

// Easter Sunday of a year (Gauss's rule for the Gregorian calendar with
// M = 24 and N = 5, without its two exceptions).
TDateTime DomingoDePascoa(int ano);

} // namespace qvfiscal
