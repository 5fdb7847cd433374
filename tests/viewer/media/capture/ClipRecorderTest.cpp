// Clip export: simulator frames recorded to MP4 and read back with libavformat.
#include "viewer/media/capture/ClipExport.h"
#include "viewer/media/capture/CaptureFiles.h"
#include "viewer/media/capture/ClipRecorder.h"

#include "tests/viewer/media/capture/ClipProbe.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/media/capture/SimulatorFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace vordel::capture {
namespace {

namespace fs = std::filesystem;
using test::probeClip;
using test::SimulatorFrames;

// One frame period at 30 fps, 33 ms after integer division. It is the gap expected when a backward
// stamp is moved forward, and the tolerance on the clip's duration.
constexpr std::int64_t kInterval30 = 1000 / 30;

// Naming callback that leaves out the time, so the clip path can be predicted: "clip_" plus the
// layout name of the frame's status block. The first test expects clip_DIV4-CH1.mp4 for the
// simulator's frames.
std::string fixedName(const viewer::FrameStatusBlock& status)
{
    return "clip_" + layoutName(status);
}

// A second of 4000-per-second PCM as the recorder sends it (a 500 Hz tone).
std::vector<std::uint8_t> toneChunk(std::size_t bytes)
{
    // One unsigned 8-bit sample per byte at 4000 per second, so the byte count sets the length:
    // 800 bytes last 200 ms. A 500 Hz tone takes 8 samples per cycle, and the values stay within
    // 128 ± 60.
    std::vector<std::uint8_t> pcm(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        pcm[i] = static_cast<std::uint8_t>(128 + 60 * std::sin(2 * M_PI * 500.0 * static_cast<double>(i) / 4000.0));
    return pcm;
}

class ClipRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs real encoded frames, so a build without an H.264 encoder skips the
        // whole fixture.
        if (!frames.valid())
            GTEST_SKIP() << "no H.264 encoder in this build";
        // A subfolder that SetUp does not create. StoppedBeforeAnyKeyFrameSavesNothing accepts it
        // as either missing or empty.
        settings.folder = scratch.path() / "clips";
    }

    std::vector<dvrsim::VideoFrame> make(int count)
    {
        // Frames come from the fixture's shared generator, so each call continues the sequence
        // where the last call stopped. With a key interval of 10, frame k is a key frame when k is
        // a multiple of 10.
        std::vector<dvrsim::VideoFrame> made;
        for (int i = 0; i < count; ++i)
            made.push_back(frames.next());
        return made;
    }

    platform::test::TempFolder scratch;
    // 30 fps with a key frame every 10 frames. The channel count keeps its default of 4.
    SimulatorFrames frames{30, 10};
    ClipSettings settings;
};

TEST_F(ClipRecorderTest, RecordsFromTheFirstKeyFrameWithTheFramesOwnTimes)
{
    const auto stream = make(41);  // key frames at 0, 10, 20, 30, 40
    ClipRecorder recorder(settings, fixedName);
    // Joining after the first key frame: frames 1 to 9 cannot start a clip.
    for (int i = 1; i < 10; ++i)
        EXPECT_FALSE(recorder.video(stream[i].data, SimulatorFrames::infoOf(stream[i])));
    // Frame 10 is the first key frame the recorder sees, so this is the only call so far that
    // returns an event.
    const auto started = recorder.video(stream[10].data, SimulatorFrames::infoOf(stream[10]));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->kind, ClipEvent::Kind::Started);
    for (int i = 11; i <= 40; ++i)
        EXPECT_FALSE(recorder.video(stream[i].data, SimulatorFrames::infoOf(stream[i])));
    const ClipEvent ended = recorder.finish(ClipEnd::Operator);
    ASSERT_EQ(ended.error, "");
    EXPECT_EQ(ended.path, settings.folder / "clip_DIV4-CH1.mp4");
    // Frames 10 through 40 inclusive make 31 frames.
    EXPECT_EQ(ended.videoFrames, 31u);

    const auto probed = probeClip(ended.path);
    ASSERT_TRUE(probed.opened);
    EXPECT_EQ(probed.videoStreams, 1);
    EXPECT_EQ(probed.audioStreams, 0);
    EXPECT_EQ(probed.width, 720);
    EXPECT_EQ(probed.height, 480);
    ASSERT_EQ(probed.videoPtsMs.size(), 31u);
    for (int i = 10; i <= 40; ++i)
        EXPECT_NEAR(probed.videoPtsMs[i - 10], stream[i].timestampMs - stream[10].timestampMs, 1) << i;
    // The duration covers every gap from frame 10 to frame 40 plus one frame period for the last
    // frame.
    const std::int64_t received = stream[40].timestampMs - stream[10].timestampMs + kInterval30;
    EXPECT_NEAR(probed.videoDurationMs, received, kInterval30);
    EXPECT_TRUE(probed.firstVideoPacketKey);
    EXPECT_TRUE(probed.firstPictureDecodes);
    // Nothing else is left in the folder (the hidden file became the clip).
    EXPECT_EQ(std::distance(fs::directory_iterator(settings.folder), fs::directory_iterator()), 1);
}

