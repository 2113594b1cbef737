#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

using namespace qvfiscal;

TEST(ModelDate, KnownDaysAndRoundTrip)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29), 45351.0);
    EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
    DateTimeParts p{2026, 12, 13, 23, 59, 59, 999};
    DateTimeParts back = DecodeDateTime(EncodeDateTime(p));
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.day, 13);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.second, 59);
    EXPECT_EQ(back.msec, 999);
    EXPECT_EQ(FormatIsoDateTime(EncodeDateTime({2025, 1, 2, 3, 4, 5, 0})), "2025-01-02T03:04:05");
}

TEST(ModelDate, InvalidDatesRaise)
{
    EXPECT_THROW(EncodeDate(2023, 2, 29), EQvException);
    EXPECT_THROW(EncodeTime(24, 0, 0), EQvException);
}

TEST(CurrencyValue, FourDecimalsWithoutDrift)
{
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(100));
    EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-0.00005).raw(), 0); // tie goes to even
    EXPECT_DOUBLE_EQ(Currency::fromRaw(15).toDouble(), 0.0015);
}

// A failed comparison of amounts shows both as money, not as the object's
// bytes.
TEST(CurrencyValue, PrintedAsMoneyInTestMessages)
{
    const std::pair<Currency, const char*> casos[] = {
        {Currency::fromRaw(306900), "30,69"},
        {Currency::fromRaw(-15), "-0,0015"},
        {Currency::fromRaw(93566), "9,3566"},
        {Currency::fromRaw(50), "0,005"},
        {Currency::fromInt(0), "0,00"},
        {Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), "-922337203685477,5808"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(::testing::PrintToString(valor), esperado);
}

// A scaled whole number as the text of a field: the first place dropped
// rounds half away from zero, a carry can lengthen the integer part, what
// rounds to zero loses its sign, and places beyond the scale are zeros (also
// where they no longer fit a 64-bit number).
TEST(CurrencyValue, ScaledNumberAsText)
{
    struct Caso {
        std::int64_t raw;
        int scale, casas;
        char separador;
        const char* esperado;
    };
    const Caso casos[] = {
        {518000, 4, 2, '.', "51.80"},
        {12345, 4, 2, '.', "1.23"},
        {12350, 4, 2, '.', "1.24"},
        {-12350, 4, 2, '.', "-1.24"},
        {99995, 4, 2, ',', "10,00"},
        {-49, 4, 2, '.', "0.00"},
        {-50, 4, 2, '.', "-0.01"},
        {7, 4, 4, '.', "0.0007"},
        {-7, 4, 10, '.', "-0.0007000000"},
        {15, 4, 0, '.', "0"},
        {5000, 4, 0, '.', "1"},
        {123, 0, 2, '.', "123.00"},
        {0, 4, 3, '.', "0.000"},
        {INT64_MAX, 4, 10, '.', "922337203685477.5807000000"},
        {INT64_MIN, 4, 2, '.', "-922337203685477.58"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatDecimalScaled(c.raw, c.scale, c.casas, c.separador), c.esperado)
            << c.raw << " scale " << c.scale << " to " << c.casas;
}

// Validity of UTF-8 wherever a sequence falls against the runs of plain
// ASCII that are taken eight bytes at a time.
TEST(TextoUtf8, ValidityAcrossAsciiRuns)
{
    const std::string a7(7, 'a'), a8(8, 'a'), a15(15, 'a');
    const struct {
        std::string texto;
        bool valido;
    } casos[] = {
        {"", true},
        {a15, true},
        {a7 + "\xC3\xA9" + a8, true}, // a two-byte letter across the boundary
        {a8 + "\xE2\x82\xAC" + a7, true}, // a three-byte sign just after a run
        {a7 + "\xC3" + a8, false}, // lead byte without its continuation
        {a8 + "\xA9" + a8, false}, // a continuation byte alone
        {a15 + "\xE0\x80\x80", false}, // overlong form at the end
        {a15 + "\xF0\x9F\x98", false}, // cut short at the end
        {a8 + a8 + "\xED\xA0\x80" + a8, false}, // a surrogate
    };
    for (const auto& c : casos)
        EXPECT_EQ(IsValidUtf8(c.texto), c.valido) << c.texto.size();
}
