#include "remotesetup/datetime/TimeZoneTable.h"
#include "remotesetup/datetime/TzDatabaseCheck.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"

#include <gtest/gtest.h>

namespace vordel::remotesetup {
namespace {

namespace rt = recordertime;
namespace rtt = recordertime::testing;

constexpr std::size_t kEastern = 15;
constexpr std::size_t kParis = 34;
constexpr std::size_t kCairo = 38;
constexpr std::size_t kTokyo = 72;
constexpr std::size_t kSydney = 76;

// A zone whose daylight saving starts and ends at the same moment.
const TimeZoneRow kStartIsEnd{"start equals end", 60,
                              rt::DaylightRule{{3, 5, 0, 0, 2}, {3, 5, 0, 0, 2}}, "Europe/Paris"};

// The page's two conversions for one zone and instant: base time to shown
// time, and the shown time back (where it does not name the instant twice or never).
struct ConversionCase {
    const char* name;
    const TimeZoneRow* row;
    bool daylightSaving;
    rt::CalendarTime base;
    rt::CalendarTime shown;
    bool backToBase;  // false for the repeated hour's daylight reading
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class DateTimeConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DateTimeConversion, ShowsAndReadsBackTheRecordersTime)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(TimeZoneTable::shownTime(*c.row, c.daylightSaving, c.base), c.shown);
    if (c.backToBase) {
        EXPECT_EQ(TimeZoneTable::baseTime(*c.row, c.daylightSaving, c.shown), c.base);
    }
}

const TimeZoneRow* row(std::size_t index) { return TimeZoneTable::row(index); }

INSTANTIATE_TEST_SUITE_P(Zones, DateTimeConversion, ::testing::Values(
    // Eastern 2024: second Sunday of March (10th) and first of November (3rd), 2:00.
    ConversionCase{"NorthernLastStandardMinute", row(kEastern), true, {2024, 3, 10, 6, 59, 0}, {2024, 3, 10, 1, 59, 0}, true},
    ConversionCase{"NorthernStart", row(kEastern), true, {2024, 3, 10, 7, 0, 0}, {2024, 3, 10, 3, 0, 0}, true},
    ConversionCase{"NorthernRepeatedHourAsDaylight", row(kEastern), true, {2024, 11, 3, 5, 30, 0}, {2024, 11, 3, 1, 30, 0}, false},
    ConversionCase{"NorthernRepeatedHourAsStandard", row(kEastern), true, {2024, 11, 3, 6, 30, 0}, {2024, 11, 3, 1, 30, 0}, true},
    ConversionCase{"NorthernDaylightOff", row(kEastern), false, {2024, 7, 1, 12, 0, 0}, {2024, 7, 1, 7, 0, 0}, true},
    // Sydney 2024: daylight saving ends on April 7th 3:00 and starts on October 6th 2:00.
    ConversionCase{"SouthernEndDaylight", row(kSydney), true, {2024, 4, 6, 15, 30, 0}, {2024, 4, 7, 2, 30, 0}, false},
    ConversionCase{"SouthernEndStandard", row(kSydney), true, {2024, 4, 6, 16, 30, 0}, {2024, 4, 7, 2, 30, 0}, true},
    ConversionCase{"SouthernLastStandardMinute", row(kSydney), true, {2024, 10, 5, 15, 59, 0}, {2024, 10, 6, 1, 59, 0}, true},
    ConversionCase{"SouthernStart", row(kSydney), true, {2024, 10, 5, 16, 0, 0}, {2024, 10, 6, 3, 0, 0}, true},
    ConversionCase{"SouthernJanuaryIsSummer", row(kSydney), true, {2024, 1, 15, 0, 0, 0}, {2024, 1, 15, 11, 0, 0}, true},
    ConversionCase{"SouthernJulyIsWinter", row(kSydney), true, {2024, 7, 15, 0, 0, 0}, {2024, 7, 15, 10, 0, 0}, true},
    // Paris: the last Sunday of October 2024 is its fourth (27th), of March its fifth (31st).
    ConversionCase{"Week5OfFourSundays", row(kParis), true, {2024, 10, 27, 0, 59, 0}, {2024, 10, 27, 2, 59, 0}, false},
    ConversionCase{"Week5OfFourSundaysAfter", row(kParis), true, {2024, 10, 27, 1, 0, 0}, {2024, 10, 27, 2, 0, 0}, true},
    ConversionCase{"Week5OfFiveSundays", row(kParis), true, {2024, 3, 31, 1, 0, 0}, {2024, 3, 31, 3, 0, 0}, true},
    // Cairo: the last Thursday of April 2024 (25th) at 24:00, midnight of the 26th.
    ConversionCase{"Hour24Before", row(kCairo), true, {2024, 4, 25, 21, 59, 0}, {2024, 4, 25, 23, 59, 0}, true},
    ConversionCase{"Hour24Start", row(kCairo), true, {2024, 4, 25, 22, 0, 0}, {2024, 4, 26, 1, 0, 0}, true},
    ConversionCase{"StartEqualsEnd", &kStartIsEnd, true, {2024, 7, 1, 12, 0, 0}, {2024, 7, 1, 13, 0, 0}, true},
    ConversionCase{"NoRule", row(kTokyo), true, {2024, 7, 1, 12, 0, 0}, {2024, 7, 1, 21, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeConversion, FirstDaylightHourTypedReadsAsDaylight)
{
    // 2:30 does not exist on the start day; the page reads it as daylight time.
    EXPECT_EQ(TimeZoneTable::baseTime(*row(kEastern), true, {2024, 3, 10, 2, 30, 0}),
              (rt::CalendarTime{2024, 3, 10, 6, 30, 0}));
}

// The table's rows against the system's time-zone database, year by year.
struct DatabaseCase {
    std::size_t index;
    int firstYear;
    int lastYear;
    int differingHours;  // in each of those years
};

void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << "zone " << c.index; }

class TimeZoneTableDatabase : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(TimeZoneTableDatabase, DiffersByTheExpectedHours)
{
    const DatabaseCase& c = GetParam();
    const TimeZoneRow& zoneRow = *row(c.index);
    ASSERT_TRUE(rtt::tzDatabaseHas(std::string(zoneRow.tzDatabaseName))) << zoneRow.tzDatabaseName << ": install tzdata";
    const auto zone = rt::TzDatabaseZone::load(zoneRow.tzDatabaseName);
    ASSERT_TRUE(zone.has_value());
    for (int year = c.firstYear; year <= c.lastYear; ++year)
        EXPECT_EQ(TzDatabaseCheck::differingHours(zoneRow, year, *zone), c.differingHours)
            << zoneRow.name << " in " << year;
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeZoneTableDatabase, ::testing::Values(
    DatabaseCase{4, 2008, 2040, 0},    // Pacific Time
    DatabaseCase{15, 2008, 2040, 0},   // Eastern Time
    DatabaseCase{30, 2008, 2040, 0},   // London
    DatabaseCase{34, 2008, 2040, 0},   // Paris
    DatabaseCase{40, 2008, 2040, 0},   // Athens
    DatabaseCase{75, 2008, 2040, 0},   // Adelaide: a southern rule
    DatabaseCase{76, 2008, 2040, 0},   // Sydney
    DatabaseCase{72, 2008, 2040, 0},   // Tokyo: no rule on either side
    DatabaseCase{39, 2008, 2040, 1},   // Helsinki: the rule ends at 3:00, an hour before the database
    DatabaseCase{83, 2024, 2024, 168}, // Auckland: starts the first Sunday of October, the database a week earlier
    DatabaseCase{5, 2024, 2024, 840}), // Tijuana: April to October, the database March to November
    [](const auto& info) { return std::to_string(info.param.index); });

TEST(TzDatabaseCheck, NoteNamesTheZoneTheYearAndTheHours)
{
    TzDatabaseCheck check;
    EXPECT_EQ(check.noteFor(*row(83), 2024),
              "This recorder's rule for Pacific/Auckland differs from the local time database in 2024: 168 hours");
    EXPECT_EQ(check.noteFor(*row(39), 2025),
              "This recorder's rule for Europe/Helsinki differs from the local time database in 2025: 1 hour");
    EXPECT_EQ(check.noteFor(*row(kSydney), 2024), "");
    // Asked twice, loaded once.
    int loads = 0;
    TzDatabaseCheck counting([&](std::string_view name) {
        ++loads;
        return rt::TzDatabaseZone::load(name);
    });
    EXPECT_EQ(counting.noteFor(*row(83), 2024), counting.noteFor(*row(83), 2024));
    counting.noteFor(*row(83), 2025);
    EXPECT_EQ(loads, 1);
}

TEST(TzDatabaseCheck, SaysNothingWithoutTheZone)
{
    TzDatabaseCheck check([](std::string_view) { return std::optional<rt::TzDatabaseZone>(); });
    EXPECT_EQ(check.noteFor(*row(83), 2024), "");
}

TEST(TimeZoneTable, RowsTheRecorderMayStore)
{
    EXPECT_EQ(TimeZoneTable::rows().size(), 85u);
    EXPECT_EQ(TimeZoneTable::row(85), nullptr);
    EXPECT_EQ(TimeZoneTable::indexForBias(600), 76u);
    EXPECT_EQ(TimeZoneTable::indexForBias(601), std::nullopt);
}

} // namespace
} // namespace vordel::remotesetup
