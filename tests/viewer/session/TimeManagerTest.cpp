/*
 * Checks TimeManager's conversions between recorder time and display time, under the zone offset
 * and daylight rule decoded from a recorder time-zone packet. Each Rule is written into packet
 * bytes by zonePacket and read back through TimeZonePacket::decode, so every case also exercises
 * the byte layout. The parameterised tables cover the forward conversion with its daylight flag
 * and the reverse conversion, where preferDaylight picks the reading of an ambiguous hour. They
 * also cover the repeated-hour flag, swept over whole years, and a comparison against the system
 * time-zone database. The remaining tests cover the static date helpers and SharedTimeManager's
 * rule swaps under a concurrent reader.
 */
#include "viewer/session/SharedTimeManager.h"
#include "viewer/session/TimeManager.h"

#include "common/ByteWriter.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace viewer {
namespace {

// Fields are in aggregate order, so a short initializer such as {-300} sets only the zone and
// leaves daylight off. In these tables, fixed-date rules leave the week fields at zero, and
// nth-weekday rules set a week and leave the day at zero.
struct Rule {
    // Zone offset in minutes: -300 moves 02:30 back to 21:30 the day before.
    int zone = 0;
    int enabled = 0;
    // Hours run up to 24, which kHour24 uses to mean the end of the given day.
    int startMonth = 0, startDay = 0, startHour = 0;
    int endMonth = 0, endDay = 0, endHour = 0;
    // Daylight shift in minutes, added on top of the zone offset while daylight is in force.
    int offset = 0;
    // Weekday 0 is Sunday and 4 is Thursday; week 5 means the last such weekday of the month, as
    // the NthWeekday table shows.
    int startWeek = 0, startWeekday = 0, endWeek = 0, endWeekday = 0;
};

// The recorder's time-zone packet with the rule at its byte offsets.
std::vector<std::uint8_t> zonePacket(const Rule& r)
{
    vordel::ByteWriter out(32);
    // A 1 at offset 0 is the packet's valid word; the session tests show a packet with 0 there
    // being ignored. The zone is written as a signed 32-bit value so negative zones survive, while
    // the other fields are single bytes.
    out.u32(0, 1)
        .u8(8, r.startMonth).u8(9, r.startDay).u8(10, r.startHour)
        .u8(11, r.endMonth).u8(12, r.endDay).u8(13, r.endHour)
        .u8(14, r.enabled).u8(15, r.offset).i32(16, r.zone)
        .u8(20, r.startWeek).u8(21, r.startWeekday).u8(22, r.endWeek).u8(23, r.endWeekday);
    return out.take();
}

TimeManager managerFor(const Rule& rule)
{
    // Decoding rather than building a TimeManager directly keeps the offsets in zonePacket tied to
    // what the decoder reads.
    const auto packet = TimeZonePacket::decode(zonePacket(rule));
    EXPECT_TRUE(packet.has_value());
    TimeManager manager;
    manager.setRules(*packet);
    return manager;
}

// Zone 0 makes daylight the only shift in the cases that use this rule, so any hour change seen is
// the 60-minute daylight offset.
const Rule kFixedUs{0, 1, 3, 9, 2, 11, 2, 2, 60};                 // 3/9 2:00 to 11/2 2:00
// In 2008 the second Sunday of March is the 9th and the first Sunday of November is the 2nd, the
// same dates as kFixedUs.
const Rule kWeekdayUs{0, 1, 3, 0, 2, 11, 0, 2, 60, 2, 0, 1, 0};    // 2nd Sunday of March to 1st of November
// With the end before the start, daylight holds outside the 3/5 to 3/20 gap, as the two OrderZero
// cases check.
const Rule kSameMonthOrder0{0, 1, 3, 20, 0, 3, 5, 0, 60};          // end (3/5) before start (3/20)

// One forward-conversion case: a recorder time and the display time and daylight flag expected
// from it.
struct DisplayCase {
    const char* name;
    Rule rule;
    CalendarTime recorder;
    CalendarTime display;
    bool daylight;
};

// Short names in test listings.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class TimeManagerDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(TimeManagerDisplay, ConvertsRecorderTime)
{
    const DisplayCase& c = GetParam();
    const DisplayConversion result = managerFor(c.rule).toDisplayTime(c.recorder);
    EXPECT_EQ(result.time, c.display);
    EXPECT_EQ(result.daylight, c.daylight);
}

// ZoneBackIntoLeapDay: -300 minutes from 2008-03-01 02:30 lands on Feb 29, since 2008 is a leap
// year. CenturyIsNoLeapYear: 1440 minutes from 1900-02-28 gives 3/1 because 1900 has no Feb 29.
// LastDaylightSecond and HourBeforeEndIsStandard: recorder 00:59:59 is shown as 01:59:59 daylight,
// but recorder 01:00 is already standard. StartHourIsDaylight: recorder 02:00 on 3/9 shows 03:00.
// A failed weekday lookup or a start month of 0 gives no daylight. An out-of-range month or year
// comes back unchanged and flagged standard.
INSTANTIATE_TEST_SUITE_P(TimeManagerCases, TimeManagerDisplay, ::testing::Values(
    DisplayCase{"ZoneBackIntoLeapDay", {-300}, {2008, 3, 1, 2, 30, 0}, {2008, 2, 29, 21, 30, 0}, false},
    DisplayCase{"ZoneForwardIntoNewYear", {90}, {2008, 12, 31, 23, 0, 0}, {2009, 1, 1, 0, 30, 0}, false},
    DisplayCase{"CenturyIsNoLeapYear", {1440}, {1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}, false},
    DisplayCase{"LastDaylightSecond", kFixedUs, {2008, 11, 2, 0, 59, 59}, {2008, 11, 2, 1, 59, 59}, true},
    DisplayCase{"HourBeforeEndIsStandard", kFixedUs, {2008, 11, 2, 1, 0, 0}, {2008, 11, 2, 1, 0, 0}, false},
    DisplayCase{"StartHourIsDaylight", kFixedUs, {2008, 3, 9, 2, 0, 0}, {2008, 3, 9, 3, 0, 0}, true},
    DisplayCase{"BeforeStartIsStandard", kFixedUs, {2008, 3, 9, 1, 59, 0}, {2008, 3, 9, 1, 59, 0}, false},
    DisplayCase{"WeekdayRuleSummer", kWeekdayUs, {2008, 7, 1, 12, 0, 0}, {2008, 7, 1, 13, 0, 0}, true},
    DisplayCase{"WeekdayRuleWinter", kWeekdayUs, {2008, 12, 1, 12, 0, 0}, {2008, 12, 1, 12, 0, 0}, false},
    DisplayCase{"WeekdayRuleFailsIn1970", kWeekdayUs, {1970, 7, 1, 12, 0, 0}, {1970, 7, 1, 12, 0, 0}, false},
    DisplayCase{"StartMonthZeroNoDaylight", {0, 1, 0, 9, 2, 11, 2, 2, 60}, {2008, 7, 1, 12, 0, 0},
                {2008, 7, 1, 12, 0, 0}, false},
    DisplayCase{"OrderZeroOutsideGapIsDaylight", kSameMonthOrder0, {2008, 7, 1, 12, 0, 0}, {2008, 7, 1, 13, 0, 0},
                true},
    DisplayCase{"OrderZeroInsideGapIsStandard", kSameMonthOrder0, {2008, 3, 10, 0, 0, 0}, {2008, 3, 10, 0, 0, 0},
                false},
    DisplayCase{"MonthOutOfRangeUnchanged", {60}, {2008, 13, 1, 0, 0, 0}, {2008, 13, 1, 0, 0, 0}, false},
    DisplayCase{"YearOutOfRangeUnchanged", {60}, {29001, 1, 1, 0, 0, 0}, {29001, 1, 1, 0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One reverse-conversion case: a display time, which reading to take if it is ambiguous, and the
// expected recorder time.
struct RecorderCase {
    const char* name;
    Rule rule;
    CalendarTime display;
    bool preferDaylight;
    CalendarTime recorder;
};

// Short names in test listings.
void PrintTo(const RecorderCase& c, std::ostream* os) { *os << c.name; }

class TimeManagerRecorder : public ::testing::TestWithParam<RecorderCase> {};

TEST_P(TimeManagerRecorder, ConvertsDisplayTime)
{
    const RecorderCase& c = GetParam();
    EXPECT_EQ(managerFor(c.rule).toRecorderTime(c.display, c.preferDaylight), c.recorder);
}

// RepeatedHour cases: display 01:30 on 11/2 occurs twice; the standard reading keeps 01:30 and the
// daylight reading takes off 60 minutes, giving 00:30. StartHourReadAsStandard: 02:30 on 3/9 is
// never shown, and it is read as standard and left unchanged. SummerDaylight: July is unambiguous,
// so preferDaylight false still removes the hour. ZoneCarriesBackOverYear: 120 minutes back from
// 2009-01-01 01:00 gives 2008-12-31 23:00. A month of 0 gives all fields -1.
INSTANTIATE_TEST_SUITE_P(TimeManagerCases, TimeManagerRecorder, ::testing::Values(
    RecorderCase{"RepeatedHourAsStandard", kFixedUs, {2008, 11, 2, 1, 30, 0}, false, {2008, 11, 2, 1, 30, 0}},
    RecorderCase{"RepeatedHourAsDaylight", kFixedUs, {2008, 11, 2, 1, 30, 0}, true, {2008, 11, 2, 0, 30, 0}},
    RecorderCase{"StartHourReadAsStandard", kFixedUs, {2008, 3, 9, 2, 30, 0}, false, {2008, 3, 9, 2, 30, 0}},
    RecorderCase{"SummerDaylight", kFixedUs, {2008, 7, 1, 13, 0, 0}, false, {2008, 7, 1, 12, 0, 0}},
    RecorderCase{"ZoneCarriesBackOverYear", {120}, {2009, 1, 1, 1, 0, 0}, false, {2008, 12, 31, 23, 0, 0}},
    RecorderCase{"StartMonthZeroNoDaylight", {0, 1, 0, 9, 2, 11, 2, 2, 60}, {2008, 7, 1, 13, 0, 0}, true,
                 {2008, 7, 1, 13, 0, 0}},
    RecorderCase{"UnrepresentableGivesMinusOne", {60}, {2008, 0, 1, 0, 0, 0}, false, {-1, -1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The repeated hour is the displayed hour just before the end time, [end-1h, end). With the end at
// 2:00, 01:30 is flagged while 00:30 and 02:30 are not.
TEST(TimeManagerRules, RepeatedHourIsTheHourBeforeTheEnd)
{
    const TimeManager fixed = managerFor(kFixedUs);
    EXPECT_TRUE(fixed.isRepeatedHour({2008, 11, 2, 1, 30, 0}));
    EXPECT_FALSE(fixed.isRepeatedHour({2008, 11, 2, 2, 30, 0}));
    EXPECT_FALSE(fixed.isRepeatedHour({2008, 11, 2, 0, 30, 0}));
    // End hour 0: the repeated hour carries back into the previous day.
    const TimeManager midnight = managerFor({0, 1, 3, 9, 2, 11, 2, 0, 60});
    EXPECT_TRUE(midnight.isRepeatedHour({2008, 11, 1, 23, 10, 0}));
    // Start month 0 turns daylight off, so no hour repeats.
    EXPECT_FALSE(managerFor({0, 1, 0, 9, 2, 11, 2, 2, 60}).isRepeatedHour({2008, 11, 2, 1, 30, 0}));
    EXPECT_TRUE(managerFor(kWeekdayUs).isRepeatedHour({2008, 11, 2, 1, 0, 0}));
    // In 1970 the weekday lookup fails, so the weekday rule gives no repeated hour that year.
    EXPECT_FALSE(managerFor(kWeekdayUs).isRepeatedHour({1970, 11, 1, 1, 0, 0}));
}

struct WeekdayCase {
    int year, month, n, weekday;
    // nullopt where nthWeekday is expected to reject the inputs.
    std::optional<int> day;
};

TEST(TimeManagerRules, NthWeekday)
{
    // The rejected inputs are years up to 1970, months outside 1..12, n outside 1..5 and weekdays
    // outside 0..6. Week 5 falls back to the last occurrence when the month has only four.
    const WeekdayCase cases[] = {
        {2009, 2, 5, 0, 22},          // four Sundays: week 5 is the fourth
        {2008, 11, 5, 0, 30},         // five Sundays: the fifth
        {2008, 11, 1, 0, 2},
        {2008, 3, 2, 0, 9},
        {2008, 2, 5, 5, 29},          // leap February's fifth Friday
        {1970, 3, 1, 0, std::nullopt},
        {1969, 3, 1, 0, std::nullopt},
        {2008, 0, 1, 0, std::nullopt},
        {2008, 13, 1, 0, std::nullopt},
        {2008, 3, 0, 0, std::nullopt},
        {2008, 3, 6, 0, std::nullopt},
        {2008, 3, 1, 7, std::nullopt},
    };
    // The streamed values name the failing case, since the loop shares one test.
    for (const auto& c : cases)
        EXPECT_EQ(TimeManager::nthWeekday(c.year, c.month, c.n, c.weekday), c.day)
            << c.year << "-" << c.month << " n=" << c.n << " w=" << c.weekday;
}

// The order is 1 when daylight starts before it ends within the year and 0 when the end comes
// first. It is 2 both when start and end coincide (3/9 2:00 twice) and when the weekday lookup
// fails (1970).
TEST(TimeManagerRules, DaylightOrder)
{
    EXPECT_EQ(managerFor(kFixedUs).daylightOrder(2008), 1);
    EXPECT_EQ(managerFor(kSameMonthOrder0).daylightOrder(2008), 0);
    EXPECT_EQ(managerFor({0, 1, 3, 9, 2, 3, 9, 2, 60}).daylightOrder(2008), 2);
    EXPECT_EQ(managerFor(kWeekdayUs).daylightOrder(2008), 1);
    EXPECT_EQ(managerFor(kWeekdayUs).daylightOrder(1970), 2);
}

// The flagged hour of a year, swept at half past every hour: the flag must
// agree with the two readings of toRecorderTime everywhere.
struct RepeatedHourCase {
    const char* name;
    Rule rule;
    int year;
    std::optional<CalendarTime> repeated;  // the one flagged sample, if any
};

void PrintTo(const RepeatedHourCase& c, std::ostream* os) { *os << c.name; }

class TimeManagerRepeatedHour : public ::testing::TestWithParam<RepeatedHourCase> {};

TEST_P(TimeManagerRepeatedHour, FlagAgreesWithTheTwoConversions)
{
    const RepeatedHourCase& c = GetParam();
    const TimeManager manager = managerFor(c.rule);
    std::vector<CalendarTime> flagged;
    // Samples run from 00:30 on Jan 1, stepping 60 minutes until the year changes, so each hour of
    // the year is visited once at half past: 8784 samples in 2008 and 8760 in 2010.
    for (CalendarTime t{c.year, 1, 1, 0, 30, 0}; t.year == c.year; t = t.plusMinutes(60)) {
        const bool repeated = manager.isRepeatedHour(t);
        // The two readings differ exactly when a display time is ambiguous, so this is an
        // independent check on isRepeatedHour.
        const bool readingsDiffer = !(manager.toRecorderTime(t, false) == manager.toRecorderTime(t, true));
        EXPECT_EQ(repeated, readingsDiffer) << ::testing::PrintToString(t);
        if (repeated)
            flagged.push_back(t);
    }
    // ElementsAre demands exactly one flagged sample at the given time, not merely that the time
    // is among those flagged.
    if (c.repeated)
        EXPECT_THAT(flagged, ::testing::ElementsAre(*c.repeated));
    else
        EXPECT_THAT(flagged, ::testing::IsEmpty());
}

// Last Thursday of April and of September at 24:00.
const Rule kHour24{120, 1, 4, 0, 24, 9, 0, 24, 60, 5, 4, 5, 4};

// The last Thursday of September is the 25th in 2008 and the 30th in 2010, so ending at 24:00
// flags 23:30 on those days. In the 2010 case that day is the month's last. Day 31 of September at
// 0:00 flags 23:30 on the 30th. End weekday 7 is out of range, so nothing repeats.
INSTANTIATE_TEST_SUITE_P(TimeManagerCases, TimeManagerRepeatedHour, ::testing::Values(
    RepeatedHourCase{"Hour24End", kHour24, 2008, CalendarTime{2008, 9, 25, 23, 30, 0}},
    RepeatedHourCase{"Hour24EndOnTheMonthsLastDay", kHour24, 2010, CalendarTime{2010, 9, 30, 23, 30, 0}},
    RepeatedHourCase{"Day31Of30DayMonthAtMidnight", {0, 1, 4, 1, 2, 9, 31, 0, 60}, 2008,
                     CalendarTime{2008, 9, 30, 23, 30, 0}},
    // The hour before October 1st 02:00 has no place in the 744-hour index: no repeated hour.
    RepeatedHourCase{"Day31Of30DayMonthAtTwo", {0, 1, 4, 1, 2, 9, 31, 2, 60}, 2008, std::nullopt},
    RepeatedHourCase{"WeekdayLookupFailsIn1970", kWeekdayUs, 1970, std::nullopt},
    RepeatedHourCase{"EndWeekdayOutOfRange", {0, 1, 3, 0, 2, 11, 0, 2, 60, 2, 0, 1, 7}, 2008, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A recorder rule against the system's time-zone database, every hour of
// several years: the shown time, the daylight flag, the conversion back with
// the matching reading of the repeated hour, and which hours repeat.
struct TzDataCase {
    const char* name;
    const char* zone;
    Rule rule;
    int firstYear;
    int lastYear;
};

void PrintTo(const TzDataCase& c, std::ostream* os) { *os << c.name; }

class TimeManagerTzData : public ::testing::TestWithParam<TzDataCase> {};

// For each zone, the recorder rule must agree with the system database at every hour, both on the
// shown time and daylight flag and on the round trip back.
TEST_P(TimeManagerTzData, BothTransitionsMatchTheSystemTimeZoneDatabase)
{
    namespace rtt = vordel::recordertime::testing;
    const TzDataCase& c = GetParam();
    // ASSERT ends the case when the zone is missing, so a bare machine fails loudly instead of
    // comparing against nothing.
    ASSERT_TRUE(rtt::tzDatabaseHas(c.zone)) << c.zone << " is missing: install tzdata";
    const rtt::TzOracle oracle(c.zone);
    const TimeManager manager = managerFor(c.rule);
    int mismatches = 0;
    for (int year = c.firstYear; year <= c.lastYear; ++year) {
        // A shown time counted twice came from two recorder hours, that is the repeated hour. The
        // skipped hour never appears as a key.
        std::map<std::int64_t, int> shownCount;  // local time as seconds -> samples showing it
        const CalendarTime first{year, 1, 1, 0, 0, 0};
        for (CalendarTime base = first; base.year == year; base = base.plusMinutes(60)) {
            // The recorder time's epoch seconds go to the oracle as one instant, so the rule's
            // zone offset has to match the database's standard offset for that zone.
            const auto local = oracle.at(base.secondsFromEpoch());
            const DisplayConversion shown = manager.toDisplayTime(base);
            // The round trip passes the shown daylight flag as the preference, so both copies of
            // the repeated hour must map back to their own recorder hour.
            const bool back = manager.toRecorderTime(shown.time, shown.daylight) == base;
            if (!(shown.time == local.time) || shown.daylight != local.daylight || !back) {
                // All mismatches are counted, but only the first three are reported, which keeps a
                // bad rule from flooding the output.
                if (++mismatches <= 3)
                    ADD_FAILURE() << "recorder " << ::testing::PrintToString(base) << " shows "
                                  << ::testing::PrintToString(shown.time) << (shown.daylight ? " daylight" : "")
                                  << ", the database says " << ::testing::PrintToString(local.time)
                                  << (local.daylight ? " daylight" : "");
            }
            ++shownCount[shown.time.secondsFromEpoch()];
        }
        // Every shown time seen twice must be flagged repeated, and every time seen once must not
        // be.
        for (const auto& [seconds, count] : shownCount) {
            const CalendarTime shown = CalendarTime::atEpochSeconds(seconds);
            if (manager.isRepeatedHour(shown) != (count == 2) && ++mismatches <= 3)
                ADD_FAILURE() << ::testing::PrintToString(shown) << " is shown " << count << " times";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The two southern rules end in April and start later in the year, so they exercise the
// end-before-start order across year boundaries.
INSTANTIATE_TEST_SUITE_P(TimeManagerCases, TimeManagerTzData, ::testing::Values(
    // First Sunday of October 2:00 to first Sunday of April 3:00.
    TzDataCase{"Sydney", "Australia/Sydney", {600, 1, 10, 0, 2, 4, 0, 3, 60, 1, 0, 1, 0}, 2008, 2022},
    // Last Sunday of September 2:00 to first Sunday of April 3:00.
    TzDataCase{"Auckland", "Pacific/Auckland", {720, 1, 9, 0, 2, 4, 0, 3, 60, 5, 0, 1, 0}, 2008, 2022},
    TzDataCase{"NewYork", "America/New_York", {-300, 1, 3, 0, 2, 11, 0, 2, 60, 2, 0, 1, 0}, 2007, 2022}),
    [](const auto& info) { return std::string(info.param.name); });

// A second setRules replaces the zone, enable flag, daylight offset and order together, with
// nothing kept from kFixedUs.
TEST(TimeManagerRules, EndMonthBeforeStartMonthTakesTheWholeRuleSet)
{
    TimeManager manager = managerFor(kFixedUs);
    const Rule southern{-120, 1, 10, 1, 2, 3, 1, 2, 30};  // 10/1 2:00 to 3/1 2:00, 30 minutes
    manager.setRules(*TimeZonePacket::decode(zonePacket(southern)));
    EXPECT_EQ(manager.zoneOffset(), -120);
    EXPECT_TRUE(manager.daylightEnabled());
    EXPECT_EQ(manager.daylightOffset(), 30);
    EXPECT_EQ(manager.daylightOrder(2008), 0);
    // January is summer, July winter.
    EXPECT_EQ(manager.toDisplayTime({2008, 1, 15, 12, 0, 0}).time, (CalendarTime{2008, 1, 15, 10, 30, 0}));
    EXPECT_EQ(manager.toDisplayTime({2008, 7, 1, 12, 0, 0}).time, (CalendarTime{2008, 7, 1, 10, 0, 0}));
}

TEST(TimeManagerRules, ShortPacketDoesNotDecode)
{
    auto bytes = zonePacket(kFixedUs);
    // One byte short of TimeZonePacket::kSize is enough to fail decoding.
    bytes.resize(TimeZonePacket::kSize - 1);
    EXPECT_FALSE(TimeZonePacket::decode(bytes).has_value());
}

TEST(TimeManagerRules, SecondsSince1970)
{
    // The valid range runs from the epoch to 2038-01-19 03:14:07 (2147483647). One second later,
    // any earlier time, or an impossible date such as Feb 30 gives -1.
    EXPECT_EQ(TimeManager::secondsSince1970({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(TimeManager::secondsSince1970({2000, 2, 29, 0, 0, 0}), 951782400);
    EXPECT_EQ(TimeManager::secondsSince1970({2038, 1, 19, 3, 14, 7}), 2147483647);
    EXPECT_EQ(TimeManager::secondsSince1970({2038, 1, 19, 3, 14, 8}), -1);
    EXPECT_EQ(TimeManager::secondsSince1970({1969, 12, 31, 23, 59, 59}), -1);
    EXPECT_EQ(TimeManager::secondsSince1970({2008, 2, 30, 0, 0, 0}), -1);
    EXPECT_EQ(TimeManager::dateTimeOf(951782400), (CalendarTime{2000, 2, 29, 0, 0, 0}));
    EXPECT_EQ(TimeManager::dateTimeOf(2147483647), (CalendarTime{2038, 1, 19, 3, 14, 7}));
    // dateTimeOf still accepts -1 as a real instant, so -1 from secondsSince1970 must be treated
    // as an error before it is converted back.
    EXPECT_EQ(TimeManager::dateTimeOf(-1), (CalendarTime{1969, 12, 31, 23, 59, 59}));
    // Weekday 4 for 1970-01-01 matches the 0-is-Sunday numbering used in the rules.
    EXPECT_EQ((CalendarTime{1970, 1, 1, 0, 0, 0}.weekday()), 4);
}

// The reader converts one time while the writer swaps between two rule sets 2000 times. A: 12:00 +
// 120 = 14:00. B: 12:00 + 30 = 12:30. A torn read would give 14:30 (B's zone with A's daylight) or
// 12:00 (A's zone without daylight), and either counts as mixed.
TEST(TimeManagerShared, ReaderSeesOnlyWholeRuleSets)
{
    // A: zone 0 with 120 minutes of daylight in July; B: zone 30 without daylight.
    const Rule a{0, 1, 6, 1, 0, 8, 1, 0, 120};
    const Rule b{30, 0, 6, 1, 0, 8, 1, 0, 0};
    const auto packetA = *TimeZonePacket::decode(zonePacket(a));
    const auto packetB = *TimeZonePacket::decode(zonePacket(b));
    SharedTimeManager shared;
    shared.setRules(packetA);
    const CalendarTime t{2008, 7, 1, 12, 0, 0};
    const CalendarTime fromA{2008, 7, 1, 14, 0, 0};
    const CalendarTime fromB{2008, 7, 1, 12, 30, 0};

    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (!done.load()) {
            const CalendarTime shown = shared.toDisplayTime(t).time;
            if (!(shown == fromA) && !(shown == fromB))
                ++mixed;
        }
    });
    for (int i = 0; i < 2000; ++i)
        shared.setRules(i % 2 == 0 ? packetB : packetA);
    done.store(true);
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(shared.toDisplayTime(t).time, fromA);
}

} // namespace
} // namespace viewer
