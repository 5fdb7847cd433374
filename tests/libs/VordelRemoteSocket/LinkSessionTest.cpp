// Loopback tests of the session core with shortened times: keep-alive,
// silence, stalled peer, bounded queues, menu write timeout.
#include "LinkTestPeer.h"

#include "LinkSession.h"
#include "common/Messages.h"
#include "platform/TestWindow.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using linktest::LinkTestPeer;
using vordel::link::LinkOptions;
using vordel::link::LinkSession;
using vordel::linkwire::FrameKind;
namespace msg = vordel::msg;

namespace {

using Bytes = std::vector<std::uint8_t>;

class LinkSessionTest : public testing::Test {
protected:
    void start(LinkOptions options)
    {
        m_window.setHandler([this](const platform::Message& message) {
            m_ids.push_back(message.id);
            if (message.id == msg::LINK_CONNECT_RESULT)
                m_connected = message.wParam != 0;
            return platform::LResult{0};
        });
        m_session = std::make_unique<LinkSession>(&m_window, options);
        ASSERT_TRUE(m_peer.listening());
        ASSERT_TRUE(m_session->connect(linkapi::makeConnectInfo("127.0.0.1", m_peer.port(), 32768)));
        ASSERT_TRUE(m_peer.accept());
        ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));
        ASSERT_TRUE(m_connected);
    }

    std::size_t count(std::uint32_t id) const { return static_cast<std::size_t>(std::count(m_ids.begin(), m_ids.end(), id)); }

    bool waitFor(std::uint32_t id, std::chrono::milliseconds timeout = 10s)
    {
        return m_window.pumpUntil([&] { return count(id) > 0; }, timeout);
    }

    platform::TestWindow m_window;
    LinkTestPeer m_peer;
    std::unique_ptr<LinkSession> m_session;
    std::vector<std::uint32_t> m_ids;
    bool m_connected = false;
};

TEST_F(LinkSessionTest, IdleLinkSendsKeepAlives)
{
    LinkOptions options;
    options.keepAliveInterval = 50ms;
    start(options);
    for (int i = 0; i < 3; ++i) {
        const auto frame = m_peer.readFrame(5s, false);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->header.kind, FrameKind::KeepAlive);
        EXPECT_TRUE(frame->payload.empty());
    }
}

// Time passing is what is tested here: the peer's keep-alives hold the link
// for several silence periods, then their absence ends it.
TEST_F(LinkSessionTest, SilenceEndsTheLinkAndKeepAlivesPreventIt)
{
    LinkOptions options;
    options.silenceTimeout = 300ms;
    start(options);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(m_peer.sendFrame(FrameKind::KeepAlive));
        m_window.pumpFor(100ms);
    }
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
    EXPECT_TRUE(m_session->connected());
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED, 5s));
    EXPECT_FALSE(m_session->connected());
    EXPECT_TRUE(m_peer.waitClosed());
}

TEST_F(LinkSessionTest, PeerThatStopsReadingFillsTheQueueThenEndsTheLink)
{
    LinkOptions options;
    options.sendQueueLimit = 256 * 1024;
    options.stallTimeout = 300ms;
    options.silenceTimeout = 60s;
    start(options);
    const Bytes chunk(64 * 1024, 0x42);
    bool refused = false;
    for (int i = 0; i < 20000 && !refused; ++i)
        refused = !m_session->sendBulk(83, chunk);
    EXPECT_TRUE(refused) << "the send queue is bounded";
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED, 10s));
    EXPECT_FALSE(m_session->sendPacket(1, {}));
}

TEST_F(LinkSessionTest, OversizeSendsAreRefused)
{
    LinkOptions options;
    options.maxPayload = 1024;
    start(options);
    EXPECT_TRUE(m_session->sendPacket(1, Bytes(1024)));
    EXPECT_FALSE(m_session->sendPacket(1, Bytes(1025)));
    EXPECT_FALSE(m_session->sendBulk(99, Bytes(1025)));
    EXPECT_FALSE(m_session->writeMenu(2, Bytes(1024 - 7)));
    const auto frame = m_peer.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload.size(), 1024u);
}

