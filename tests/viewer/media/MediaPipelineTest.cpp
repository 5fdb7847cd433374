/*
 * Drives MediaPipeline through its one-step calls (decodeOnce, displayOnce, sendMicrophoneOnce)
 * with the fakes, so each stage's outcome can be checked without threads. A few tests run the
 * worker threads and poll counters against a 20-second deadline. Frames enter through videoFrameIn
 * as a status block, a four-byte start code and an id byte. The fake decoder fills the picture
 * with that id, so the drawn pixels tell which frame reached the display. The fixture keeps raw
 * pointers to the parts it hands over, so tests can steer and read them while the pipeline owns
 * them.
 */
#include "viewer/media/MediaPipeline.h"

#include "MediaFakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace viewer {
namespace {

using test::FakeClock;
using test::FakeDecoder;
using test::FakeHost;
using test::FakeMicrophone;
using test::FakeSoundDevice;
using test::RecordingDisplay;

// Bytes 8 to 11 of the status block; the defaults give the "division 4,2" that the first test
// expects.
struct StatusBytes {
    std::uint8_t mode = 0;
    std::uint8_t b9 = 4;
    std::uint8_t b10 = 2;
    std::uint8_t b11 = 3;
};

// Status block (recorder clock 12.12.2026 10:20:30), start code, the id byte, some payload.
std::vector<std::uint8_t> frameBytes(std::uint8_t id, StatusBytes status = {})
{
    std::vector<std::uint8_t> frame(FrameStatusBlock::kSize, 0);
    const vordel::DvrTime clock{12, 12, 2026, 0, 30, 20, 10};
    clock.encodeTo(frame.data());
    frame[8] = status.mode;
    frame[9] = status.b9;
    frame[10] = status.b10;
    frame[11] = status.b11;
    // The id sits at FrameStatusBlock::kSize + 4, the first byte after the start code, which is
    // where both the fake decoder and RecordingTap read it.
    frame.insert(frame.end(), {0, 0, 0, 1, id, 0x65, 0x88, 0x84});
    return frame;
}

class MediaPipelineTest : public ::testing::Test {
protected:
    MediaPipelineTest()
    {
        MediaPipelineParts parts;
        auto decoder = std::make_unique<FakeDecoder>();
        auto display = std::make_unique<RecordingDisplay>();
        auto clock = std::make_unique<FakeClock>();
        auto sound = std::make_unique<FakeSoundDevice>();
        // The pointers are taken before the unique_ptrs move into parts, and they stay valid while
        // m_pipeline owns the objects.
        m_decoder = decoder.get();
        m_display = display.get();
        m_clock = clock.get();
        parts.decoder = std::move(decoder);
        parts.display = std::move(display);
        parts.clock = std::move(clock);
        parts.soundDevice = std::move(sound);
        parts.soundThreading = SoundPlayer::Threading::Manual;
        // Counts each microphone made, so a test can tell a new microphone from a restart of the
        // same one.
        parts.microphoneFactory = [this] {
            ++m_microphonesMade;
            return std::make_unique<FakeMicrophone>(m_microphoneStarts);
        };
        m_pipeline = std::make_unique<MediaPipeline>(m_host, std::move(parts));
    }

    void feed(std::uint8_t id, bool key = false, StatusBytes status = {})
    {
        // Key frames and plain frames differ only in the StreamInfo flag. The id also goes into
        // the second field as 1000 + id.
        m_pipeline->videoFrameIn(frameBytes(id, status), StreamInfo{key, 1000u + id, 30});
    }

    // m_host and the microphone counters are declared before m_pipeline, so they are destroyed
    // after it and the pipeline never outlives what it refers to.
    FakeHost m_host;
    FakeDecoder* m_decoder = nullptr;
    RecordingDisplay* m_display = nullptr;
    FakeClock* m_clock = nullptr;
    std::atomic<int> m_microphonesMade{0};
    std::atomic<int> m_microphoneStarts{0};
    std::unique_ptr<MediaPipeline> m_pipeline;
};

TEST_F(MediaPipelineTest, AFrameIsDecodedAndDrawnWithItsStatus)
{
    feed(7, true);
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::Decoded);
    EXPECT_EQ(m_pipeline->displayOnce(), DisplayStage::Outcome::Shown);

