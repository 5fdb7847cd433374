/*
 * Converts between DvrTime and milliseconds since 1970 using whole-day arithmetic. The date part
 * goes through a March-based day count in 400-year eras, and the time of day is added or split
 * separately.
 */
#include "dvrsim/video/CivilTime.h"

namespace dvrsim {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

bool isLeap(int year)
{
    // Gregorian rule: 1900 is not a leap year but 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(int y, int m, int d)
{
    // Counting the year from March puts February last, so its leap day never shifts later months.
    y -= m <= 2 ? 1 : 0;
    // Rounds toward negative infinity, so that years before 0 still fall into the right 400-year
    // era.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years. The final subtraction makes 1970-01-01
    // day 0: traced through, that date gives era 4, yoe 369 and doy 306, which adds up to exactly
    // 719468.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    // Inverts daysFromCivil, first moving day 0 back to the same March-based origin.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
}

} // namespace

bool isValidDvrTime(const vordel::DvrTime& t)
{
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12)
        return false;
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return false;
    // Seconds stop at 59, so a leap second of 60 is rejected.
    return t.hour < 24 && t.minute < 60 && t.second < 60;
}

std::int64_t dvrTimeToEpochMs(const vordel::DvrTime& t)
{
    const std::int64_t days = daysFromCivil(t.year, t.month, t.day);
    const std::int64_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
    return days * kMsPerDay + seconds * 1000;
}

vordel::DvrTime epochMsToDvrTime(std::int64_t ms)
{
    // Clamping keeps the division below from turning a negative count into a date before 1970.
    if (ms < 0)
        ms = 0;
    const std::int64_t days = ms / kMsPerDay;
    // Example: 90,123,000 ms is 1 day plus 3723 s, which becomes 1970-01-02 01:02:03.
    const std::int64_t secOfDay = (ms % kMsPerDay) / 1000;
    int y = 1970, m = 1, d = 1;
    civilFromDays(days, y, m, d);
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(m);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(secOfDay / 3600);
    t.minute = static_cast<std::uint8_t>(secOfDay / 60 % 60);
    t.second = static_cast<std::uint8_t>(secOfDay % 60);
    return t;
}

} // namespace dvrsim
