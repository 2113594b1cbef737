#pragma once
// Time-zone setting of a fiscal component: take the system's zone, the
// state's legal zone, or a zone written by hand ("-03:00").
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

enum class TTimeZoneModoDeteccao { tzSistema, tzLeg, tzManual };

class TQvTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return FModo; }
    void SetModoDeteccao(TTimeZoneModoDeteccao v) { FModo = v; }
    const std::string& TimeZone() const { return FTimeZone; }
    // Empty, or "+hh:mm"/"-hh:mm"; anything else raises EQvException.
    void SetTimeZone(const std::string& v);
    void Assign(const TQvTimeZoneConf& o);
    // The IBGE code of the issuer's municipality (0: not known). Where its
    // state has two legal zones, the state's zone is the municipality's.
    int CodigoMunicipio() const { return FCodigoMunicipio; }
    void SetCodigoMunicipio(int codigo) { FCodigoMunicipio = codigo; }

    // Zone text of a state ("-03:00"); the states of the west keep their own.
    static std::string TimeZoneDaUF(const std::string& uf);
    // Zone text of a municipality whose legal zone is not its state's
    // (Fernando de Noronha, the west of Amazonas); empty for the others.
    static std::string TimeZoneDoMunicipio(int codigo);
    // Minutes of a "-03:00" text.
    static int MinutosDoFuso(const std::string& fuso);

private:
    TTimeZoneModoDeteccao FModo = TTimeZoneModoDeteccao::tzSistema;
    std::string FTimeZone;
    int FCodigoMunicipio = 0;
};

// The local clock as a model date (with milliseconds).
TDateTime DataHoraLocal();

} // namespace qvfiscal
