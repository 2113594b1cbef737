/*
 * Converts the text of one XML field into a typed variant, choosing the conversion by field kind
 * and by where the text came from. LeValorTipado is the entry point: integers go through
 * digitosComoInteiro, decimals through LeDecimal, and dates through a format mask for a parsed
 * node or fixed positions for raw tag text. Unreadable numbers become 0, while unreadable dates
 * raise, so the two failures look different to a caller.
 */
#include "fiscal/base/TypedValueReader.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TypedField.h"

#include <cmath>

namespace qvfiscal {

namespace {

// A part of a fixed-position text (1-based) as an integer, raising on anything else.
int parte(const std::string& s, std::size_t pos1, std::size_t len)
{
    // The bounds test keeps substr from throwing std::out_of_range on a short text; the missing
    // part reaches StrToInt as an empty string and fails there as a conversion error.
    return StrToInt(pos1 - 1 < s.size() ? s.substr(pos1 - 1, len) : std::string());
}

int parteOuZero(const std::string& s, std::size_t pos1, std::size_t len)
{
    int v = 0;
    return TryStrToInt(pos1 - 1 < s.size() ? s.substr(pos1 - 1, len) : std::string(), v) ? v : 0;
}

std::int64_t digitosComoInteiro(const std::string& s, bool int64)
{
    std::int64_t v = 0;
    if (!TryStrToInt64(OnlyNumber(s), v))
        return 0;
    // Without this test the caller's cast to 32 bits would change the number: 2147483648 gives 0
    // here instead of a wrapped negative.
    if (!int64 && v > INT32_MAX)
        return 0;
    return v;
}

TDateTime dataHora(int y, int m, int d, int h, int n, int s)
{
    const TDateTime date = EncodeDate(y, m, d);
    const TDateTime time = EncodeTime(h, n, s);
    // Before day zero the time still counts as a magnitude, so it is subtracted: day -2 at 06:00
    // is -2.25, not -1.75.
    return date >= 0 ? date + time : date - time;
}

// Date and time kinds of a tag's raw text, read by fixed positions.
TDateTime dataPorPosicao(const std::string& s, TQvTipoCampo tipo)
{
    switch (tipo) {
    case tcDat: return EncodeDate(parte(s, 1, 4), parte(s, 6, 2), parte(s, 9, 2));
    case tcDatCFe: return EncodeDate(parte(s, 1, 4), parte(s, 5, 2), parte(s, 7, 2));
    case tcDatVcto: return EncodeDate(parte(s, 7, 4), parte(s, 4, 2), parte(s, 1, 2));
    case tcDatHor:
        // A slash means day first. In "31/12/2024 10:20:30" the eleventh character is a separator,
        // so the hour starts at 12, the minutes at 15 and the seconds at 18; with no separator
        // each starts one position earlier.
        if (s.find('/') != std::string::npos) {
            const bool sep = s.size() > 10 && (s[10] == 'T' || s[10] == ' ');
            const std::size_t h = sep ? 12 : 11;
            return dataHora(parte(s, 7, 4), parte(s, 4, 2), parte(s, 1, 2), parte(s, h, 2), parte(s, h + 3, 2),
                            parteOuZero(s, h + 6, 2));
        }
        return dataHora(parte(s, 1, 4), parte(s, 6, 2), parte(s, 9, 2), parte(s, 12, 2), parte(s, 15, 2),
                        parteOuZero(s, 18, 2));
    case tcDatHorCFe:
        return dataHora(parte(s, 1, 4), parte(s, 5, 2), parte(s, 7, 2), parte(s, 9, 2), parte(s, 11, 2),
                        parte(s, 13, 2));
    default: return 0;
    }
}

// Date kinds of a parsed node's text, read by format mask.
TDateTime dataPorMascara(const std::string& s, TQvTipoCampo tipo)
{
    switch (tipo) {
    case tcDatVcto: return StrToDateTimeFmt(s, "DD/MM/YYYY");
    case tcDatUSA: return StrToDateTimeFmt(s, "MM/DD/YYYY");
    default: return StrToDateTimeFmt(s, "YYYY/MM/DD");
    }
}

} // namespace

double LeDecimal(const std::string& texto, int casas, bool floatIsInt)
{
    if (floatIsInt) {
        std::int64_t v = 0;
        // With implied places "1234" and casas 2 give 12.34.
        if (!TryStrToInt64(texto, v))
            return 0;
        return static_cast<double>(v) / std::pow(10.0, casas);
    }
    double d = 0;
    return TryStrToFloat(texto, d) ? d : 0;
}

std::optional<TQvVariant> LeValorTipado(const std::string& s, TQvTipoCampo tipo, OrigemDoTexto origem, bool floatIsInt)
{
    const bool doNo = origem == OrigemDoTexto::NoDoDocumento;
    switch (tipo) {
    case tcStr: return doNo || s.empty() ? s : DecodeXmlEntidades(s);
    case tcEsp: return s;
    case tcStrOrig:
    case tcNumStr:
        if (!doNo)
            return std::nullopt;
        return s;
    case tcInt: return static_cast<std::int32_t>(digitosComoInteiro(s, false));
    case tcInt64: return digitosComoInteiro(s, true);
    case tcDatUSA:
        if (!doNo)
            return std::nullopt;
        [[fallthrough]];
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
    case tcDatHorCFe:
    case tcDatVcto:
        // Empty text is handled before any parsing, which would raise on it; the result is a plain
        // 0, not a FromDateTime variant.
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(doNo ? dataPorMascara(s, tipo) : dataPorPosicao(s, tipo));
    case tcDatBol:
        if (s.empty())
            return 0;
        // Day first without separators, as in "31122024", and read by position for both origins.
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 5, 4), parte(s, 3, 2), parte(s, 1, 2)));
    case tcHor:
        if (s.empty())
            return 0;
        // "10:20" from a node is read as 10:20:00, but the same text from a tag raises.
        return TQvVariant::FromDateTime(
            EncodeTime(parte(s, 1, 2), parte(s, 4, 2), doNo ? parteOuZero(s, 7, 2) : parte(s, 7, 2)));
    case tcHorCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(
            EncodeTime(parte(s, 1, 2), parte(s, 3, 2), doNo ? parteOuZero(s, 5, 2) : parte(s, 5, 2)));
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10: return LeDecimal(s, CasasDecimais(tipo), floatIsInt);
    case tcBool:
    case tcBoolStr:
        if (!doNo)
            return std::nullopt;
        // Anything other than "true" in any letter case, "1" and empty text included, is false.
        return LowerAscii(s) == "true";
    }
    // Kinds with no case above come back as their text from a node.
    return doNo ? std::optional<TQvVariant>(s) : std::nullopt;
}

} // namespace qvfiscal
