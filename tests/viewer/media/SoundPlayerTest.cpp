/*
 * Tests SoundPlayer against a fake sound device. Audio arrives through audioIn in multiples of
 * 200-byte slots with a timestamp; the player queues the slots, starts only after allowStart and
 * fresh audio, and on each handleNotification writes the next queued slot into the device's next
 * segment. Most tests use Manual threading and call handleNotification themselves; the last test
 * relies on the device's notify reaching the player's own thread. The tests cover input checks, 50
 * ms per slot, the segment loop, muting when the queue runs dry, sync against the video position,
 * the queue limit, stop, and a device that cannot open.
 */
#include "viewer/media/SoundPlayer.h"

#include "MediaFakes.h"
#include "platform/ThreadName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace viewer {
namespace {

using test::FakeSoundDevice;

// `slots` slots of 200 bytes; slot i is filled with the byte first + i.
std::vector<std::uint8_t> audio(std::size_t slots, std::uint8_t first = 1)
{
    std::vector<std::uint8_t> bytes(slots * SoundPlayer::kSlotBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i / SoundPlayer::kSlotBytes);
    return bytes;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    FakeSoundDevice device;
    // Manual threading: refills happen only when a test calls handleNotification.
    SoundPlayer player{device, SoundPlayer::Threading::Manual};

    void startWith(std::size_t slots, std::uint32_t timestamp, std::uint8_t first = 1)
    {
        // Start must be allowed before the audio arrives, because queued audio does not start
        // playback by itself.
        player.allowStart();
        player.audioIn(audio(slots, first), timestamp);
        ASSERT_TRUE(player.playing());
    }
};

TEST_F(SoundPlayerTest, LengthsThatAreNotMultiplesOf200AreDroppedWhole)
{
    // Neither 300 nor 199 is a multiple of 200, and neither is trimmed to whole slots; nothing of
    // either is queued.
    player.audioIn(std::vector<std::uint8_t>(300, 1), 0);
    player.audioIn(std::vector<std::uint8_t>(199, 1), 0);
    EXPECT_EQ(player.queuedSlots(), 0u);
    player.audioIn(audio(2), 1000);
    EXPECT_EQ(player.queuedSlots(), 2u);
}

TEST_F(SoundPlayerTest, FourHundredBytesMakeTwoSlotsFiftyMillisecondsApart)
{
    startWith(2, 1000, 7);
    EXPECT_EQ(player.currentTimestamp(), 1000u);
    EXPECT_EQ(device.segmentByte(0), 7);
    // Notification for segment 0 moves to the second slot, 1000 + 50, and writes its byte 8 into
    // segment 1; each 200-byte slot advances the timestamp by 50 ms.
    player.handleNotification(0);
    EXPECT_EQ(player.currentTimestamp(), 1050u);
    EXPECT_EQ(device.segmentByte(1), 8);
}

TEST_F(SoundPlayerTest, TimestampMinusOneIsDropped)
{
    player.audioIn(audio(1), SoundPlayer::kNoTimestamp);
    EXPECT_EQ(player.queuedSlots(), 0u);
}

TEST_F(SoundPlayerTest, BeforeStartIsAllowedAudioIsQueuedButNotPlayed)
{
    player.audioIn(audio(3), 0);
    EXPECT_EQ(player.queuedSlots(), 3u);
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(device.isPlaying());
    // Before start, a notification writes nothing to the device.
    player.handleNotification(0);
    EXPECT_TRUE(device.written().empty());

    player.allowStart();
    player.audioIn(audio(1, 9), 150);
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(device.isPlaying());
    // Starting rewinds the device once and fills segment 0 from the oldest queued slot (byte 1,
    // not the new 9); 3 queued + 1 new - 1 written leaves 3.
    EXPECT_EQ(device.rewinds(), 1);
    EXPECT_EQ(device.segmentByte(0), 1);  // the oldest slot first
    EXPECT_EQ(player.queuedSlots(), 3u);
}

TEST_F(SoundPlayerTest, EachNotificationFillsTheNextSegmentAroundTheLoop)
{
    startWith(12, 0);
    // Start filled segment 0; each notification for segment s fills s + 1, wrapping after segment
    // 9, so eleven notifications give 1 to 9, then 0 and 1.
    for (unsigned i = 0; i < 11; ++i)
        player.handleNotification(i % 10);
    const std::vector<unsigned> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    EXPECT_EQ(device.written(), expected);
    EXPECT_EQ(device.segmentByte(1), 12);  // the twelfth slot landed in segment 1
}

TEST_F(SoundPlayerTest, EmptyQueueMutesAndNewAudioRestoresTheSavedVolume)
{
    startWith(1, 0);
    // The only slot was written at start, so this notification finds the queue empty and mutes.
    player.handleNotification(0);
    EXPECT_TRUE(player.muted());
    EXPECT_EQ(device.volume(), SoundDevice::kVolumeMuted);
    player.audioIn(audio(1), 50);
    player.handleNotification(1);
    EXPECT_FALSE(player.muted());
    // Unmuting restores the volume the device had before muting, -600 here.
    EXPECT_EQ(device.volume(), -600);
}

TEST_F(SoundPlayerTest, AudioFarBehindTheVideoIsDroppedUntilWithinOneSecond)
{
    startWith(1, 8000);
    // 1.5 s behind: slots at 8500, 8550, ... 9450 against video at 10000.
    player.audioIn(audio(20, 50), 8500);
    player.setVideoPosition(10000);
    player.handleNotification(0);
    // Video is at 10000, so the first 10 slots (8500 to 8950) are more than one second behind and
    // dropped; the slot at 9000 plays, its byte is 50 + 10 = 60, and 20 - 10 - 1 = 9 remain.
    EXPECT_EQ(player.currentTimestamp(), 9000u);  // exactly 1000 behind is kept
    EXPECT_EQ(device.segmentByte(1), 60);         // slot 10 of the batch
    EXPECT_FALSE(player.syncFlag());
    EXPECT_EQ(player.queuedSlots(), 9u);
}

TEST_F(SoundPlayerTest, AudioFarAheadOfTheVideoWaitsMuted)
{
    startWith(1, 0);
    player.audioIn(audio(2, 40), 11500);
    player.setVideoPosition(10000);
    // Audio at 11500 leads video at 10000 by 1500 ms: no segment is written, the player mutes,
    // keeps both slots and sets the sync flag.
    player.handleNotification(0);
    EXPECT_TRUE(player.muted());
    EXPECT_EQ(device.written(), std::vector<unsigned>{0});
    EXPECT_EQ(player.queuedSlots(), 2u);
    EXPECT_TRUE(player.syncFlag());

    player.setVideoPosition(10600);
    // The lead is now 900 ms, within one second, so the waiting slot plays and sound returns.
    player.handleNotification(1);
    EXPECT_FALSE(player.muted());
    EXPECT_EQ(player.currentTimestamp(), 11500u);
}

TEST_F(SoundPlayerTest, EverythingBehindLeavesNothingToPlay)
{
    startWith(1, 0);
    player.audioIn(audio(3), 100);
    player.setVideoPosition(50000);
    // Slots at 100, 150 and 200 are all more than a second behind 50000, so every one is dropped
    // and the player mutes.
    player.handleNotification(0);
    EXPECT_TRUE(player.muted());
    EXPECT_EQ(player.queuedSlots(), 0u);
}

TEST_F(SoundPlayerTest, FullQueueDropsTheRest)
{
    player.audioIn(audio(SoundPlayer::kSlots + 10), 0);
    // The queue holds at most kSlots - 1 slots; the excess of a batch, and any later audio, is
    // dropped.
    EXPECT_EQ(player.queuedSlots(), SoundPlayer::kSlots - 1);
    player.audioIn(audio(1), 0);
    EXPECT_EQ(player.queuedSlots(), SoundPlayer::kSlots - 1);
}

TEST_F(SoundPlayerTest, StopRewindsAndEmpties)
{
    startWith(5, 0);
    player.stopAndEmpty();
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(player.queuedSlots(), 0u);
    // One rewind came from starting and one from stopping.
    EXPECT_EQ(device.rewinds(), 2);
}

TEST(SoundPlayerDevice, DeviceThatCannotOpenLeavesThePlayerSilent)
{
    // A device built with false fails to open: the player reports not ready and does not even
    // queue audio.
    FakeSoundDevice device(false);
    SoundPlayer player(device, SoundPlayer::Threading::OwnThread);
    EXPECT_FALSE(player.ready());
    player.allowStart();
    player.audioIn(audio(2), 0);
    EXPECT_EQ(player.queuedSlots(), 0u);
    EXPECT_FALSE(device.isPlaying());
}

// The refills run on the player's own thread, named "sound".
TEST(SoundPlayerDevice, OwnThreadRefillsOnTheDevicesNotification)
{
    FakeSoundDevice device;
    SoundPlayer player(device, SoundPlayer::Threading::OwnThread);
    player.allowStart();
    player.audioIn(audio(3), 0);
    // Start wrote segment 0; notifications for segments 0 and 1 make the player's thread fill 1
    // and 2.
    device.notify(0);
    device.notify(1);
    // The writes happen on another thread, so the test polls for up to five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.written().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(device.written(), (std::vector<unsigned>{0, 1, 2}));
    const auto names = platform::processThreadNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "sound"), names.end());
}

} // namespace
} // namespace viewer
