// The audio page's decisions over a worker and a scripted link: levels as
// shown and stored, the output mutes per channel, the rows per recorder type
// and the bytes UPDATE writes into AudioSetup.
#include "WorkerSession.h"

#include "remotesetup/pages/AudioPageLogic.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a signed stored level into its raw byte through int8_t, in two's complement. For example,
// -16 becomes 0xF0 and 54 stays 54.
std::uint8_t level(int stored)
{
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(stored));
}

// AudioSetup with distinct levels per channel, output mutes of channels 1
// and 3, input mute of channel 0, and a pattern in the carried bytes.
Bytes storedAudio()
{
    // Layout as used by these cases: 1..8 output levels, 9..16 input levels, 17 microphone, 19
    // microphone mute, 21 input mute mask, 25 output mute mask. Bytes 0, 18, 20 and 29..33 hold
    // values the page must carry unchanged.
    Bytes bytes(34, 0);
    bytes[0] = 0x5A;
    for (std::size_t a = 0; a < 8; ++a) {
        // For example, channel 2 stores output 6 and input -10.
        bytes[1 + a] = level(static_cast<int>(a) * 3);       // output
        bytes[9 + a] = level(-static_cast<int>(a) * 5);      // input
    }
    bytes[17] = level(-16);  // microphone, shown 100
    bytes[18] = 0x33;
    bytes[20] = 0x44;
    bytes[21] = 0x01;  // input mute mask
    // 0x0A sets bits 1 and 3, so zero-based channels 1 and 3 start with their outputs muted.
    bytes[25] = 0x0A;  // output mute mask
    for (std::size_t i = 29; i < 34; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x70 + i);
    return bytes;
}

// store alters the stored section before the fill. edit plays the operator's actions. micShown and
// output0Shown are checked after the fill. expect turns a copy of the stored bytes into the whole
// section UPDATE should write.
struct AudioCase {
    const char* name;
    std::uint32_t cameras;
    std::function<void(Bytes&)> store;
    std::function<void(AudioPageLogic&)> edit;
    int micShown;     // after the fill
    int output0Shown;
    std::function<void(Bytes&)> expect;  // the section as written, from the stored one
};

// Lets gtest name a failing case instead of dumping its lambdas.
void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioPage : public ::testing::TestWithParam<AudioCase> {};

// The camera count is set before logIn so that the fill sees it. After the edits, userChanged()
// marks the page as the window would, and update() must send exactly one write whose data equals
// the expected section byte for byte.
TEST_P(AudioPage, ShowsTheStoredLevelsAndWritesWhatItShows)
{
    const AudioCase& c = GetParam();
    WorkerSession session;
    Bytes stored = storedAudio();
    c.store(stored);
    session.script->sections[SECTION_AUDIO] = stored;
    session.sessionFacts.cameraCount = c.cameras;
    session.logIn();
    AudioPageLogic page(session);
    ASSERT_TRUE(page.fill());
    EXPECT_EQ(page.micShown(), c.micShown);
    EXPECT_EQ(page.outputShown(0), c.output0Shown);

    c.edit(page);
    page.userChanged();
    ASSERT_EQ(page.update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), 1u);
    Bytes expected = stored;
    c.expect(expected);
    EXPECT_EQ(session.script->writes[0].data, expected);
}

void noChange(Bytes&) {}

// Shown = stored + 116, clamped to 0..170. Stored 0 shows 116, shown 170 stores 54 and shown 0
// stores -116. With 8 cameras, stored -120 shows 0 and goes back as -116. Input 60 and microphone
// 100 go back as 54, and the microphone shows 170. A microphone mute of 2 goes back as 0, and the
// output edit to 117 writes 1.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioPage,
    ::testing::Values(
        AudioCase{"StoredZeroShows116AndTheTopStores54", 16, noChange, [](auto& p) { p.setOutputShown(0, 170); },
                  100, 116, [](auto& b) { b[1] = 54; }},
        AudioCase{"ShownZeroStoresMinus116", 16, noChange, [](auto& p) { p.setMicShown(0); }, 100, 116,
                  [](auto& b) { b[17] = level(-116); }},
        AudioCase{"TwoChannelsChangedBothWritten", 16, noChange,
                  [](auto& p) {
                      // 120 stores 4 on channel 0, and 10 stores -106 on channel 1.
                      p.setOutputShown(0, 120);
                      p.setOutputShown(1, 10);
                      // Rewriting channel 0 with its current shown value keeps 4, so each channel
                      // holds its own edit.
                      p.setOutputShown(0, p.outputShown(0));  // back on channel 1: its change is still there
                  },
                  100, 116, [](auto& b) { b[1] = 4; b[2] = level(-106); }},
        AudioCase{"OutputMuteBitsOfTheirChannelOnly", 16, noChange,
                  [](auto& p) {
                      // Setting bit 0 and clearing bit 1 of 0x0A gives 0x09. Bit 3 is left alone.
                      p.setOutputMuted(0, true);
                      p.setOutputMuted(1, false);
                  },
                  100, 116, [](auto& b) { b[25] = 0x09; }},
        AudioCase{"MicrophoneMute", 16, noChange, [](auto& p) { p.setMicMuted(true); }, 100, 116,
                  [](auto& b) { b[19] = 1; }},
        AudioCase{"ChannelsTheRecorderLacksAreNotWritten", 4, noChange,
                  [](auto& p) {
                      // Four cameras give only channel 0, so edits to channels 1 and 2 leave the
                      // written section identical to the stored one.
                      p.setOutputShown(1, 0);
                      p.setOutputMuted(2, true);
                  },
                  100, 116, noChange},
        AudioCase{"LevelsOutsideTheRangeShowAndGoBackHeld", 8,
                  [](auto& b) { b[1] = level(-120); b[10] = level(60); b[17] = level(100); },
                  [](auto& p) { p.setOutputShown(1, 116); },
                  170, 0, [](auto& b) { b[1] = level(-116); b[10] = 54; b[17] = 54; b[2] = 0; }},
        AudioCase{"MicrophoneMuteOfTwoShowsOffAndGoesBackAsZero", 16, [](auto& b) { b[19] = 2; },
                  [](auto& p) { p.setOutputShown(0, 117); }, 100, 116, [](auto& b) { b[19] = 0; b[1] = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioPageRows, ChannelsAndRowsFollowTheRecorder)
{
    // One audio channel per four cameras, at most 4: 16→4, 8→2, 4→1, 2→0, 32→4.
    const std::pair<std::uint32_t, std::size_t> channelCases[] = {{16, 4}, {8, 2}, {4, 1}, {2, 0}, {32, 4}};
    for (const auto& [cameras, channels] : channelCases) {
        WorkerSession session;
        session.sessionFacts.cameraCount = cameras;
        session.logIn();
        AudioPageLogic page(session);
        ASSERT_TRUE(page.fill());
        EXPECT_EQ(page.channels(), channels) << cameras;
    }
    struct Rows {
        std::uint32_t type;
        bool microphone;
        bool outputMute;
    };
    // Only types 0 and 6 show the microphone rows. Types 2 and 3 hide the output mute.
    const Rows rowCases[] = {{0, true, true}, {1, false, true}, {2, false, false}, {3, false, false},
                             {4, false, true}, {5, false, true}, {6, true, true}};
    for (const Rows& r : rowCases) {
        EXPECT_EQ(AudioPageLogic::showsMicrophone(r.type), r.microphone) << r.type;
        EXPECT_EQ(AudioPageLogic::showsOutputMute(r.type), r.outputMute) << r.type;
    }
}

} // namespace
