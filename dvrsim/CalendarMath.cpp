/*
 * Adapts the shared recorder-time calendar routines to the simulator's recorder times and plain
 * integers, forwarding each call.
 */
#include "dvrsim/CalendarMath.h"

#include "common/recordertime/Calendar.h"
#include "common/recordertime/CalendarTime.h"

#include <algorithm>

namespace dvrsim::calendar {

namespace rt = vordel::recordertime;

bool isLeapYear(int year)
{
    return rt::isLeapYear(year);
}

int daysInMonth(int year, int month)
{
    return rt::daysInMonth(year, month);
}

std::int64_t daysFromCivil(int year, int month, int day)
{
    return rt::daysFromCivil(year, month, day);
}

std::int64_t toSeconds(const vordel::DvrTime& time)
{
    // Only the six date and time fields are passed on.
    return rt::CalendarTime{time.year, time.month, time.day, time.hour, time.minute, time.second}.secondsFromEpoch();
}

vordel::DvrTime fromSeconds(std::int64_t seconds)
{
    // Years are cut to the 16-bit range of the recorder's time.
    static const std::int64_t kFirst = rt::CalendarTime{0, 1, 1, 0, 0, 0}.secondsFromEpoch();
    // Both bounds are computed once. Seconds outside them give year 0, January 1, 00:00:00, or
    // 65535-12-31 23:59:59, so every narrowing cast below fits.
    static const std::int64_t kLast = rt::CalendarTime{65535, 12, 31, 23, 59, 59}.secondsFromEpoch();
    const rt::CalendarTime t = rt::CalendarTime::atEpochSeconds(std::clamp(seconds, kFirst, kLast));
    vordel::DvrTime out;
    out.day = static_cast<std::uint8_t>(t.day);
    out.month = static_cast<std::uint8_t>(t.month);
    out.year = static_cast<std::uint16_t>(t.year);
    out.hour = static_cast<std::uint8_t>(t.hour);
    out.minute = static_cast<std::uint8_t>(t.minute);
    out.second = static_cast<std::uint8_t>(t.second);
    return out;
}

bool isValid(const vordel::DvrTime& time)
{
    // The year is not checked. Example: 2024-02-29 passes, while 2023-02-29 fails because
    // daysInMonth gives 28.
    return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= daysInMonth(time.year, time.month)
        && time.hour < 24 && time.minute < 60 && time.second < 60;
}

int weekday(int year, int month, int day)
{
    return rt::weekdayOfDay(rt::daysFromCivil(year, month, day));
}

int nthWeekday(int year, int month, int n, int weekdayWanted)
{
    // A missing occurrence becomes 0, which no real day of month uses.
    return rt::weekdayInMonth(year, month, n, weekdayWanted).value_or(0);
}

} // namespace dvrsim::calendar
