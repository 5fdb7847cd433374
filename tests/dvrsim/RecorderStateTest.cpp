/*
 * Checks how a Recorder settles its time zone and recorded range at creation: from a zone table
 * row, from a date and time section kept in a state folder, or from an explicitly given bias. A
 * malformed state file makes creation fail with the file name in the error. Each zone test works
 * in a temporary folder named after the process id, cleared before and after it.
 */
#include "common/ByteWriter.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/ZoneTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace dvrsim {
namespace {

class DvrsimRecorderZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("dvrsim-zone-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::unique_ptr<Recorder> make(SimulatorOptions options)
    {
        std::string error;
        auto recorder = Recorder::create(options, m_media, error);
        // EXPECT rather than ASSERT, so a failed create still returns null to the caller.
        EXPECT_TRUE(recorder) << error;
        return recorder;
    }

    NullMedia m_media;
    std::filesystem::path m_dir;
};

TEST_F(DvrsimRecorderZone, ZoneTableRowGivesBiasRuleAndDateTimeSection)
{
    SimulatorOptions options;
    // Row 15 of the zone table supplies the bias, DST use and rule; the date and time section
    // stores the bias at offset 1, the row index at 5 and the DST flag at 6.
    options.zoneIndex = 15;
    const auto recorder = make(options);
    const TimeZoneSetting zone = recorder->timeZone();
    EXPECT_EQ(zone.zoneMinutes, -300);
    EXPECT_TRUE(zone.dstEnabled);
    EXPECT_EQ(zone.rule, zoneEntry(15)->rule);
    const auto section = *recorder->menu().section(menu::kDateTime);
    EXPECT_EQ(static_cast<std::int32_t>(vordel::getU32(section.data() + 1)), -300);
    EXPECT_EQ(section[5], 15);
    EXPECT_EQ(section[6], 1);

    options.dstOff = true;
    EXPECT_FALSE(make(options)->timeZone().dstEnabled);
}

TEST_F(DvrsimRecorderZone, KeptSectionDecidesUnlessAZoneIsGiven)
{
    SimulatorOptions options;
    options.stateDir = m_dir;
    {
        const auto first = make(options);
        EXPECT_EQ(first->timeZone(), (TimeZoneSetting{0, false, std::nullopt}));
        auto section = *first->menu().section(menu::kDateTime);
        vordel::putU32(section.data() + 1, 60);
        section[5] = 34;  // Brussels
        section[6] = 1;
        // commit keeps the section in the state folder, so the next recorder made with the same
        // folder reads it back.
        ASSERT_TRUE(first->menu().commit(menu::kDateTime, section));
    }
    const auto kept = make(options);
    EXPECT_EQ(kept->timeZone().zoneMinutes, 60);
    EXPECT_TRUE(kept->timeZone().dstEnabled);
    EXPECT_EQ(kept->timeZone().rule, zoneEntry(34)->rule);

    // A given bias overrides the kept section, turns DST off and rewrites the section with the row
    // that zoneIndexForBias picks.
    options.zoneMinutes = -300;
    const auto given = make(options);
    EXPECT_EQ(given->timeZone(), (TimeZoneSetting{-300, false, std::nullopt}));
    const auto rewritten = *given->menu().section(menu::kDateTime);
    EXPECT_EQ(static_cast<std::int32_t>(vordel::getU32(rewritten.data() + 1)), -300);
    EXPECT_EQ(rewritten[5], zoneIndexForBias(-300, false));
    EXPECT_EQ(rewritten[6], 0);
}

TEST_F(DvrsimRecorderZone, UnusableStateFolderIsAnError)
{
    std::filesystem::create_directories(m_dir);
    {
        std::ofstream out(m_dir / "accounts.conf");
        out << "no good\n";
    }
    SimulatorOptions options;
    options.stateDir = m_dir;
    std::string error;
    EXPECT_FALSE(Recorder::create(options, m_media, error));
    EXPECT_NE(error.find("accounts.conf"), std::string::npos) << error;
}

TEST(DvrsimRecorderRange, LastDaysFromMidnightOrAFixedRange)
{
    SimulatorOptions options;
    // Two days back from the clock's date gives a first time of midnight on 28 May and a last time
    // equal to the clock; in the braced DvrTime values the last three fields are seconds, minutes
    // and hours.
    options.recordedDays = 2;
    // 2008-05-30 12:34:56 recorder time.
    options.clockSource = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1212150896)); };
    NullMedia media;
    std::string error;
    const auto recorder = Recorder::create(options, media, error);
    ASSERT_TRUE(recorder) << error;
    const auto [first, last] = recorder->recordedRange();
    EXPECT_EQ(first, (vordel::DvrTime{28, 5, 2008, 0, 0, 0, 0}));
    EXPECT_EQ(last, (vordel::DvrTime{30, 5, 2008, 0, 56, 34, 12}));
}

} // namespace
} // namespace dvrsim
