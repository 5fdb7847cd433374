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
#include <ostream>
#include <thread>

using namespace std::chrono_literals;
using linktest::LinkTestPeer;
using vordel::link::LinkOptions;
using vordel::link::LinkSession;
using vordel::linkwire::FrameKind;
namespace msg = vordel::msg;

namespace {

using Bytes = std::vector<std::uint8_t>;

// start() installs the recording handler, builds a LinkSession with the given options, and
// connects it to m_peer. It then pumps until the connection result arrives. Members are destroyed
// in reverse order, so the session goes before the peer and the window it points to.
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
        // 32768 is the receive size in the connect record.
        ASSERT_TRUE(m_session->connect(linkapi::makeConnectInfo("127.0.0.1", m_peer.port(), 32768)));
        ASSERT_TRUE(m_peer.accept());
        ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));
        ASSERT_TRUE(m_connected);
    }

    std::size_t count(std::uint32_t id) const { return static_cast<std::size_t>(std::count(m_ids.begin(), m_ids.end(), id)); }

    // Waits for the first message with this id, counting from the start of the test.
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
    // A 50 ms interval lets three keep-alives arrive quickly on an idle link.
    options.keepAliveInterval = 50ms;
    start(options);
    for (int i = 0; i < 3; ++i) {
        const auto frame = m_peer.readFrame(5s, false);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->header.kind, FrameKind::KeepAlive);
        // Keep-alives never carry a payload.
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
    // Ten keep-alives 100 ms apart cover about a second, more than three times the 300 ms silence
    // timeout. Each gap is only a third of it.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(m_peer.sendFrame(FrameKind::KeepAlive));
        m_window.pumpFor(100ms);
    }
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
    EXPECT_TRUE(m_session->connected());
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED, 5s));
    EXPECT_FALSE(m_session->connected());
    // On silence the session closes its own socket as well.
    EXPECT_TRUE(m_peer.waitClosed());
}

TEST_F(LinkSessionTest, PeerThatStopsReadingFillsTheQueueThenEndsTheLink)
{
    LinkOptions options;
    options.sendQueueLimit = 256 * 1024;
    options.stallTimeout = 300ms;
    // A 60 s silence timeout keeps silence from ending the link first, so only a stall can end it.
    options.silenceTimeout = 60s;
    start(options);
    const Bytes chunk(64 * 1024, 0x42);
    bool refused = false;
    // The peer never reads. Once the socket buffers fill and the queue reaches 256 KiB, sendBulk
    // returns false. Capping the loop at 20000 chunks of 64 KiB (about 1.2 GiB) bounds it if that
    // never happens.
    for (int i = 0; i < 20000 && !refused; ++i)
        refused = !m_session->sendBulk(83, chunk);
    EXPECT_TRUE(refused) << "the send queue is bounded";
    // The stall timeout then ends the link.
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
    // A 1017-byte section is refused, so the encoded menu write request must add at least 8 bytes
    // to it.
    EXPECT_FALSE(m_session->writeMenu(2, Bytes(1024 - 7)));
    // The first frame the peer reads is the 1024-byte packet, so none of the refused calls put
    // anything on the wire.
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
    // Nothing answers the request. writeMenu blocks for the 200 ms acknowledgement timeout and
    // then returns false, while the link stays up.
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
    // This packet follows the late acknowledgement. Once it is delivered, the acknowledgement has
    // been handled.
    ASSERT_TRUE(m_peer.sendFrame(FrameKind::Packet, 21, 0, Bytes{1, 0, 0, 0}));
    ASSERT_TRUE(waitFor(msg::LINK_PACKET));
    Bytes buffer(34);
    std::uint32_t length = 34;
    // The late acknowledgement must not have stored the section.
    EXPECT_FALSE(m_session->readMenu(19, buffer.data(), &length));
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
}

// Newer copies of a section replace the stored one; sections under ever new
// numbers (with bytes, or empty) end the link instead of growing the store.
struct SectionFlood {
    const char* name;
    std::size_t sectionSize;
};

