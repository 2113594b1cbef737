#pragma once
// The one clock of the program: every "now" and "today" comes from here so
// that tests (and a demo) can fix the date and time.
#include "core/QtModelDate.h"

#include <QDate>
#include <QDateTime>
#include <optional>

class Clock {
public:
    // The local date and time (the fixed one while set).
    static QDateTime now();
    static QDate today();
    // The same as model dates (days since 1899-12-30 with the time as fraction).
    static qvfiscal::TDateTime nowModel();
    static qvfiscal::TDateTime todayModel();

    // Fixes the clock at a moment (it does not advance); reset() returns to
    // the system clock.
    static void set(const QDateTime& moment);
    static void reset();
    static bool isSet();
};

// Fixes the clock for a scope (tests).
class ClockOverride {
public:
    explicit ClockOverride(const QDateTime& moment) { Clock::set(moment); }
    explicit ClockOverride(const QDate& day) { Clock::set(QDateTime(day, QTime(12, 0))); }
    ~ClockOverride() { Clock::reset(); }
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;
};
