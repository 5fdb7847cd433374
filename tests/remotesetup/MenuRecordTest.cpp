/*
 * Tests the remote-setup menu record: the encodings between shown and stored values, where
 * sections sit in the menu buffers, how each page loads from and stores back into its section, and
 * the session record's limits. Patch pages are loaded from a patterned section, every page byte is
 * inverted, and the page is stored back. The offsets that changed must equal the bytes the page
 * owns for 4, 8 and 16 cameras. Image pages must send loaded bytes as read and every other byte as
 * 0.
 */
#include "remotesetup/menu/AlarmPageData.h"
#include "remotesetup/menu/AudioPageData.h"
#include "remotesetup/menu/BuzzerPageData.h"
#include "remotesetup/menu/CameraPageData.h"
#include "remotesetup/menu/DateTimePageData.h"
#include "remotesetup/menu/EventPopupPageData.h"
#include "remotesetup/menu/HolidayPageData.h"
#include "remotesetup/menu/IntervalPageData.h"
#include "remotesetup/menu/MenuEncoding.h"
#include "remotesetup/menu/MenuInformation.h"
#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/menu/PasswordPageData.h"
#include "remotesetup/menu/RecordConfigPageData.h"
#include "remotesetup/menu/SchedulePageData.h"
#include "remotesetup/menu/SerialSetup.h"
#include "remotesetup/session/SessionRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace vordel::remotesetup;
namespace enc = vordel::remotesetup::encoding;

namespace {

// A section full of recognisable nonzero bytes, so that a byte that should be
// carried and is not shows up.
std::vector<std::uint8_t> patterned(std::size_t size, std::uint8_t seed = 0x31)
{
    std::vector<std::uint8_t> bytes(size);
    // Each value is ((i*7 + seed) % 251) + 1, so it lies in 1..251 and is never 0. With the
    // default seed 0x31, byte 0 is 50 and byte 1 is 57.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(((i * 7 + seed) % 251) + 1);
    return bytes;
}

std::set<std::size_t> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::set<std::size_t> offsets;
    // Compares only up to the shorter length, so bytes past the end of either vector are never
    // reported.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            offsets.insert(i);
    return offsets;
}

// ---- encodings -------------------------------------------------------------

struct LevelCase {
    int shown;
    std::int8_t stored;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << "shown " << c.shown << " stored " << int{c.stored};
}

class MenuRecordLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MenuRecordLevel, ShownAndStoredMatch)
{
    EXPECT_EQ(enc::levelStored(GetParam().shown), GetParam().stored);
    EXPECT_EQ(enc::levelShown(GetParam().stored), GetParam().shown);
}

// The pairs fit stored = shown - 116 over shown 0..170. Shown 0 stores -116, 116 stores 0, and 170
// stores 54.
INSTANTIATE_TEST_SUITE_P(MenuRecordLevels, MenuRecordLevel,
                         ::testing::Values(LevelCase{0, -116}, LevelCase{170, 54}, LevelCase{116, 0},
                                           LevelCase{1, -115}, LevelCase{127, 11}));

TEST(MenuRecordEncoding, LevelsOutsideTheShownRangeAreHeldToIt)
{
    // Shown values are clamped to 0..170 before the offset, so -20 stores like 0 and 400 stores
    // like 170.
    EXPECT_EQ(enc::levelStored(-20), -116);
    EXPECT_EQ(enc::levelStored(400), 54);
    // A stored byte outside the shown range still shows what it means.
    EXPECT_EQ(enc::levelShown(std::int8_t{-128}), -12);
    // No clamp is applied on the way back: 127 + 116 shows as 243.
    EXPECT_EQ(enc::levelShown(std::int8_t{127}), 243);
}

