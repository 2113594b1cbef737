#include "core/AbntRounding.h"
#include "core/Money.h"

#include <gtest/gtest.h>

namespace {

Currency reais(const char* texto) { return Currency::fromDouble(std::stod(texto)); }

} // namespace

// Cents from exact figures: above half up, below down, an exact half to the
// even cent, negative amounts by their size; the same answer as the rule on
// doubles gives for the same figures.
TEST(Money, RoundsToCentsByTheOneRule)
{
    struct C {
        std::int64_t raw; // ten-thousandths
        std::int64_t cents;
    };
    const C cases[] = {
        {12350, 124},
        {12450, 124},
        {12451, 125},
        {12449, 124},
        {-12450, -124},
        {-12350, -124},
        {99950, 1000},
        {50, 0},
        {150, 2},
        {-49, 0},
        {999850, 9998},
        {-999950, -10000},
        {12345678912345, 123456789123},
        {0, 0},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.raw);
        const Currency v = EmCentavos(Currency::fromRaw(c.raw));
        EXPECT_EQ(v, Currency::fromRaw(c.cents * 100));
        EXPECT_EQ(v.toDouble(), ArredondaABNT(Currency::fromRaw(c.raw).toDouble(), 2));
    }
}

// An item's total: the price times its quantity at three decimals, taken
// exactly and rounded to cents once.
TEST(Money, PriceTimesQuantityIsExactThenRoundedOnce)
{
    struct C {
        const char* preco;
        double qtde;
        const char* total;
    };
    const C cases[] = {
        {"3.99", 2.345, "9.36"}, // 9.35655
        {"7.49", 1.25, "9.36"}, // 9.3625: a half, to the even cent
        {"7.51", 1.25, "9.39"}, // 9.3875
        {"0.25", 0.5, "0.12"}, // 0.125
        {"0.35", 0.5, "0.18"}, // 0.175
        {"1.15", 1.5, "1.72"}, // 1.725, which a double holds as 1.72499…
        {"19.90", 0.333, "6.63"}, // 6.6267
        {"0.1234", 3, "0.37"}, // a price at four decimals
        {"1234.5678", 999.999, "1234566.57"}, // 1234566.5654322
        {"10.00", -1, "-10.00"}, // an item given back
        {"0.25", -0.5, "-0.12"},
        {"2.50", 0.0004, "0.00"}, // below a thousandth: no quantity
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preco << " x " << c.qtde);
        const Currency total = PrecoVezesQuantidade(reais(c.preco), c.qtde);
        EXPECT_EQ(total, reais(c.total));
        EXPECT_EQ(total.toDouble(), ArredondaABNT(std::stod(c.preco) * c.qtde, 2));
    }
}

// Where a figure leaves a column or a double it is rounded to cents from
// every figure it has: a stored 1.24501 is 1.25, not the even cent of 1.2450.
TEST(Money, StoredAndWorkedOutFiguresRoundFromAllTheirFigures)
{
    EXPECT_EQ(CentavosDaColuna(QVariant(1.24501)), reais("1.25"));
    EXPECT_EQ(EmCentavos(MoedaDaColuna(QVariant(1.24501))), reais("1.24"));
    EXPECT_EQ(CentavosDaColuna(QVariant()), Currency());
    EXPECT_EQ(MoedaDaColuna(QVariant()), Currency());
    EXPECT_EQ(MoedaDaColuna(QVariant(QStringLiteral("12.3456"))), Currency::fromRaw(123456));
    EXPECT_EQ(Percentual(reais("12.35"), 10), reais("1.24")); // 1.235
    EXPECT_EQ(Percentual(reais("12.45"), 10), reais("1.24")); // 1.245
    EXPECT_EQ(Percentual(reais("-80.05"), 2.5), reais("-2.00")); // -2.00125
    EXPECT_EQ(ColunaDaMoeda(reais("0.1") + reais("0.2")).toDouble(), 0.3); // an exact sum stores as its figures
}

// An equal part of an amount: the exact quotient rounded to cents once.
TEST(Money, EqualPartsRoundFromTheExactQuotient)
{
    const struct {
        const char* valor;
        int partes;
        const char* parte;
    } cases[] = {
        {"100.00", 3, "33.33"}, // 33.3333…
        {"200.00", 3, "66.67"}, // 66.6666…
        {"0.25", 2, "0.12"}, // 0.125: a half, to the even cent
        {"0.35", 2, "0.18"}, // 0.175
        {"1.0001", 2, "0.50"}, // 0.50005
        {"-10.00", 3, "-3.33"}, {"250.75", 1, "250.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valor << " / " << c.partes);
        EXPECT_EQ(ParteEmCentavos(reais(c.valor), c.partes), reais(c.parte));
    }
    EXPECT_THROW(ParteEmCentavos(reais("1.00"), 0), std::invalid_argument);
}
