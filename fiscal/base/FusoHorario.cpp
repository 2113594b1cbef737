#include "fiscal/base/FusoHorario.h"

#include "fiscal/base/HorarioDeVerao.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace qvfiscal {

namespace {

std::string siglaDe(const std::string& ufOuCodigo)
{
    const std::string t = UpperAscii(Trim(ufOuCodigo));
    int codigo = 0;
    if (TryStrToInt(t, codigo))
        return CodigoParaUF(codigo);
    return t;
}

// The offset of a local date-time by the former calendar: from 2008, when the
// rule became fixed, until its end in February 2019. The end Sunday's 00:00
// is already standard time (the clocks went back to Saturday 23:00).
bool emHorarioDeVerao(TDateTime data)
{
    const auto periodo = PeriodoDeHorarioDeVerao(data);
    return periodo && DecodeDateTime(periodo->Inicio).year >= 2008 && data >= periodo->Inicio && data < periodo->Fim;
}

std::string textoOffset(int minutos)
{
    char buf[16];
    const int a = std::abs(minutos);
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutos < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

// Minutes of the offset that ends a date-time text ("Z", "-03:00", "+0100");
// nothing when the time carries none.
std::optional<int> offsetDoTexto(std::string_view texto)
{
    while (!texto.empty()
           && (texto.back() == ' ' || texto.back() == '\t' || texto.back() == '\r' || texto.back() == '\n'))
        texto.remove_suffix(1);
    const std::size_t t = texto.find('T');
    if (t == std::string_view::npos)
        return std::nullopt;
    if (texto.back() == 'Z' || texto.back() == 'z')
        return 0;
    const std::size_t sinal = texto.find_last_of("+-");
    if (sinal == std::string_view::npos || sinal < t)
        return std::nullopt;
    std::string digitos;
    for (char c : texto.substr(sinal + 1))
        if (c != ':')
            digitos += c;
    int hhmm = 0;
    if (digitos.size() != 4 || !TryStrToInt(digitos, hhmm))
        return std::nullopt;
    const int minutos = (hhmm / 100) * 60 + hhmm % 100;
    return texto[sinal] == '-' ? -minutos : minutos;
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
    return textoOffset(minutos + ((EstadoTinhaHorarioDeVerao(uf) && emHorarioDeVerao(data)) ? 60 : 0));
}

std::string TimeZoneDoSistema(TDateTime data)
{
    const DateTimeParts p = DecodeDateTime(data);
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    return textoOffset(static_cast<int>(local.tm_gmtoff / 60));
}

std::string TimeZoneConfigurado(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime data)
{
    switch (conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzLeg: {
        // The issuer's own municipality, when it lies in that state and
        // keeps a zone of its own.
        const int municipio = conf.CodigoMunicipio();
        if (municipio > 0 && CodigoParaUF(municipio / 100000) == siglaDe(ufOuCodigo)) {
            const std::string zona = TQvTimeZoneConf::TimeZoneDoMunicipio(municipio);
            if (!zona.empty())
                return zona;
        }
        return TimeZoneDoEstado(ufOuCodigo, data);
    }
    case TTimeZoneModoDeteccao::tzManual:
        if (!conf.TimeZone().empty())
            return conf.TimeZone();
        break;
    case TTimeZoneModoDeteccao::tzSistema: break;
    }
    return TimeZoneDoSistema(data);
}

std::string DataHoraComTimeZone(TDateTime data, const std::string& ufOuCodigo)
{
    return FormatIsoDateTime(data) + TimeZoneConfigurado(TimeZoneConfGlobal(), ufOuCodigo, data);
}

TDateTime DataHoraLidaNoFuso(TDateTime lida, std::string_view texto, const std::string& ufOuCodigo)
{
    const std::optional<int> lido = offsetDoTexto(texto);
    if (lida == 0 || !lido)
        return lida;
    const TDateTime utc = lida - *lido / 1440.0;
    // The zone's offset is taken at the moment itself (twice, so a zone that
    // changes it near that moment settles on the right side).
    TDateTime noFuso =
        utc + TQvTimeZoneConf::MinutosDoFuso(TimeZoneConfigurado(TimeZoneConfGlobal(), ufOuCodigo, lida)) / 1440.0;
    noFuso =
        utc + TQvTimeZoneConf::MinutosDoFuso(TimeZoneConfigurado(TimeZoneConfGlobal(), ufOuCodigo, noFuso)) / 1440.0;
    return noFuso;
}

TDateTime DataHoraNoFuso(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime local)
{
    if (conf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        return local;
    const int sistema = TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(local));
    const std::string zona = TimeZoneConfigurado(conf, ufOuCodigo, local);
    return local + (TQvTimeZoneConf::MinutosDoFuso(zona) - sistema) / 1440.0;
}

TDateTime DataHoraLocalDoFuso(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime noFuso)
{
    if (conf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        return noFuso;
    const int zona = TQvTimeZoneConf::MinutosDoFuso(TimeZoneConfigurado(conf, ufOuCodigo, noFuso));
    // The machine's offset is taken at the local moment itself (twice, as
    // for a reading, so a change of the machine's offset near it settles).
    TDateTime local = noFuso - (zona - TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(noFuso))) / 1440.0;
    local = noFuso - (zona - TQvTimeZoneConf::MinutosDoFuso(TimeZoneDoSistema(local))) / 1440.0;
    return local;
}

} // namespace qvfiscal
