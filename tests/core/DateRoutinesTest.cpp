/*
 * Pins down the date helpers: month lengths, reading of typed dates and times, weekday names, and
 * conversion to the floating-point date model. Helpers that depend on the current day are run
 * under a ClockOverride, which fixes the clock for its scope and releases it on destruction. The
 * tests therefore give the same results on whatever day they run, and two of them check that the
 * release took place.
 */
#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "fiscal/base/QvException.h"

#include <gtest/gtest.h>

// Covers the century rule: 1900 is divisible by 100 but not by 400 and has no leap day, while 2000
// has one. A month outside 1 to 12 gives 0 days, not an error.
TEST(DateRoutines, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(EhAnoBissexto(2024));
    EXPECT_TRUE(EhAnoBissexto(2000));
    EXPECT_FALSE(EhAnoBissexto(1900));
    EXPECT_FALSE(EhAnoBissexto(2023));
    const int days2023[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(DiasDoMes(2023, m), days2023[m - 1]) << m;
    EXPECT_EQ(DiasDoMes(2024, 2), 29);
    EXPECT_EQ(DiasDoMes(2024, 13), 0);
}

TEST(DateRoutines, FirstAndLastDayOfTheCurrentMonth)
{
    struct C {
        QDate today;
        const char* first;
        const char* last;
    };
    const C cases[] = {
        {QDate(2024, 2, 10), "01/02/2024", "29/02/2024"},
        {QDate(2023, 2, 28), "01/02/2023", "28/02/2023"},
        {QDate(2025, 12, 31), "01/12/2025", "31/12/2025"},
        {QDate(2025, 4, 1), "01/04/2025", "30/04/2025"},
    };
    for (const C& c : cases) {
        // A new override for each case; it ends with the iteration, so nothing is left set after
        // the loop.
        ClockOverride clock(c.today);
        EXPECT_EQ(PrimeiroDiaDoMes().toStdString(), c.first);
        EXPECT_EQ(UltimoDiaDoMes().toStdString(), c.last);
    }
    EXPECT_FALSE(Clock::isSet());
}

TEST(DateRoutines, DateAndTimeTexts)
{
    ClockOverride clock(QDate(2024, 6, 15));
    struct D {
        const char* text;
        QDate expected; // invalid = not a date
    };
    // Two-digit years fall in either century: 24 reads as 2024 and 80 as 1980. A text with no year
    // gets 2024, the year of the fixed clock. Outer blanks are accepted, but dashes or a trailing
    // time make the text invalid.
    const D dates[] = {
        {"15/06/2024", QDate(2024, 6, 15)},
        {"1/2/2024", QDate(2024, 2, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"31/02/2024", QDate()},
        {"10/06/24", QDate(2024, 6, 10)},
        {"10/06/80", QDate(1980, 6, 10)},
        {"10/06", QDate(2024, 6, 10)},
        {"", QDate()},
        {"15-06-2024", QDate()},
        {"15/06/2024 10:00", QDate()},
        {"aa/06/2024", QDate()},
        {" 15/06/2024 ", QDate(2024, 6, 15)},
    };
    for (const D& d : dates) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(TextoParaData(QString::fromUtf8(d.text)), d.expected);
        // The yes/no check has to agree with the parser on each text, so one expected value serves
        // both.
        EXPECT_EQ(DataValida(QString::fromUtf8(d.text)), d.expected.isValid());
    }
    for (const char* t : {"10:30", "23:59:59", "00:00", "7:05", "10:30:15.250"})
        EXPECT_TRUE(HoraValida(QString::fromUtf8(t))) << t;
    for (const char* t : {"24:00", "10:60", "10", "", "ab:cd", "10:30:61"})
        EXPECT_FALSE(HoraValida(QString::fromUtf8(t))) << t;
    EXPECT_EQ(FormataDataCurta(QDate(2024, 1, 5)), "05/01/2024");
}

TEST(DateRoutines, DateTimeFromTextsAndWeekday)
{
    const qvfiscal::TDateTime dt = TextoParaDataHora("15/06/2024", "10:30:59");
    const qvfiscal::DateTimeParts p = qvfiscal::DecodeDateTime(dt);
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 6);
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.hour, 10);
    EXPECT_EQ(p.minute, 30);
    EXPECT_EQ(p.second, 0); // seconds are not read
    // Unlike TextoParaData, which reports a bad date as an invalid QDate, the combined conversion
    // throws.
    EXPECT_THROW(TextoParaDataHora("31/02/2024", "10:30"), qvfiscal::EQvException);
    EXPECT_THROW(TextoParaDataHora("xx/02/2024", "10:30"), qvfiscal::EQvException);

    const char* names[] = {"Domingo",      "Segunda-feira", "Terça-feira", "Quarta-feira",
                           "Quinta-feira", "Sexta-feira",   "Sábado"};
    // Adding i to 16 walks from Sunday the 16th (i = 0, "Domingo") to Saturday the 22nd (i = 6,
    // "Sábado").
    for (int i = 0; i < 7; ++i) // 16/06/2024 was a Sunday
        EXPECT_EQ(DiaDaSemana(QStringLiteral("%1/06/2024").arg(16 + i)).toStdString(), names[i]);
    EXPECT_EQ(DiaDaSemana("31/02/2024"), "");
}

TEST(DateRoutines, ClockCanBeFixedAndReleased)
{
    {
        ClockOverride clock(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        EXPECT_DOUBLE_EQ(Clock::todayModel(), qvfiscal::EncodeDate(2020, 1, 2));
        EXPECT_EQ(FromModelDate(Clock::nowModel()), Clock::now());
    }
    EXPECT_FALSE(Clock::isSet());
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
    // Zero stands for "no date" in the model, and the conversion keeps that meaning in both
    // directions.
    EXPECT_DOUBLE_EQ(ToModelDate(QDate()), 0.0);
    EXPECT_FALSE(FromModelDate(0).isValid());
}
