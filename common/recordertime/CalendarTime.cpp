/*
 * Zone-free date and time arithmetic that round-trips through seconds since 1970. secondsFromEpoch
 * flattens the fields with daysFromCivil, and atEpochSeconds rebuilds them with civilFromDays.
 * plusSeconds, plusMinutes and carried all go through that pair, so a field that runs past its
 * range is normalised by the rebuild. secondsSince1970 and dateTimeOf narrow the same conversion
 * to a signed 32-bit count.
 */
#include "common/recordertime/CalendarTime.h"

#include "common/recordertime/Calendar.h"

#include <limits>

namespace vordel::recordertime {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The date of a day number from daysFromCivil (era form).
void civilFromDays(std::int64_t days, CalendarTime& out)
{
    // Shifts the count to start at 0000-03-01 so February 29 is the last day of each shifted year,
    // and mp counts months from March (0 March .. 11 February). Day 0 traces to era 4, year of era
    // 369, day of year 306 and mp 10, which gives January 1, 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

} // namespace

CalendarTime CalendarTime::carried(int year, int month, int day, int hour, int minute, int second)
{
    // Months first (month 13 is January of the next year), then the rest as a plain count.
    const std::int64_t monthsFromYearZero = static_cast<std::int64_t>(year) * 12 + (month - 1);
    std::int64_t wholeYears = monthsFromYearZero / 12;
    std::int64_t monthOfYear = monthsFromYearZero % 12;
    // Happens only for a negative total, where % gives a negative remainder: year 0, month 0 is -1
    // months, which becomes December of year -1.
    if (monthOfYear < 0) {
        monthOfYear += 12;
        --wholeYears;
    }
    const std::int64_t days = daysFromCivil(wholeYears, static_cast<int>(monthOfYear) + 1, day);
    return atEpochSeconds(days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600
                          + static_cast<std::int64_t>(minute) * 60 + second);
}

bool CalendarTime::valid() const
{
    return year >= -kYearLimit && year <= kYearLimit && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59
        && second >= 0 && second <= 59;
}

CalendarTime CalendarTime::plusMinutes(std::int64_t minutes) const
{
    return plusSeconds(minutes * 60);
}

CalendarTime CalendarTime::plusSeconds(std::int64_t seconds) const
{
    return atEpochSeconds(secondsFromEpoch() + seconds);
}

int CalendarTime::weekday() const
{
    return weekdayOfDay(daysFromCivil(year, month, day));
}

std::int64_t CalendarTime::secondsFromEpoch() const
{
    return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

CalendarTime CalendarTime::atEpochSeconds(std::int64_t seconds)
{
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Floors toward earlier time: -1 second gives day -1 and rest 86399, which is 1969-12-31
    // 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    CalendarTime out;
    civilFromDays(days, out);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

std::int32_t secondsSince1970(const CalendarTime& time)
{
    if (!time.valid() || time.year < 1970)
        return -1;
    const std::int64_t seconds = time.secondsFromEpoch();
    // The upper bound stops at 2038-01-19 03:14:07, the largest signed 32-bit count.
    if (seconds < 0 || seconds > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(seconds);
}

CalendarTime dateTimeOf(std::int32_t seconds)
{
    return CalendarTime::atEpochSeconds(seconds);
}

} // namespace vordel::recordertime
