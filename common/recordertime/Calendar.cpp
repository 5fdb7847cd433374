/*
 * Gregorian day arithmetic without zones: daysFromCivil turns a date into a day count from
 * 1970-01-01, weekdayOfDay reduces that count to a weekday, and weekdayInMonth uses both to place
 * the n-th weekday of a month.
 */
#include "common/recordertime/Calendar.h"

namespace vordel::recordertime {

bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from civil in the era form (400-year cycles), exact for negative years.
std::int64_t daysFromCivil(std::int64_t year, int month, std::int64_t day)
{
    // Counting years from March puts February 29 at the end of a year. For 1970-01-01 the trace
    // gives year 1969, era 4, day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int weekdayOfDay(std::int64_t days)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::optional<int> weekdayInMonth(std::int64_t year, int month, int n, int weekday)
{
    if (month < 1 || month > 12 || n < 1 || n > 5 || weekday < 0 || weekday > 6)
        return std::nullopt;
    const int first = weekdayOfDay(daysFromCivil(year, month, 1));
    // If the 1st is a Thursday (4) and Sundays (0) are wanted, the first falls on 1 + 3 = 4; n = 5
    // gives 32, which the loop pulls back to 25 in a 31-day month.
    int day = 1 + (weekday - first + 7) % 7 + (n - 1) * 7;
    // Week 5 in a month with only four such days means the last (the fourth).
    while (day > daysInMonth(year, month))
        day -= 7;
    return day;
}

std::optional<int> nthWeekday(int year, int month, int n, int weekday)
{
    if (year <= 1970 || year > kYearLimit)
        return std::nullopt;
    return weekdayInMonth(year, month, n, weekday);
}

} // namespace vordel::recordertime
