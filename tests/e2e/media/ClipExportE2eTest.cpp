// Clip export of a live session: the viewer session over the real link to the
// in-process recorder simulator, the media pipeline with the clip recorder on
// its tap; the recorder goes away mid-recording and the clip is still a
// complete file with every frame received from its first key frame on.
#include "tests/viewer/media/MediaFakes.h"
#include "tests/viewer/media/capture/ClipProbe.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/session/SessionFakes.h"

#include "dvrsim/Simulator.h"
#include "platform/TestWindow.h"
#include "viewer/media/MediaPipeline.h"
#include "viewer/media/capture/CaptureFiles.h"
#include "viewer/media/capture/ClipExport.h"
#include "viewer/session/NsmgViewerLink.h"
#include "viewer/session/ViewerSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace viewer::test {
namespace {

namespace capture = vordel::capture;
constexpr auto kWait = std::chrono::seconds(15);

// Counts what reaches the clip recorder from the start of the clip, then hands it on.
class CountingTap final : public StreamTap {
public:
    explicit CountingTap(capture::ClipExport& inner) : m_inner(inner) {}
    void videoFrameReceived(std::span<const std::uint8_t> frame, const StreamInfo& info) override
    {
        if (m_inner.recording() && (info.keyFrame || !m_stamps.empty()))
            m_stamps.push_back(info.timestampMs);
        m_inner.videoFrameReceived(frame, info);
    }
    void audioReceived(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) override
    {
        m_inner.audioReceived(bytes, timestampMs);
    }
    void streamEnded() override { m_inner.streamEnded(); }
    // Timestamps of the frames from the clip's first key frame on.
    const std::vector<std::uint32_t>& stamps() const { return m_stamps; }

private:
    capture::ClipExport& m_inner;
    std::vector<std::uint32_t> m_stamps;  // window thread only
};

std::u16string portText(std::uint16_t port)
{
    const std::string digits = std::to_string(port);
    return {digits.begin(), digits.end()};
}

TEST(ClipExportE2e, AClipSurvivesTheLinkDroppingMidRecording)
{
    if (!dvrsim::Simulator::videoAvailable())
        GTEST_SKIP() << "the simulator cannot make video in this build";
    dvrsim::SimulatorOptions options;
    options.bindAddress = "127.0.0.1";
    options.port = 0;
    options.channels = 4;
    options.frameRate = 15;
    auto simulator = std::make_unique<dvrsim::Simulator>(options);
    ASSERT_TRUE(simulator->start()) << simulator->lastError();

    platform::TestWindow window;
    Journal journal;
    FakeUi ui{journal};
    FakeEventStore events;
    StatusLine statusLine;
    ManualTicker ticker;
    FakeNeighbours neighbours;
    FakeHost host;
    MediaPipelineParts parts;
    parts.decoder = std::make_unique<FakeDecoder>();
    parts.display = std::make_unique<RecordingDisplay>();
    MediaPipeline media(host, std::move(parts));
    NsmgLinkLibrary library;
    NsmgViewerLink link(window);
    ui.fields = {{ViewField::Address, u"127.0.0.1"},
                 {ViewField::Port, portText(simulator->port())},
                 {ViewField::User, u"admin"},
                 {ViewField::Password, u"1234"}};
    ViewerSession session(
        ViewerSessionParts{window, ui, link, media, events, statusLine, Captions{}, ticker, neighbours});
    window.setHandler([&](const platform::Message& m) { return session.handleMessage(m).value_or(0); });

    std::mutex mutex;
    std::vector<capture::ClipEvent> seen;
    capture::ClipExport exporter([&](const capture::ClipEvent& event) {
        std::lock_guard lock(mutex);
        seen.push_back(event);
    });
    CountingTap tap(exporter);
    media.setStreamTap(&tap);
    const auto ended = [&] {
        std::lock_guard lock(mutex);
        return seen.size() == 2;
    };

    session.runCommand(button::Connect);
    ASSERT_TRUE(window.pumpUntil([&] { return session.state() == SessionState::LoggedIn; }, kWait));
    platform::test::TempFolder folder;
    capture::ClipSettings settings;
    settings.folder = folder.path();
    ASSERT_TRUE(exporter.start(settings, [](const FrameStatusBlock& status) { return "live_" + capture::layoutName(status); }));
    ASSERT_TRUE(window.pumpUntil([&] { return tap.stamps().size() >= 20; }, kWait));

    simulator.reset();  // the recorder goes away: the link closes under the session
    ASSERT_TRUE(window.pumpUntil([&] { return session.state() == SessionState::Disconnected && ended(); }, kWait));
    media.setStreamTap(nullptr);

    const capture::ClipEvent end = seen[1];
    EXPECT_EQ(end.end, capture::ClipEnd::LinkEnded);
    ASSERT_FALSE(end.path.empty()) << end.error;
    EXPECT_EQ(end.path.filename(), "live_DIV4-CH1.mp4");
    const auto probed = capture::test::probeClip(end.path);
    ASSERT_TRUE(probed.opened);
    EXPECT_EQ(probed.videoPtsMs.size(), tap.stamps().size());
    EXPECT_EQ(end.videoFrames, tap.stamps().size());
    const std::int64_t interval = 1000 / 15;
    const std::int64_t received = tap.stamps().back() - tap.stamps().front() + interval;
    EXPECT_NEAR(probed.videoDurationMs, received, interval);
    EXPECT_TRUE(probed.firstVideoPacketKey);
    EXPECT_TRUE(probed.firstPictureDecodes);
    session.shutdown();
}

} // namespace
} // namespace viewer::test