    // The time shows hour 11 because FakeHost adds one hour to the recorder's 10. Margin 7,1,6,1
    // is what a 64 x 48 picture gets.
    const std::vector<std::string> expected = {"division 4,2", "time 2026-12-12 11:20:30", "margin 7,1,6,1",
                                               "video 64,48"};
    EXPECT_EQ(m_display->calls(), expected);
    EXPECT_EQ(m_host.statusModes(), std::vector<std::uint8_t>{0});
    const auto frames = m_display->frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pixels, std::vector<std::uint8_t>(64 * 48 * 3, 7));
    // Showing a frame sets the sound player's sync flag.
    EXPECT_TRUE(m_pipeline->soundPlayer()->syncFlag());
    EXPECT_EQ(m_pipeline->framesShown(), 1u);
}

TEST_F(MediaPipelineTest, PipModeSetsThePipDivisionFromBytes10And11)
{
    feed(1, true, {4, 9, 5, 6});
    m_pipeline->decodeOnce();
    m_pipeline->displayOnce();
    // Mode 4 makes the first display call a pip division taken from bytes 10 and 11 (5, 6) instead
    // of bytes 9 and 10.
    EXPECT_EQ(m_display->calls().front(), "pip 5,6");
}

class MediaBadFrame : public MediaPipelineTest, public ::testing::WithParamInterface<int> {};

TEST_P(MediaBadFrame, IsDroppedWithTheInvalidDataLine)
{
    auto frame = frameBytes(1);
    switch (GetParam()) {
    case 0: frame.resize(10); break;                          // shorter than the status block
    case 1: frame.resize(FrameStatusBlock::kSize); break;     // status block only
    case 2: frame.resize(FrameStatusBlock::kSize + 3); break; // start code cut
    case 3: frame[FrameStatusBlock::kSize + 2] = 1; break;    // three-byte start code
    // The last start code byte is 2 instead of 1.
    case 4: frame[FrameStatusBlock::kSize + 3] = 2; break;
    }
    m_pipeline->videoFrameIn(frame, StreamInfo{true, 0, 30});
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::BadStartCode);
    EXPECT_EQ(m_host.lines(), std::vector<std::string>{"INVALID H264 DATA"});
    EXPECT_EQ(m_pipeline->decodedFrames().count(), 0u);
    // The start code is checked before the decoder is called, so a bad frame never reaches it and
    // is not queued.
    EXPECT_TRUE(m_decoder->log().empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, MediaBadFrame, ::testing::Range(0, 5));

TEST_F(MediaPipelineTest, DecoderFailureOrFaultShowsPleaseReconnectAndKeepsGoing)
{
    for (const auto mode : {FakeDecoder::Mode::Fail, FakeDecoder::Mode::Throw}) {
        m_decoder->setMode(mode);
        feed(1, true);
        EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::DecodeFailed);
    }
    // Each failure, whether returned or thrown, shows the text once and the stage carries on.
    EXPECT_EQ(m_host.texts(), (std::vector<std::string>{"PLEASE RECONNECT", "PLEASE RECONNECT"}));
    m_decoder->setMode(FakeDecoder::Mode::Picture);
    feed(2);
    // The next frame is not a key frame and still decodes, so a failure does not make the pipeline
    // wait for a key frame.
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::Decoded);
}

TEST_F(MediaPipelineTest, PictureLargerThanASlotIsAFailure)
{
    // 1920 x 1080 x 3 bytes do not fit the output slot the pipeline gives the decoder, so the fake
    // reports failure.
    m_decoder->setSize(1920, 1080);
    feed(1, true);
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::DecodeFailed);
}

TEST_F(MediaPipelineTest, KeyFramesClearTheDecodersMemoryFirst)
{
    feed(1, true);
    feed(2);
    feed(3, true);
    for (int i = 0; i < 3; ++i)
        m_pipeline->decodeOnce();
    // Only key frames are preceded by "clear".
    const std::vector<std::string> expected = {"clear", "decode", "decode", "clear", "decode"};
    EXPECT_EQ(m_decoder->log(), expected);
}

TEST_F(MediaPipelineTest, FullQueueLeavesTheFrameInTheRing)
{
    for (std::uint8_t id = 1; id <= 4; ++id)
        feed(id, id == 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::Decoded);
    // Three decoded frames fill the queue; the fourth stays in the video ring instead of being
    // dropped.
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::QueueFull);
    EXPECT_EQ(m_pipeline->videoRing().count(), 1u);
    // Showing frame 1 frees a slot, so frame 4 can be decoded, and frames 2 to 4 then follow in
    // order.
    m_pipeline->displayOnce();
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::Decoded);
    for (std::uint8_t id = 2; id <= 4; ++id) {
        m_pipeline->displayOnce();
        EXPECT_EQ(m_display->frames().back().pixels[0], id);
    }
    EXPECT_EQ(m_pipeline->decodeOnce(), DecodeStage::Outcome::RingEmpty);
}

