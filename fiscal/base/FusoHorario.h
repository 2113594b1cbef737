#pragma once
// UTC offsets written in the fiscal documents ("-03:00"), from the time-zone
// setting: the machine's own (tzSistema), the issuer state's legal zone with
// the old daylight-saving rule (tzLeg), or a zone set by hand (tzManual).
#include "fiscal/base/DateTime.h"
#include "fiscal/base/TimeZoneConf.h"

#include <string>
#include <string_view>

namespace qvfiscal {

// The process-wide setting that the document writers read; the web-service
// layer copies its configuration into it before generating documents.
TQvTimeZoneConf& TimeZoneConfGlobal();

// The legal offset of a state (abbreviation "SP" or IBGE code "35") on a local
// date, with the daylight saving that the South, Southeast and Center-West
// kept until February 2019.
std::string TimeZoneDoEstado(const std::string& ufOuCodigo, TDateTime data);
// The machine's own offset at that local date-time.
std::string TimeZoneDoSistema(TDateTime data);
// The offset the setting gives for the state at that local date-time (with
// the state's legal zone, the issuer's municipality's where the state has
// two: TQvTimeZoneConf::CodigoMunicipio).
std::string TimeZoneConfigurado(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime data);

// "yyyy-mm-ddThh:nn:ss" followed by the offset of the global setting for the
// state (the form of dhEmi, dhRecbto...).
std::string DataHoraComTimeZone(TDateTime data, const std::string& ufOuCodigo);
// A date-time read from a document ("2025-03-04T10:20:30-04:00", `lida` its
// wall time) moved to the same instant in the zone that the global setting
// gives for the state, the zone the writers name: written again it names the
// same moment. A text without an offset is kept as it was read.
TDateTime DataHoraLidaNoFuso(TDateTime lida, std::string_view texto, const std::string& ufOuCodigo);
// A local (machine) date-time moved into the zone of the setting for the
// state; unchanged with tzSistema.
TDateTime DataHoraNoFuso(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime local);
// The other way: a date-time in the zone of the setting for the state as the
// machine's wall time of the same instant; unchanged with tzSistema.
TDateTime DataHoraLocalDoFuso(const TQvTimeZoneConf& conf, const std::string& ufOuCodigo, TDateTime noFuso);

} // namespace qvfiscal
