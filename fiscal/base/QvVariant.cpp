/*
 * Converts a value of one of several kinds to the type the caller asks for. Each method branches
 * on the stored kind; AsInteger narrows the result of AsInt64, and the other numeric paths mostly
 * meet in AsDouble. Null becomes an empty text, zero or false, while a value that does not fit
 * ends in cannotConvert.
 */
#include "fiscal/base/QvVariant.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cmath>

namespace qvfiscal {

namespace {

// Quotes the value through AsString, which therefore must not call back here for any kind.
[[noreturn]] void cannotConvert(const TQvVariant& v, const char* to)
{
    throw EQvConvertError("Não foi possível converter o valor '" + v.AsString() + "' para " + to);
}

} // namespace

std::string TQvVariant::AsString() const
{
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case Kind::Integer: return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Int64: return std::to_string(std::get<std::int64_t>(value_));
    case Kind::Double: return FloatToStr(std::get<double>(value_));
    case Kind::Currency: {
        // Four decimals are always written, so stripping zeros stops at the point at the latest:
        // 100 goes from "100.0000" to "100." and then "100".
        std::string t = FormatDecimalScaled(std::get<qvfiscal::Currency>(value_).raw(), 4, 4);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
            t.pop_back();
        return t;
    }
    case Kind::DateTime: return DateTimeToStrBR(std::get<DateTimeValue>(value_).v);
    case Kind::String: return std::get<std::string>(value_);
    }
    return {};
}

std::int64_t TQvVariant::AsInt64() const
{
    switch (kind()) {
    case Kind::Null: return 0;
    // True counts as -1, here and in AsDouble, so callers should compare with zero rather than 1.
    case Kind::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Int64: return std::get<std::int64_t>(value_);
    case Kind::Double:
    case Kind::Currency:
    case Kind::DateTime: {
        const double d = AsDouble();
        // Written as a negation so that NaN is refused too. The limit lies just below 2^63, beyond
        // which the cast would be undefined.
        if (!(std::fabs(d) < 9.2e18))
            cannotConvert(*this, "inteiro");
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    case Kind::String: {
        std::int64_t v = 0;
        // Tried before the floating-point reading because a double cannot hold every integer above
        // 2^53 exactly.
        if (TryStrToInt64(std::get<std::string>(value_), v))
            return v;
        double d = 0;
        if (TryStrToFloat(std::get<std::string>(value_), d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(std::nearbyint(d));
        cannotConvert(*this, "inteiro");
    }
    }
    return 0;
}

std::int32_t TQvVariant::AsInteger() const
{
    const std::int64_t v = AsInt64();
    // 2147483648 is refused instead of wrapping to a negative number.
    if (v < INT32_MIN || v > INT32_MAX)
        cannotConvert(*this, "inteiro");
    return static_cast<std::int32_t>(v);
}

double TQvVariant::AsDouble() const
{
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Int64: return static_cast<double>(std::get<std::int64_t>(value_));
    case Kind::Double: return std::get<double>(value_);
    case Kind::Currency: return std::get<qvfiscal::Currency>(value_).toDouble();
    case Kind::DateTime: return std::get<DateTimeValue>(value_).v;
    case Kind::String: {
        double d = 0;
        if (TryStrToFloat(std::get<std::string>(value_), d))
            return d;
        cannotConvert(*this, "número");
    }
    }
    return 0;
}

qvfiscal::Currency TQvVariant::AsCurrency() const
{
    // Returned as stored, sparing it the detour through a double that the other kinds take.
    if (kind() == Kind::Currency)
        return std::get<qvfiscal::Currency>(value_);
    return qvfiscal::Currency::fromDouble(AsDouble());
}

TDateTime TQvVariant::AsDateTime() const
{
    if (kind() == Kind::String) {
        const std::string& s = std::get<std::string>(value_);
        TDateTime v = 0;
        if (Trim(s).empty())
            return 0;
        // Day-first is tried before year-first; a text that fits neither may still be a plain
        // number, taken as the date value itself. Blank text gives 0.
        if (TryStrToDateTimeFmt(s, "DD/MM/YYYY", v))
            return v;
        if (TryStrToDateTimeFmt(s, "YYYY/MM/DD", v))
            return v;
        double d = 0;
        if (TryStrToFloat(s, d))
            return d;
        cannotConvert(*this, "data e hora");
    }
    // AsDouble would turn true into -1 and pass it off as a date.
    if (kind() == Kind::Boolean)
        cannotConvert(*this, "data e hora");
    return AsDouble();
}

bool TQvVariant::AsBoolean() const
{
    switch (kind()) {
    case Kind::Null: return false;
    case Kind::Boolean: return std::get<bool>(value_);
    case Kind::String: {
        const std::string s = LowerAscii(Trim(std::get<std::string>(value_)));
        if (s == "true")
            return true;
        if (s == "false")
            return false;
        double d = 0;
        if (TryStrToFloat(s, d))
            return d != 0;
        cannotConvert(*this, "booleano");
    }
    // No rounding takes place, so 0.5 is true here although AsInt64 makes it 0.
    default: return AsDouble() != 0;
    }
}

} // namespace qvfiscal
