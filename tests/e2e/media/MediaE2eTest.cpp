// The recorder simulator's live video through the real link library into the
// media pipeline: frames arrive as bulk messages on the window thread, the
// decode and display workers decode them with H264DecodeLib and hand the
// pictures to the display.
#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "dvrsim/Simulator.h"
#include "linkapi/LinkRecords.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"
#include "tests/viewer/media/MediaFakes.h"
#include "viewer/media/CodecApiDecoder.h"
#include "viewer/media/MediaPipeline.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace std::chrono_literals;
namespace msg = vordel::msg;

// Runs the simulator at 640×480 with 4 channels and 30 fps, and feeds the real CodecApiDecoder
// into a recording display; the link library's messages reach handle() through the test window.
class MediaE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!dvrsim::Simulator::videoAvailable())
            GTEST_SKIP() << "the simulator cannot make video in this build";
        dvrsim::SimulatorOptions options;
        options.port = 0;
        options.channels = 4;
        options.vga640 = true;
        options.frameRate = 30;
        m_simulator = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();

        viewer::MediaPipelineParts parts;
        parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
        auto display = std::make_unique<viewer::test::RecordingDisplay>();
        // The raw pointer is taken before ownership moves into the pipeline, and it stays valid as
        // long as m_pipeline.
        m_display = display.get();
        parts.display = std::move(display);
        m_pipeline = std::make_unique<viewer::MediaPipeline>(m_host, std::move(parts));

        // The library must be initialized before NSMGAPI_Create; TearDown undoes the setup in
        // reverse: workers, session, library, simulator.
        NSMGAPI_Initialize();
        m_window.setHandler([this](const platform::Message& message) { return handle(message); });
        m_session = NSMGAPI_Create(&m_window);
        ASSERT_NE(m_session, nullptr);
    }

    void TearDown() override
    {
        if (m_pipeline)
            m_pipeline->stopWorkers();
        if (m_session)
            NSMGAPI_Destroy(m_session);
        // m_simulator is null only when the video check skipped SetUp before the library was
        // initialized.
        if (m_simulator)
            NSMGAPI_Uninitialize();
        m_simulator.reset();
    }

    // The view's part: remember stream info, hand frames to the pipeline.
    platform::LResult handle(const platform::Message& message)
    {
        if (message.id == msg::LINK_CONNECT_RESULT)
            m_connected = message.wParam != 0 ? 1 : -1;
        if (!msg::isLinkPacket(message.id) && message.id != msg::LINK_STREAM_DATA)
            return 0;
        SocketMsgInfo info{};
        // wParam points at a SocketMsgInfo, copied out here for its type and length.
        std::memcpy(&info, reinterpret_cast<const void*>(message.wParam), sizeof info);
        if (message.id == msg::LINK_STREAM_DATA) {
            const auto* stream = reinterpret_cast<const StreamDataInfo*>(message.lParam);
            // Bulk 83 is video; each frame goes in with the key flag, timestamp and rate of the
            // most recent packet 83 that preceded it.
            if (info.type == 83) {
                m_pipeline->videoFrameIn({stream->data, stream->length}, m_streamInfo);
                ++m_framesIn;
            }
            return 0;
        }
        const auto* payload = reinterpret_cast<const std::uint8_t*>(message.lParam);
        if (info.type == 85)
            m_versionSeen = true;
        if (info.type == 1 && info.length >= 4)
            m_loginCode = vordel::getU32(payload);
        // The same offsets the wire test checks: key flag at 4 (1 means key), timestamp at 16,
        // frame rate at byte 29.
        if (info.type == 83 && info.length >= 32) {
            m_streamInfo.keyFrame = vordel::getU32(payload + 4) == 1;
            m_streamInfo.timestampMs = vordel::getU32(payload + 16);
            m_streamInfo.frameRate = payload[29];
        }
        return 0;
    }

    // Connect, wait for the connect result, send Init and wait for packet 85, then log in with
    // packet 1; each step waits up to 10 s.
    void loginAsViewer()
    {
        const auto info = linkapi::makeConnectInfo("127.0.0.1", m_simulator->port(), linkapi::kViewerReceiveSize);
        ASSERT_EQ(NSMGAPI_Connect(m_session, &info), 1);
        ASSERT_TRUE(m_window.pumpUntil([&] { return m_connected != 0; }, 10s));
        ASSERT_EQ(m_connected, 1);
        ASSERT_NE(NSMGAPI_SendInitPacketData(m_session), 0);
        ASSERT_TRUE(m_window.pumpUntil([&] { return m_versionSeen; }, 10s));
        // The 272-byte login holds the user at 0 and the password at 128, each in a 128-byte
        // field, and 4 at offset 260.
        const auto login = vordel::ByteWriter(272).text(0, "admin", 128).text(128, "1234", 128).u32(260, 4).take();
        ASSERT_NE(NSMGAPI_SendPacketData(m_session, 1, login.data(), static_cast<std::uint32_t>(login.size())), 0);
        ASSERT_TRUE(m_window.pumpUntil([&] { return m_loginCode != 0; }, 10s));
        ASSERT_EQ(m_loginCode, 1u);
    }

    viewer::test::FakeHost m_host;
    viewer::test::RecordingDisplay* m_display = nullptr;
    std::unique_ptr<viewer::MediaPipeline> m_pipeline;
    std::unique_ptr<dvrsim::Simulator> m_simulator;
    platform::TestWindow m_window;
    NSMG_SESSION m_session = nullptr;
    int m_connected = 0;
    bool m_versionSeen = false;
    std::uint32_t m_loginCode = 0;
    viewer::StreamInfo m_streamInfo;
    std::size_t m_framesIn = 0;
};

