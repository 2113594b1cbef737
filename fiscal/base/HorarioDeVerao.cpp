/*
 * Works out when daylight saving applied to a state at a local date-time. A state that is not
 * listed, or a zero or negative date, is refused first; then the date picks one period, and the
 * date-time is tested against both of its ends.
 */
#include "fiscal/base/HorarioDeVerao.h"

#include <cmath>

namespace qvfiscal {

namespace {

// The n-th Sunday of a month.
TDateTime EnesimoDomingo(int ano, int mes, int n)
{
    const TDateTime primeiro = EncodeDate(ano, mes, 1);
    // Day 0 (1899-12-30) was a Saturday: (d mod 7) 0 = Saturday, 1 = Sunday.
    const int diaDaSemana = static_cast<int>(std::fmod(std::fmod(primeiro, 7.0) + 7.0, 7.0));
    // October 2017 began on a Sunday (1), so the third Sunday is the 1st + 0 + 14, the 15th.
    return primeiro + (8 - diaDaSemana) % 7 + 7 * (n - 1);
}

} // namespace

TDateTime DomingoDePascoa(int ano)
{
    const int a = ano % 19, b = ano % 4, c = ano % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    return 22 + d + e <= 31 ? EncodeDate(ano, 3, 22 + d + e) : EncodeDate(ano, 4, d + e - 9);
}

bool EstadoTinhaHorarioDeVerao(const std::string& UF)
{
    static const char* const estados[] = {"MT", "MS", "GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    for (const char* e : estados)
        if (UF == e)
            return true;
    return false;
}

std::optional<TPeriodoHorarioDeVerao> PeriodoDeHorarioDeVerao(TDateTime DataHora)
{
    const DateTimeParts p = DecodeDateTime(DataHora);
    // January to September belong to the period begun the year before.
    const int anoInicio = p.month >= 10 ? p.year : p.year - 1;
    if (anoInicio > 2018)
        return std::nullopt;
    const TDateTime inicio = anoInicio == 2018 ? EnesimoDomingo(2018, 11, 1) : EnesimoDomingo(anoInicio, 10, 3);
    TDateTime fim = EnesimoDomingo(anoInicio + 1, 2, 3);
    // In 2015 Easter is 5 April, so Carnival Sunday is 15 February, also the third Sunday; the end
    // moves to the 22nd.
    if (fim == DomingoDePascoa(anoInicio + 1) - 49) // the Sunday of Carnival
        fim += 7;
    return TPeriodoHorarioDeVerao{inicio, fim};
}

bool EstadoEmHorarioDeVerao(const std::string& UF, TDateTime DataHora)
{
    if (!EstadoTinhaHorarioDeVerao(UF) || DataHora <= 0)
        return false;
    const auto periodo = PeriodoDeHorarioDeVerao(DataHora);
    return periodo && DataHora >= periodo->Inicio && DataHora <= periodo->Fim;
}

} // namespace qvfiscal