void PrintTo(const SectionFlood& c, std::ostream* os)
{
    *os << c.name;
}

class LinkSessionMenuStore : public LinkSessionTest, public testing::WithParamInterface<SectionFlood> {};

TEST_P(LinkSessionMenuStore, IsBoundedAndEndsTheLinkWhenFlooded)
{
    LinkOptions options;
    options.menuStoreLimit = 64 * 1024;
    start(options);
    const Bytes section(GetParam().sectionSize, 0x5A);
    // Each section is charged its size plus kMenuSectionOverhead. With empty sections only the
    // overhead counts, so those alone must still reach the limit.
    const std::size_t cost = section.size() + vordel::link::kMenuSectionOverhead;
    const std::size_t fitting = options.menuStoreLimit / cost;
    // Twice as many copies as fit go to the same number 2. Each copy replaces the previous one, so
    // the store must not grow.
    for (std::size_t i = 0; i < 2 * fitting; ++i)
        ASSERT_TRUE(m_peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(2, section)));
    // Section 2 plus fitting − 1 new numbers make exactly as many distinct sections as fit.
    for (std::uint32_t n = 100; n < 100 + fitting - 1; ++n)
        ASSERT_TRUE(m_peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(n, section)));
    ASSERT_TRUE(m_peer.sendFrame(FrameKind::Packet, 21, 0, Bytes{1, 0, 0, 0}));
    ASSERT_TRUE(waitFor(msg::LINK_PACKET));
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u) << "up to the limit every section is kept";
    // One byte of spare room, so the reported length shows the true section size.
    Bytes buffer(section.size() + 1);
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    EXPECT_TRUE(m_session->readMenu(2, buffer.data(), &length));
    EXPECT_EQ(length, section.size());

    // One more number than fits: a recorder flooding the store is dropped.
    for (std::uint32_t n = 100000; n < 100000 + 16; ++n)
        if (!m_peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(n, section)))
            break;
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED, 5s));
    EXPECT_FALSE(m_session->connected());
}