TEST_F(ClipRecorderTest, IrregularAndBackwardTimestampsKeepTheirPlaces)
{
    const auto stream = make(6);
    // Times as a recorder may send them: a pause of half a second, then one
    // frame stamped before its predecessor, which goes one interval later.
    const std::uint32_t stamps[] = {5000, 5040, 5080, 5580, 5560, 5620};
    // Worked trace with offsets from 5000: 0, 40, 80 and 580. 5560 falls before 5580, so that
    // frame goes to 580 + 33 = 613. The last frame keeps its own gap to the raw stamp before it
    // (5620 - 5560 = 60), so it lands at 613 + 60 = 673, not 620.
    const std::int64_t expected[] = {0, 40, 80, 580, 580 + kInterval30, 580 + kInterval30 + 60};
    ClipRecorder recorder(settings, fixedName);
    for (int i = 0; i < 6; ++i)
        recorder.video(stream[i].data, viewer::StreamInfo{stream[i].keyFrame, stamps[i], 30});
    const ClipEvent ended = recorder.finish(ClipEnd::LinkEnded);
    ASSERT_FALSE(ended.path.empty()) << ended.error;
    const auto probed = probeClip(ended.path);
    ASSERT_EQ(probed.videoPtsMs.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(probed.videoPtsMs[i], expected[i], 1) << i;
}

TEST_F(ClipRecorderTest, NeverGrowsPastItsSizeLimit)
{
    // 250 KiB, that is 256000 bytes. Each frame adds roughly tens of kilobytes, so 600 frames is
    // far more than the limit needs.
    settings.sizeLimitBytes = 250 * 1024;
    ClipRecorder recorder(settings, fixedName);
    std::optional<ClipEvent> ended;
    std::size_t largest = 0;
    // The loop ends at the first Ended event. No finish() call is needed, because reaching the
    // limit closes the clip by itself.
    for (int i = 0; i < 600 && !ended; ++i) {
        const auto frame = frames.next();
        // Largest frame size seen, status block included. It bounds how much room a refused frame
        // could leave unused.
        largest = std::max(largest, frame.data.size());
        const auto event = recorder.video(frame.data, SimulatorFrames::infoOf(frame));
        if (event && event->kind == ClipEvent::Kind::Ended)
            ended = event;
    }
    ASSERT_TRUE(ended) << "the limit was never reached";
    EXPECT_EQ(ended->end, ClipEnd::SizeLimit);
    ASSERT_FALSE(ended->path.empty()) << ended->error;
    const auto size = fs::file_size(ended->path);
    EXPECT_LE(size, settings.sizeLimitBytes);
    // The bound is not wasteful: at most one frame and the index reserve stay unused.
    EXPECT_GE(size + largest + 8192, settings.sizeLimitBytes);
    const auto probed = probeClip(ended->path);
    EXPECT_EQ(probed.videoPtsMs.size(), ended->videoFrames);
    EXPECT_TRUE(probed.firstPictureDecodes);
    // Frames after the end are for nobody.
    const auto later = frames.next();
    // Once the size limit has ended the clip, the recorder reports nothing for further frames.
    EXPECT_FALSE(recorder.video(later.data, SimulatorFrames::infoOf(later)));
}

TEST_F(ClipRecorderTest, RecorderAudioFlowingAtTheStartIsRecordedAlongside)
{
    const auto stream = make(31);
    ClipRecorder recorder(settings, fixedName);
    // The recorder sends 200 ms of audio every 200 ms on the video's clock.
    const auto chunk = toneChunk(800);
    // Stamped 200 ms before frame 0, so this chunk ends as the first frame arrives and counts as
    // audio flowing at the start.
    recorder.audio(chunk, stream[0].timestampMs - 200);
    for (int i = 0; i <= 30; ++i) {
        recorder.video(stream[i].data, SimulatorFrames::infoOf(stream[i]));
        // i = 0, 6, 12, 18, 24 and 30 give six chunks in all.
        if (i % 6 == 0)
            recorder.audio(chunk, stream[i].timestampMs);
    }
    const ClipEvent ended = recorder.finish(ClipEnd::Operator);
    ASSERT_FALSE(ended.path.empty()) << ended.error;
    EXPECT_TRUE(ended.withAudio);
    const auto probed = probeClip(ended.path);
    EXPECT_EQ(probed.audioStreams, 1);
    EXPECT_GT(probed.audioPackets, 0);
    // Six chunks of 200 ms from the first frame on: the sound lasts as long as the video.
    EXPECT_NEAR(probed.audioEndMs, 1200, 200);
    EXPECT_EQ(probed.videoPtsMs.size(), 31u);
}

TEST_F(ClipRecorderTest, WithoutAudioAtTheStartTheClipIsVideoOnly)
{
    const auto stream = make(12);
    ClipRecorder recorder(settings, fixedName);
    // Audio long before the clip does not count as flowing.
    recorder.audio(toneChunk(800), stream[0].timestampMs - 10000);
    for (const auto& frame : stream)
        recorder.video(frame.data, SimulatorFrames::infoOf(frame));
    const ClipEvent ended = recorder.finish(ClipEnd::Operator);
    EXPECT_FALSE(ended.withAudio);
    EXPECT_EQ(probeClip(ended.path).audioStreams, 0);
}

TEST_F(ClipRecorderTest, StoppedBeforeAnyKeyFrameSavesNothing)
{
    // Takes key frame 0, so the next frame is frame 1, which is not a key frame.
    make(1);
    const auto notKey = frames.next();
    ASSERT_FALSE(notKey.keyFrame);
    ClipRecorder recorder(settings, fixedName);
    recorder.video(notKey.data, SimulatorFrames::infoOf(notKey));
    const ClipEvent ended = recorder.finish(ClipEnd::Operator);
    EXPECT_TRUE(ended.path.empty());
    EXPECT_NE(ended.error, "");
    // The folder may exist, but if it does it must hold no file, not even a temporary one.
    EXPECT_FALSE(fs::exists(settings.folder) && !fs::is_empty(settings.folder));
}

// ClipExport: the same recorder on its writer thread, as the view drives it.
class ClipExportTest : public ClipRecorderTest {
protected:
    // Returns a copy under the lock, because the callback may append from the exporter's writer
    // thread while the test reads.
    std::vector<ClipEvent> events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

    // Declared after the mutex and vector it uses, and constructed after the base fixture. Every
    // event is stored in arrival order.
    ClipExport exporter{[this](const ClipEvent& event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }};

private:
    std::mutex m_mutex;
    std::vector<ClipEvent> m_events;
};

TEST_F(ClipExportTest, TheSessionsEndFinishesTheClipAndLaterMediaIsNotRecorded)
{
    const auto stream = make(25);
    for (int i = 0; i < 5; ++i)
        exporter.videoFrameReceived(stream[i].data, SimulatorFrames::infoOf(stream[i]));  // not recording yet
    ASSERT_TRUE(exporter.start(settings, fixedName));
    // A second start while a clip is open is refused and changes nothing.
    EXPECT_FALSE(exporter.start(settings, fixedName));
    // Frames 5 to 9 are not key frames, so recording begins at frame 10 and covers frames 10 to
    // 19, 10 frames in all.
    for (int i = 5; i < 20; ++i)  // the clip begins at the key frame 10
        exporter.videoFrameReceived(stream[i].data, SimulatorFrames::infoOf(stream[i]));
    // Closes the open clip with the LinkEnded reason. recording() turns false at once, before the
    // writer thread has finished.
    exporter.streamEnded();
    EXPECT_FALSE(exporter.recording());
    for (int i = 20; i < 25; ++i)
        exporter.videoFrameReceived(stream[i].data, SimulatorFrames::infoOf(stream[i]));
    // Events come from the writer thread, so this wait must come before events() is read.
    exporter.waitUntilWritten();

    const auto seen = events();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, ClipEvent::Kind::Started);
    EXPECT_EQ(seen[1].kind, ClipEvent::Kind::Ended);
    EXPECT_EQ(seen[1].end, ClipEnd::LinkEnded);
    EXPECT_EQ(seen[1].videoFrames, 10u);
    const auto probed = probeClip(seen[1].path);
    EXPECT_EQ(probed.videoPtsMs.size(), 10u);
    EXPECT_TRUE(probed.firstPictureDecodes);
}

