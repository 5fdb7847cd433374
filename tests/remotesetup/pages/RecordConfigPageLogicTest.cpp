// The record configuration page's decisions over a worker and a scripted
// link: the overwrite switch, quality and rate per camera group as shown and
// as UPDATE writes them into RecordOverwrite and RecordConfigTable.
#include "WorkerSession.h"

#include "remotesetup/pages/RecordConfigPageLogic.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four group entries: bytes 1..4 as a recorder holds them (quality HIGH,
// 15 fps), a pattern in the bytes the page does not load.
Bytes storedConfig()
{
    // Builds 48 bytes, which is four 12-byte group entries. Each byte starts as 0x60 + i, so every
    // byte differs from the others and from zero. This lets a test see exactly which bytes the
    // page wrote back and which it zeroed. Byte 2 of each entry is then set to quality code 3 and
    // byte 3 to rate 15.
    Bytes bytes(48, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0x60 + i);
    for (std::size_t g = 0; g < 4; ++g) {
        bytes[12 * g + 2] = 3;
        bytes[12 * g + 3] = 15;
    }
    return bytes;
}

// Holds what group 0 shows after fill. quality is the list index, or nullopt when the stored code
// is not in the list. rate is the index in the rate list.
struct GroupShown {
    std::optional<int> quality;
    int rate;
};

// One row of the table. Each case first applies store to the stored bytes, then edit to the filled
// page. It then checks what the page showed and what UPDATE wrote to both sections.
struct RecordCase {
    const char* name;
    std::uint32_t cameras;
    std::uint8_t videoStandard;
    std::uint32_t overwrite;  // stored
    std::function<void(Bytes&)> store;
    std::function<void(RecordConfigPageLogic&)> edit;
    bool overwriteShown;
    GroupShown group0;                            // after the fill
    std::uint32_t overwriteWritten;
    std::function<void(Bytes&)> expect;  // section 3 as written, from the stored one with its unloaded bytes zeroed
};

// Lets googletest print a case by its name in failure messages instead of dumping the struct.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordConfigPage : public ::testing::TestWithParam<RecordCase> {};

// The sections and session facts are all set before logIn and before the page is built, so fill
// sees the recorder as the case describes it.
TEST_P(RecordConfigPage, ShowsTheStoredValuesAndWritesWhatItShows)
{
    const RecordCase& c = GetParam();
    WorkerSession session;
    Bytes stored = storedConfig();
    c.store(stored);
    session.script->sections[SECTION_RECORD_CONFIG] = stored;
    // The section is sized to four bytes first, because putU32 writes through data() and needs
    // room for a 32-bit value.
    session.script->sections[SECTION_RECORD_OVERWRITE] = {0, 0, 0, 0};
    vordel::putU32(session.script->sections[SECTION_RECORD_OVERWRITE].data(), c.overwrite);
    session.sessionFacts.cameraCount = c.cameras;
    session.sessionFacts.videoStandard = c.videoStandard;
    session.logIn();
    RecordConfigPageLogic page(session);
    ASSERT_TRUE(page.fill());
    EXPECT_EQ(page.overwrite(), c.overwriteShown);
    EXPECT_EQ(page.qualityIndex(0), c.group0.quality);
    EXPECT_EQ(page.rateIndex(0), c.group0.rate);

    c.edit(page);
    // The edit is reported as a user change before update is asked to send. The test then expects
    // Sending, with exactly two writes: overwrite first, then the config.
    page.userChanged();
    ASSERT_EQ(page.update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), 2u);
    EXPECT_EQ(session.script->writes[0].section, SECTION_RECORD_OVERWRITE);
    EXPECT_EQ(vordel::getU32(session.script->writes[0].data.data()), c.overwriteWritten);
    EXPECT_EQ(session.script->writes[1].section, SECTION_RECORD_CONFIG);
    // Keeps only bytes 1..4 of each 12-byte entry and zeroes bytes 0 and 5..11. For entry 1 (bytes
    // 12..23), bytes 12 and 17..23 become 0, while 13..16 keep their stored values. The case's
    // expect then applies its own changes on top.
    Bytes expected = stored;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (i % 12 == 0 || i % 12 >= 5)
            expected[i] = 0;
    c.expect(expected);
    EXPECT_EQ(session.script->writes[1].data, expected);
    // One answer is given per write. After the first answer the page still reports Sending, and it
    // reports Complete only after the second.
    session.answer(1);
    EXPECT_EQ(page.result(), PageResult::Sending);  // two notices: complete after both
    session.answer(1);
    EXPECT_EQ(page.result(), PageResult::Complete);
}

