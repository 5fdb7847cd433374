/*
 * Compares the UTC offsets from TzDatabaseZone and PosixTzRule with the C library's reading of the
 * same zone or rule text. It also checks that malformed rule texts, damaged TZif files and unsafe
 * zone names are refused. The tzif helper builds TZif files by hand with two types. These test
 * version-1 reading, the footer rule that later versions use past the last transition, and each
 * kind of damage.
 */
#include "common/recordertime/PosixTzRule.h"
#include "common/recordertime/TzDatabaseZone.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vordel::recordertime {
namespace {

namespace rtt = testing;

constexpr std::int64_t kHour = 3600;

// Seconds since 1970 of the given UTC hour, computed through CalendarTime.
std::int64_t utc(int year, int month, int day, int hour = 0)
{
    return CalendarTime{year, month, day, hour, 0, 0}.secondsFromEpoch();
}

// Counts the instants (every 7 h 13 min from 1975 to 2065) where `offset`
// disagrees with the C library's reading of TZ `tz`.
template <typename OffsetAt>
int disagreementsWithCLibrary(const std::string& tz, OffsetAt offset)
{
    // The oracle sets TZ while this function runs and restores the old value when it returns.
    // offset(t) is called a second time only to print a disagreement.
    const rtt::TzOracle oracle(tz);
    int disagreements = 0;
    // A step of 26,580 s does not divide a day, so the sampled time of day shifts from one step to
    // the next. About 107,000 instants are checked.
    for (std::int64_t t = utc(1975, 1, 1); t < utc(2065, 1, 1); t += 7 * kHour + 13 * 60) {
        const long expected = oracle.at(t).utcOffsetSeconds;
        if (offset(t) != expected && ++disagreements <= 3)
            ADD_FAILURE() << tz << " at " << ::testing::PrintToString(CalendarTime::atEpochSeconds(t)) << " UTC: "
                          << offset(t) << " s, the C library says " << expected << " s";
    }
    return disagreements;
}

class TzDatabaseZoneFile : public ::testing::TestWithParam<const char*> {};

TEST_P(TzDatabaseZoneFile, OffsetsMatchTheCLibrary)
{
    const std::string name = GetParam();
    // The zone file must exist under /usr/share/zoneinfo. Without tzdata installed, the test fails
    // rather than being skipped.
    ASSERT_TRUE(rtt::tzDatabaseHas(name)) << name << " is missing: install tzdata";
    const auto zone = TzDatabaseZone::load(name);
    ASSERT_TRUE(zone.has_value()) << name;
    EXPECT_EQ(disagreementsWithCLibrary(name, [&](std::int64_t t) { return zone->utcOffsetAt(t); }), 0);
}

// Southern and northern rules, half- and quarter-hour zones, a negative
// daylight saving (Dublin), zones that dropped or changed their rules.
INSTANTIATE_TEST_SUITE_P(Zones, TzDatabaseZoneFile,
                         ::testing::Values("Australia/Sydney", "Pacific/Auckland", "America/New_York", "Europe/London",
                                           "Europe/Dublin", "America/Santiago", "America/St_Johns", "Asia/Kathmandu",
                                           "Asia/Tehran", "America/Sao_Paulo", "Pacific/Chatham", "Antarctica/Troll",
                                           "Europe/Moscow", "UTC"));

class PosixTzRuleText : public ::testing::TestWithParam<const char*> {};

TEST_P(PosixTzRuleText, OffsetsMatchTheCLibrary)
{
    // The same text is parsed here and set as TZ for the C library, so both sides read one rule.
    const auto rule = PosixTzRule::parse(GetParam());
    ASSERT_TRUE(rule.has_value()) << GetParam();
    EXPECT_EQ(disagreementsWithCLibrary(GetParam(), [&](std::int64_t t) { return rule->utcOffsetAt(t); }), 0);
}

// The cases cover angle-bracket names with signs and minute offsets, and negative transition
// times. J days, which skip February 29, sit beside zero-based days, which count it. Also covered
// are a transition hour of 25 and fixed zones with no daylight part.
INSTANTIATE_TEST_SUITE_P(Rules, PosixTzRuleText,
                         ::testing::Values("EST5EDT,M3.2.0,M11.1.0", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                                           "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", "IST-1GMT0,M10.5.0,M3.5.0/1",
                                           "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "XXX3YYY,J60/2,J300/2",
                                           "XXX3YYY,59/2,299/2", "XXX-3YYY-4:30,J1/0,J365/25", "JST-9",
                                           "<-0330>3:30"));

TEST(PosixTzRuleParse, RefusesMalformedText)
{
    // Refused texts include names shorter than three letters, a missing offset, and a daylight
    // name without rules. Also refused: month 0 or 13, week 6, weekday 7, J0, day 366, a single
    // rule, a trailing comma, and hour 168. So are unclosed or empty bracket names, minute 60 and
    // a non-numeric time.
    for (const char* text : {"", "AB3", "EST", "EST5EDT", "EST5X", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                             "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,M0.2.0,M11.1.0", "EST5EDT,J0,J300", "EST5EDT,366,300",
                             "EST5EDT,M3.2.0", "EST5EDT,M3.2.0,M11.1.0,", "EST5EDT,M3.2.0/168,M11.1.0", "<+03",
                             "<>3", "EST5:60", "EST5EDT,M3.2.0,M11.1.0/x"})
        EXPECT_FALSE(PosixTzRule::parse(text).has_value()) << '"' << text << '"';
}

// A TZif file built by hand: one standard and one daylight type, the given
// transitions alternating from daylight, and an optional footer.
std::vector<std::uint8_t> tzif(char version, const std::vector<std::int64_t>& transitions, const std::string& footer)
{
    std::vector<std::uint8_t> out;
    // Writes v big-endian, most significant byte first, as TZif stores its integers.
    auto u32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    auto block = [&](int timeSize) {
        const std::string magic = "TZif";
        out.insert(out.end(), magic.begin(), magic.end());
        out.push_back(static_cast<std::uint8_t>(version));
        out.insert(out.end(), 15, 0);
        // The six header counts, in TZif order: UT indicators, standard indicators, leap seconds,
        // transitions, types and abbreviation bytes.
        for (std::uint32_t count : {0u, 0u, 0u, static_cast<std::uint32_t>(transitions.size()), 2u, 8u})
            u32(count);
        for (const std::int64_t t : transitions) {
            // The 8-byte block of version 2 and later stores the high 32 bits of each time first.
            if (timeSize == 8)
                u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(t) >> 32));
            u32(static_cast<std::uint32_t>(t));
        }
        // Transition i gets type 1, daylight, for even i and type 0, standard, for odd i.
        for (std::size_t i = 0; i < transitions.size(); ++i)
            out.push_back(i % 2 == 0 ? 1 : 0);
        u32(static_cast<std::uint32_t>(-5 * 3600));  // type 0: standard, UT-5
        out.push_back(0);
        out.push_back(0);
        u32(static_cast<std::uint32_t>(-4 * 3600));  // type 1: daylight, UT-4
        out.push_back(1);
        out.push_back(4);
        const char names[8] = {'E', 'S', 'T', 0, 'E', 'D', 'T', 0};
        out.insert(out.end(), names, names + 8);
    };
    // The 32-bit block always comes first. A version byte below '2' yields only this block, while
    // later versions add the 64-bit block and the footer between newlines.
    block(4);
    if (version >= '2') {
        block(8);
        out.push_back('\n');
        out.insert(out.end(), footer.begin(), footer.end());
        out.push_back('\n');
    }
    return out;
}