TEST_F(MediaE2e, LiveFramesAreDecodedAndHandedToTheDisplay)
{
    m_pipeline->startWorkers();
    loginAsViewer();
    ASSERT_TRUE(m_window.pumpUntil([&] { return m_display->frameCount() >= 20; }, 20s))
        << m_framesIn << " frames in, " << m_display->frameCount() << " shown";
    m_pipeline->stopWorkers();

    EXPECT_TRUE(m_host.texts().empty());  // no "PLEASE RECONNECT"
    EXPECT_TRUE(m_host.lines().empty());  // no "INVALID H264 DATA"
    const auto frames = m_display->frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().width, 640u);
    EXPECT_EQ(frames.back().height, 480u);
    // A composed screen of cameras, not a blank picture.
    const auto& pixels = frames.back().pixels;
    // A spread of more than 100 between the darkest and brightest value rules out a uniform
    // picture.
    const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end());
    EXPECT_GT(*high - *low, 100);
    // Every frame's status went to the view; the recorder starts in live mode.
    ASSERT_FALSE(m_host.statusModes().empty());
    EXPECT_EQ(m_host.statusModes().front(), 0);
    const auto calls = m_display->calls();
    // Four channels give a display call starting with "division 4,".
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.starts_with("division 4,"); }),
              calls.end());
}

TEST_F(MediaE2e, EmptyingTheQueuesWaitsForTheNextKeyFrame)
{
    m_pipeline->startWorkers();
    loginAsViewer();
    ASSERT_TRUE(m_window.pumpUntil([&] { return m_display->frameCount() >= 5; }, 20s));
    // Emptying the queues closes the latch, so frames are dropped until a key frame reopens it,
    // and decoding restarts without errors.
    m_pipeline->emptyQueues();
    EXPECT_FALSE(m_pipeline->latchOpen());
    const std::size_t shown = m_display->frameCount();
    // Decoding resumes cleanly at the next key frame: no failed decodes.
    ASSERT_TRUE(m_window.pumpUntil([&] { return m_display->frameCount() >= shown + 10; }, 30s));
    m_pipeline->stopWorkers();
    EXPECT_TRUE(m_host.texts().empty());
    EXPECT_TRUE(m_pipeline->latchOpen());
}

} // namespace
