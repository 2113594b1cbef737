#pragma once
// Money as a 64-bit fixed-point number with exactly four decimals, so that
// sums of amounts never drift the way doubles do.
#include <cmath>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <stdexcept>

namespace qvfiscal {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // From a double: rounded to the nearest 1/10000, ties to even (as the
    // old run-time converted Double to Currency).
    static Currency fromDouble(double v)
    {
        double scaled = std::nearbyint(v * static_cast<double>(Scale));
        if (!(std::fabs(scaled) < 9.2e18))
            throw std::overflow_error("Currency: valor fora do intervalo");
        return fromRaw(static_cast<std::int64_t>(scaled));
    }
    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    static constexpr Currency fromInt(std::int64_t units) { return fromRaw(units * Scale); }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / static_cast<double>(Scale); }
    constexpr bool isZero() const { return raw_ == 0; }

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency& operator+=(Currency o)
    {
        raw_ += o.raw_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        raw_ -= o.raw_;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    // Products and quotients go through double and are rounded back.
    friend Currency operator*(Currency a, double f) { return fromDouble(a.toDouble() * f); }
    friend Currency operator/(Currency a, double d) { return fromDouble(a.toDouble() / d); }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    std::int64_t raw_ = 0;
};

// An amount as a failed test's message or a log line shows it: a decimal
// comma, two places and the third and fourth only where they are not zero
// ("30,69", "-0,0015"), so two amounts a cent apart read as money rather
// than as the bytes of the object.
std::ostream& operator<<(std::ostream& os, Currency valor);

} // namespace qvfiscal
