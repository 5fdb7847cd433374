#include "common/recordertime/ZoneRules.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"

#include <gtest/gtest.h>

namespace vordel::recordertime {
namespace {

ZoneRules fixedRule(int zone, RuleEdge start, RuleEdge end)
{
    return ZoneRules(zone, true, DaylightRule{start, end}, 60);
}

// Fixed dates 3/9 2:00 to 11/2 2:00.
const ZoneRules kFixedUs = fixedRule(0, {3, 0, 0, 9, 2}, {11, 0, 0, 2, 2});
// 3/31 0:00 to 4/1 0:00: one day apart with 744-hour months, equal with 720-hour months.
const ZoneRules kMonthBoundary = fixedRule(0, {3, 0, 0, 31, 0}, {4, 0, 0, 1, 0});

// One shown time read back by the viewer (both ways of reading the repeated
// hour) and by the setup page.
struct BackCase {
    const char* name;
    ZoneRules rules;
    CalendarTime shown;
    CalendarTime viewerAsStandard;
    CalendarTime viewerAsDaylight;
    CalendarTime setupPage;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class ZoneRulesBackReading : public ::testing::TestWithParam<BackCase> {};

TEST_P(ZoneRulesBackReading, ViewerAndSetupPageReadTheEdgesTheirOwnWay)
{
    const BackCase& c = GetParam();
    EXPECT_EQ(c.rules.toBaseTime(c.shown, kViewerBackReading, RepeatedHour::AsStandard), c.viewerAsStandard);
    EXPECT_EQ(c.rules.toBaseTime(c.shown, kViewerBackReading, RepeatedHour::AsDaylight), c.viewerAsDaylight);
    EXPECT_EQ(c.rules.toBaseTime(c.shown, kSetupPageBackReading, RepeatedHour::AsStandard), c.setupPage);
}

INSTANTIATE_TEST_SUITE_P(ZoneRulesCases, ZoneRulesBackReading, ::testing::Values(
    BackCase{"FirstDaylightHour", kFixedUs, {2008, 3, 9, 2, 30, 0}, {2008, 3, 9, 2, 30, 0}, {2008, 3, 9, 2, 30, 0},
             {2008, 3, 9, 1, 30, 0}},
    BackCase{"RepeatedHour", kFixedUs, {2008, 11, 2, 1, 30, 0}, {2008, 11, 2, 1, 30, 0}, {2008, 11, 2, 0, 30, 0},
             {2008, 11, 2, 1, 30, 0}},
    BackCase{"Summer", kFixedUs, {2008, 7, 1, 13, 0, 0}, {2008, 7, 1, 12, 0, 0}, {2008, 7, 1, 12, 0, 0},
             {2008, 7, 1, 12, 0, 0}},
    BackCase{"Winter", kFixedUs, {2008, 12, 1, 13, 0, 0}, {2008, 12, 1, 13, 0, 0}, {2008, 12, 1, 13, 0, 0},
             {2008, 12, 1, 13, 0, 0}},
    // The page orders start and end with 720-hour months: here they are equal, so no daylight saving.
    BackCase{"OrderWith720HourMonths", kMonthBoundary, {2008, 3, 31, 12, 0, 0}, {2008, 3, 31, 11, 0, 0},
             {2008, 3, 31, 11, 0, 0}, {2008, 3, 31, 12, 0, 0}},
    BackCase{"Unrepresentable", kFixedUs, {2008, 2, 30, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1},
             {-1, -1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneRulesOrder, MonthLengthOfTheOrderIsTheOnlyDifference)
{
    EXPECT_EQ(kMonthBoundary.daylightOrder(2008, OrderMonthHours::Calendar), 1);
    EXPECT_EQ(kMonthBoundary.daylightOrder(2008, OrderMonthHours::SetupPage), 2);
    // The forward conversion orders with 744-hour months for both.
    EXPECT_EQ(kMonthBoundary.toDisplayTime({2008, 3, 31, 12, 0, 0}).time, (CalendarTime{2008, 3, 31, 13, 0, 0}));
    // A southern rule ends before it starts whatever the month length.
    const ZoneRules southern = ZoneRules(600, true, DaylightRule{{10, 1, 0, 0, 2}, {4, 1, 0, 0, 3}}, 60);
    EXPECT_EQ(southern.daylightOrder(2024, OrderMonthHours::Calendar), 0);
    EXPECT_EQ(southern.daylightOrder(2024, OrderMonthHours::SetupPage), 0);
    EXPECT_EQ(southern.toDisplayTime({2024, 1, 15, 0, 0, 0}).time, (CalendarTime{2024, 1, 15, 11, 0, 0}));
    EXPECT_EQ(southern.toDisplayTime({2024, 7, 15, 0, 0, 0}).time, (CalendarTime{2024, 7, 15, 10, 0, 0}));
}

} // namespace
} // namespace vordel::recordertime
