#include "fiscal/base/TimeZoneConf.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cctype>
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
    if (v.size() != 6)
        throw EQvException("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (v[0] != '-' && v[0] != '+')
        throw EQvException("Primeiro caractere deve ser + ou -. Ex: -03:00");
    if (v[3] != ':')
        throw EQvException("Quarto caractere deve ser \":\". Ex: -03:00");
    auto digits = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(v[i])) != 0; };
    int hh = (v[1] - '0') * 10 + (v[2] - '0');
    int mm = (v[4] - '0') * 10 + (v[5] - '0');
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
}

std::string TQvTimeZoneConf::TimeZoneDaUF(const std::string& uf)
{
    if (uf == "AC")
        return "-05:00";
    if (uf == "AM" || uf == "RO" || uf == "RR" || uf == "MT" || uf == "MS")
        return "-04:00";
    return "-03:00";
}

int TQvTimeZoneConf::MinutosDoFuso(const std::string& fuso)
{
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
    return FromUnixSeconds(static_cast<std::int64_t>(tv.tv_sec) + tm.tm_gmtoff) + milissegundos / 86400000.0;
}

} // namespace qvfiscal
