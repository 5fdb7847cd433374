#pragma once

#include <cstdint>

namespace vordel::recordertime {

// A calendar date and time without any zone: year, month 1-12, day, hour,
// minute, second. Arithmetic on it carries across days, months and years
// (Gregorian leap years).
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The moment these fields name when each one may run past its range
    // (day 0, day 31 of a 30-day month, hour 24, month 13...): the excess
    // carries into the neighbouring fields. Only for |year| <= kYearLimit.
    static CalendarTime carried(int year, int month, int day, int hour, int minute, int second);

    // True when every field is in range (day within the month) and |year| <= kYearLimit.
    bool valid() const;
    // The time moved by `minutes` (may be negative); only for valid() times.
    CalendarTime plusMinutes(std::int64_t minutes) const;
    // The time moved by `seconds` (may be negative); only for valid() times.
    CalendarTime plusSeconds(std::int64_t seconds) const;
    // Day of the week, 0 Sunday; only for valid() times.
    int weekday() const;
    // month * 744 + day * 24 + hour: the order of hours within a year (744 = 31 * 24).
    int hourIndex() const { return month * 744 + day * 24 + hour; }

    // Seconds since 1970-01-01 00:00:00 (negative before), any year.
    std::int64_t secondsFromEpoch() const;
    // The calendar time `seconds` after 1970-01-01 00:00:00.
    static CalendarTime atEpochSeconds(std::int64_t seconds);

    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

// Seconds since 1970-01-01 00:00:00 as a signed 32-bit count; -1 for an
// invalid time, one before 1970 or one that does not fit.
std::int32_t secondsSince1970(const CalendarTime& time);
// The calendar time `seconds` after 1970-01-01 00:00:00.
CalendarTime dateTimeOf(std::int32_t seconds);

} // namespace vordel::recordertime
