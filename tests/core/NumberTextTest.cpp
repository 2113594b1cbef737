/*
 * Checks decimal rounding and number text against tables of inputs and expected results:
 * half-to-even rounding, display texts with a decimal comma, the reading of typed text, and plain
 * literals for SQL. Rounding and the SQL literal are each tested twice, first on hand-picked edge
 * cases and then over a wide run of values compared with a second way of getting the answer. The
 * tests share no state, so they can run in any order.
 */
#include "core/AbntRounding.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// FormataValor and FormataQtde right-align their text in 14 characters, so an expected text is
// written as its padding plus its figures, such as 10 spaces and the 4 of "0,00".
QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

TEST(AbntRounding, HalvesGoToTheEvenFigureUnlessMoreFollows)
{
    struct C {
        double value;
        int casas;
        double expected;
    };
    // A double cannot hold 1.245 exactly, so a half has to be judged on the decimal figures: 1.245
    // stays at 1.24 because 4 is even, while the extra figure in 1.2451 lifts it to 1.25. In 9.995
    // the odd 9 goes up and carries through to 10.
    const C cases[] = {
        {1.235, 2, 1.24},
        {1.245, 2, 1.24},
        {1.2451, 2, 1.25},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {0.125, 2, 0.12},
        {0.135, 2, 0.14},
        {0.1251, 2, 0.13},
        {-1.245, 2, -1.24},
        {-1.235, 2, -1.24},
        {1.2449, 2, 1.24},
        {9.995, 2, 10.0},
        {99.985, 2, 99.98},
        {1.0005, 3, 1.0},
        {1.0015, 3, 1.002},
        {15.5, 0, 16},
        {14.5, 0, 14},
        {0.000015, 5, 0.00002},
        {0.000025, 5, 0.00002},
        {1234567.125, 2, 1234567.12},
        {1234567.135, 2, 1234567.14},
        {0, 2, 0},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.casas);
        // This comparison tolerates a few units in the last place; the next test demands exact
        // equality.
        EXPECT_DOUBLE_EQ(ArredondaABNT(c.value, c.casas), c.expected);
    }
    const NumeroArredondado n = ArredondaABNTDigitos(-0.001, 2);
    EXPECT_FALSE(n.negativo); // no "-0,00"
    EXPECT_EQ(n.inteiros, "0");
    EXPECT_EQ(n.decimais, "00");
}

// The rounded value is the double its rounded figures read as, for amounts,
// quantities and halves at every number of decimals, signs included.
TEST(AbntRounding, TheValueIsWhatItsFiguresRead)
{
    // Joins sign, whole part and decimals into a text with a point and parses it. std::from_chars
    // ignores the locale and gives the nearest double, which makes the result a fair reference for
    // ArredondaABNT.
    const auto lido = [](double v, int casas) {
        const NumeroArredondado n = ArredondaABNTDigitos(v, casas);
        const std::string t = (n.negativo ? "-" : "") + n.inteiros + (n.decimais.empty() ? "" : "." + n.decimais);
        double r = 0;
        std::from_chars(t.data(), t.data() + t.size(), r);
        return r;
    };
    // The fixed seed repeats the same samples on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 gerador(74);
    std::uniform_real_distribution<double> valores(-2e6, 2e6);
    // Zeros of both signs, small halves and large magnitudes. Scaled by a million,
    // 9007199254.7409925 passes 2^53, beyond which a double has no room for a fraction.
    std::vector<double> amostra{0.0, -0.0, 0.5, 1.5, -2.5, 0.0005, 0.0015, 123.4565, 9007199254.7409925, 8e14, 2e15};
    for (int i = 0; i < 2000; ++i) {
        const double v = valores(gerador);
        amostra.push_back(v);
        amostra.push_back(std::round(v * 1000) / 1000 + 0.0005); // halves of the third figure
    }
    for (const double v : amostra)
        for (int casas = 0; casas <= 8; ++casas) {
            const double r = ArredondaABNT(v, casas);
            ASSERT_EQ(r, lido(v, casas)) << v << " to " << casas;
            // Equality treats 0.0 and -0.0 as the same, so the sign needs its own check.
            ASSERT_EQ(std::signbit(r), std::signbit(lido(v, casas))) << v << " to " << casas;
        }
}

TEST(NumberText, MoneyQuantityAndDecimalTexts)
{
    struct C {
        const char* routine;
        double value;
        QString expected;
    };
    const C cases[] = {
        {"FormataValor", 0, spaces(10) + "0,00"},
        {"FormataValor", 1234.5, spaces(6) + "1.234,50"},
        {"FormataValor", -1234.5, spaces(5) + "-1.234,50"},
        {"FormataValor", 0.125, spaces(10) + "0,12"},
        {"FormataValor", 0.135, spaces(10) + "0,14"},
        {"FormataValor", 0.1251, spaces(10) + "0,13"},
        {"FormataValor", 999999999.99, "999.999.999,99"},
        {"FormataValor", 1000000000, "1.000.000.000,00"}, // only the last 14 characters are kept
        {"FormataValor", -100000000, "-100.000.000,00"},
        {"FormataValor5", 1.234565, "1,23456"},
        {"FormataValor5", 1234.5, "1.234,50000"},
        {"FormataValor5", 123456789.5, "123.456.789,50000"},
        {"FormataValor4", 0.12345, "0,1234"},
        {"FormataValor4", 0.12355, "0,1236"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.routine << " " << c.value);
        // A routine name that matches neither of the first two runs FormataValor4, so a new
        // routine needs its own branch here.
        QString got;
        if (QLatin1String(c.routine) == QLatin1String("FormataValor"))
            got = FormataValor(c.value);
        else if (QLatin1String(c.routine) == QLatin1String("FormataValor5"))
            got = FormataValor5(c.value);
        else
            got = FormataValor4(c.value);
        const QString expected = c.expected.size() > 14 ? c.expected.right(14) : c.expected;
        EXPECT_EQ(got.toStdString(), expected.toStdString());
    }
}

