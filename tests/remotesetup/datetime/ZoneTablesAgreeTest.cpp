#include "dvrsim/ZoneTable.h"
#include "remotesetup/datetime/TimeZoneTable.h"

#include <gtest/gtest.h>

namespace vordel::remotesetup {
namespace {

// The simulator keeps its own zone table so that it catches the client's
// faults; both tables must give every row the same bias and rule.
TEST(ZoneTables, SimulatorAndSetupPageAgreeRowByRow)
{
    ASSERT_EQ(dvrsim::kZoneCount, TimeZoneTable::kZoneCount);
    for (std::size_t i = 0; i < TimeZoneTable::kZoneCount; ++i) {
        const auto simulator = dvrsim::zoneEntry(i);
        const TimeZoneRow* page = TimeZoneTable::row(i);
        ASSERT_TRUE(simulator && page) << "row " << i;
        EXPECT_EQ(simulator->biasMinutes, page->biasMinutes) << page->name;
        ASSERT_EQ(simulator->rule.has_value(), page->rule.has_value()) << page->name;
        if (page->rule) {
            EXPECT_EQ(simulator->rule->daylightRule(), *page->rule) << page->name;
            EXPECT_EQ(simulator->rule->offsetMinutes, TimeZoneTable::kDaylightShiftMinutes) << page->name;
        }
    }
}

} // namespace
} // namespace vordel::remotesetup
