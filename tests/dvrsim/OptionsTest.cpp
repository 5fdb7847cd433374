/*
 * Tests parseOptions, which turns an argument list into a variant holding SimulatorOptions,
 * OptionsError or OptionsHelp. parsedOk reports an error as a non-fatal failure and returns
 * default options, so the expectations that follow still run and show which fields differ. The
 * cases cover the defaults, each option reaching its field, a table of command lines that must be
 * refused, the priority of help, and turning daylight saving off.
 */
#include "dvrsim/SimulatorOptions.h"

#include <gtest/gtest.h>

namespace dvrsim {
namespace {

SimulatorOptions parsedOk(const std::vector<std::string>& args)
{
    const auto result = parseOptions(args);
    if (const auto* error = std::get_if<OptionsError>(&result))
        ADD_FAILURE() << error->message;
    const auto* options = std::get_if<SimulatorOptions>(&result);
    // A help result gives neither an error nor options, so it also falls back to the defaults.
    return options ? *options : SimulatorOptions{};
}

TEST(DvrsimOptions, DefaultsDescribeANewNtscRecorder)
{
    const SimulatorOptions o = parsedOk({});
    // Without arguments, the recorder listens on loopback port 50000 with 16 NTSC channels, keeps
    // no state folder and refuses no logins.
    EXPECT_EQ(o.port, 50000);
    EXPECT_EQ(o.bindAddress, "127.0.0.1");
    EXPECT_EQ(o.channels, 16u);
    EXPECT_FALSE(o.pal);
    EXPECT_FALSE(o.stateDir);
    EXPECT_FALSE(o.refuseLoginCode);
}

TEST(DvrsimOptions, EveryOptionReachesItsField)
{
    // Both "--name value" and "--name=value" forms are accepted, and --menu-section-bytes may be
    // repeated, each use adding a section:size pair.
    const SimulatorOptions o = parsedOk({"--port", "0", "--bind", "::1", "--state", "/tmp/x", "--channels", "8",
                                         "--type", "3", "--pal", "--capability", "0", "--version=7",
                                         "--zone-minutes", "-300", "--dst", "M3.2.0/2,M11.1.0/2",
                                         "--refuse-login", "6", "--silent-after", "1.5", "--drop-after", "2",
                                         "--malformed-after", "0", "--reject-applies", "--fps", "10",
                                         "--bitrate", "512", "--vga640", "--keylock-at", "5", "--alarm-channel",
                                         "3", "--mic-wav", "/tmp/m.wav", "--recorded-from", "2008-05-01T00:00:00",
                                         "--recorded-to", "2008-06-01T12:00:00", "--list-chunk", "50",
                                         "--record-chunk", "20", "--withhold-menu-ready", "--menu-section-bytes",
                                         "4:100", "--menu-section-bytes=13:441", "--drop-in-menu", "3"});
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.bindAddress, "::1");
    EXPECT_EQ(o.stateDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.channels, 8u);
    EXPECT_EQ(o.recorderType, 3);
    EXPECT_TRUE(o.pal);
    EXPECT_EQ(o.capability, 0);
    EXPECT_EQ(o.version, 7u);
    EXPECT_EQ(o.zoneMinutes, -300);
    // The rule "M3.2.0/2,M11.1.0/2" starts in month 3.
    ASSERT_TRUE(o.dstRule);
    EXPECT_EQ(o.dstRule->start.month, 3);
    EXPECT_EQ(o.refuseLoginCode, 6u);
    // Durations are given in seconds and may be fractional: 1.5 becomes 1500 ms, and 0 is allowed.
    EXPECT_EQ(o.silentAfter, std::chrono::milliseconds(1500));
    EXPECT_EQ(o.dropAfter, std::chrono::milliseconds(2000));
    EXPECT_EQ(o.malformedAfter, std::chrono::milliseconds(0));
    EXPECT_TRUE(o.rejectApplies);
    EXPECT_EQ(o.frameRate, 10u);
    EXPECT_EQ(o.bitRateKbps, 512u);
    EXPECT_TRUE(o.vga640);
    EXPECT_EQ(o.keyLockAtSec, 5);
    EXPECT_EQ(o.alarmChannel, 3);
    EXPECT_EQ(o.micWav, std::filesystem::path("/tmp/m.wav"));
    ASSERT_TRUE(o.recordedFirst && o.recordedLast);
    // "2008-06-01T12:00:00" gives day 1 and hour 12.
    EXPECT_EQ(o.recordedLast->day, 1);
    EXPECT_EQ(o.recordedLast->hour, 12);
    EXPECT_EQ(o.listChunkRecords, 50u);
    EXPECT_EQ(o.recordChunkRecords, 20u);
    EXPECT_TRUE(o.withholdMenuReady);
    // The pairs 4:100 and 13:441 land in a map keyed by section number.
    EXPECT_EQ(o.menuSectionBytes, (std::map<std::uint32_t, std::size_t>{{4, 100}, {13, 441}}));
    EXPECT_EQ(o.dropInMenuAfter, 3u);
}

class DvrsimOptionsRejected : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DvrsimOptionsRejected, BadCommandLinesAreErrors)
{
    EXPECT_TRUE(std::holds_alternative<OptionsError>(parseOptions(GetParam())));
}

// Refused inputs include a channel count of 5, port 70000, an option left without its value, type
// 6, refuse code 1, a negative or non-numeric duration, an unreadable DST rule, zone index 85, an
// unknown option, a byte count that is missing or not a number, the impossible date 30 February,
// and a recorded range that ends before it starts.
INSTANTIATE_TEST_SUITE_P(
    Table, DvrsimOptionsRejected,
    ::testing::Values(std::vector<std::string>{"--channels", "5"}, std::vector<std::string>{"--port", "70000"},
                      std::vector<std::string>{"--port"}, std::vector<std::string>{"--type", "6"},
                      std::vector<std::string>{"--refuse-login", "1"}, std::vector<std::string>{"--silent-after", "-1"},
                      std::vector<std::string>{"--silent-after", "soon"}, std::vector<std::string>{"--dst", "summer"},
                      std::vector<std::string>{"--zone-index", "85"}, std::vector<std::string>{"--frobnicate"},
                      std::vector<std::string>{"--menu-section-bytes", "4"},
                      std::vector<std::string>{"--menu-section-bytes", "4:x"},
                      std::vector<std::string>{"--recorded-from", "2008-02-30T00:00:00"},
                      std::vector<std::string>{"--recorded-from", "2009-01-01T00:00:00", "--recorded-to",
                                               "2008-01-01T00:00:00"}));

TEST(DvrsimOptions, HelpWinsAndDstCanBeTurnedOff)
{
    // --help wins even after other valid options.
    EXPECT_TRUE(std::holds_alternative<OptionsHelp>(parseOptions({"--channels", "4", "--help"})));
    // A later "--dst off" cancels an earlier rule: the flag is set and no rule is kept.
    const SimulatorOptions o = parsedOk({"--dst", "M3.2.0/2,M11.1.0/2", "--dst", "off"});
    EXPECT_TRUE(o.dstOff);
    EXPECT_FALSE(o.dstRule);
    // The usage text lists the options, --refuse-login among them.
    EXPECT_NE(optionsUsage().find("--refuse-login"), std::string::npos);
}

} // namespace
} // namespace dvrsim
