#include "viewer/session/SharedTimeManager.h"
#include "viewer/session/TimeManager.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace viewer {
namespace {

struct Rule {
    int zone = 0;
    int enabled = 0;
    int startMonth = 0, startDay = 0, startHour = 0;
    int endMonth = 0, endDay = 0, endHour = 0;
    int offset = 0;
    int startWeek = 0, startWeekday = 0, endWeek = 0, endWeekday = 0;
};

// The recorder's time-zone packet with the rule at its byte offsets.
std::vector<std::uint8_t> zonePacket(const Rule& r)
{
    vordel::ByteWriter out(32);
    out.u32(0, 1)
        .u8(8, r.startMonth).u8(9, r.startDay).u8(10, r.startHour)
        .u8(11, r.endMonth).u8(12, r.endDay).u8(13, r.endHour)
        .u8(14, r.enabled).u8(15, r.offset).i32(16, r.zone)
        .u8(20, r.startWeek).u8(21, r.startWeekday).u8(22, r.endWeek).u8(23, r.endWeekday);
    return out.take();
}

TimeManager managerFor(const Rule& rule)
{
    const auto packet = TimeZonePacket::decode(zonePacket(rule));
    EXPECT_TRUE(packet.has_value());
    TimeManager manager;
    manager.setRules(*packet);
    return manager;
}

const Rule kFixedUs{0, 1, 3, 9, 2, 11, 2, 2, 60};                 // 3/9 2:00 to 11/2 2:00
const Rule kWeekdayUs{0, 1, 3, 0, 2, 11, 0, 2, 60, 2, 0, 1, 0};    // 2nd Sunday of March to 1st of November
const Rule kSameMonthOrder0{0, 1, 3, 20, 0, 3, 5, 0, 60};          // end (3/5) before start (3/20)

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

TEST(TimeManagerRules, RepeatedHourIsTheHourBeforeTheEnd)
{
    const TimeManager fixed = managerFor(kFixedUs);
    EXPECT_TRUE(fixed.isRepeatedHour({2008, 11, 2, 1, 30, 0}));
    EXPECT_FALSE(fixed.isRepeatedHour({2008, 11, 2, 2, 30, 0}));
    EXPECT_FALSE(fixed.isRepeatedHour({2008, 11, 2, 0, 30, 0}));
    // End hour 0: the repeated hour carries back into the previous day.
    const TimeManager midnight = managerFor({0, 1, 3, 9, 2, 11, 2, 0, 60});
    EXPECT_TRUE(midnight.isRepeatedHour({2008, 11, 1, 23, 10, 0}));
    EXPECT_FALSE(managerFor({0, 1, 0, 9, 2, 11, 2, 2, 60}).isRepeatedHour({2008, 11, 2, 1, 30, 0}));
    EXPECT_TRUE(managerFor(kWeekdayUs).isRepeatedHour({2008, 11, 2, 1, 0, 0}));
    EXPECT_FALSE(managerFor(kWeekdayUs).isRepeatedHour({1970, 11, 1, 1, 0, 0}));
}

struct WeekdayCase {
    int year, month, n, weekday;
    std::optional<int> day;
};

TEST(TimeManagerRules, NthWeekday)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(TimeManager::nthWeekday(c.year, c.month, c.n, c.weekday), c.day)
            << c.year << "-" << c.month << " n=" << c.n << " w=" << c.weekday;
}

TEST(TimeManagerRules, DaylightOrder)
{
    EXPECT_EQ(managerFor(kFixedUs).daylightOrder(2008), 1);
    EXPECT_EQ(managerFor(kSameMonthOrder0).daylightOrder(2008), 0);
    EXPECT_EQ(managerFor({0, 1, 3, 9, 2, 3, 9, 2, 60}).daylightOrder(2008), 2);
    EXPECT_EQ(managerFor(kWeekdayUs).daylightOrder(2008), 1);
    EXPECT_EQ(managerFor(kWeekdayUs).daylightOrder(1970), 2);
}

TEST(TimeManagerRules, EndBeforeStartMonthKeepsRuleButTakesZone)
{
    TimeManager manager = managerFor(kFixedUs);
    const Rule backwards{-120, 0, 10, 1, 2, 3, 1, 2, 30};
    manager.setRules(*TimeZonePacket::decode(zonePacket(backwards)));
    EXPECT_EQ(manager.zoneOffset(), -120);
    EXPECT_FALSE(manager.daylightEnabled());
    EXPECT_EQ(manager.daylightOffset(), 60);
    // Enabling again shows the old rule is still there.
    manager.setRules(*TimeZonePacket::decode(zonePacket({0, 1, 10, 1, 2, 3, 1, 2, 30})));
    EXPECT_EQ(manager.toDisplayTime({2008, 7, 1, 12, 0, 0}).time, (CalendarTime{2008, 7, 1, 13, 0, 0}));
}

TEST(TimeManagerRules, ShortPacketDoesNotDecode)
{
    auto bytes = zonePacket(kFixedUs);
    bytes.resize(TimeZonePacket::kSize - 1);
    EXPECT_FALSE(TimeZonePacket::decode(bytes).has_value());
}

TEST(TimeManagerRules, SecondsSince1970)
{
    EXPECT_EQ(TimeManager::secondsSince1970({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(TimeManager::secondsSince1970({2000, 2, 29, 0, 0, 0}), 951782400);
    EXPECT_EQ(TimeManager::secondsSince1970({2038, 1, 19, 3, 14, 7}), 2147483647);
    EXPECT_EQ(TimeManager::secondsSince1970({2038, 1, 19, 3, 14, 8}), -1);
    EXPECT_EQ(TimeManager::secondsSince1970({1969, 12, 31, 23, 59, 59}), -1);
    EXPECT_EQ(TimeManager::secondsSince1970({2008, 2, 30, 0, 0, 0}), -1);
    EXPECT_EQ(TimeManager::dateTimeOf(951782400), (CalendarTime{2000, 2, 29, 0, 0, 0}));
    EXPECT_EQ(TimeManager::dateTimeOf(2147483647), (CalendarTime{2038, 1, 19, 3, 14, 7}));
    EXPECT_EQ(TimeManager::dateTimeOf(-1), (CalendarTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ((CalendarTime{1970, 1, 1, 0, 0, 0}.weekday()), 4);
}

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