TEST_F(MediaPipelineTest, StatusIsAppliedForHiddenAndSkippedFramesToo)
{
    m_host.enabled = false;
    feed(1, true, {1});
    m_pipeline->decodeOnce();
    EXPECT_EQ(m_pipeline->displayOnce(), DisplayStage::Outcome::Hidden);

    m_host.enabled = true;
    m_display->setDrawCost(m_clock, 80);  // 80 ms for a 33 ms frame: the next one is skipped
    feed(2, false, {2});
    feed(3, false, {3});
    m_pipeline->decodeOnce();
    m_pipeline->decodeOnce();
    EXPECT_EQ(m_pipeline->displayOnce(), DisplayStage::Outcome::Shown);
    // Drawing frame 2 takes 80 ms, 47 ms beyond the 33 ms interval, which is at least one
    // interval, so pacing counts a skip and frame 3 is not drawn.
    EXPECT_EQ(m_pipeline->displayOnce(), DisplayStage::Outcome::Skipped);

    // Hidden and skipped frames still pass their status and time on; only the drawing is left out.
    EXPECT_EQ(m_host.statusModes(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(m_display->frameCount(), 1u);
    const auto calls = m_display->calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.starts_with("time "); }), 3);
}

TEST_F(MediaPipelineTest, EarlyFramesSleepTheRestOfTheirInterval)
{
    feed(1, true);
    m_pipeline->decodeOnce();
    // The clock does not move between decode and display, so the whole 33 ms interval is slept,
    // the most one sleep can be.
    m_clock->advance(0);
    m_pipeline->displayOnce();
    EXPECT_EQ(m_clock->sleeps(), std::vector<std::uint32_t>{33});
}

struct MarginCase {
    std::uint32_t width, height;
    std::uint8_t deinterlaceOff;
    const char* margin;
    bool deinterlaced;
};

class MediaMargins : public MediaPipelineTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(MediaMargins, FollowSizeAndFlagAndOnly640WideIsDeinterlaced)
{
    const MarginCase& c = GetParam();
    m_decoder->setMode(FakeDecoder::Mode::Comb);
    m_decoder->setSize(c.width, c.height);
    m_host.deinterlace = c.deinterlaceOff;
    feed(1, true);
    m_pipeline->decodeOnce();
    m_pipeline->displayOnce();
    const auto calls = m_display->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("margin ") + c.margin), calls.end());
    const auto frame = m_display->frames().at(0);
    // Index width * 3 is the first byte of row 1 in tight rows. The comb's row 1 is 0 and becomes
    // 200, the average of two rows of 200, only when repaired.
    EXPECT_EQ(frame.pixels[c.width * 3], c.deinterlaced ? 200 : 0);  // row 1
}

// Only a 640-wide picture with flag 0 is repaired. Flag 1 turns the repair off, and 720- or
// 352-wide pictures stay as decoded.
INSTANTIATE_TEST_SUITE_P(Table, MediaMargins,
                         ::testing::Values(MarginCase{640, 480, 0, "14,2,10,14", true},
                                           MarginCase{640, 480, 1, "15,1,10,2", false},
                                           MarginCase{640, 240, 0, "6,2,6,4", true},
                                           MarginCase{720, 480, 0, "6,2,6,4", false},
                                           MarginCase{352, 240, 3, "7,1,6,1", false}));

TEST_F(MediaPipelineTest, EmptyQueuesDropsEverythingUntilTheNextKeyFrame)
{
    feed(1, true);
    feed(2);
    m_pipeline->decodeOnce();
    m_pipeline->microphoneDataIn(std::vector<std::uint8_t>(800, 1));
    // Drops queued video, microphone records and decoded frames together.
    m_pipeline->emptyQueues();
    EXPECT_EQ(m_pipeline->videoRing().count(), 0u);
    EXPECT_EQ(m_pipeline->microphoneRing().count(), 0u);
    EXPECT_EQ(m_pipeline->decodedFrames().count(), 0u);
    feed(3);
    // After emptying, a non-key frame is refused until a key frame arrives.
    EXPECT_EQ(m_pipeline->videoRing().count(), 0u);
    feed(4, true);
    EXPECT_EQ(m_pipeline->videoRing().count(), 1u);
}

