#pragma once

#include "common/DvrTime.h"

#include <cstdint>

namespace dvrsim {

// Plain calendar arithmetic on recorder times (no zone): seconds counted from
// 1970-01-01 00:00:00, proleptic Gregorian calendar.
namespace calendar {

bool isLeapYear(int year);
// Days of `month` (1..12) in `year`; 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// Days from 1970-01-01 to the given date (negative before).
std::int64_t daysFromCivil(int year, int month, int day);
// Seconds since 1970 of the date and time; the reserved byte is ignored.
std::int64_t toSeconds(const vordel::DvrTime& time);
// The date and time of `seconds` since 1970 (reserved byte 0). Years are cut to 0..65535.
vordel::DvrTime fromSeconds(std::int64_t seconds);
// True when day, month, hour, minute and second form a real date and time.
bool isValid(const vordel::DvrTime& time);
// Day of the week of the date, 0 Sunday .. 6 Saturday.
int weekday(int year, int month, int day);
// Day of month of the n-th (1..5, 5 = last) `weekdayWanted` of the month; 0 when there is none.
int nthWeekday(int year, int month, int n, int weekdayWanted);

} // namespace calendar
} // namespace dvrsim
