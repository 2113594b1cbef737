/*
 * Answers the present moment from one process-wide optional override, or from the system clock
 * when none is set. The override is read and written only under the mutex, so threads can share
 * it.
 */
#include "core/Clock.h"

#include <mutex>

namespace {

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

std::optional<QDateTime>& fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDateTime Clock::now()
{
    {
        std::lock_guard lock(overrideMutex());
        // The mutex is not recursive: calling isSet() here would lock it a second time.
        if (fixedMoment())
            return *fixedMoment();
    }
    return QDateTime::currentDateTime();
}

QDate Clock::today() { return now().date(); }

qvfiscal::TDateTime Clock::nowModel() { return ToModelDate(now()); }

qvfiscal::TDateTime Clock::todayModel() { return ToModelDate(today()); }

void Clock::set(const QDateTime& moment)
{
    std::lock_guard lock(overrideMutex());
    fixedMoment() = moment;
}

void Clock::reset()
{
    std::lock_guard lock(overrideMutex());
    fixedMoment().reset();
}

bool Clock::isSet()
{
    std::lock_guard lock(overrideMutex());
    return fixedMoment().has_value();
}
