/*
 * Checks the recorder's calendar arithmetic. nthWeekday is compared with a day-by-day walk, and
 * its refused ranges are tested. Fields that overflow must carry into a valid moment. Calendar
 * times must survive the round trip through seconds since 1970 across centuries and leap rules.
 */
#include "common/recordertime/Calendar.h"
#include "common/recordertime/CalendarTime.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"

#include <gtest/gtest.h>

namespace vordel::recordertime {
namespace {

// The lookup as the recorder describes it: walk the days of the month from
// day 1, the n-th day with the weekday wins, week 5 falls back to the last.
std::optional<int> walkedNthWeekday(int year, int month, int n, int weekday)
{
    int found = 0;
    int last = 0;
    // Weekdays come from CalendarTime::weekday, the same scale that nthWeekday takes.
    for (int day = 1; day <= daysInMonth(year, month); ++day) {
        if (CalendarTime{year, month, day, 0, 0, 0}.weekday() != weekday)
            continue;
        last = day;
        if (++found == n)
            return day;
    }
    // Every month has at least four of each weekday, so a missing fifth falls back to the last one
    // found. Any other missing n gives no day.
    if (found > 0 && n == 5)
        return last;
    return std::nullopt;
}

TEST(RecorderTimeCalendar, NthWeekdayMatchesTheDayByDayWalk)
{
    // Every year from 1971 to 2110, with every month, n and weekday, is compared. All mismatches
    // are counted, but only the first three are reported.
    int mismatches = 0;
    for (int year = 1971; year <= 2110; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int n = 1; n <= 5; ++n)
                for (int weekday = 0; weekday <= 6; ++weekday)
                    if (nthWeekday(year, month, n, weekday) != walkedNthWeekday(year, month, n, weekday)
                        && ++mismatches <= 3)
                        ADD_FAILURE() << year << "-" << month << " n=" << n << " weekday=" << weekday;
    EXPECT_EQ(mismatches, 0);
}

TEST(RecorderTimeCalendar, NthWeekdayFailsOutsideItsRanges)
{
    struct Case {
        int year, month, n, weekday;
    };
    // Refused: years up to 1970, the year 29001, months outside 1..12, n outside 1..5 and weekdays
    // outside 0..6.
    const Case cases[] = {{1970, 3, 1, 0}, {1969, 3, 1, 0}, {29001, 3, 1, 0}, {2008, 0, 1, 0},
                          {2008, 13, 1, 0}, {2008, 3, 0, 0}, {2008, 3, 6, 0}, {2008, 3, 1, -1}, {2008, 3, 1, 7}};
    for (const Case& c : cases)
        EXPECT_FALSE(nthWeekday(c.year, c.month, c.n, c.weekday).has_value())
            << c.year << "-" << c.month << " n=" << c.n << " weekday=" << c.weekday;
    // The general lookup has no year limit: the rules of the time-zone database reach back before 1970.
    EXPECT_EQ(weekdayInMonth(1970, 3, 5, 0), 29);
}

TEST(RecorderTimeCalendar, CarriedFieldsRunIntoTheirNeighbours)
{
    struct Case {
        const char* what;
        CalendarTime fields;
        CalendarTime moment;
    };
    // Out-of-range fields carry into their neighbours. Hour 24 becomes the next day's midnight,
    // day 0 the previous month's last day, hour -1 the previous day's 23:00, and minute 90 one
    // hour and thirty minutes.
    const Case cases[] = {
        {"hour 24", {2008, 9, 25, 24, 0, 0}, {2008, 9, 26, 0, 0, 0}},
        {"hour 24 of a month's last day", {2010, 9, 30, 24, 0, 0}, {2010, 10, 1, 0, 0, 0}},
        {"hour 24 of the year's last day", {2008, 12, 31, 24, 0, 0}, {2009, 1, 1, 0, 0, 0}},
        {"day 31 of a 30-day month", {2008, 9, 31, 2, 0, 0}, {2008, 10, 1, 2, 0, 0}},
        {"day 30 of a leap February", {2008, 2, 30, 0, 0, 0}, {2008, 3, 1, 0, 0, 0}},
        {"day 29 of a plain February", {2007, 2, 29, 0, 0, 0}, {2007, 3, 1, 0, 0, 0}},
        {"day 0", {2008, 11, 0, 2, 0, 0}, {2008, 10, 31, 2, 0, 0}},
        {"day 0 of January", {2008, 1, 0, 0, 0, 0}, {2007, 12, 31, 0, 0, 0}},
        {"month 13", {2008, 13, 1, 0, 0, 0}, {2009, 1, 1, 0, 0, 0}},
        {"month 0", {2008, 0, 1, 0, 0, 0}, {2007, 12, 1, 0, 0, 0}},
        {"hour -1", {2008, 3, 1, -1, 0, 0}, {2008, 2, 29, 23, 0, 0}},
        {"minute 90", {2008, 3, 1, 23, 90, 0}, {2008, 3, 2, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        const CalendarTime& f = c.fields;
        EXPECT_EQ(CalendarTime::carried(f.year, f.month, f.day, f.hour, f.minute, f.second), c.moment) << c.what;
    }
}

TEST(RecorderTimeCalendar, EpochSecondsRoundTripAcrossCenturies)
{
    // 1600 is a leap year because it divides by 400. Years -1 and 29000 test moments far from 1970
    // in both directions.
    const CalendarTime times[] = {{1970, 1, 1, 0, 0, 0},   {1969, 12, 31, 23, 59, 59}, {2000, 2, 29, 12, 0, 0},
                                  {2100, 3, 1, 0, 0, 1},   {1600, 2, 29, 0, 0, 0},     {-1, 12, 31, 23, 59, 59},
                                  {29000, 12, 31, 23, 59, 59}};
    for (const CalendarTime& t : times)
        EXPECT_EQ(CalendarTime::atEpochSeconds(t.secondsFromEpoch()), t) << ::testing::PrintToString(t);
    // 2000 is a leap year, so February 28 to March 1 spans two days. 2100 is not, so the same span
    // is one day.
    EXPECT_EQ((CalendarTime{2000, 3, 1, 0, 0, 0}.secondsFromEpoch() - CalendarTime{2000, 2, 28, 0, 0, 0}.secondsFromEpoch()),
              2 * 86400);
    EXPECT_EQ((CalendarTime{2100, 3, 1, 0, 0, 0}.secondsFromEpoch() - CalendarTime{2100, 2, 28, 0, 0, 0}.secondsFromEpoch()),
              86400);
}

} // namespace
} // namespace vordel::recordertime
