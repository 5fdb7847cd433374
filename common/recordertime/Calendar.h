#pragma once

#include <cstdint>
#include <optional>

// Plain calendar arithmetic without any zone: proleptic Gregorian calendar,
// days and seconds counted from 1970-01-01 00:00:00.
namespace vordel::recordertime {

// Years beyond ±29000 are not represented (the recorder's time values stop there).
inline constexpr int kYearLimit = 29000;

bool isLeapYear(std::int64_t year);
// Days of `month` (1..12) in `year`; 0 for a month outside 1..12.
int daysInMonth(std::int64_t year, int month);
// Days from 1970-01-01 to the date (negative before). Month 1..12; any day
// count carries into the following (or, below 1, the previous) months.
std::int64_t daysFromCivil(std::int64_t year, int month, std::int64_t day);
// Day of the week of a day number from daysFromCivil, 0 Sunday .. 6 Saturday.
int weekdayOfDay(std::int64_t days);
// Day of month of the n-th (1..5, 5 = the last) `weekday` (0 Sunday) of a
// month, in any year; nullopt for arguments outside those ranges.
std::optional<int> weekdayInMonth(std::int64_t year, int month, int n, int weekday);
// The recorder's n-th weekday lookup: as weekdayInMonth, but it also fails
// for a year of 1970 or earlier and for one beyond kYearLimit.
std::optional<int> nthWeekday(int year, int month, int n, int weekday);

} // namespace vordel::recordertime
