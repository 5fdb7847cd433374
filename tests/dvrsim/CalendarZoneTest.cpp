/*
 * Checks the simulator's calendar and time-zone pieces. These are date arithmetic and validity,
 * DST rule text parsing and printing, the zone table's lookups by index and by bias, and the byte
 * offsets of the encoded time-zone packet that the viewer decodes. Parsed rules must survive a
 * print and reparse, and the packet test pins each field to its offset.
 */
#include "common/ByteWriter.h"
#include "dvrsim/CalendarMath.h"
#include "dvrsim/DstRule.h"
#include "dvrsim/RecorderPackets.h"
#include "dvrsim/ZoneTable.h"

#include <gtest/gtest.h>

#include <ostream>

namespace dvrsim {
namespace {

// Omitted time fields default to zero; each value is narrowed to the DvrTime field's width.
vordel::DvrTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(mo);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(h);
    t.minute = static_cast<std::uint8_t>(mi);
    t.second = static_cast<std::uint8_t>(s);
    return t;
}

TEST(DvrsimCalendar, SecondsRoundTripAcrossLeapDaysAndYears)
{
    // Covers the epoch, the last second of a leap day, 2000 (a leap century) and 2100 (not a leap
    // year).
    for (const auto& t : {at(1970, 1, 1), at(2008, 2, 29, 23, 59, 59), at(2000, 12, 31, 12), at(2100, 3, 1, 1, 2, 3)})
        EXPECT_EQ(calendar::fromSeconds(calendar::toSeconds(t)), t);
    EXPECT_EQ(calendar::toSeconds(at(1970, 1, 2)), 86400);
    // 2008 is a leap year, so February 28 to March 1 is two days.
    EXPECT_EQ(calendar::toSeconds(at(2008, 3, 1)) - calendar::toSeconds(at(2008, 2, 28)), 2 * 86400);
}

TEST(DvrsimCalendar, ValidityAndWeekdays)
{
    EXPECT_TRUE(calendar::isValid(at(2008, 2, 29)));
    EXPECT_FALSE(calendar::isValid(at(2009, 2, 29)));
    EXPECT_FALSE(calendar::isValid(at(2009, 13, 1)));
    EXPECT_FALSE(calendar::isValid(at(2009, 1, 1, 24)));
    // Weekday numbers start at Sunday = 0, so Thursday is 4 and nthWeekday's 0 means Sunday.
    EXPECT_EQ(calendar::weekday(1970, 1, 1), 4);  // Thursday
    // March 1 2008 was a Saturday, so the Sundays fall on 2 and 9.
    EXPECT_EQ(calendar::nthWeekday(2008, 3, 2, 0), 9);     // second Sunday of March 2008
    EXPECT_EQ(calendar::nthWeekday(2008, 11, 1, 0), 2);
    // Asking for the fifth Sunday of a month with only four gives the last one. February 2009 has
    // Sundays 1, 8, 15 and 22.
    EXPECT_EQ(calendar::nthWeekday(2009, 2, 5, 0), 22);    // four Sundays: the last is the fourth
    EXPECT_EQ(calendar::nthWeekday(2008, 8, 5, 0), 31);    // five Sundays
    // An invalid month yields day 0.
    EXPECT_EQ(calendar::nthWeekday(2008, 13, 1, 0), 0);
}

struct RuleCase {
    const char* text;
    bool valid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.text;
}

class DvrsimDstRuleParse : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DvrsimDstRuleParse, AcceptsOnlyWellFormedRules)
{
    const auto rule = DstRule::parse(GetParam().text);
    EXPECT_EQ(rule.has_value(), GetParam().valid) << GetParam().text;
    if (rule) {
        // A rule accepted by parse must print to text that parses back to an equal rule.
        EXPECT_EQ(DstRule::parse(rule->toString()), rule);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, DvrsimDstRuleParse,
                         ::testing::Values(RuleCase{"M3.2.0/2,M11.1.0/2", true}, RuleCase{"M3.5.0/1,M10.5.0/2,30", true},
                                           RuleCase{"D4.1/3,D10.1/4", true}, RuleCase{"M4.5.4/24,M9.5.4/24", true},
                                           RuleCase{"M3.2.0/2,D11.1/2", false}, RuleCase{"M13.2.0/2,M11.1.0/2", false},
                                           RuleCase{"M3.6.0/2,M11.1.0/2", false}, RuleCase{"M3.2.7/2,M11.1.0/2", false},
                                           RuleCase{"M3.2.0/25,M11.1.0/2", false}, RuleCase{"M3.2.0,M11.1.0/2", false},
                                           RuleCase{"M3.2.0/2", false}, RuleCase{"M3.2.0/2,M11.1.0/2,0", false},
                                           RuleCase{"", false}, RuleCase{"D2.32/1,D3.1/1", false}));

TEST(DvrsimZoneTable, RowsCarryBiasAndRule)
{
    const auto eastern = zoneEntry(15);
    ASSERT_TRUE(eastern && eastern->rule);
    EXPECT_EQ(eastern->biasMinutes, -300);
    // Index 15's edges match the rule text M3.2.0/2,M11.1.0/2 used elsewhere in these tests.
    EXPECT_EQ(eastern->rule->start, (DstEdge{3, 2, 0, 0, 2}));
    EXPECT_EQ(eastern->rule->end, (DstEdge{11, 1, 0, 0, 2}));
    const auto baghdad = zoneEntry(47);
    ASSERT_TRUE(baghdad && baghdad->rule);
    // Index 47 uses date edges, not weekday edges.
    EXPECT_FALSE(baghdad->rule->weekdayRule());
    EXPECT_EQ(baghdad->rule->end, (DstEdge{10, 0, 0, 1, 4}));
    // Index 72 exists without a daylight rule, and 85 lies outside the table.
    EXPECT_FALSE(zoneEntry(72)->rule.has_value());
    EXPECT_FALSE(zoneEntry(85).has_value());
    // The same bias picks a different row depending on daylight saving, and a bias with no row
    // falls back to the default index.
    EXPECT_EQ(zoneIndexForBias(-300, true), 15);
    EXPECT_EQ(zoneIndexForBias(-300, false), 16);
    EXPECT_EQ(zoneIndexForBias(17, false), kDefaultZoneIndex);
}

TEST(DvrsimTimeZonePacket, FieldsSitAtTheOffsetsTheViewerReads)
{
    TimeZoneSetting zone;
    zone.zoneMinutes = -300;
    zone.dstEnabled = true;
    // End hour 3 differs from the start hour 2, so the two hour bytes can be told apart.
    zone.rule = DstRule{{3, 2, 0, 0, 2}, {11, 1, 0, 0, 3}, 60};
    const auto bytes = packets::encodeTimeZone(zone);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[8], 3);    // start month
    EXPECT_EQ(bytes[10], 2);   // start hour
    EXPECT_EQ(bytes[11], 11);  // end month
    EXPECT_EQ(bytes[13], 3);   // end hour
    EXPECT_EQ(bytes[14], 1);   // daylight saving on
    EXPECT_EQ(bytes[15], 60);
    // The zone is stored as a u32 read back as signed: -300 survives in two's complement.
    EXPECT_EQ(static_cast<std::int32_t>(vordel::getU32(bytes.data() + 16)), -300);
    EXPECT_EQ(bytes[20], 2);   // start week
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(bytes[22], 1);   // end week

    // Without daylight saving and without a rule, the flag and the rule's month bytes are written
    // as zero.
    const auto plain = packets::encodeTimeZone(TimeZoneSetting{60, false, std::nullopt});
    EXPECT_EQ(plain[14], 0);
    EXPECT_EQ(plain[8], 0);
    EXPECT_EQ(vordel::getU32(plain.data() + 16), 60u);
}

} // namespace
} // namespace dvrsim