TEST_F(MediaPipelineTest, MicrophoneBytesAreCutInto800ByteRecordsAndSent)
{
    std::vector<std::uint8_t> capture(2000);
    // Each byte holds the index of its 800-byte record: 0, then 1, then 2 for the last 400.
    for (std::size_t i = 0; i < capture.size(); ++i)
        capture[i] = static_cast<std::uint8_t>(i / 800);
    m_pipeline->microphoneDataIn(capture);
    // sendMicrophoneOnce returns false once the ring is empty, which ends the loop.
    while (m_pipeline->sendMicrophoneOnce()) {
    }
    const auto talk = m_host.talk();
    ASSERT_EQ(talk.size(), 3u);
    EXPECT_EQ(talk[0], std::vector<std::uint8_t>(800, 0));
    EXPECT_EQ(talk[1], std::vector<std::uint8_t>(800, 1));
    EXPECT_EQ(talk[2], std::vector<std::uint8_t>(400, 2));
}

TEST_F(MediaPipelineTest, MicrophoneRingOverflowEmptiesItAndDropsTheRest)
{
    // 311 records of 800 + 36 bytes fill 259996 of 262144 bytes.
    m_pipeline->microphoneDataIn(std::vector<std::uint8_t>(311 * 800, 1));
    ASSERT_EQ(m_pipeline->microphoneRing().count(), 311u);
    // 262144 - 259996 = 2148 bytes remain, room for two more 836-byte records, so the third
    // overflows and the ring ends empty.
    m_pipeline->microphoneDataIn(std::vector<std::uint8_t>(3 * 800, 2));
    EXPECT_EQ(m_pipeline->microphoneRing().count(), 0u);
}

TEST_F(MediaPipelineTest, MicrophoneIsOpenedOnceAndRestartedLater)
{
    m_pipeline->startMicrophone();
    m_pipeline->stopMicrophone();
    m_pipeline->startMicrophone();
    // The factory runs once; the second start reuses the same microphone.
    EXPECT_EQ(m_microphonesMade, 1);
    EXPECT_EQ(m_microphoneStarts, 2);
}

TEST_F(MediaPipelineTest, CameraTitlesAreCutOrPaddedTo28Bytes)
{
    const std::string longTitle = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    m_pipeline->setCameraTitle(3, std::span(reinterpret_cast<const std::uint8_t*>(longTitle.data()), longTitle.size()));
    m_pipeline->setCameraTitle(4, std::span(reinterpret_cast<const std::uint8_t*>("GATE"), 4));
    // The 36 bytes are cut to 28. "GATE" prints alone because its padding begins with a zero,
    // where the display's strnlen stops.
    EXPECT_EQ(m_display->calls(),
              (std::vector<std::string>{"title 3 ABCDEFGHIJKLMNOPQRSTUVWXYZ01", "title 4 GATE"}));
}

TEST_F(MediaPipelineTest, RecreateDecoderAndClearDisplayReachTheirTargets)
{
    m_pipeline->recreateDecoder();
    m_pipeline->clearDisplay();
    EXPECT_EQ(m_decoder->log(), std::vector<std::string>{"recreate"});
    EXPECT_EQ(m_display->calls(), std::vector<std::string>{"clear"});
}