TEST_F(ClipExportTest, AClipThatReachedItsLimitStopsRecordingAndANewOneCanStart)
{
    // 120 KiB, a limit reached within a few seconds of frames.
    settings.sizeLimitBytes = 120 * 1024;
    ASSERT_TRUE(exporter.start(settings, fixedName));
    for (int i = 0; i < 300 && exporter.recording(); ++i) {
        const auto frame = frames.next();
        exporter.videoFrameReceived(frame.data, SimulatorFrames::infoOf(frame));
        // Waiting after each frame lets recording() show the size-limit end before the loop
        // decides whether to send another frame.
        exporter.waitUntilWritten();
    }
    ASSERT_FALSE(exporter.recording());
    ASSERT_EQ(events().size(), 2u);
    // The events are Started then Ended, so the ended clip's path is in index 1.
    EXPECT_EQ(events()[1].end, ClipEnd::SizeLimit);
    EXPECT_LE(fs::file_size(events()[1].path), settings.sizeLimitBytes);

    settings.sizeLimitBytes = ClipSettings::kDefaultSizeLimit;
    ASSERT_TRUE(exporter.start(settings, fixedName));
    // With a key interval of 10, twelve frames always include at least one key frame, so the
    // second clip records something.
    for (int i = 0; i < 12; ++i) {
        const auto frame = frames.next();
        exporter.videoFrameReceived(frame.data, SimulatorFrames::infoOf(frame));
    }
    exporter.stop();
    exporter.waitUntilWritten();
    const auto seen = events();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].end, ClipEnd::Operator);
    // fixedName gives both clips the same base name, yet the two paths must differ.
    EXPECT_NE(seen[3].path, seen[1].path);  // the second clip never replaces the first
    EXPECT_TRUE(probeClip(seen[3].path).firstPictureDecodes);
}

} // namespace
} // namespace vordel::capture