TEST(MenuRecordEncoding, EventUpdateTimeIsInTensOfSeconds)
{
    const struct {
        int seconds;
        std::uint8_t units;
    } cases[] = {{10, 1}, {990, 99}, {980, 98}, {15, 1}, {9, 0}, {5000, 255}, {-10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(enc::updateTimeUnits(c.seconds), c.units) << c.seconds;
    EXPECT_EQ(enc::updateTimeShown(99), 990);
    EXPECT_EQ(enc::updateTimeShown(1), 10);
}

TEST(MenuRecordEncoding, MenuTimeoutListIndexes)
{
    const struct {
        std::uint16_t seconds;
        int index;
    } toIndex[] = {{10, 0}, {30, 1}, {60, 2}, {180, 3}, {300, 4}, {120, 0}, {0, 0}, {65535, 0}};
    for (const auto& c : toIndex)
        EXPECT_EQ(enc::timeoutIndex(c.seconds), c.index) << c.seconds;
    const struct {
        int index;
        std::uint16_t seconds;
    } toSeconds[] = {{0, 10}, {1, 30}, {2, 60}, {3, 180}, {4, 300}, {5, 10}, {-1, 10}};
    for (const auto& c : toSeconds)
        EXPECT_EQ(enc::timeoutSeconds(c.index), c.seconds) << c.index;
    // A stored 120 s shows as "10 SEC" and goes back as 10.
    EXPECT_EQ(enc::timeoutSeconds(enc::timeoutIndex(120)), 10);
}

TEST(MenuRecordEncoding, QualityIndexIsCodeMinusTwo)
{
    // Codes 2..4 map to indexes 0..2, and codes outside that range have no index.
    EXPECT_EQ(enc::qualityIndex(2), 0);
    EXPECT_EQ(enc::qualityIndex(3), 1);
    EXPECT_EQ(enc::qualityIndex(4), 2);
    EXPECT_EQ(enc::qualityIndex(1), std::nullopt);
    EXPECT_EQ(enc::qualityIndex(5), std::nullopt);
    EXPECT_EQ(enc::qualityStored(0, 9), 2);
    EXPECT_EQ(enc::qualityStored(2, 9), 4);
    // Without a list entry the byte read goes back unchanged.
    EXPECT_EQ(enc::qualityStored(std::nullopt, 9), 9);
    // Index 3 has no code, so the byte read (7) is kept.
    EXPECT_EQ(enc::qualityStored(3, 7), 7);
}

struct RateCase {
    std::uint8_t standard;
    std::uint8_t stored;
    int index;
    std::uint8_t writtenBack;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << "standard " << int{c.standard} << " stored " << int{c.stored};
}

class MenuRecordFrameRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(MenuRecordFrameRate, StoredRateShowsAndGoesBack)
{
    const RateCase& c = GetParam();
    const int index = enc::frameRateIndex(c.stored, c.standard);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(enc::frameRateStored(index, c.standard), c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(
    MenuRecordRates, MenuRecordFrameRate,
    ::testing::Values(RateCase{1, 3, 0, 3}, RateCase{1, 5, 1, 5}, RateCase{1, 8, 2, 8}, RateCase{1, 12, 3, 12},
                      RateCase{1, 25, 4, 25}, RateCase{0, 10, 2, 10}, RateCase{0, 15, 3, 15},
                      RateCase{0, 30, 4, 30},
                      // 8 fps on a 30-frame recorder is not listed: shows and writes 3.
                      RateCase{0, 8, 0, 3}, RateCase{1, 30, 0, 3}, RateCase{7, 25, 4, 25}));

TEST(MenuRecordEncoding, RateIndexOutsideTheListStoresFive)
{
    // An index past either end of the list writes 5, whatever the standard.
    EXPECT_EQ(enc::frameRateStored(5, 0), 5);
    EXPECT_EQ(enc::frameRateStored(-1, 1), 5);
    EXPECT_EQ(enc::frameRates(0), (std::array<std::uint8_t, 5>{3, 5, 10, 15, 30}));
    EXPECT_EQ(enc::frameRates(1), (std::array<std::uint8_t, 5>{3, 5, 8, 12, 25}));
}

// ---- sections --------------------------------------------------------------

TEST(MenuRecordSections, SectionsSitInsideTheirBuffersWithoutOverlap)
{
    // The menu must be allocated before buffer() and section() return the storage checked below.
    MenuInformation menu;
    menu.allocate();
    for (const MenuSection& a : kMenuSections) {
        const auto buffer = menu.buffer(a.buffer);
        EXPECT_LE(a.offset + a.size, buffer.size()) << a.number;
        for (const MenuSection& b : kMenuSections) {
            if (a.number != b.number && a.buffer == b.buffer) {
                // Two sections in the same buffer must not share a byte: one must end at or before
                // the other's start.
                EXPECT_TRUE(a.offset + a.size <= b.offset || b.offset + b.size <= a.offset)
                    << a.number << " overlaps " << b.number;
            }
        }
    }
    // These two offsets pin one section in the record buffer and one in the system buffer.
    EXPECT_EQ(menu.section(SECTION_HOLIDAY).data(), menu.buffer(MenuBuffer::Record).data() + 3192);
    EXPECT_EQ(menu.section(SECTION_AUDIO).data(), menu.buffer(MenuBuffer::System).data() + 1052);
    // An unknown section number gives an empty span, not an error.
    EXPECT_TRUE(menu.section(99).empty());
}

TEST(MenuRecordSections, SerialSetupDecodes)
{
    const std::vector<std::uint8_t> bytes{8, 9, 3, 2, 1, 2, 0xAA, 0xBB};
    const auto serial = SerialSetup::decode(bytes);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->marker, 8);
    EXPECT_EQ(serial->baudRate(), 115200u);
    EXPECT_EQ(serial->dataBits(), 8);
    EXPECT_EQ(serial->stopBits, 2);
    EXPECT_EQ(serial->parity, 1);
    EXPECT_EQ(serial->flowControl, 2);
    // Seven bytes are one short of what decode accepts, so it returns nothing.
    EXPECT_FALSE(SerialSetup::decode(std::span(bytes).first(7)));
}

// ---- patch pages: which bytes a write owns ---------------------------------

struct PatchCase {
    const char* name;
    const PageLayout* layout;
    // Must equal the layout's section size. The test asserts this before using it.
    std::size_t sectionSize;
    // The bytes of the section the page may change, for a recorder with N cameras.
    std::function<std::set<std::size_t>(std::uint32_t cameras)> owned;
};

// Builds the owned offsets for a table of fixed-stride entries. For example, perEntry(2, 112, {30,
// 31}) gives {30, 31, 142, 143}.
std::set<std::size_t> perEntry(std::uint32_t entries, std::size_t stride, std::initializer_list<std::size_t> offsets)
{
    std::set<std::size_t> result;
    for (std::uint32_t n = 0; n < entries; ++n)
        for (std::size_t offset : offsets)
            result.insert(stride * n + offset);
    return result;
}

std::set<std::size_t> range(std::size_t first, std::size_t count)
{
    std::set<std::size_t> result;
    for (std::size_t i = 0; i < count; ++i)
        result.insert(first + i);
    return result;
}

// The camera, alarm and popup pages own bytes in each of the first N 112-byte entries. The other
// pages own fixed ranges, and Password covers all ten 44-byte entries whatever the camera count.
const PatchCase kPatchCases[] = {
    {"Camera", &CameraPageData::layout(), 1792, [](std::uint32_t n) { return perEntry(n, 112, {30, 31}); }},
    {"Alarm", &AlarmPageData::layout(), 1792, [](std::uint32_t n) { return perEntry(n, 112, {105, 106, 107}); }},
    {"EventPopup", &EventPopupPageData::layout(), 1792,
     [](std::uint32_t n) { return perEntry(n, 112, {85, 86, 87, 88}); }},
    {"Buzzer", &BuzzerPageData::layout(), 128, [](std::uint32_t) { return range(22, 4); }},
    {"Interval", &IntervalPageData::layout(), 128,
     [](std::uint32_t) {
         auto owned = range(18, 4);
         owned.insert({30, 31});
         return owned;
     }},
    {"DateTime", &DateTimePageData::layout(), 24, [](std::uint32_t) { return range(1, 18); }},
    {"Password", &PasswordPageData::layout(), 440,
     [](std::uint32_t) { return perEntry(10, 44, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23}); }},
    {"Audio", &AudioPageData::layout(), 34, [](std::uint32_t) { return range(1, 28); }},
};

struct PatchRun {
    PatchCase page;
    std::uint32_t cameras;
};

void PrintTo(const PatchRun& run, std::ostream* os)
{
    *os << run.page.name << " with " << run.cameras << " cameras";
}

class MenuRecordPatchPage : public ::testing::TestWithParam<PatchRun> {};

TEST_P(MenuRecordPatchPage, WriteChangesExactlyTheOwnedBytes)
{
    const PatchCase& c = GetParam().page;
    const std::uint32_t cameras = GetParam().cameras;
    ASSERT_EQ(c.layout->sectionSize, c.sectionSize);
    ASSERT_EQ(c.layout->writeMode, WriteMode::Patch);
    ASSERT_TRUE(layoutFits(*c.layout));

    const std::vector<std::uint8_t> original = patterned(c.sectionSize);
    std::vector<std::uint8_t> page(c.layout->pageSize);
    // The section is patterned, so every loaded page byte is nonzero. Inverting it guarantees each
    // stored field differs from the original.
    ASSERT_TRUE(loadPage(*c.layout, original, cameras, page));
    for (auto& byte : page)
        byte = static_cast<std::uint8_t>(~byte);  // every loaded field now differs

    std::vector<std::uint8_t> section = original;
    ASSERT_TRUE(storePage(*c.layout, page, cameras, section));
    // A byte outside the owned set that changed, or an owned byte that stayed put, makes the two
    // sets differ.
    EXPECT_EQ(differences(original, section), c.owned(cameras));

    // Reading the written section gives back the page as it was sent.
    std::vector<std::uint8_t> reread(c.layout->pageSize);
    // This round trip checks that loadPage reads each owned byte from the same offset that
    // storePage writes it to.
    ASSERT_TRUE(loadPage(*c.layout, section, cameras, reread));
    std::vector<std::uint8_t> again = original;
    ASSERT_TRUE(storePage(*c.layout, reread, cameras, again));
    EXPECT_EQ(again, section);
}

// Each patch page runs with 4, 8 and 16 cameras, which gives runs such as "Camera_8" once named
// below.
std::vector<PatchRun> patchRuns()
{
    std::vector<PatchRun> runs;
    for (const PatchCase& c : kPatchCases)
        for (std::uint32_t cameras : {4u, 8u, 16u})
            runs.push_back({c, cameras});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(MenuRecordPatch, MenuRecordPatchPage, ::testing::ValuesIn(patchRuns()),
                         [](const auto& info) {
                             return std::string(info.param.page.name) + "_" + std::to_string(info.param.cameras);
                         });

TEST(MenuRecordPages, FourCameraRecorderTouchesOnlyEntriesZeroToThree)
{
    const std::vector<std::uint8_t> original = patterned(1792);
    CameraPageData camera;
    ASSERT_TRUE(loadPage(CameraPageData::layout(), original, 4, camera.bytes()));
    // Entry 3 is the last one loaded, and its live flag sits at byte 30 of the entry.
    EXPECT_EQ(camera.live(3), original[3 * 112 + 30]);
    EXPECT_EQ(camera.live(4), 0);  // not loaded
    for (std::size_t n = 0; n < 16; ++n) {
        // Clears all 16 slots, but only the 4 loaded cameras may reach the section. Patterned
        // bytes are never 0, so the first four entries must change.
        camera.setLive(n, 0);
        camera.setRecording(n, 0);
    }
    std::vector<std::uint8_t> section = original;
    ASSERT_TRUE(storePage(CameraPageData::layout(), camera.bytes(), 4, section));
    for (std::size_t n = 0; n < 16; ++n) {
        const auto entryBegin = static_cast<std::ptrdiff_t>(n * 112);
        const bool same = std::equal(section.begin() + entryBegin, section.begin() + entryBegin + 112,
                                     original.begin() + entryBegin);
        EXPECT_EQ(same, n >= 4) << "entry " << n;
    }
}

TEST(MenuRecordPages, ChannelCountAboveSixteenNeverGoesBeyondTheTable)
{
    std::vector<std::uint8_t> section = patterned(1792);
    AlarmPageData alarm;
    // A count of 200 must be treated as 16. The round trip leaves the section exactly as
    // patterned, which shows no byte past the table was read or written.
    ASSERT_TRUE(loadPage(AlarmPageData::layout(), section, 200, alarm.bytes()));
    ASSERT_TRUE(storePage(AlarmPageData::layout(), alarm.bytes(), 200, section));
    EXPECT_EQ(section, patterned(1792));
    // The page accessors stop at 16 cameras as well.
    alarm.setRelay(16, 9);
    EXPECT_EQ(alarm.relay(16), 0);
    EXPECT_EQ(alarm.inputType(0), section[106]);
}

TEST(MenuRecordPages, SixteenBitPageSlotsSendTheirLowByte)
{
    std::vector<std::uint8_t> section = patterned(1792);
    AlarmPageData alarm;
    EventPopupPageData popup;
    ASSERT_TRUE(loadPage(AlarmPageData::layout(), section, 16, alarm.bytes()));
    ASSERT_TRUE(loadPage(EventPopupPageData::layout(), section, 16, popup.bytes()));
    EXPECT_EQ(alarm.duration(5), section[5 * 112 + 107]);
    EXPECT_EQ(popup.dwell(15), section[15 * 112 + 88]);
    // Only the low byte 0x63 of 0x0163 is stored. Byte 108, next to it, keeps its patterned value.
    alarm.setDuration(5, 0x0163);
    popup.setDwell(15, 42);
    ASSERT_TRUE(storePage(AlarmPageData::layout(), alarm.bytes(), 16, section));
    ASSERT_TRUE(storePage(EventPopupPageData::layout(), popup.bytes(), 16, section));
    EXPECT_EQ(section[5 * 112 + 107], 0x63);
    EXPECT_EQ(section[5 * 112 + 108], patterned(1792)[5 * 112 + 108]);
    EXPECT_EQ(section[15 * 112 + 88], 42);
}

TEST(MenuRecordPages, AudioLevelsAndMasksLandAtTheirOffsets)
{
    std::vector<std::uint8_t> section = patterned(34);
    AudioPageData audio;
    ASSERT_TRUE(loadPage(AudioPageData::layout(), section, 16, audio.bytes()));
    // Shown levels are converted with levelStored, so 0 goes in as -116, which is byte 0x8C.
    audio.setOutputLevel(0, enc::levelStored(0));
    audio.setOutputLevel(3, enc::levelStored(170));
    audio.setInputLevel(1, enc::levelStored(116));
    audio.setMicLevel(enc::levelStored(10));
    audio.setMicMute(1);
    // The masks are stored little-endian: the input mask 0x80000001 fills bytes 21..24 as 1, 0, 0,
    // 0x80, and the output mask 5 fills bytes 25..28.
    audio.setOutputMuteMask(0x5);
    audio.setInputMuteMask(0x80000001u);
    ASSERT_TRUE(storePage(AudioPageData::layout(), audio.bytes(), 16, section));
    EXPECT_EQ(section[1], 0x8C);  // -116
    EXPECT_EQ(section[4], 54);
    EXPECT_EQ(section[10], 0);
    EXPECT_EQ(section[17], static_cast<std::uint8_t>(-106));
    EXPECT_EQ(section[19], 1);
    EXPECT_EQ((std::vector<std::uint8_t>(section.begin() + 21, section.begin() + 29)),
              (std::vector<std::uint8_t>{1, 0, 0, 0x80, 5, 0, 0, 0}));
    // Bytes 0 and 29 lie outside the page's fields, so they keep their patterned values.
    EXPECT_EQ(section[0], patterned(34)[0]);
    EXPECT_EQ(section[29], patterned(34)[29]);
}

TEST(MenuRecordPages, DateTimeBiasIsSignedAndIntervalTimeoutSixteenBit)
{
    std::vector<std::uint8_t> dateTime = patterned(24);
    DateTimePageData page;
    ASSERT_TRUE(loadPage(DateTimePageData::layout(), dateTime, 16, page.bytes()));
    // -300 is stored as the 32-bit little-endian value 0xFFFFFED4, which gives bytes D4 FE FF FF
    // at offsets 1..4. The zone and daylight saving bytes follow at 5 and 6.
    page.setBiasMinutes(-300);
    page.setZoneIndex(15);
    page.setDaylightSaving(1);
    ASSERT_TRUE(storePage(DateTimePageData::layout(), page.bytes(), 16, dateTime));
    EXPECT_EQ((std::vector<std::uint8_t>(dateTime.begin() + 1, dateTime.begin() + 7)),
              (std::vector<std::uint8_t>{0xD4, 0xFE, 0xFF, 0xFF, 15, 1}));

    std::vector<std::uint8_t> system = patterned(128);
    IntervalPageData interval;
    ASSERT_TRUE(loadPage(IntervalPageData::layout(), system, 16, interval.bytes()));
    EXPECT_EQ(interval.menuTimeout(), system[30] | (system[31] << 8));
    // 300 is 0x012C, so byte 30 gets 0x2C and byte 31 gets 0x01. The event update of 990 seconds
    // is stored as 99 units at byte 21.
    interval.setMenuTimeout(300);
    interval.setEventUpdateUnits(enc::updateTimeUnits(990));
    ASSERT_TRUE(storePage(IntervalPageData::layout(), interval.bytes(), 16, system));
    EXPECT_EQ(system[30], 0x2C);
    EXPECT_EQ(system[31], 0x01);
    EXPECT_EQ(system[21], 99);
}

// ---- image pages: unloaded bytes go back as 0 -----------------------------

struct ImageCase {
    const char* name;
    const PageLayout* layout;
    std::size_t entrySize;
    std::size_t entries;
    std::size_t loadedFirst;
    std::size_t loadedCount;
};

void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuRecordImagePage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(MenuRecordImagePage, UnloadedBytesAreSentAsZeroAndLoadedOnesAsRead)
{
    const ImageCase& c = GetParam();
    ASSERT_EQ(c.layout->writeMode, WriteMode::Image);
    ASSERT_EQ(c.layout->sectionSize, c.entrySize * c.entries);
    const std::vector<std::uint8_t> original = patterned(c.layout->sectionSize, 0x55);
    std::vector<std::uint8_t> page(c.layout->pageSize);
    // Works for any camera count: the image pages carry every entry.
    ASSERT_TRUE(loadPage(*c.layout, original, 4, page));
    std::vector<std::uint8_t> sent = original;
    ASSERT_TRUE(storePage(*c.layout, page, 4, sent));
    for (std::size_t e = 0; e < c.entries; ++e)
        for (std::size_t b = 0; b < c.entrySize; ++b) {
            const std::size_t at = e * c.entrySize + b;
            const bool loaded = b >= c.loadedFirst && b < c.loadedFirst + c.loadedCount;
            // An 0x55-seeded section makes every loaded byte nonzero. So an unloaded byte sent as
            // anything but 0 fails, and so does a loaded byte lost on the way.
            ASSERT_EQ(sent[at], loaded ? original[at] : 0) << "entry " << e << " byte " << b;
        }
    // The page buffer itself holds 0 in every byte it did not load.
    std::vector<std::uint8_t> expectedPage(sent.begin(), sent.end());
    EXPECT_EQ(page, expectedPage);
}

INSTANTIATE_TEST_SUITE_P(MenuRecordImage, MenuRecordImagePage,
                         ::testing::Values(ImageCase{"RecordConfig", &RecordConfigPageData::layout(), 12, 4, 1, 4},
                                           ImageCase{"Schedule", &SchedulePageData::layout(), 196, 16, 1, 168},
                                           ImageCase{"Holiday", &HolidayPageData::layout(), 8, 100, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuRecordPages, ScheduleCellOfDayAndHour)
{
    SchedulePageData schedule;
    // A cell sits at 196*camera + 1 + 24*day + hour. For camera 4, day 2 and hour 5 that is 196*4
    // + 54.
    schedule.setMode(4, 2, 5, scheduleMode::kMotion | scheduleMode::kContinuous);
    EXPECT_EQ(schedule.bytes()[196 * 4 + 1 + 24 * 2 + 5], 5);
    schedule.setMode(15, 6, 23, 7);
    // Day 6, hour 23 is offset 1 + 144 + 23 = 168, the last cell of the camera's entry.
    EXPECT_EQ(schedule.bytes()[196 * 15 + 168], 7);
    schedule.setMode(16, 0, 0, 1);  // outside the table: ignored
    schedule.setMode(0, 7, 0, 1);
    EXPECT_EQ(schedule.mode(0, 7, 0), 0);
    // 16 cameras of 196 bytes make 3136 bytes. The two ignored calls add no bytes, so exactly two
    // are nonzero.
    EXPECT_EQ(std::count(schedule.bytes().begin(), schedule.bytes().end(), 0), 3136 - 2);
}

TEST(MenuRecordPages, RecordConfigGroupsKeepTheirLoadedBytes)
{
    const std::vector<std::uint8_t> original = patterned(48);
    RecordConfigPageData page;
    ASSERT_TRUE(loadPage(RecordConfigPageData::layout(), original, 8, page.bytes()));
    // An 8-camera recorder edits groups 0 and 1; groups 2 and 3 go back as loaded.
    page.setQuality(0, enc::qualityStored(2, page.quality(0)));
    // Rate 8 is not in the standard-0 list, so its index is 0 and the rate written back is 3.
    page.setRate(1, enc::frameRateStored(enc::frameRateIndex(8, 0), 0));
    // Starting from 0xEE shows that storePage writes every checked byte, not just the edited ones.
    std::vector<std::uint8_t> sent(48, 0xEE);
    ASSERT_TRUE(storePage(RecordConfigPageData::layout(), page.bytes(), 8, sent));
    // qualityStored(2, …) gives code 4 at offset 2 of group 0, and the rate lands at offset 3 of
    // group 1.
    EXPECT_EQ(sent[2], 4);
    EXPECT_EQ(sent[12 + 3], 3);
    for (std::size_t g = 2; g < 4; ++g)
        for (std::size_t b = 1; b <= 4; ++b)
            EXPECT_EQ(sent[12 * g + b], original[12 * g + b]);
}

// ---- holidays and passwords ------------------------------------------------

std::vector<std::uint8_t> holidayTable(std::initializer_list<vordel::remotesetup::HolidayDate> dates)
{
    // 100 entries of 8 bytes each. The year goes little-endian into bytes 1..2 of an entry, then
    // the month into byte 3 and the day into byte 4.
    std::vector<std::uint8_t> table(800, 0);
    std::size_t i = 0;
    for (const auto& d : dates) {
        table[8 * i + 1] = static_cast<std::uint8_t>(d.year);
        table[8 * i + 2] = static_cast<std::uint8_t>(d.year >> 8);
        table[8 * i + 3] = d.month;
        table[8 * i + 4] = d.day;
        ++i;
    }
    return table;
}

TEST(MenuRecordHoliday, ListEndsAtTheFirstEntryWithAZeroField)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> table;
        std::size_t count;
    } cases[] = {
        {"month zero at 3",
         holidayTable({{2008, 12, 25}, {2009, 1, 1}, {2009, 5, 5}, {2009, 0, 7}, {2009, 8, 15}}), 3},
        {"year zero at 2", holidayTable({{2008, 12, 25}, {2009, 1, 1}, {0, 5, 5}, {2009, 6, 6}}), 2},
        {"day zero at 0", holidayTable({{2008, 12, 0}, {2009, 1, 1}}), 0},
        {"empty", std::vector<std::uint8_t>(800, 0), 0},
    };
    // The list stops at the first entry whose year, month or day is 0, even when valid dates
    // follow.
    for (const auto& c : cases) {
        HolidayPageData page;
        ASSERT_TRUE(loadPage(HolidayPageData::layout(), c.table, 16, page.bytes()));
        EXPECT_EQ(page.holidays().size(), c.count) << c.name;
    }
}

TEST(MenuRecordHoliday, WritingTheListClearsEveryLaterEntry)
{
    const auto original =
        holidayTable({{2008, 12, 25}, {2009, 1, 1}, {2009, 5, 5}, {2009, 0, 7}, {2009, 8, 15}, {2010, 3, 3}});
    HolidayPageData page;
    ASSERT_TRUE(loadPage(HolidayPageData::layout(), original, 16, page.bytes()));
    const auto list = page.holidays();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (HolidayDate{2008, 12, 25}));
    // Only the three dates before the zero month are written back.
    page.setHolidays(list);
    std::vector<std::uint8_t> sent = original;
    ASSERT_TRUE(storePage(HolidayPageData::layout(), page.bytes(), 16, sent));
    // The first three 8-byte entries match the original. Every byte after them is cleared,
    // including the later valid dates.
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 24, original.begin()));
    EXPECT_TRUE(std::all_of(sent.begin() + 24, sent.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(MenuRecordHoliday, AtMostOneHundredEntries)
{
    std::vector<HolidayDate> many(130, HolidayDate{2020, 2, 29});
    HolidayPageData page;
    // The table holds 100 entries, so 30 of the 130 dates are dropped. An empty list then zeroes
    // every byte.
    page.setHolidays(many);
    EXPECT_EQ(page.holidays().size(), 100u);
    page.setHolidays({});
    EXPECT_TRUE(std::all_of(page.bytes().begin(), page.bytes().end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(MenuRecordPassword, TenDigitsFillTheFieldWithoutTerminator)
{
    std::vector<std::uint8_t> table = patterned(440);
    PasswordPageData page;
    ASSERT_TRUE(loadPage(PasswordPageData::layout(), table, 16, page.bytes()));
    page.setPassword(3, "0123456789");
    page.setPassword(4, "42");
    page.setPassword(5, "");
    // A password fills a 10-byte field at offset 14 of each 44-byte entry. Shorter text is padded
    // with 0, longer text is cut to 10, and ten digits leave no terminator.
    page.setPassword(6, "123456789012");  // more than 10: cut
    ASSERT_TRUE(storePage(PasswordPageData::layout(), page.bytes(), 16, table));

    const auto field = [&](std::size_t entry) {
        return std::string(table.begin() + static_cast<std::ptrdiff_t>(44 * entry + 14),
                           table.begin() + static_cast<std::ptrdiff_t>(44 * entry + 24));
    };
    EXPECT_EQ(field(3), "0123456789");
    EXPECT_EQ(field(4), std::string("42\0\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(field(5), std::string(10, '\0'));
    EXPECT_EQ(field(6), "1234567890");
    EXPECT_EQ(table[44 * 3 + 24], patterned(440)[44 * 3 + 24]);  // the next carried byte

    PasswordPageData reread;
    ASSERT_TRUE(loadPage(PasswordPageData::layout(), table, 16, reread.bytes()));
    // Reading stops at the first 0 or at the field's end, so a full ten-digit field reads back
    // whole.
    EXPECT_EQ(reread.password(3), "0123456789");
    EXPECT_EQ(reread.password(4), "42");
    EXPECT_EQ(reread.password(5), "");
}

TEST(MenuRecordPassword, UserIdsAreShownButNeverWritten)
{
    std::vector<std::uint8_t> table(440, 0);
    const std::string id = "MANAGER1";
    std::copy(id.begin(), id.end(), table.begin() + 44 + 2);
    PasswordPageData page;
    ASSERT_TRUE(loadPage(PasswordPageData::layout(), table, 16, page.bytes()));
    EXPECT_EQ(page.userId(1), "MANAGER1");
    // This byte of the page holds a shown user ID. storePage never writes user IDs, so the section
    // keeps 'M'.
    page.bytes()[10] = 'X';  // scribble on the shown user ID
    ASSERT_TRUE(storePage(PasswordPageData::layout(), page.bytes(), 16, table));
    EXPECT_EQ(table[44 + 2], 'M');
}

TEST(MenuRecordPages, BuffersTooSmallAreRefused)
{
    std::vector<std::uint8_t> shortSection(100, 1);
    std::vector<std::uint8_t> page(32, 7);
    EXPECT_FALSE(loadPage(CameraPageData::layout(), shortSection, 16, page));
    // A failed load leaves the page buffer untouched, and a failed store leaves the section
    // untouched.
    EXPECT_EQ(page, std::vector<std::uint8_t>(32, 7));
    std::vector<std::uint8_t> section(1792, 1);
    std::vector<std::uint8_t> shortPage(16, 0);
    EXPECT_FALSE(storePage(CameraPageData::layout(), shortPage, 16, section));
    EXPECT_EQ(section, std::vector<std::uint8_t>(1792, 1));
}

// ---- session record --------------------------------------------------------

TEST(MenuRecordSession, TextsAreCutSoTheTerminatorFits)
{
    // The address keeps 63 characters, and the user and password keep 15 each, leaving room for a
    // terminator in each.
    const SessionRecord record(std::string(70, 'a'), 50000, std::string(16, 'u'), std::string(20, 'p'));
    EXPECT_EQ(record.address().size(), 63u);
    EXPECT_EQ(record.user().size(), 15u);
    EXPECT_EQ(record.password().size(), 15u);
    EXPECT_EQ(record.port(), 50000);
}

TEST(MenuRecordSession, ChannelCountIsLimitedToSixteenCameras)
{
    const struct {
        std::uint32_t channels;
        std::uint32_t cameras;
        std::uint32_t groups;
        bool limited;
    } cases[] = {{4, 4, 1, false}, {8, 8, 2, false}, {16, 16, 4, false}, {32, 16, 4, true}, {255, 16, 4, true},
                 {0, 0, 0, false}, {6, 6, 1, false}};
    for (const auto& c : cases) {
        SessionRecord record;
        record.setChannelCount(c.channels);
        EXPECT_EQ(record.cameraCount(), c.cameras) << c.channels;
        EXPECT_EQ(record.groupCount(), c.groups) << c.channels;
        EXPECT_EQ(record.channelCountLimited(), c.limited) << c.channels;
        EXPECT_EQ(record.channelCount(), c.channels);
    }
}

} // namespace