TEST(NumberText, QuantityTextOfNullZeroAndValues)
{
    // A null quantity gives a fixed text with a point, unlike the comma of a real zero on the next
    // line.
    EXPECT_EQ(FormataQtde(QVariant()), "         0.000");
    EXPECT_EQ(FormataQtde(0.0), spaces(9) + "0,000");
    EXPECT_EQ(FormataQtde(1.5), spaces(9) + "1,500");
    EXPECT_EQ(FormataQtde(1234.5675), spaces(5) + "1.234,568");
    EXPECT_EQ(FormataQtde(0.0005), spaces(9) + "0,000"); // half to even
    // The 15-figure round trip removes the binary noise before rounding.
    EXPECT_EQ(FormataQtde(0.1 + 0.2 + 0.0005), spaces(9) + "0,300");
    EXPECT_EQ(FormataQtde(QStringLiteral("2,5")), spaces(9) + "2,500");
    EXPECT_EQ(FormataQtde(3), spaces(9) + "3,000");
    // These figures fill the 14 characters exactly, so no padding is left.
    EXPECT_EQ(FormataQtde(12345678.9), "12.345.678,900");
}

TEST(NumberText, TypedTextToNumber)
{
    struct C {
        const char* text;
        double expected;
    };
    // Points are dropped as thousands separators, so "12.5" reads as 125, and the comma marks the
    // decimals. A second comma or a misplaced minus makes the whole text 0 instead of a partial
    // number.
    const C cases[] = {
        {"1.234,56", 1234.56}, {"12.5", 125}, {"", 0},      {"R$ 10,00", 10},    {"1,2,3", 0},
        {"-5,5", -5.5},        {"5-", 0},     {"--5", 0},   {"abc", 0},          {"-", 0},
        {",5", 0.5},           {"7,", 7},     {" 42 ", 42}, {"1 234,5", 1234.5},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(TextoParaValor(QString::fromUtf8(c.text)), c.expected);
    }
    EXPECT_EQ(FormataTextoValor("1234,5"), spaces(6) + "1.234,50");
    EXPECT_EQ(FormataTextoQtde("2,5"), spaces(9) + "2,500");
    EXPECT_EQ(FormataTextoValor5("0,123456"), "0,12346");
    EXPECT_EQ(FormataNumero(1234567.891, 2), "1.234.567,89");
}

TEST(NumberText, SqlLiteralIsPlainFixedNotation)
{
    struct C {
        double value;
        const char* expected;
    };
    // Two limits apply: 15 significant figures and 10 decimals. Trailing zeros go, and whatever
    // rounds to nothing becomes "0" without a sign, so binary noise such as -1.42E-14 leaves no
    // trace.
    const C cases[] = {
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {100, "100"},
        {0, "0"},
        {1.4210854715202E-14, "0"},
        {-1.4210854715202E-14, "0"},
        {0.00000000005, "0.0000000001"}, // the 11th decimal rounds
        {0.1 + 0.2, "0.3"},
        {1e15, "1000000000000000"},
        {1.5e20, "150000000000000000000"},
        {123456789.123456, "123456789.123456"},
        {0.0000123, "0.0000123"},
        {-1e-5, "-0.00001"},
        {9.99999999999, "10"},
        {-3, "-3"},
        {-0.0, "0"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {12345678901.2345, "12345678901.2345"}, // 15 figures
        {1234567890123.4567, "1234567890123.46"}, // 17: rounded to 15
        {0.1234567891, "0.1234567891"}, // 10 decimals
        {0.12345678912, "0.1234567891"}, // 11: rounded to 10
        {2.675, "2.675"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ValorParaSQL(c.value).toStdString(), c.expected);
    }
    // Prices, quantities and their products against the general text of 15
    // figures, wherever it has no exponent and at most 10 decimals.
    for (int k = -20000; k <= 20000; k += 7)
        for (const double v : {k / 100.0, k / 1000.0, k / 100.0 * 1.15, k / 1000.0 * 3.333, k * 0.07 / 3}) {
            const QString general = QString::number(v, 'g', 15);
            // Without a point indexOf gives -1, and the decimals test below is skipped. Otherwise
            // size minus point counts the point too, so 11 means 10 decimals: "0.1234567891" is 12
            // - 1 = 11 and is still compared.
            const qsizetype point = general.indexOf(u'.');
            if (general.contains(u'e') || (point >= 0 && general.size() - point > 11))
                continue;
            ASSERT_EQ(ValorParaSQL(v), general) << v;
        }
}