TEST_F(LinkSessionTest, UnansweredMenuWriteFailsAfterItsTimeoutAndTheLinkStays)
{
    LinkOptions options;
    options.menuAckTimeout = 200ms;
    start(options);
    const Bytes section(34, 7);
    EXPECT_FALSE(m_session->writeMenu(19, section));
    const auto frame = m_peer.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->header.kind, FrameKind::MenuWrite);
    EXPECT_TRUE(m_session->connected());
    // A late acknowledgement is ignored and does not store the section.
    const auto request = vordel::linkwire::decodeMenuWrite(frame->payload);
    ASSERT_TRUE(request);
    ASSERT_TRUE(m_peer.sendFrame(FrameKind::MenuWriteAck, 0, 0,
                                 vordel::linkwire::encodeMenuWriteAck({19, request->requestId, 1})));
    ASSERT_TRUE(m_peer.sendFrame(FrameKind::Packet, 21, 0, Bytes{1, 0, 0, 0}));
    ASSERT_TRUE(waitFor(msg::LINK_PACKET));
    Bytes buffer(34);
    std::uint32_t length = 34;
    EXPECT_FALSE(m_session->readMenu(19, buffer.data(), &length));
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
}

// A window that keeps every posted message (and so its payload) until the
// test releases them: stands for a window thread that has fallen behind.
class HoldingWindow final : public platform::Window {
public:
    bool post(platform::Message message) override
    {
        std::lock_guard lock(m_mutex);
        if (message.id == msg::LINK_STREAM_DATA) {
            const auto* stream = reinterpret_cast<const StreamDataInfo*>(message.lParam);
            m_heldBytes += stream->length;
            std::uint32_t index = 0;
            std::memcpy(&index, stream->data, sizeof index);
            m_indices.push_back(index);
        }
        m_held.push_back(std::move(message));
        m_changed.notify_all();
        return true;
    }
    using Window::post;
    platform::LResult send(platform::Message, std::stop_token) override { return 0; }
    using Window::send;
    void startTimer(std::uint32_t, std::uint32_t) override {}
    void killTimer(std::uint32_t) override {}
    bool isWindowThread() const override { return true; }

    bool waitHeldAtLeast(std::size_t bytes, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_heldBytes >= bytes; });
    }
    std::size_t heldBytes() const
    {
        std::lock_guard lock(m_mutex);
        return m_heldBytes;
    }
    // Drops (handles) every held message; returns the bytes they carried.
    std::size_t releaseAll()
    {
        std::vector<platform::Message> released;
        std::size_t bytes = 0;
        {
            std::lock_guard lock(m_mutex);
            released.swap(m_held);
            bytes = m_heldBytes;
            m_heldBytes = 0;
        }
        return bytes;   // payloads die here, outside the lock
    }
    std::vector<std::uint32_t> indices() const
    {
        std::lock_guard lock(m_mutex);
        return m_indices;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<platform::Message> m_held;   // guarded by m_mutex
    std::size_t m_heldBytes = 0;             // guarded by m_mutex
    std::vector<std::uint32_t> m_indices;    // guarded by m_mutex
};

TEST(LinkSessionDelivery, SlowWindowStopsTheReaderAndNothingIsLost)
{
    constexpr std::size_t kLimit = 1024 * 1024;
    constexpr std::size_t kFrame = 256 * 1024;
    constexpr std::uint32_t kFrames = 256;   // 64 MiB: far more than the socket buffers hold
    LinkTestPeer peer;
    HoldingWindow window;
    LinkOptions options;
    options.deliveryLimit = kLimit;
    LinkSession session(&window, options);
    ASSERT_TRUE(session.connect(linkapi::makeConnectInfo("127.0.0.1", peer.port(), 1048576)));
    ASSERT_TRUE(peer.accept());

    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        Bytes frame(kFrame, 0x77);
        for (std::uint32_t i = 0; i < kFrames; ++i) {
            std::memcpy(frame.data(), &i, sizeof i);
            if (!peer.sendFrame(FrameKind::Bulk, 83, 0, frame))
                break;
        }
        writerDone = true;
    });

    ASSERT_TRUE(window.waitHeldAtLeast(kLimit, 10s));
    // Give an unbounded reader the chance to overrun: it would post all 64 MiB.
    EXPECT_FALSE(window.waitHeldAtLeast(kLimit + 2 * kFrame + 1, 300ms));
    EXPECT_FALSE(writerDone.load()) << "the recorder is held back by TCP";

    std::size_t total = 0;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (total < kFrames * kFrame && std::chrono::steady_clock::now() < until) {
        window.waitHeldAtLeast(1, 100ms);
        total += window.releaseAll();
    }
    writer.join();
    EXPECT_EQ(total, kFrames * kFrame);
    const auto indices = window.indices();
    ASSERT_EQ(indices.size(), kFrames);
    for (std::uint32_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(indices[i], i);
    session.disconnect();
}

} // namespace