TEST(TzDatabaseZoneParse, ReadsVersionOneAndTheFooterOfLaterVersions)
{
    const std::vector<std::int64_t> transitions{utc(2000, 4, 2, 7), utc(2000, 10, 29, 6)};
    const auto v1 = TzDatabaseZone::parse(tzif(0, transitions, ""));
    ASSERT_TRUE(v1.has_value());
    EXPECT_EQ(v1->utcOffsetAt(utc(1999, 7, 1)), -5 * 3600);  // before the first: type 0
    // At the exact second of the first transition its type already holds. One hour before the
    // second transition, the time is still daylight.
    EXPECT_EQ(v1->utcOffsetAt(utc(2000, 4, 2, 7)), -4 * 3600);
    EXPECT_EQ(v1->utcOffsetAt(utc(2000, 10, 29, 5)), -4 * 3600);
    EXPECT_EQ(v1->utcOffsetAt(utc(2001, 7, 1)), -5 * 3600);  // no footer: the last type stays
    const auto v2 = TzDatabaseZone::parse(tzif('2', transitions, "EST5EDT,M3.2.0,M11.1.0"));
    ASSERT_TRUE(v2.has_value());
    // Between the two transitions, the table gives the offset, not the footer.
    EXPECT_EQ(v2->utcOffsetAt(utc(2000, 7, 1)), -4 * 3600);
    EXPECT_EQ(v2->utcOffsetAt(utc(2001, 7, 1)), -4 * 3600);  // past the last transition: the footer
    EXPECT_EQ(v2->utcOffsetAt(utc(2001, 12, 1)), -5 * 3600);
}

TEST(TzDatabaseZoneParse, RefusesMalformedFiles)
{
    const std::vector<std::int64_t> transitions{utc(2000, 4, 2, 7), utc(2000, 10, 29, 6)};
    const auto good = tzif('2', transitions, "EST5EDT,M3.2.0,M11.1.0");
    ASSERT_TRUE(TzDatabaseZone::parse(good).has_value());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // These 44 bytes are the first header alone: magic, version, 15 reserved bytes and six 4-byte
    // counts.
    cases.push_back({"header only", {good.begin(), good.begin() + 44}});
    // The last cut drops only the closing newline of the footer.
    for (const std::size_t cut : {std::size_t{60}, std::size_t{90}, good.size() - 1})
        cases.push_back({"truncated", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}});
    auto badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"bad magic", badMagic});
    auto noTypes = good;
    noTypes[20 + 16 + 3] = 0;  // typecnt of the first header
    cases.push_back({"no local time types", noTypes});
    // Each case differs from a good file in one respect. Here 2001 is listed before 2000.
    cases.push_back({"unsorted transitions", tzif('2', {utc(2001, 1, 1), utc(2000, 1, 1)}, "")});
    cases.push_back({"footer not a rule", tzif('2', transitions, "EST5EDT")});
    auto typeIndex = tzif(0, transitions, "");
    // 44 + 2 * 4 skips the header and the two 4-byte transition times of the version-1 block.
    typeIndex[44 + 2 * 4] = 2;  // first transition's type, one past the last
    cases.push_back({"type index out of range", typeIndex});
    for (const Case& c : cases)
        EXPECT_FALSE(TzDatabaseZone::parse(c.bytes).has_value()) << c.what;
}

TEST(TzDatabaseZoneLoad, TakesOnlyPlainNamesUnderTheDirectory)
{
    // Absolute paths, names with . or .. parts, the empty name and an absent zone are all refused.
    // Only a plain name that exists is read.
    for (const char* name : {"", "/etc/passwd", "../zoneinfo/UTC", "Europe/../UTC", "./UTC", "No/Such_Zone"})
        EXPECT_FALSE(TzDatabaseZone::load(name).has_value()) << '"' << name << '"';
    EXPECT_TRUE(TzDatabaseZone::load("UTC").has_value());
}

} // namespace
} // namespace vordel::recordertime
