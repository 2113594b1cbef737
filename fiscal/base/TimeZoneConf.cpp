/*
 * Keeps a time-zone setting, looks up legal zones and reads the local clock. The zone text is
 * checked once, when it is set, so what the object stores is either empty or a signed hh:mm. The
 * lookups and the conversion to minutes are static and ignore the object's state. A caller wanting
 * a legal zone should ask for the municipality first and fall back to the state when that answer
 * is empty.
 */
#include "fiscal/base/TimeZoneConf.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cctype>
#include <map>
#include <ctime>
#include <sys/time.h>

namespace qvfiscal {

void TQvTimeZoneConf::SetTimeZone(const std::string& value)
{
    std::string v = Trim(value);
    if (v.empty()) {
        FTimeZone.clear();
        return;
    }
    // The length test must come first, as the checks below index positions 0 to 5. The field is
    // assigned only after the last check, so a rejected text leaves the previous zone in place.
    if (v.size() != 6)
        throw EQvException("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (v[0] != '-' && v[0] != '+')
        throw EQvException("Primeiro caractere deve ser + ou -. Ex: -03:00");
    if (v[3] != ':')
        throw EQvException("Quarto caractere deve ser \":\". Ex: -03:00");
    auto digits = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(v[i])) != 0; };
    int hh = (v[1] - '0') * 10 + (v[2] - '0');
    int mm = (v[4] - '0') * 10 + (v[5] - '0');
    // hh may be meaningless when the characters are not digits, so the digit tests come before the
    // range test. The limits apply separately: +14:59 is accepted, +15:00 is not.
    if (!digits(1) || !digits(2) || hh > 14)
        throw EQvException("Hora deve estar entre 0 a 14. Ex: -03:00");
    if (!digits(4) || !digits(5) || mm > 59)
        throw EQvException("Minuto deve estar entre 0 a 59. Ex: -03:00");
    FTimeZone = v;
}

void TQvTimeZoneConf::Assign(const TQvTimeZoneConf& o)
{
    FModo = o.FModo;
    FTimeZone = o.FTimeZone;
    FCodigoMunicipio = o.FCodigoMunicipio;
}

std::string TQvTimeZoneConf::TimeZoneDaUF(const std::string& uf)
{
    if (uf == "AC")
        return "-05:00";
    if (uf == "AM" || uf == "RO" || uf == "RR" || uf == "MT" || uf == "MS")
        return "-04:00";
    // Also the answer for an unknown, empty or lower-case state code, since the comparisons are
    // exact.
    return "-03:00";
}

std::string TQvTimeZoneConf::TimeZoneDoMunicipio(int codigo)
{
    // The oceanic islands keep UTC-2; thirteen municipalities of the west of
    // Amazonas keep Acre's UTC-5 (the legal zones as restored in 2013).
    static const std::map<int, const char*> zonas = {
        {2605459, "-02:00"}, // Fernando de Noronha
        {1300201, "-05:00"}, // Atalaia do Norte
        {1300607, "-05:00"}, // Benjamin Constant
        {1300706, "-05:00"}, // Boca do Acre
        {1301407, "-05:00"}, // Eirunepé
        {1301506, "-05:00"}, // Envira
        {1301654, "-05:00"}, // Guajará
        {1301803, "-05:00"}, // Ipixuna
        {1301951, "-05:00"}, // Itamarati
        {1302306, "-05:00"}, // Jutaí
        {1302405, "-05:00"}, // Lábrea
        {1303502, "-05:00"}, // Pauini
        {1303908, "-05:00"}, // São Paulo de Olivença
        {1304062, "-05:00"}, // Tabatinga
    };
    const auto it = zonas.find(codigo);
    return it == zonas.end() ? std::string() : std::string(it->second);
}

int TQvTimeZoneConf::MinutosDoFuso(const std::string& fuso)
{
    // Only the length is checked here, so the text should already have the form that SetTimeZone
    // enforces; an empty zone counts as zero minutes. For example, "-03:30" gives 3 * 60 + 30 =
    // 210, returned as -210.
    if (fuso.size() != 6)
        return 0;
    int m = ((fuso[1] - '0') * 10 + (fuso[2] - '0')) * 60 + (fuso[4] - '0') * 10 + (fuso[5] - '0');
    return fuso[0] == '-' ? -m : m;
}

TDateTime DataHoraLocal()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    const long milissegundos = tv.tv_usec / 1000; // whole milliseconds, as the clock is kept
    // Adding the zone's offset shifts the UTC seconds to local wall time: with -10800, 12:00 UTC
    // becomes 09:00. The milliseconds are added as a fraction of a day.
    return FromUnixSeconds(static_cast<std::int64_t>(tv.tv_sec) + tm.tm_gmtoff) + milissegundos / 86400000.0;
}

} // namespace qvfiscal
