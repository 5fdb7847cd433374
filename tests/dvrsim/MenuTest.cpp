/*
 * Tests the recorder menu: default sections for each profile, range checks by menuSectionError
 * with and without the copy the recorder already holds, the mapping from apply codes to sections,
 * camera titles read from channel entries, and MenuStore persistence in menu.bin. Validation cases
 * start from the default bytes of a section and apply small edits built by setByte, setU16 and
 * setU32; an empty error string means the bytes are accepted.
 */
#include "common/ByteWriter.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/MenuRules.h"
#include "dvrsim/MenuStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

namespace dvrsim {
namespace {

using namespace menu;

TEST(DvrsimMenuDefaults, EverySectionHasItsSizeAndIsValid)
{
    // Both video standards and 4, 8 and 16 channels are covered, and every default must pass
    // validation against the profile it was built for.
    for (const bool pal : {false, true}) {
        for (const std::uint32_t channels : {4u, 8u, 16u}) {
            MenuProfile profile;
            profile.pal = pal;
            profile.channels = channels;
            const SectionMap sections = defaultMenuSections(profile);
            ASSERT_EQ(sections.size(), kSectionOrder.size());
            for (std::uint32_t number : kSectionOrder) {
                ASSERT_TRUE(sections.count(number)) << number;
                // Each default section has exactly the size sectionSize reports for its number.
                EXPECT_EQ(sections.at(number).size(), *sectionSize(number)) << number;
                EXPECT_EQ(menuSectionError(number, sections.at(number), profile), "") << number;
            }
        }
    }
}

// change edits the default section bytes in place before they are checked.
struct MenuCase {
    const char* name;
    std::uint32_t section;
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool valid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimMenuValidation : public ::testing::TestWithParam<MenuCase> {};

TEST_P(DvrsimMenuValidation, RangeChecks)
{
    const MenuCase& c = GetParam();
    MenuProfile profile;
    // Eight PAL channels: channel entries past the eighth and record groups the profile does not
    // use are carried without checks.
    profile.channels = 8;
    profile.pal = true;
    auto bytes = defaultMenuSections(profile).at(c.section);
    c.change(bytes);
    const std::string error = menuSectionError(c.section, bytes, profile);
    EXPECT_EQ(error.empty(), c.valid) << error;
}

auto setByte(std::size_t at, std::uint8_t value)
{
    // The lambda captures its offset and value by copy, so a table row can run long after the
    // helper has returned.
    return [=](std::vector<std::uint8_t>& b) { b[at] = value; };
}

auto setU16(std::size_t at, std::uint16_t value)
{
    return [=](std::vector<std::uint8_t>& b) { vordel::putU16(b.data() + at, value); };
}

auto setU32(std::size_t at, std::uint32_t value)
{
    return [=](std::vector<std::uint8_t>& b) { vordel::putU32(b.data() + at, value); };
}

// Byte offsets of the eighth and ninth channel entries, indices 7 and 8; under an 8-channel
// profile the ninth is not checked.
constexpr std::size_t kEntry7 = 7 * kChannelEntrySize;
constexpr std::size_t kEntry8 = 8 * kChannelEntrySize;

// Within each channel entry, dwell time at 88 runs 1 to 99, alarm duration at 107 runs 5 to 99,
// input type at 106 goes up to 2 and the live flag at 30 up to 1, while title bytes are free.
// Record quality at byte 2 refuses 1 and takes 4, and a PAL rate of 30 is refused. Holiday dates
// follow leap years, and a month of 0 ends the list, so a later month 13 is never read. Passwords
// are up to ten digits with no gap. The menu time-out takes 180 but not 120, the zone index goes
// up to 84, audio levels run from -116 to 54, and a size off by one byte is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DvrsimMenuValidation,
    ::testing::Values(
        MenuCase{"DwellLow", kChannelSetup, setByte(88, 0), false},
        MenuCase{"DwellHigh", kChannelSetup, setByte(88, 99), true},
        MenuCase{"DwellAbove", kChannelSetup, setByte(kEntry7 + 88, 100), false},
        MenuCase{"AbsentCameraCarried", kChannelSetup, setByte(kEntry8 + 88, 0), true},
        MenuCase{"AlarmDurationLow", kChannelSetup, setByte(107, 4), false},
        MenuCase{"AlarmDurationLowest", kChannelSetup, setByte(107, 5), true},
        MenuCase{"AlarmDurationHighest", kChannelSetup, setByte(kEntry7 + 107, 99), true},
        MenuCase{"AlarmDurationAbove", kChannelSetup, setByte(kEntry7 + 107, 100), false},
        MenuCase{"DwellLowest", kChannelSetup, setByte(kEntry7 + 88, 1), true},
        MenuCase{"InputTypeDisable", kChannelSetup, setByte(106, 2), true},
        MenuCase{"InputTypeBad", kChannelSetup, setByte(106, 3), false},
        MenuCase{"LiveFlagBad", kChannelSetup, setByte(30, 2), false},
        MenuCase{"TitleFree", kChannelSetup, setByte(5, 'Z'), true},
        MenuCase{"OverwriteOff", kOverwrite, setU32(0, 0), true},
        MenuCase{"OverwriteBad", kOverwrite, setU32(0, 2), false},
        MenuCase{"QualityLow", kRecordConfig, setByte(2, 1), false},
        MenuCase{"QualityHighest", kRecordConfig, setByte(2, 4), true},
        MenuCase{"RatePalList", kRecordConfig, setByte(kRecordGroupSize + 3, 25), true},
        MenuCase{"RateNtscOnPal", kRecordConfig, setByte(3, 30), false},
        MenuCase{"RateOfAbsentGroup", kRecordConfig, setByte(3 * kRecordGroupSize + 3, 30), true},
        MenuCase{"ScheduleAll", kSchedule, setByte(1 + 24 * 6 + 23, 7), true},
        MenuCase{"ScheduleCode8", kSchedule, setByte(1, 8), true},
        MenuCase{"ScheduleCode255OfTheLastCamera", kSchedule, setByte(7 * kScheduleEntrySize + 168, 255), true},
        MenuCase{"HolidayLeapDay", kHoliday, [](auto& b) { setU16(1, 2008)(b); b[3] = 2; b[4] = 29; }, true},
        MenuCase{"HolidayNoLeapDay", kHoliday, [](auto& b) { setU16(1, 2009)(b); b[3] = 2; b[4] = 29; }, false},
        MenuCase{"HolidayMonth13", kHoliday, setByte(3, 13), false},
        MenuCase{"HolidayAfterEndNotRead", kHoliday, [](auto& b) { b[kHolidayEntrySize + 3] = 0; b[2 * kHolidayEntrySize + 3] = 13; }, true},
        MenuCase{"PasswordTenDigits", kUsers, [](auto& b) { for (int i = 0; i < 10; ++i) b[14 + i] = '9'; }, true},
        MenuCase{"PasswordLetter", kUsers, setByte(14, 'a'), false},
        MenuCase{"PasswordGap", kUsers, [](auto& b) { b[14] = '1'; b[15] = 0; b[16] = '2'; }, false},
        MenuCase{"SerialBaud", kSerial, setByte(1, 5), false},
        MenuCase{"Sequence0", kSystem, setByte(18, 0), false},
        MenuCase{"EventUpdate99", kSystem, setByte(21, 99), true},
        MenuCase{"Timeout180", kSystem, setU16(30, 180), true},
        MenuCase{"Timeout120", kSystem, setU16(30, 120), false},
        MenuCase{"BuzzerBad", kSystem, setByte(25, 2), false},
        MenuCase{"ZoneIndex84", kDateTime, setByte(5, 84), true},
        MenuCase{"ZoneIndex85", kDateTime, setByte(5, 85), false},
        MenuCase{"BiasFar", kDateTime, setU32(1, 900), false},
        MenuCase{"DstFlagBad", kDateTime, setByte(6, 2), false},
        MenuCase{"LevelLowest", kAudio, setByte(1, static_cast<std::uint8_t>(-116)), true},
        MenuCase{"LevelTooLow", kAudio, setByte(1, static_cast<std::uint8_t>(-117)), false},
        MenuCase{"LevelHighest", kAudio, setByte(17, 54), true},
        MenuCase{"LevelTooHigh", kAudio, setByte(9, 55), false},
        MenuCase{"MuteMaskHigh", kAudio, setU32(21, 0x100), false},
        MenuCase{"WrongSize", kAudio, [](auto& b) { b.push_back(0); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With six channels, entries 0 to 5 are checked and entry 6 is carried unchecked, which shows the
// check follows profile.channels rather than a fixed count.
TEST(DvrsimMenuValidation, ARecorderOfSixCamerasChecksItsSixEntries)
{
    MenuProfile profile;
    profile.channels = 6;
    auto bytes = defaultMenuSections(profile).at(kChannelSetup);
    bytes[6 * kChannelEntrySize + 107] = 0;  // camera 7: not the recorder's, carried
    EXPECT_EQ(menuSectionError(kChannelSetup, bytes, profile), "");
    bytes[5 * kChannelEntrySize + 88] = 0;  // camera 6: its dwell time is checked
    EXPECT_NE(menuSectionError(kChannelSetup, bytes, profile), "");
}

// A value the recorder already holds may come back unchanged where a recorder
// can keep what no write may set (quality, menu time-out); nowhere else.
struct StoredCase {
    const char* name;
    std::uint32_t section;
    std::function<void(std::vector<std::uint8_t>&)> store;  // what the recorder holds
    std::function<void(std::vector<std::uint8_t>&)> write;  // what the write changes on top of it
    bool valid;
};

void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimMenuStoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(DvrsimMenuStoredValues, AHeldValueMayComeBack)
{
    const StoredCase& c = GetParam();
    MenuProfile profile;
    profile.channels = 8;
    // The held copy starts from the defaults with store applied, and the written copy is that held
    // copy with write applied on top.
    auto stored = defaultMenuSections(profile).at(c.section);
    c.store(stored);
    auto written = stored;
    c.write(written);
    // The fourth argument is the held copy, which may allow a value that an unheld check would
    // refuse.
    const std::string error = menuSectionError(c.section, written, profile, stored);
    EXPECT_EQ(error.empty(), c.valid) << error;
}

auto noChange()
{
    // Used where only the held or only the written side differs from the defaults.
    return [](std::vector<std::uint8_t>&) {};
}

// A held quality of 7 may stay while other bytes change, or move into the range, but not to
// another out-of-range value, and it is allowed only in the group that holds it. A held in-range
// value cannot move out of range. A rate and a sequence value are refused even when held. A held
// time-out of 120 may stay or drop to 10 but not rise to 150.
INSTANTIATE_TEST_SUITE_P(
    Table, DvrsimMenuStoredValues,
    ::testing::Values(
        StoredCase{"Quality7Kept", kRecordConfig, setByte(2, 7), setByte(3, 15), true},
        StoredCase{"Quality7ToOtherOutOfRange", kRecordConfig, setByte(2, 7), setByte(2, 6), false},
        StoredCase{"Quality7ToHigh", kRecordConfig, setByte(2, 7), setByte(2, 3), true},
        StoredCase{"Quality7OnlyWhereHeld", kRecordConfig, setByte(2, 7), setByte(kRecordGroupSize + 2, 7), false},
        StoredCase{"Quality0Kept", kRecordConfig, setByte(kRecordGroupSize + 2, 0), noChange(), true},
        StoredCase{"InRangeHeldCannotLeave", kRecordConfig, noChange(), setByte(2, 1), false},
        StoredCase{"RateHeldOutOfListRefused", kRecordConfig, setByte(3, 8), noChange(), false},
        StoredCase{"Timeout120KeptByABuzzerWrite", kSystem, setU16(30, 120), setByte(24, 0), true},
        StoredCase{"Timeout120To10", kSystem, setU16(30, 120), setU16(30, 10), true},
        StoredCase{"Timeout120To150", kSystem, setU16(30, 120), setU16(30, 150), false},
        StoredCase{"HeldSequence0StillRefused", kSystem, setByte(18, 0), noChange(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DvrsimMenuLayout, ApplyCodesNameTheirSections)
{
    // Apply codes 2, 20 and 21 all map to the channel setup section.
    for (std::uint32_t code : {2u, 20u, 21u})
        EXPECT_EQ(sectionsForApplyCode(code), std::vector<std::uint32_t>{kChannelSetup});
    for (std::uint32_t code : {3u, 4u, 5u, 13u, 15u, 17u, 18u, 19u})
        EXPECT_EQ(sectionsForApplyCode(code), std::vector<std::uint32_t>{code});
    EXPECT_TRUE(sectionsForApplyCode(1).empty());
    EXPECT_TRUE(sectionsForApplyCode(99).empty());
    // Number 1 has no section size, so it is not a section, which is why apply code 1 maps to
    // nothing.
    EXPECT_FALSE(sectionSize(1));
}

TEST(DvrsimMenuTitles, TitlesComeFromTheChannelEntries)
{
    MenuProfile profile;
    auto section = defaultMenuSections(profile).at(kChannelSetup);
    const char gate[] = "GATE NORTH";
    // sizeof counts the terminating zero, so the title ends cleanly inside the second channel
    // entry, whose text starts at offset 2.
    std::copy(gate, gate + sizeof gate, section.begin() + kChannelEntrySize + 2);
    const auto titles = cameraTitlesOf(section, 4);
    ASSERT_EQ(titles.size(), 4u);
    // Entries left at their defaults give titles of the form "CAMERA n".
    EXPECT_EQ(titles[0], "CAMERA 1");
    EXPECT_EQ(titles[1], "GATE NORTH");
}

class DvrsimMenuStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pid and the test name give each test its own folder, cleared before use and removed
        // afterwards.
        m_dir = std::filesystem::temp_directory_path()
            / ("dvrsim-menu-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Sections for a default-constructed profile.
    SectionMap defaults() const { return defaultMenuSections(MenuProfile{}); }

    std::filesystem::path m_dir;
};

TEST_F(DvrsimMenuStore, CommittedSectionSurvivesANewStore)
{
    auto system = defaults().at(kSystem);
    system[18] = 42;
    {
        MenuStore store(defaults(), m_dir);
        // Nothing is on disk yet, so the section comes from the defaults.
        EXPECT_FALSE(store.loadedFromFile(kSystem));
        ASSERT_TRUE(store.commit(kSystem, system));
    }
    MenuStore again(defaults(), m_dir);
    EXPECT_TRUE(again.loadedFromFile(kSystem));
    // A second store on the same folder reads the committed bytes back, while sections that were
    // never committed keep their defaults.
    EXPECT_EQ(again.section(kSystem), system);
    EXPECT_EQ(again.section(kAudio), defaults().at(kAudio));
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "menu.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DvrsimMenuStore, WrongSizeOrNumberIsRefused)
{
    MenuStore store(defaults(), m_dir);
    // 127 bytes is the wrong size for the system section, and 99 is not a section number; both
    // commits fail, change nothing and create no file.
    EXPECT_FALSE(store.commit(kSystem, std::vector<std::uint8_t>(127, 0)));
    EXPECT_FALSE(store.commit(99, std::vector<std::uint8_t>(4, 0)));
    EXPECT_EQ(store.section(kSystem), defaults().at(kSystem));
    EXPECT_FALSE(store.section(99));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "menu.bin"));
}

// The file joins encoded records: a serial record of the wrong size is placed first, and the audio
// record is placed last and then cut by five bytes.
TEST_F(DvrsimMenuStore, DamagedFileKeepsWhatIsWhole)
{
    auto overwrite = std::vector<std::uint8_t>{0, 0, 0, 0};
    SectionMap kept;
    kept[kOverwrite] = overwrite;
    kept[kAudio] = std::vector<std::uint8_t>(34, 1);
    std::string file = MenuStore::encode(kept);
    file.resize(file.size() - 5);  // the audio record is cut short
    file.insert(0, MenuStore::encode({{kSerial, std::vector<std::uint8_t>(9, 0)}}));  // wrong size: skipped
    {
        std::ofstream out(m_dir / "menu.bin", std::ios::binary);
        out << file;
    }
    MenuStore store(defaults(), m_dir);
    // Reading goes past the wrong-size record, keeps the whole overwrite record, and falls back to
    // the defaults for the cut and the skipped sections.
    EXPECT_EQ(store.section(kOverwrite), overwrite);
    EXPECT_EQ(store.section(kAudio), defaults().at(kAudio));
    EXPECT_EQ(store.section(kSerial), defaults().at(kSerial));
}

TEST(DvrsimMenuStoreMemory, WithoutAFolderNothingIsWritten)
{
    // With no folder, commit still succeeds and updates the section in memory.
    MenuStore store(defaultMenuSections(MenuProfile{}), std::nullopt);
    EXPECT_TRUE(store.commit(kOverwrite, std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(store.section(kOverwrite), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

} // namespace
} // namespace dvrsim
