#pragma once
// A value of one of the kinds that the typed writers take and the typed
// readers give back: null, Boolean, 32/64-bit integer, double, Currency,
// date-time or text. Conversions follow the old variant rules the documents
// were written with: a text reads as a number when it is one, a number reads
// as a date-time (days since 1899-12-30), Booleans read as "True"/"False".
#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qvfiscal {

class TQvVariant {
public:
    enum class Kind { Null, Boolean, Integer, Int64, Double, Currency, DateTime, String };

    TQvVariant() = default;
    TQvVariant(bool v) : value_(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TQvVariant(T v)
    {
        if (static_cast<std::int64_t>(v) >= INT32_MIN && static_cast<std::int64_t>(v) <= INT32_MAX
            && !(std::is_unsigned_v<T> && sizeof(T) >= 8 && v > static_cast<T>(INT64_MAX)))
            value_ = static_cast<std::int32_t>(v);
        else
            value_ = static_cast<std::int64_t>(v);
    }
    template <std::floating_point T> TQvVariant(T v) : value_(static_cast<double>(v)) {}
    TQvVariant(qvfiscal::Currency v) : value_(v) {}
    TQvVariant(std::string v) : value_(std::move(v)) {}
    TQvVariant(const char* v) : value_(std::string(v ? v : "")) {}
    TQvVariant(std::string_view v) : value_(std::string(v)) {}

    static TQvVariant FromDateTime(TDateTime v)
    {
        TQvVariant r;
        r.value_ = DateTimeValue{v};
        return r;
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // The value's text: integers in decimal, doubles and Currency in their
    // shortest form with ".", date-times as "dd/mm/yyyy hh:nn:ss", Booleans
    // "True"/"False", null as "".
    std::string AsString() const;
    // Raise EQvConvertError when the value does not convert.
    std::int32_t AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    qvfiscal::Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    friend bool operator==(const TQvVariant&, const TQvVariant&) = default;

private:
    struct DateTimeValue {
        TDateTime v;
        friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
    };
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, qvfiscal::Currency, DateTimeValue,
                 std::string>
        value_;
};

} // namespace qvfiscal