// The returned lambda copies at and value, so it stays valid after setByte returns.
auto setByte(std::size_t at, std::uint8_t value)
{
    return [=](Bytes& b) { b[at] = value; };
}

void noChange(Bytes&) {}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordConfigPage,
    ::testing::Values(
        RecordCase{"ThirtyFrameRecorderStoringEightShowsAndWritesThree", 16, 0, 1, setByte(3, 8),
                   [](auto& p) { p.setOverwrite(true); }, true, {1, 0}, 1, setByte(3, 3)},
        RecordCase{"TwentyFiveFrameListWritesEveryGroupAsShown", 16, 1, 1, setByte(3, 12),
                   [](auto& p) { p.setRateIndex(0, 4); }, true, {1, 3}, 1,
                   [](auto& b) {
                       // Standard 1 uses the 25-frame list (3, 5, 8, 12, 25). Group 0's stored 12
                       // shows as index 3, and index 4 writes 25.
                       b[3] = 25;
                       for (std::size_t g = 1; g < 4; ++g)
                           b[12 * g + 3] = 3;  // 15 is not a 25-frame rate: shown and written as the first entry
                   }},
        RecordCase{"OverwriteStoredAsFiveShowsOnAndIsWrittenAsOne", 16, 0, 5, noChange,
                   [](auto& p) { p.setQualityIndex(0, 0); }, true, {1, 3}, 1, setByte(2, 2)},
        RecordCase{"OverwriteSwitchedOff", 16, 0, 1, noChange, [](auto& p) { p.setOverwrite(false); }, true, {1, 3}, 0,
                   noChange},
        RecordCase{"QualityOutsideTheListIsKeptUnlessChosen", 16, 0, 0, setByte(2, 7),
                   [](auto& p) { p.setRateIndex(0, 4); }, false, {std::nullopt, 3}, 0, setByte(3, 30)},
        RecordCase{"QualityOutsideTheListReplacedWhenChosen", 16, 0, 0, setByte(2, 0),
                   [](auto& p) { p.setQualityIndex(0, 2); }, false, {std::nullopt, 3}, 0, setByte(2, 4)},
        RecordCase{"EveryGroupWritten", 16, 0, 0, noChange,
                   [](auto& p) {
                       p.setQualityIndex(2, 2);  // group 3 changed, group 2 after it
                       // Rate index 0 on group 1 writes 3 into byte 12 + 3.
                       p.setRateIndex(1, 0);
                       p.setQualityIndex(3, 5);  // not a list entry: ignored
                   },
                   false, {1, 3}, 0,
                   [](auto& b) {
                       // 24 + 2 is group 2's quality byte, and index 2 (HIGHEST) writes code 4. 12
                       // + 3 is group 1's rate byte, where index 0 writes 3.
                       b[24 + 2] = 4;
                       b[12 + 3] = 3;
                   }},
        RecordCase{"EightCamerasTwoGroupsTheOthersGoBackAsLoaded", 8, 0, 0,
                   [](auto& b) { b[24 + 3] = 8; b[36 + 2] = 9; },
                   [](auto& p) {
                       // With 8 cameras there are two groups. The stored 8 and 9 in groups 2 and 3
                       // are written back unchanged, even though 8 is not a listed rate.
                       p.setRateIndex(2, 0);  // group 3 does not exist here
                       p.setQualityIndex(1, 0);
                   },
                   false, {1, 3}, 0, setByte(12 + 2, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups are cameras / 4, capped at 4, with the remainder dropped. So 6 cameras give 1 group, 2
// give 0 and 32 give 4.
TEST(RecordConfigPageGroups, OnePerFourCamerasAtMostFour)
{
    const std::pair<std::uint32_t, std::size_t> cases[] = {{4, 1}, {8, 2}, {16, 4}, {6, 1}, {2, 0}, {32, 4}};
    for (const auto& [cameras, groups] : cases) {
        WorkerSession session;
        session.sessionFacts.cameraCount = cameras;
        session.logIn();
        RecordConfigPageLogic page(session);
        ASSERT_TRUE(page.fill());
        EXPECT_EQ(page.groups(), groups) << cameras;
        // The index equal to the group count is one past the last group, and unlistedQuality is
        // expected to answer false for it.
        EXPECT_FALSE(page.unlistedQuality(groups)) << cameras;  // no such group
    }
}

} // namespace
