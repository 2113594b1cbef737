/*
 * Formats a moment for the services' log texts.
 */
#include "fiscal/services/TextoDeLogServicos.h"

#include "fiscal/base/LegConversao.h"

#include <cstdio>

namespace qvfiscal {

std::string DataHoraOuVazio(TDateTime t)
{
    // Zero is the value of a date never filled in, so it prints as nothing instead of as a real
    // day.
    if (t == 0)
        return {};
    const DateTimeParts p = DecodeDateTime(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
    return buf;
}

} // namespace qvfiscal