INSTANTIATE_TEST_SUITE_P(Table, LinkSessionMenuStore,
                         testing::Values(SectionFlood{"Sections4K", 4096}, SectionFlood{"EmptySections", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window that keeps every posted message (and so its payload) until the
// test releases them: stands for a window thread that has fallen behind.
class HoldingWindow final : public platform::Window {
public:
    // Keeps each message, and so its payload, until the test releases it. For stream data it also
    // counts the bytes and reads the first four bytes as the frame index that the slow-window test
    // writes into each frame.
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
    // send, the timers and isWindowThread are not used by these tests. They do nothing or return
    // fixed values.
    platform::LResult send(platform::Message, std::stop_token) override { return 0; }
    using Window::send;
    void startTimer(std::uint32_t, std::uint32_t) override {}
    void killTimer(std::uint32_t) override {}
    bool isWindowThread() const override { return true; }

    // Waits under the lock until at least count messages are held, or until the timeout. Returns
    // whether the count was reached.
    bool waitHeldMessagesAtLeast(std::size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_held.size() >= count; });
    }
    std::size_t heldMessages() const
    {
        std::lock_guard lock(m_mutex);
        return m_held.size();
    }
    // Drops (handles) every held message; returns how many there were.
    std::size_t releaseAllMessages()
    {
        std::vector<platform::Message> released;
        {
            std::lock_guard lock(m_mutex);
            // Swapping out the held messages lets them be destroyed after the lock is released.
            released.swap(m_held);
            m_heldBytes = 0;
        }
        return released.size();
    }

    // Same as waitHeldMessagesAtLeast, but counts the payload bytes of stream data.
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
    // Mutable so the const accessors can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<platform::Message> m_held;   // guarded by m_mutex
    std::size_t m_heldBytes = 0;             // guarded by m_mutex
    std::vector<std::uint32_t> m_indices;    // guarded by m_mutex
};

// Messages without payload cost memory too: a recorder flooding empty packets
// at a window that has fallen behind must be held back like bulk data.
TEST(LinkSessionDelivery, FloodOfEmptyPacketsIsHeldBackToo)
{
    constexpr std::size_t kLimit = 64 * 1024;
    constexpr std::size_t kBatchFrames = 4096;
    constexpr std::size_t kBatches = 48;   // 196608 empty packets, 3 MiB on the wire
    // Under the limit, plus at most one socket read (256 KiB of 16-byte frames) past it.
    constexpr std::size_t kBound = kLimit / vordel::link::kDeliveryOverhead + 16384;
    LinkTestPeer peer;
    HoldingWindow window;
    LinkOptions options;
    options.deliveryLimit = kLimit;
    LinkSession session(&window, options);
    ASSERT_TRUE(session.connect(linkapi::makeConnectInfo("127.0.0.1", peer.port(), 32768)));
    ASSERT_TRUE(peer.accept());
    // The connection result is the first message posted. Releasing it makes later counts start at
    // zero.
    ASSERT_TRUE(window.waitHeldMessagesAtLeast(1, 10s));   // 1445
    window.releaseAllMessages();

    // Each batch is 4096 encoded empty packets of type 81. The blocking sends stall once TCP
    // backpressure builds while the window holds messages.
    std::thread writer([&] {
        Bytes batch;
        for (std::size_t i = 0; i < kBatchFrames; ++i) {
            const auto frame = vordel::linkwire::encodeFrame(FrameKind::Packet, 81, 0);
            batch.insert(batch.end(), frame.begin(), frame.end());
        }
        for (std::size_t b = 0; b < kBatches; ++b)
            if (!peer.sendBytes(batch))
                break;
    });

    // The held messages must reach at least the limit's worth. Within 300 ms they must then stay
    // at or under the bound.
    ASSERT_TRUE(window.waitHeldMessagesAtLeast(kLimit / vordel::link::kDeliveryOverhead, 10s));
    // An unbounded reader would post every packet the socket gives it.
    EXPECT_FALSE(window.waitHeldMessagesAtLeast(kBound + 1, 300ms)) << window.heldMessages() << " held";

    std::size_t total = 0;
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Releasing messages lets the reader resume. Rounds continue until all 196608 packets have
    // been counted or 30 s have passed.
    while (total < kBatches * kBatchFrames && std::chrono::steady_clock::now() < until) {
        window.waitHeldMessagesAtLeast(1, 100ms);
        total += window.releaseAllMessages();
    }
    writer.join();
    // Holding back must delay packets, never drop them.
    EXPECT_EQ(total, kBatches * kBatchFrames) << "nothing is lost";
    session.disconnect();
}

TEST(LinkSessionDelivery, SlowWindowStopsTheReaderAndNothingIsLost)
{
    constexpr std::size_t kLimit = 1024 * 1024;
    constexpr std::size_t kFrame = 256 * 1024;
    // 256 frames of 256 KiB, each with its index in its first four bytes.
    constexpr std::uint32_t kFrames = 256;   // 64 MiB: far more than the socket buffers hold
    LinkTestPeer peer;
    HoldingWindow window;
    LinkOptions options;
    options.deliveryLimit = kLimit;
    LinkSession session(&window, options);
    // A receive size of 1048576 is passed in this connect record.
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
    // While the window holds data, the reader stops reading and TCP backpressure keeps the writer
    // from finishing.
    EXPECT_FALSE(writerDone.load()) << "the recorder is held back by TCP";

    std::size_t total = 0;
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Releases in rounds until all 64 MiB are counted or 30 s have passed.
    while (total < kFrames * kFrame && std::chrono::steady_clock::now() < until) {
        window.waitHeldAtLeast(1, 100ms);
        total += window.releaseAll();
    }
    writer.join();
    EXPECT_EQ(total, kFrames * kFrame);
    const auto indices = window.indices();
    ASSERT_EQ(indices.size(), kFrames);
    // The indices must run 0 to 255 in order, so no frame was lost, repeated or reordered.
    for (std::uint32_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(indices[i], i);
    session.disconnect();
}

} // namespace
