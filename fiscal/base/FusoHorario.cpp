#include "fiscal/base/FusoHorario.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qvfiscal {

namespace {

// States that kept daylight saving while the country had it.
bool estadoComHorarioDeVerao(const std::string& uf)
{
    static const char* const estados[] = {"RS", "SC", "PR", "SP", "RJ", "ES", "MG", "GO", "DF", "MS", "MT"};
    for (const char* e : estados)
        if (uf == e) return true;
    return false;
}

std::string siglaDe(const std::string& ufOuCodigo)
{
    const std::string t = UpperAscii(Trim(ufOuCodigo));
    int codigo = 0;
    if (TryStrToInt(t, codigo))
        return CodigoParaUF(codigo);
    return t;
}

// Day of the n-th Sunday of a month.
TDateTime nthSunday(int year, int month, int n)
{
    const TDateTime first = EncodeDate(year, month, 1);
    // Day 0 (1899-12-30) was a Saturday.
    const int dow = static_cast<int>(std::fmod(std::fmod(first, 7.0) + 7.0, 7.0)); // 0 Sat, 1 Sun, ...
    return first + (1 - dow + 7) % 7 + 7 * (n - 1);
}

// From the third Sunday of October (the first of November in 2018) to the
// third Sunday of February (the fourth in the Carnival years 2012 and 2015);
// the last period ended in February 2019.
bool emHorarioDeVerao(TDateTime data)
{
    const int ano = DecodeDateTime(data).year;
    const TDateTime dia = DateOf(data);
    auto fim = [](int y) { return nthSunday(y, 2, (y == 2012 || y == 2015) ? 4 : 3); };
    auto inicio = [](int y) { return y == 2018 ? nthSunday(2018, 11, 1) : nthSunday(y, 10, 3); };
    return (ano >= 2009 && ano <= 2019 && dia < fim(ano)) || (ano >= 2008 && ano <= 2018 && dia >= inicio(ano));
}

std::string textoOffset(int minutos)
{
    char buf[16];
    const int a = std::abs(minutos);
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutos < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

} // namespace

TQvTimeZoneConf& TimeZoneConfGlobal()
{
    static TQvTimeZoneConf conf;
    return conf;
}

std::string TimeZoneDoEstado(const std::string& ufOuCodigo, TDateTime data)
{
    const std::string uf = siglaDe(ufOuCodigo);
    const int minutos = TQvTimeZoneConf::MinutosDoFuso(TQvTimeZoneConf::TimeZoneDaUF(uf));
    return textoOffset(minutos + ((estadoComHorarioDeVerao(uf) && emHorarioDeVerao(data)) ? 60 : 0));
}

std::string TimeZoneDoSistema(TDateTime data)
{
    const DateTimeParts p = DecodeDateTime(data);
    std::tm tm {};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::tm local {};
    localtime_r(&t, &local);
    return textoOffset(static_cast<int>(local.tm_gmtoff / 60));
}

std::string TimeZoneConfigurado(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime data)
{
    switch (conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzLeg: return TimeZoneDoEstado(ufOuCodigo, data);
    case TTimeZoneModoDeteccao::tzManual:
        if (!conf.TimeZone().empty()) return conf.TimeZone();
        break;
    case TTimeZoneModoDeteccao::tzSistema: break;
    }
    return TimeZoneDoSistema(data);
}

std::string DataHoraComTimeZone(TDateTime data, const std::string& ufOuCodigo)
{
    return FormatIsoDateTime(data) + TimeZoneConfigurado(TimeZoneConfGlobal(), ufOuCodigo, data);
}

TDateTime DataHoraNoFuso(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime local)
{
    if (conf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema) return local;
    const int sistema = TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(local));
    const std::string zona = TimeZoneConfigurado(conf, ufOuCodigo, local);
    return local + (TQvTimeZoneConf::MinutosDoFuso(zona) - sistema) / 1440.0;
}

} // namespace qvfiscal
