#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvException.h"

#include <gtest/gtest.h>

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