TEST_F(MediaPipelineTest, WorkersCarryABurstOfFramesToTheDisplayAndStop)
{
    m_pipeline->startWorkers();
    EXPECT_TRUE(m_pipeline->workersRunning());
    constexpr std::size_t kFrames = 40;
    for (std::size_t i = 0; i < kFrames; ++i)
        feed(static_cast<std::uint8_t>(i), i == 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // First waits for any sign of progress, then for all 40 statuses. The deadline keeps a stuck
    // worker from hanging the test.
    while (m_display->frameCount() + m_pipeline->decodedFrames().count() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Every frame is either drawn or skipped by pacing; none is left behind.
    while (m_host.statusModes().size() < kFrames && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    m_pipeline->stopWorkers();
    EXPECT_FALSE(m_pipeline->workersRunning());
    // Every frame's status is applied whether it was drawn or skipped, and at least one frame is
    // drawn.
    EXPECT_EQ(m_host.statusModes().size(), kFrames);
    EXPECT_GE(m_display->frameCount(), 1u);
    EXPECT_EQ(m_pipeline->videoRing().count(), 0u);
}

// A pacing sleep that only a stop request ends.
class StopOnlyClock final : public MediaClock {
public:
    // nowMs is always 0, so elapsed time is 0 and the pacer asks for a sleep on the first frame.
    std::uint64_t nowMs() const override { return 0; }
    void sleepMs(std::uint32_t, std::stop_token stop) override
    {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        sleeping = true;
        // The predicate is always false, so the wait returns only when a stop is requested on the
        // given token.
        wake.wait(lock, stop, [] { return false; });
    }
    // Set by the worker thread and read by the test's loop, hence atomic.
    std::atomic<bool> sleeping{false};
};

TEST(MediaPipelineStop, StoppingEndsAPacingSleep)
{
    FakeHost host;
    MediaPipelineParts parts;
    parts.decoder = std::make_unique<FakeDecoder>();
    parts.display = std::make_unique<RecordingDisplay>();
    auto clock = std::make_unique<StopOnlyClock>();
    auto* sleeper = clock.get();
    parts.clock = std::move(clock);
    MediaPipeline pipeline(host, std::move(parts));
    pipeline.startWorkers();
    pipeline.videoFrameIn(frameBytes(1), StreamInfo{true, 0, 30});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sleeper->sleeping && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(sleeper->sleeping);
    pipeline.stopWorkers();  // hangs (and times out) if the sleep ignored the stop
    EXPECT_FALSE(pipeline.workersRunning());
}

TEST(MediaPipelineNoSound, NoSoundDeviceMeansNoPlayerAndNoCrash)
{
    FakeHost host;
    MediaPipelineParts parts;
    parts.decoder = std::make_unique<FakeDecoder>();
    parts.display = std::make_unique<RecordingDisplay>();
    parts.soundDevice = std::make_unique<FakeSoundDevice>(false);
    MediaPipeline pipeline(host, std::move(parts));
    EXPECT_EQ(pipeline.soundPlayer(), nullptr);
    pipeline.allowSoundStart();
    // With open failing there is no player, yet the audio, stop and microphone calls must still
    // return.
    pipeline.audioIn(std::vector<std::uint8_t>(400, 1), 0);
    pipeline.stopSound();
    pipeline.startMicrophone();  // no factory: nothing happens
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

// What a stream tap (the clip recorder) is shown.
class RecordingTap final : public StreamTap {
public:
    void videoFrameReceived(std::span<const std::uint8_t> frame, const StreamInfo& info) override
    {
        // Reads the id byte after the start code; the tap gets frames as received, status block
        // included.
        seen.push_back("video " + std::to_string(frame[FrameStatusBlock::kSize + 4]) + (info.keyFrame ? " key" : ""));
    }
    void audioReceived(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) override
    {
        seen.push_back("audio " + std::to_string(bytes.size()) + " @" + std::to_string(timestampMs));
    }
    void streamEnded() override { seen.push_back("ended"); }
    std::vector<std::string> seen;
};

TEST_F(MediaPipelineTest, TheTapSeesTheStreamAsReceivedAndItsEnd)
{
    RecordingTap tap;
    m_pipeline->setStreamTap(&tap);
    feed(1);  // before any key frame: dropped by the intake, still received
    feed(2, true);
    m_pipeline->audioIn(std::vector<std::uint8_t>(400, 128), 1234);
    m_pipeline->resetAfterDisconnect();
    m_pipeline->setStreamTap(nullptr);
    feed(3, true);
    // Frame 3 arrives after the tap was removed, so the list ends with the "ended" from
    // resetAfterDisconnect.
    EXPECT_EQ(tap.seen, (std::vector<std::string>{"video 1", "video 2 key", "audio 400 @1234", "ended"}));
}

TEST_F(MediaPipelineTest, ShownPictureIsTheLastOneDrawnUntilTheDisplayIsCleared)
{
    // Nothing has been drawn yet, so there is no shown picture.
    EXPECT_FALSE(m_pipeline->shownPicture());
    feed(7, true, {0, 4, 2});
    m_pipeline->decodeOnce();
    m_pipeline->displayOnce();
    // A hidden frame is not shown: the picture on screen stays the one to copy.
    m_host.enabled = false;
    feed(8, false, {0, 9, 0});
    m_pipeline->decodeOnce();
    EXPECT_EQ(m_pipeline->displayOnce(), DisplayStage::Outcome::Hidden);

    const auto shown = m_pipeline->shownPicture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 64u);
    EXPECT_EQ(shown->height, 48u);
    EXPECT_EQ(shown->pixels, m_display->frames().back().pixels);
    // Byte 9 is 4, from frame 7, not the 9 carried by the hidden frame 8.
    EXPECT_EQ(shown->status[9], 4);
    // The stored status keeps the recorder's hour 10, not the view's converted 11.
    EXPECT_EQ(FrameStatusBlock::decode(shown->status)->clock.hour, 10);

    m_pipeline->clearDisplay();
    // Clearing the display drops the shown picture.
    EXPECT_FALSE(m_pipeline->shownPicture());
}

} // namespace
} // namespace viewer
