// The former daylight-saving calendar of the southern states.
#include "fiscal/base/HorarioDeVerao.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

TEST(HorarioDeVerao, PeriodsOfTheFormerCalendar)
{
    EXPECT_DOUBLE_EQ(DomingoDePascoa(2015), EncodeDate(2015, 4, 5));
    EXPECT_DOUBLE_EQ(DomingoDePascoa(2012), EncodeDate(2012, 4, 8));
    EXPECT_DOUBLE_EQ(DomingoDePascoa(2019), EncodeDate(2019, 4, 21));

    struct Caso {
        const char* uf;
        DateTimeParts quando;
        bool verao;
    };
    const Caso casos[] = {
        {"SP", {2017, 10, 15, 0, 0, 0}, true}, // third Sunday of October 2017, first instant
        {"SP", {2017, 10, 14, 23, 59, 59}, false},
        {"SP", {2018, 2, 18, 0, 0, 0}, true}, // third Sunday of February 2018, inclusive
        {"SP", {2018, 2, 18, 0, 0, 1}, false},
        {"RS", {2018, 11, 3, 12, 0, 0}, false}, // 2018 began on the first Sunday of November
        {"RS", {2018, 11, 4, 0, 0, 0}, true},
        {"PR", {2019, 2, 17, 0, 0, 0}, true},
        {"PR", {2019, 2, 18, 0, 0, 0}, false},
        {"SC", {2019, 11, 10, 0, 0, 0}, false}, // no period after 2018
        {"DF", {2015, 2, 22, 0, 0, 0}, true}, // Carnival Sunday 2015: one week later
        {"DF", {2015, 2, 25, 0, 0, 0}, false},
        {"MG", {2012, 2, 26, 0, 0, 0}, true}, // Carnival 2012 as well
        {"BA", {2017, 12, 25, 0, 0, 0}, false}, // not a state of the calendar
        {"AM", {2017, 12, 25, 0, 0, 0}, false},
        {"SP", {2005, 12, 25, 0, 0, 0}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EstadoEmHorarioDeVerao(c.uf, EncodeDateTime(c.quando)), c.verao)
            << c.uf << " " << c.quando.year << "-" << c.quando.month << "-" << c.quando.day << " " << c.quando.hour;
}
