/*
 * Drives RecorderScreen with key codes, playback starts, time advances and setters, then checks
 * the bytes of `statusBlock` or the fields of `snapshot`. In the block, byte 8 is the mode, byte 9
 * the tile count, byte 10 the first channel, byte 11 the PIP inset in Pip mode or the playback
 * status in Play, and byte 12 the key lock. Channel status words are 32 bits each, read at offset
 * 20 plus four per channel. The block also decodes as a DvrTime, which `clockOf` reads back. Three
 * case tables feed parameterised fixtures, and every test builds its own screen, so tests do not
 * depend on one another.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "common/ByteReader.h"
#include "dvrsim/video/CivilTime.h"
#include "dvrsim/video/RecorderScreen.h"
#include "TestTimes.h"

namespace dvrsim {
namespace {

// Shorthand for the shared test helper that builds a DvrTime.
const auto makeTime = test::dvrTimeAt;

// The live clock passed to `advance` and `statusBlock`; in live mode the block echoes it.
const vordel::DvrTime kLiveClock = makeTime(2026, 12, 12, 13, 0, 0);

VideoOptions optionsFor(std::uint32_t channels)
{
    VideoOptions o;
    o.channels = channels;
    return o;
}

// ---- key codes -> mode and division bytes -------------------------------------------------

struct KeyCase {
    const char* name;
    std::uint32_t channels;
    std::vector<std::uint16_t> before;  // keys pressed first
    std::uint16_t key;
    // Checked only for `key`; the results of the `before` presses are not checked.
    KeyResult result;
    RecorderMode mode;
    std::uint8_t tiles;   // byte 9
    std::uint8_t first;   // byte 10
    // Holds the PIP inset in Pip mode and the playback status in Play; the cases expect 0
    // otherwise.
    std::uint8_t byte11;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimVideoKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DvrsimVideoKeys, MoveTheStatusBlock)
{
    const KeyCase& c = GetParam();
    RecorderScreen screen(optionsFor(c.channels));
    // Sets the live clock before any key, as the play key rewinds from it.
    screen.advance(0, kLiveClock);
    for (std::uint16_t k : c.before)
        screen.pressKey(k);
    EXPECT_EQ(screen.pressKey(c.key), c.result);
    const auto block = screen.statusBlock(kLiveClock);
    EXPECT_EQ(block[8], static_cast<std::uint8_t>(c.mode));
    EXPECT_EQ(block[9], c.tiles);
    EXPECT_EQ(block[10], c.first);
    EXPECT_EQ(block[11], c.byte11);
    // No key-lock timer is configured, so byte 12 must stay 0 in every case.
    EXPECT_EQ(block[12], 0);
}

using M = RecorderMode;
using R = KeyResult;

// The refused cases show the starting layout: 16 tiles on 16 channels, 9 on 8 and 4 on 4. For
// example, QuadWrapsToFirstGroup on 8 channels visits groups 0, 4 and then 0 again.
// PipInsetSkipsMain on 4 channels with main camera 0 steps the inset 1, 2, 3 and then wraps to 1,
// never 0. ExitFromPtz restores the single camera at index 4 even though PTZ selected camera 8.
const KeyCase kKeyCases[] = {
    {"ChannelFive", 16, {}, 0x0305, R::Applied, M::Live, 1, 4, 0},
    {"ChannelSixteen", 16, {}, 0x0310, R::Applied, M::Live, 1, 15, 0},
    {"ChannelAboveCount", 8, {}, 0x0309, R::Ignored, M::Live, 9, 0, 0},
    {"QuadOnFourChannels", 4, {0x0302}, 0x0902, R::Applied, M::Live, 4, 0, 0},
    {"QuadAgainNextGroup", 16, {0x0902}, 0x0902, R::Applied, M::Live, 4, 4, 0},
    {"QuadWrapsToFirstGroup", 8, {0x0902, 0x0902}, 0x0902, R::Applied, M::Live, 4, 0, 0},
    {"NineOnSixteen", 16, {}, 0x0903, R::Applied, M::Live, 9, 0, 0},
    {"NineRefusedOnFour", 4, {}, 0x0903, R::Ignored, M::Live, 4, 0, 0},
    {"SixteenRefusedOnEight", 8, {}, 0x0904, R::Ignored, M::Live, 9, 0, 0},
    {"NextChannel", 16, {0x0310}, 0x0114, R::Applied, M::Live, 1, 0, 0},
    {"PreviousChannelWraps", 16, {0x0301}, 0x0113, R::Applied, M::Live, 1, 15, 0},
    {"NextGroup", 16, {0x0903}, 0x0114, R::Applied, M::Live, 9, 9, 0},
    {"Sequence", 16, {0x0304}, 0x0101, R::Applied, M::Sequence, 1, 3, 0},
    {"DivisionRefusedInSequence", 16, {0x0101}, 0x0902, R::Ignored, M::Sequence, 1, 0, 0},
    {"Pip", 16, {0x0303}, 0x0105, R::Applied, M::Pip, 1, 2, 3},
    {"PipAgainNextInset", 16, {0x0303, 0x0105}, 0x0105, R::Applied, M::Pip, 1, 2, 4},
    {"PipInsetSkipsMain", 4, {0x0301, 0x0105, 0x0105, 0x0105}, 0x0105, R::Applied, M::Pip, 1, 0, 1},
    {"Zoom", 16, {0x0307}, 0x0103, R::Applied, M::Zoom, 1, 6, 0},
    {"ZoomChannelKey", 16, {0x0103}, 0x0302, R::Applied, M::Zoom, 1, 1, 0},
    {"Freeze", 16, {}, 0x0106, R::Applied, M::Freeze, 16, 0, 0},
    {"FreezeAgainUnfreezes", 16, {0x0106}, 0x0106, R::Applied, M::Live, 16, 0, 0},
    {"FreezeExit", 16, {0x0106}, 0x0033, R::Applied, M::Live, 16, 0, 0},
    {"PtzMode", 16, {}, 0x0102, R::Applied, M::Ptz, 1, 0, 0},
    {"PtzChannelKey", 16, {0x0102}, 0x0307, R::Applied, M::Ptz, 1, 6, 0},
    {"ExitRestoresDivision", 16, {0x0903, 0x0101}, 0x0033, R::Applied, M::Live, 9, 0, 0},
    {"ExitFromPip", 8, {0x0902, 0x0902, 0x0105}, 0x0033, R::Applied, M::Live, 4, 4, 0},
    {"ExitFromPtz", 16, {0x0305, 0x0102, 0x0308}, 0x0033, R::Applied, M::Live, 1, 4, 0},
    {"ExitInLiveDoesNothing", 16, {}, 0x0033, R::Ignored, M::Live, 16, 0, 0},
    {"Play", 16, {}, 0x0109, R::Applied, M::Play, 16, 0, 0x05},
    {"ChannelKeyInPlay", 16, {0x0109}, 0x0302, R::Applied, M::Play, 1, 1, 0x05},
    {"StopLeavesPlay", 16, {0x0109}, 0x0112, R::Applied, M::Live, 16, 0, 0},
    {"PlayRefusedInSequence", 16, {0x0101}, 0x0109, R::Ignored, M::Sequence, 1, 0, 0},
    {"PlaybackKeyRefusedInLive", 16, {}, 0x0206, R::Ignored, M::Live, 16, 0, 0},
    {"SequenceRefusedInPlay", 16, {0x0109}, 0x0101, R::Ignored, M::Play, 16, 0, 0x05},
    {"UnknownKey", 16, {}, 0x0777, R::Ignored, M::Live, 16, 0, 0},
};

// The case name becomes the test's name suffix, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(DvrsimVideo, DvrsimVideoKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- playback status byte -----------------------------------------------------------------

struct PlayCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::uint8_t status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimVideoPlayStatus : public ::testing::TestWithParam<PlayCase> {};

TEST_P(DvrsimVideoPlayStatus, FollowsThePlaybackKeys)
{
    RecorderScreen screen(optionsFor(16));
    // Playback here is started directly, without the play key or a live clock.
    ASSERT_TRUE(screen.startPlayback(makeTime(2026, 3, 14, 9, 26, 53)));
    for (std::uint16_t k : GetParam().keys)
        EXPECT_EQ(screen.pressKey(k), KeyResult::Applied) << std::hex << k;
    const auto block = screen.statusBlock(kLiveClock);
    EXPECT_EQ(block[8], static_cast<std::uint8_t>(RecorderMode::Play));
    EXPECT_EQ(block[11], GetParam().status);
}

// Worked examples: six presses of faster from 0x05 clamp at 0x0A; backward, faster and pause give
// 0x36, which forward-normal resets to 0x05; pause (0x15) then faster gives 0x06, so a speed
// change also resumes.
const PlayCase kPlayCases[] = {
    {"StartsNormalForward", {}, 0x05},
    {"Faster", {0x0206}, 0x06},
    {"FastestIsTen", {0x0206, 0x0206, 0x0206, 0x0206, 0x0206, 0x0206}, 0x0A},
    {"SlowestIsZero", {0x0205, 0x0205, 0x0205, 0x0205, 0x0205, 0x0205}, 0x00},
    {"Pause", {0x0204}, 0x15},
    {"PauseToggles", {0x0204, 0x0204}, 0x05},
    {"Backward", {0x0203}, 0x25},
    {"BackwardPaused", {0x0203, 0x0204}, 0x35},
    {"ForwardNormalResets", {0x0203, 0x0206, 0x0204, 0x0202}, 0x05},
    {"SpeedChangeResumes", {0x0204, 0x0206}, 0x06},
    {"StepPauses", {0x0208}, 0x15},
    {"StepBackPausesKeepsDirection", {0x0203, 0x0207}, 0x35},
    {"JumpKeepsStatus", {0x0206, 0x020A, 0x0209}, 0x06},
    {"PlayKeyInPlayIsNormal", {0x0203, 0x0205, 0x0109}, 0x05},
};

INSTANTIATE_TEST_SUITE_P(DvrsimVideo, DvrsimVideoPlayStatus, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- playback clock -------------------------------------------------------------------------

vordel::DvrTime clockOf(const RecorderScreen& screen)
{
    const auto block = screen.statusBlock(kLiveClock);
    // The block starts with an encoded DvrTime; the optional is dereferenced without a check, so
    // decoding must succeed.
    return *vordel::DvrTime::decode(block);
}

struct ClockCase {
    const char* name;
    vordel::DvrTime from;
    std::vector<std::uint16_t> keys;
    std::uint32_t elapsedMs;
    vordel::DvrTime expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimVideoPlayClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(DvrsimVideoPlayClock, StartsAtTheRequestedTimeAndAdvances)
{
    const ClockCase& c = GetParam();
    RecorderScreen screen(optionsFor(16));
    ASSERT_TRUE(screen.startPlayback(c.from));
    EXPECT_EQ(clockOf(screen), c.from);
    for (std::uint16_t k : c.keys)
        screen.pressKey(k);
    // Many small steps, as the media thread gives them.
    for (std::uint32_t done = 0; done < c.elapsedMs; done += 50)
        screen.advance(50, kLiveClock);
    EXPECT_EQ(clockOf(screen), c.expected);
}

// Speed 6 runs twice as fast (2000 ms moves the clock 4 s) and speed 4 half as fast (4000 ms moves
// it 2 s); backward runs the clock back, and jumps move 60 s with no time elapsed.
const ClockCase kClockCases[] = {
    {"NormalSpeed", makeTime(2026, 3, 14, 9, 26, 53), {}, 3000, makeTime(2026, 3, 14, 9, 26, 56)},
    {"AcrossNewYear", makeTime(2025, 12, 31, 23, 59, 59), {}, 1000, makeTime(2026, 1, 1, 0, 0, 0)},
    {"LeapDay", makeTime(2024, 2, 28, 23, 59, 59), {}, 1000, makeTime(2024, 2, 29, 0, 0, 0)},
    {"DoubleSpeed", makeTime(2026, 3, 14, 9, 0, 0), {0x0206}, 2000, makeTime(2026, 3, 14, 9, 0, 4)},
    {"HalfSpeed", makeTime(2026, 3, 14, 9, 0, 0), {0x0205}, 4000, makeTime(2026, 3, 14, 9, 0, 2)},
    {"Backward", makeTime(2026, 3, 14, 9, 0, 0), {0x0203}, 2000, makeTime(2026, 3, 14, 8, 59, 58)},
    {"PausedStands", makeTime(2026, 3, 14, 9, 0, 0), {0x0204}, 5000, makeTime(2026, 3, 14, 9, 0, 0)},
    {"JumpForward", makeTime(2026, 3, 14, 9, 0, 0), {0x020A}, 0, makeTime(2026, 3, 14, 9, 1, 0)},
    {"JumpBack", makeTime(2026, 3, 14, 9, 0, 0), {0x0209}, 0, makeTime(2026, 3, 14, 8, 59, 0)},
};

INSTANTIATE_TEST_SUITE_P(DvrsimVideo, DvrsimVideoPlayClock, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DvrsimVideoPlayback, InvalidTimesAreRefusedAndLiveStays)
{
    RecorderScreen screen(optionsFor(16));
    // 2023 is not a leap year, month 13, day 0 and hour 24 are out of range, and year 0 is also
    // refused.
    for (const vordel::DvrTime& t : {makeTime(2023, 2, 29, 0, 0, 0), makeTime(2026, 13, 1, 0, 0, 0),
                                     makeTime(2026, 1, 0, 0, 0, 0), makeTime(2026, 1, 1, 24, 0, 0),
                                     makeTime(0, 1, 1, 0, 0, 0)}) {
        EXPECT_FALSE(screen.startPlayback(t));
    }
    EXPECT_EQ(screen.snapshot().mode, RecorderMode::Live);
    // The screen never received a clock, yet the block still shows the clock passed to
    // `statusBlock`.
    EXPECT_EQ(clockOf(screen), kLiveClock);
}

TEST(DvrsimVideoPlayback, StopReturnsToLiveWithTheLiveClock)
{
    RecorderScreen screen(optionsFor(16));
    ASSERT_TRUE(screen.startPlayback(makeTime(2026, 1, 2, 3, 4, 5)));
    screen.stopPlayback();
    const auto block = screen.statusBlock(kLiveClock);
    EXPECT_EQ(block[8], static_cast<std::uint8_t>(RecorderMode::Live));
    // Byte 11 returns to 0 once playback stops.
    EXPECT_EQ(block[11], 0);
    EXPECT_EQ(clockOf(screen), kLiveClock);
}

TEST(DvrsimVideoPlayback, PlayKeyStartsBeforeTheLiveClock)
{
    VideoOptions o = optionsFor(16);
    o.playKeyRewindSec = 600;
    RecorderScreen screen(o);
    screen.advance(0, kLiveClock);
    ASSERT_EQ(screen.pressKey(0x0109), KeyResult::Applied);
    // 600 s before 13:00:00 is 12:50:00 on the same day.
    EXPECT_EQ(clockOf(screen), makeTime(2026, 12, 12, 12, 50, 0));
}

TEST(DvrsimVideoCivilTime, RoundTripsAcrossTheCalendar)
{
    for (const vordel::DvrTime& t : {makeTime(1970, 1, 1, 0, 0, 0), makeTime(2000, 2, 29, 12, 30, 45),
                                     makeTime(2100, 3, 1, 23, 59, 59), makeTime(2038, 1, 19, 3, 14, 8)}) {
        ASSERT_TRUE(isValidDvrTime(t));
        EXPECT_EQ(epochMsToDvrTime(dvrTimeToEpochMs(t)), t);
    }
    // One trillion milliseconds after the Unix epoch is 2001-09-09 01:46:40 UTC.
    EXPECT_EQ(dvrTimeToEpochMs(makeTime(2001, 9, 9, 1, 46, 40)), 1'000'000'000'000);
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_FALSE(isValidDvrTime(makeTime(2100, 2, 29, 0, 0, 0)));
}

// ---- status words, key lock, PTZ, sequence ----------------------------------------------------

TEST(DvrsimVideoStatus, ChannelWordsCarryAlarmAndManualRecording)
{
    VideoOptions o = optionsFor(8);
    o.alarmChannel = 3;
    RecorderScreen screen(o);
    const auto first = screen.statusBlock(kLiveClock);
    vordel::ByteReader before(first);
    // `alarmChannel` is one-based: channel 3 sets the word of index 2.
    EXPECT_EQ(before.u32(20 + 4 * 2), kChannelAlarmBit);
    EXPECT_EQ(before.u32(20), 0u);

    // 0x010A starts manual recording on every configured channel.
    EXPECT_EQ(screen.pressKey(0x010A), KeyResult::Applied);
    auto block = screen.statusBlock(kLiveClock);
    vordel::ByteReader on(block);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(on.u32(20 + 4 * i) & kChannelManualRecordBit, kChannelManualRecordBit) << i;
    for (std::size_t i = 8; i < 16; ++i)
        EXPECT_EQ(on.u32(20 + 4 * i), 0u) << "no word beyond the channel count";
    EXPECT_EQ(on.u32(20 + 4 * 2), kChannelAlarmBit | kChannelManualRecordBit);

    // 0x0112 stops recording in live mode as well as in Play.
    EXPECT_EQ(screen.pressKey(0x0112), KeyResult::Applied);
    const auto stopped = screen.statusBlock(kLiveClock);
    vordel::ByteReader off(stopped);
    EXPECT_EQ(off.u32(20), 0u);
    EXPECT_EQ(off.u32(20 + 4 * 2), kChannelAlarmBit) << "stop clears manual recording, not the alarm";

    screen.setChannelStatus(7, 0x300);
    // Index 8 is past the last of the eight channels, so the call changes nothing.
    screen.setChannelStatus(8, 0x300);  // beyond the count: ignored
    const auto changed = screen.statusBlock(kLiveClock);
    vordel::ByteReader set(changed);
    EXPECT_EQ(set.u32(20 + 4 * 7), 0x300u);
    EXPECT_EQ(set.u32(20 + 4 * 8), 0u);
}

TEST(DvrsimVideoStatus, AlarmChannelOutOfRangeIsOff)
{
    // With eight channels only values 1 to 8 place an alarm; 0, -1 and 9 leave every word clear.
    for (int alarm : {0, -1, 9}) {
        VideoOptions o = optionsFor(8);
        o.alarmChannel = alarm;
        const StatusSnapshot s = RecorderScreen(o).snapshot();
        for (std::uint32_t w : s.channelStatus)
            EXPECT_EQ(w, 0u) << alarm;
    }
}

TEST(DvrsimVideoStatus, KeyLockTimerLocksKeysPtzAndPlayback)
{
    VideoOptions o = optionsFor(16);
    o.keyLockAtSec = 2;
    RecorderScreen screen(o);
    // At 1999 ms the lock is not yet due; the next 1 ms reaches `keyLockAtSec` (2 s) and sets byte
    // 12 to 1.
    screen.advance(1999, kLiveClock);
    EXPECT_EQ(screen.statusBlock(kLiveClock)[12], 0);
    EXPECT_EQ(screen.pressKey(0x0305), KeyResult::Applied);
    screen.advance(1, kLiveClock);
    const auto block = screen.statusBlock(kLiveClock);
    EXPECT_EQ(block[12], 1);
    EXPECT_EQ(block[8], static_cast<std::uint8_t>(RecorderMode::Live));

    // While locked, keys report Locked, and PTZ actions and playback starts both return false.
    EXPECT_EQ(screen.pressKey(0x0902), KeyResult::Locked);
    EXPECT_FALSE(screen.ptzAction(0, 2));
    EXPECT_FALSE(screen.startPlayback(makeTime(2026, 1, 1, 0, 0, 0)));
    EXPECT_EQ(screen.statusBlock(kLiveClock)[9], 1) << "a locked key changes nothing";

    screen.setKeyLock(false);
    EXPECT_EQ(screen.statusBlock(kLiveClock)[12], 0);
    EXPECT_EQ(screen.pressKey(0x0902), KeyResult::Applied);
    screen.advance(10'000, kLiveClock);
    // After an unlock the timer does not lock again, even 10 s later.
    EXPECT_EQ(screen.statusBlock(kLiveClock)[12], 0) << "the timer locks once";
}

TEST(DvrsimVideoPtz, ActionsMoveUntilStop)
{
    RecorderScreen screen(optionsFor(16));
    ASSERT_TRUE(screen.ptzAction(4, 2));  // right
    EXPECT_EQ(screen.snapshot().ptz.channel, 4);
    // An action moves 25 at once and then 25 per 100 ms: 25 plus 75 over 300 ms gives 100.
    EXPECT_EQ(screen.snapshot().ptz.panX, 25);
    screen.advance(300, kLiveClock);
    EXPECT_EQ(screen.snapshot().ptz.panX, 100);
    ASSERT_TRUE(screen.ptzAction(4, kPtzStop));
    screen.advance(1000, kLiveClock);
    EXPECT_EQ(screen.snapshot().ptz.panX, 100);
    EXPECT_EQ(screen.snapshot().ptz.panY, 0);

    ASSERT_TRUE(screen.ptzAction(4, 5));  // down-left
    screen.advance(100, kLiveClock);
    // Down-left from (100,0) takes 25 at once and 25 over 100 ms on each axis, giving (50,50).
    EXPECT_EQ(screen.snapshot().ptz.panX, 50);
    EXPECT_EQ(screen.snapshot().ptz.panY, 50);
    ASSERT_TRUE(screen.ptzAction(4, kPtzZoomIn));
    ASSERT_TRUE(screen.ptzAction(4, kPtzFocusNear));
    EXPECT_EQ(screen.snapshot().ptz.zoom, 1);
    EXPECT_EQ(screen.snapshot().ptz.focus, -1);
    screen.advance(2000, kLiveClock);
    // Focus moves -1 at once and clamps at -5 however long the action runs.
    EXPECT_EQ(screen.snapshot().ptz.focus, -5) << "focus stops at its end";

    // Channels are zero-based, so 16 is the first index past sixteen cameras.
    EXPECT_FALSE(screen.ptzAction(16, 0)) << "no 17th camera";
    EXPECT_FALSE(screen.ptzAction(0, 9)) << "no action 9";
    EXPECT_FALSE(screen.ptzAction(0, 14));
}

TEST(DvrsimVideoPtz, DirectionKeysStepThePtzCameraOrPanTheZoom)
{
    RecorderScreen screen(optionsFor(16));
    EXPECT_EQ(screen.pressKey(0x0027), KeyResult::Applied);  // right
    EXPECT_EQ(screen.pressKey(0x0505), KeyResult::Applied);  // up-left
    EXPECT_EQ(screen.snapshot().ptz.panX, 0);
    // Right steps panX +50 and up-left steps both axes -50, leaving (0,-50).
    EXPECT_EQ(screen.snapshot().ptz.panY, -50);

    screen.pressKey(0x0103);  // zoom
    EXPECT_EQ(screen.pressKey(0x0028), KeyResult::Applied);  // down
    EXPECT_EQ(screen.pressKey(0x0025), KeyResult::Applied);  // left
    const StatusSnapshot s = screen.snapshot();
    EXPECT_EQ(s.zoomX, 400);
    // The zoom window starts at 500,500 and each key moves it 100: down gives Y 600, left gives X
    // 400.
    EXPECT_EQ(s.zoomY, 600);
    EXPECT_EQ(s.ptz.panY, -50) << "in zoom mode the PTZ camera stays";
}

TEST(DvrsimVideoSequence, ShowsEachCameraInTurn)
{
    VideoOptions o = optionsFor(4);
    o.sequenceDwellMs = 2000;
    RecorderScreen screen(o);
    // Camera index 3 is selected before sequence mode, so after the first dwell the sequence wraps
    // to index 0.
    screen.pressKey(0x0304);
    ASSERT_EQ(screen.pressKey(0x0101), KeyResult::Applied);
    std::vector<int> shown;
    for (int step = 0; step < 4; ++step) {
        screen.advance(2000, kLiveClock);
        shown.push_back(screen.statusBlock(kLiveClock)[10]);
    }
    // Each 2000 ms dwell shows the next camera, so on four channels the sequence visits indices 0
    // to 3 in order.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
}

TEST(DvrsimVideoFreeze, StopsTheCamerasButNotTheClock)
{
    RecorderScreen screen(optionsFor(16));
    screen.advance(500, kLiveClock);
    screen.pressKey(0x0106);
    const std::uint32_t frozen = screen.snapshot().sceneMs;
    screen.advance(500, makeTime(2026, 12, 12, 13, 0, 1));
    // Freeze stops the scene clock while time still advances.
    EXPECT_EQ(screen.snapshot().sceneMs, frozen);
    EXPECT_EQ(clockOf(screen), kLiveClock) << "the status block shows the clock it is given";
    screen.pressKey(0x0033);
    screen.advance(500, kLiveClock);
    // After exit the scene clock resumes from the frozen value and is not advanced by the frozen
    // time.
    EXPECT_EQ(screen.snapshot().sceneMs, frozen + 500);
}

TEST(DvrsimVideoStatus, SetModeReachesModesWithoutKeys)
{
    RecorderScreen screen(optionsFor(16));
    screen.setMode(RecorderMode::Menu);
    // Menu mode reads as 2 in byte 8 and is reached only through setMode.
    EXPECT_EQ(screen.statusBlock(kLiveClock)[8], 2);
    EXPECT_EQ(screen.pressKey(0x0305), KeyResult::Ignored) << "no camera keys in the menu";
    // Exit leaves the menu for Live (0) even though camera keys are ignored there.
    EXPECT_EQ(screen.pressKey(0x0033), KeyResult::Applied);
    EXPECT_EQ(screen.statusBlock(kLiveClock)[8], 0);
}

} // namespace
} // namespace dvrsim
