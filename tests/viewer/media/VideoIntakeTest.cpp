/*
 * Tests VideoIntake, which takes a frame with its StreamInfo (key flag, timestamp, frame rate) and
 * puts it into the video MediaRing as one record. A latch opens on a key frame; until then frames
 * are dropped, though their bytes are counted. Each record's header carries 1 for a key frame, the
 * timestamp, the frame size and an interval of 1000 / rate ms. When the video ring cannot take a
 * frame, all three rings are emptied and the latch closes until the next key frame.
 */
#include "viewer/media/VideoIntake.h"

#include <gtest/gtest.h>

#include <vector>

namespace viewer {
namespace {

class MediaIntake : public ::testing::Test {
protected:
    MediaRing video, microphone, third;
    VideoIntake intake{video, microphone, third};
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(500, 0x11);
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(MediaRing::kCapacity);

    // At the default rate of 25 frames per second the header interval is 1000 / 25 = 40 ms.
    static StreamInfo key(std::uint32_t ts = 0, std::uint8_t rate = 25) { return {true, ts, rate}; }
    static StreamInfo delta(std::uint32_t ts = 0, std::uint8_t rate = 25) { return {false, ts, rate}; }
};

TEST_F(MediaIntake, EmptyFrameIsIgnoredAndNotCounted)
{
    // An empty frame is neither counted nor able to open the latch, even when it is a key frame.
    EXPECT_EQ(intake.frameIn({}, key()), VideoIntake::Result::Ignored);
    EXPECT_EQ(intake.bytesReceived(), 0u);
    EXPECT_FALSE(intake.latchOpen());
}

TEST_F(MediaIntake, FramesBeforeTheFirstKeyFrameAreDroppedButCounted)
{
    EXPECT_EQ(intake.frameIn(frame, delta()), VideoIntake::Result::Dropped);
    EXPECT_EQ(intake.frameIn(frame, delta()), VideoIntake::Result::Dropped);
    EXPECT_EQ(video.count(), 0u);
    // Two dropped 500-byte frames still count 1000 bytes received.
    EXPECT_EQ(intake.bytesReceived(), 1000u);

    EXPECT_EQ(intake.frameIn(frame, key(100)), VideoIntake::Result::Queued);
    EXPECT_EQ(intake.frameIn(frame, delta(140)), VideoIntake::Result::Queued);
    EXPECT_EQ(video.count(), 2u);

    const auto first = video.take(out);
    ASSERT_TRUE(first);
    // A key frame at 100 gives a first field of 1, timestamp 100, length 500 and interval 1000 /
    // 25 = 40; the delta frame that follows gets 0.
    EXPECT_EQ(*first, (RecordHeader{1, 100, 500, 40}));
    const auto second = video.take(out);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (RecordHeader{0, 140, 500, 40}));
}

TEST_F(MediaIntake, ClosedLatchWaitsForTheNextKeyFrame)
{
    ASSERT_EQ(intake.frameIn(frame, key()), VideoIntake::Result::Queued);
    intake.closeLatch();
    EXPECT_EQ(intake.frameIn(frame, delta()), VideoIntake::Result::Dropped);
    EXPECT_EQ(intake.frameIn(frame, key()), VideoIntake::Result::Queued);
}

TEST_F(MediaIntake, FrameRateZeroKeepsTheLastValidRate)
{
    // 1000 / 30 truncates to 33; rate 10 then gives 100, and a later 0 keeps that 100.
    ASSERT_EQ(intake.frameIn(frame, key(0, 0)), VideoIntake::Result::Queued);   // none yet: 30 per second
    ASSERT_EQ(intake.frameIn(frame, delta(0, 10)), VideoIntake::Result::Queued);
    ASSERT_EQ(intake.frameIn(frame, delta(0, 0)), VideoIntake::Result::Queued);  // keeps 10
    const std::uint32_t expected[] = {33, 100, 100};
    for (const std::uint32_t interval : expected) {
        const auto header = video.take(out);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->intervalMs, interval);
    }
    EXPECT_EQ(intake.frameRate(), 10);
}

TEST_F(MediaIntake, FullRingEmptiesAllRingsAndClosesTheLatch)
{
    // The other two rings start with a record each, so the overflow can be seen to empty them as
    // well.
    ASSERT_TRUE(microphone.put({}, frame));
    ASSERT_TRUE(third.put({}, frame));
    const std::vector<std::uint8_t> big(60000, 0x22);
    ASSERT_EQ(intake.frameIn(big, key()), VideoIntake::Result::Queued);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(intake.frameIn(big, delta()), VideoIntake::Result::Queued);
    // The fifth 60000-byte frame is the first the video ring cannot take.
    EXPECT_EQ(intake.frameIn(big, delta()), VideoIntake::Result::Overflow);
    EXPECT_EQ(video.count(), 0u);
    EXPECT_EQ(microphone.count(), 0u);
    EXPECT_EQ(third.count(), 0u);
    EXPECT_FALSE(intake.latchOpen());
    // After the overflow, delta frames are dropped until a key frame reopens the latch.
    EXPECT_EQ(intake.frameIn(big, delta()), VideoIntake::Result::Dropped);
    EXPECT_EQ(intake.frameIn(big, key()), VideoIntake::Result::Queued);
}

TEST_F(MediaIntake, ResetCountersClearsBytesAndFrames)
{
    // This frame is dropped before any key frame, yet it still adds to the counters that the reset
    // clears.
    intake.frameIn(frame, delta());
    intake.resetCounters();
    EXPECT_EQ(intake.bytesReceived(), 0u);
    EXPECT_EQ(intake.framesReceived(), 0u);
}

} // namespace
} // namespace viewer
