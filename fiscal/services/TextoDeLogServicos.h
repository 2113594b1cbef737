#pragma once
// Pieces of the services' log texts.
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

// "DD/MM/YYYY hh:nn:ss"; empty for the zero date.
std::string DataHoraOuVazio(TDateTime t);

} // namespace qvfiscal
