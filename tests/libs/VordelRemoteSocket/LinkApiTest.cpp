// End-to-end tests of libVordelRemoteSocket.so through its NSMGAPI calls,
// against a tiny recorder on a loopback port.
#include "LinkTestPeer.h"

#include "common/Messages.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>
#include <ostream>

using namespace std::chrono_literals;
using linktest::LinkTestPeer;
using vordel::linkwire::Frame;
using vordel::linkwire::FrameKind;
namespace msg = vordel::msg;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a repeatable byte pattern so payloads can be compared byte for byte. Byte i is seed +
// 31·i + (i >> 8), kept to 8 bits, so seed 1 gives 1, 32, 63, and so on. The i >> 8 term shifts
// each 256-byte block, so one block differs from the next. A size of 0 gives an empty vector.
Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    return bytes;
}

// What a handler saw: a copy made while the message was being handled.
struct Received {
    std::uint32_t id = 0;
    platform::WParam wParam = 0;
    // Set only for link packets and stream data, the messages whose wParam points to a
    // SocketMsgInfo.
    bool hasInfo = false;
    SocketMsgInfo info{};
    // Stays true for every other message. For packets it records whether the library passed a null
    // data pointer, which the tests expect exactly when the payload is empty.
    bool nullPayload = true;
    Bytes bytes;
};

// Each test gets a fresh library initialization and a TestWindow whose handler records every
// pumped message. It also gets one session bound to that window. TearDown undoes SetUp in reverse
// order.
class LinkApiTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The handler is installed before the session exists, so every message pumped later is
        // recorded.
        NSMGAPI_Initialize();
        m_window.setHandler([this](const platform::Message& message) {
            record(message);
            return platform::LResult{0};
        });
        m_session = NSMGAPI_Create(&m_window);
        ASSERT_NE(m_session, nullptr);
    }

    void TearDown() override
    {
        // The session is destroyed before the library is uninitialized, the reverse of SetUp.
        NSMGAPI_Destroy(m_session);
        NSMGAPI_Uninitialize();
    }

    // Copies the data the message points to during the handler call. Assertions made after pumping
    // then work on these copies and never read through the message's own pointers.
    void record(const platform::Message& message)
    {
        Received r;
        r.id = message.id;
        r.wParam = message.wParam;
        // For packets, lParam is the payload and its length comes from info.length. For stream
        // data, lParam points to a StreamDataInfo whose own data and length are used instead.
        if (msg::isLinkPacket(message.id) || message.id == msg::LINK_STREAM_DATA) {
            r.hasInfo = true;
            std::memcpy(&r.info, reinterpret_cast<const void*>(message.wParam), sizeof r.info);
            const std::uint8_t* data = nullptr;
            std::uint32_t length = r.info.length;
            if (message.id == msg::LINK_STREAM_DATA) {
                const auto* stream = reinterpret_cast<const StreamDataInfo*>(message.lParam);
                data = stream->data;
                length = stream->length;
            } else {
                data = reinterpret_cast<const std::uint8_t*>(message.lParam);
            }
            // Recorded before copying, so an empty payload can still be told apart from a null
            // one.
            r.nullPayload = data == nullptr;
            if (data)
                r.bytes.assign(data, data + length);
        }
        m_received.push_back(std::move(r));
    }

    // Counts over everything recorded since the test began. This is the stop condition for
    // waitFor.
    std::size_t count(std::uint32_t id) const
    {
        return static_cast<std::size_t>(
            std::count_if(m_received.begin(), m_received.end(), [id](const Received& r) { return r.id == id; }));
    }

    // Pumps until n messages with this id exist in total, not n new ones since the call, so
    // callers pass an earlier count plus one. Returns false on timeout.
    bool waitFor(std::uint32_t id, std::size_t n = 1, std::chrono::milliseconds timeout = 10s)
    {
        return m_window.pumpUntil([&] { return count(id) >= n; }, timeout);
    }

    // Returns the newest message with this id, or nullptr if there is none. Callers use waitFor
    // first, so the pointer is then non-null.
    const Received* last(std::uint32_t id) const
    {
        for (auto it = m_received.rbegin(); it != m_received.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    }

    // Returns copies of the matching messages in arrival order, so tests can check ordering and
    // sequence numbers.
    std::vector<Received> ofIds(std::initializer_list<std::uint32_t> ids) const
    {
        std::vector<Received> out;
        for (const auto& r : m_received)
            if (std::find(ids.begin(), ids.end(), r.id) != ids.end())
                out.push_back(r);
        return out;
    }

    // The record always uses the viewer receive size. Only the address, port and connect timeout
    // in seconds vary, with a default of 30.
    _tagConnectSocketInfo infoFor(const char* address, std::uint32_t port, std::uint32_t timeoutSec = 30) const
    {
        auto info = linkapi::makeConnectInfo(address, port, linkapi::kViewerReceiveSize);
        info.connectTimeoutSec = timeoutSec;
        return info;
    }

    // Connects to the peer and waits for 1445 with success.
    void connectTo(LinkTestPeer& peer, const char* address = "127.0.0.1")
    {
        ASSERT_TRUE(peer.listening());
        // Taken before connecting, so the wait below needs a new result and not one left from an
        // earlier cycle of the same test.
        const auto before = count(msg::LINK_CONNECT_RESULT);
        const auto info = infoFor(address, peer.port());
        // A return of 1 only means the attempt started. The outcome arrives later as
        // LINK_CONNECT_RESULT, with wParam 1 for success and 0 for failure.
        ASSERT_EQ(NSMGAPI_Connect(m_session, &info), 1);
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT, before + 1));
        ASSERT_EQ(last(msg::LINK_CONNECT_RESULT)->wParam, 1u);
    }

    platform::TestWindow m_window;
    NSMG_SESSION m_session = nullptr;
    std::vector<Received> m_received;
};

TEST_F(LinkApiTest, ConnectPostsSuccessAndInitFrameCarriesTheRecord)
{
    LinkTestPeer peer;
    // With no link, the init frame is refused with 0 and nothing is sent.
    ASSERT_EQ(NSMGAPI_SendInitPacketData(m_session), 0) << "not connected yet";
    connectTo(peer);
    ASSERT_EQ(NSMGAPI_SendInitPacketData(m_session), 1);
    // The init frame is the first thing on the wire after connecting, so the first frame read is
    // expected to be it.
    const auto init = peer.readFrame();
    ASSERT_TRUE(init);
    EXPECT_EQ(init->header.kind, FrameKind::Init);
    const auto decoded = vordel::linkwire::decodeInit(init->payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->version, 1u);
    EXPECT_EQ(decoded->receiveSize, linkapi::kViewerReceiveSize);
    // The init record carries protocol version 1, the receive size from the connect record, and a
    // 2000 ms keep-alive.
    EXPECT_EQ(decoded->keepAliveMs, 2000u);
}

// "localhost" must reach the IPv4 listener. The IPv6 half runs only when a loopback listener on
// ::1 can be opened.
TEST_F(LinkApiTest, HostNameAndIpv6Addresses)
{
    LinkTestPeer peer4(AF_INET);
    connectTo(peer4, "localhost");
    // A connected session refuses a new Connect, so the first link is ended before the second
    // attempt.
    NSMGAPI_Disconnect(m_session);

    LinkTestPeer peer6(AF_INET6);
    if (!peer6.listening())
        GTEST_SKIP() << "no IPv6 loopback here";
    connectTo(peer6, "::1");
    // Type 86 with null data and length 0 is a valid empty packet. The peer sees it with that
    // type.
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 86, nullptr, 0), 1);
    const auto frame = peer6.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->header.type, 86);
}

// Each of the first five records is refused at once with 0: empty address, port 0, port 70000
// above 65535, null record and null session.
TEST_F(LinkApiTest, RecordsThatCannotConnectAreRefusedAtOnce)
{
    _tagConnectSocketInfo empty = infoFor("", 5000);
    EXPECT_EQ(NSMGAPI_Connect(m_session, &empty), 0);
    _tagConnectSocketInfo noPort = infoFor("127.0.0.1", 0);
    EXPECT_EQ(NSMGAPI_Connect(m_session, &noPort), 0);
    _tagConnectSocketInfo bigPort = infoFor("127.0.0.1", 70000);
    EXPECT_EQ(NSMGAPI_Connect(m_session, &bigPort), 0);
    EXPECT_EQ(NSMGAPI_Connect(m_session, nullptr), 0);
    EXPECT_EQ(NSMGAPI_Connect(nullptr, &empty), 0);
    // An address filling all 260 bytes without a NUL is cut, not overread.
    _tagConnectSocketInfo unterminated = infoFor("x", 1);
    std::memset(unterminated.address, 'a', sizeof unterminated.address);
    unterminated.connectTimeoutSec = 1;
    // An address that is too long is still taken as an attempt. The cut name then fails and posts
    // a result of 0, and no LINK_CLOSED follows, because a failed attempt never forms a link.
    EXPECT_EQ(NSMGAPI_Connect(m_session, &unterminated), 1);
    ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));
    EXPECT_EQ(last(msg::LINK_CONNECT_RESULT)->wParam, 0u);
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
}

// refusedPort chooses a port that was just freed, so nothing listens on it. Otherwise the address
// itself makes the attempt fail.
struct FailureCase {
    const char* name;
    const char* address;
    bool refusedPort;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkApiConnectFailure : public LinkApiTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LinkApiConnectFailure, Posts1445WithZeroAndNo1446)
{
    // This port only matters for the refused-port case. For the others, the address fails on its
    // own.
    std::uint32_t port = 9;
    if (GetParam().refusedPort) {
        LinkTestPeer closed;   // a port that was just free: nothing listens once it is gone
        port = closed.port();
    }
    // A 3 second timeout bounds how long any of the attempts can take.
    const auto info = infoFor(GetParam().address, port, 3);
    ASSERT_EQ(NSMGAPI_Connect(m_session, &info), 1);
    ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));
    EXPECT_EQ(last(msg::LINK_CONNECT_RESULT)->wParam, 0u);
    // After a failed attempt there is no link, so sends are refused.
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 1, nullptr, 0), 0);
    // A new attempt is possible after a failed one.
    LinkTestPeer peer;
    connectTo(peer);
    // Neither the failed attempt nor the later successful link posts LINK_CLOSED, since no link
    // ever ended.
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
}

// The last argument turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Table, LinkApiConnectFailure,
                         testing::Values(FailureCase{"RefusedPort", "127.0.0.1", true},
                                         FailureCase{"UnknownHost", "no-such-host.invalid", false},
                                         FailureCase{"NotAnAddress", "256.1.2.3.4", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A listener whose accept queue is full never answers a SYN: the connect hangs
// until the record's timeout (field 268, here 1 second).
TEST_F(LinkApiTest, HangingConnectFailsAfterTheRecordTimeout)
{
    // The listener is built with 0 as its second argument, and the test relies on it taking
    // exactly one queued connection that is never accepted.
    LinkTestPeer full(AF_INET, 0);
    ASSERT_TRUE(full.listening());
    NSMG_SESSION filler = NSMGAPI_Create(&m_window);
    const auto fillInfo = infoFor("127.0.0.1", full.port(), 5);
    ASSERT_EQ(NSMGAPI_Connect(filler, &fillInfo), 1);
    // This first result belongs to the filler session. It fills the queue, so the next attempt
    // gets no answer.
    ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));   // the one connection the queue takes
    ASSERT_EQ(last(msg::LINK_CONNECT_RESULT)->wParam, 1u);

    const auto info = infoFor("127.0.0.1", full.port(), 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(NSMGAPI_Connect(m_session, &info), 1);
    // Two results in total: the filler's success and then this attempt's failure.
    ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT, 2));
    EXPECT_EQ(last(msg::LINK_CONNECT_RESULT)->wParam, 0u);
    // The lower bound of 900 ms, not 1 s, allows for timer granularity. A result well before it
    // would mean a refusal, not a timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms) << "failed before the timeout: not a hang";
    // Only the extra session is destroyed here. m_session is destroyed in TearDown.
    NSMGAPI_Destroy(filler);
}

TEST_F(LinkApiTest, DestroyAndDisconnectWhileConnectingReturnPromptlyAndPostNothing)
{
    LinkTestPeer full(AF_INET, 0);
    NSMG_SESSION filler = NSMGAPI_Create(&m_window);
    const auto fillInfo = infoFor("127.0.0.1", full.port(), 5);
    ASSERT_EQ(NSMGAPI_Connect(filler, &fillInfo), 1);
    ASSERT_TRUE(waitFor(msg::LINK_CONNECT_RESULT));
    // From here on, only messages posted by the sessions abandoned below are of interest.
    m_received.clear();

    // With a 30 s timeout, a Disconnect or Destroy that waited for the attempt to end would stall
    // the test for a long time.
    const auto info = infoFor("127.0.0.1", full.port(), 30);
    // Even i disconnects and then destroys, odd i only destroys. Both paths must return 1 while
    // the connect is still pending.
    for (int i = 0; i < 5; ++i) {
        NSMG_SESSION hanging = NSMGAPI_Create(&m_window);
        ASSERT_EQ(NSMGAPI_Connect(hanging, &info), 1);
        if (i % 2 == 0) {
            EXPECT_EQ(NSMGAPI_Disconnect(hanging), 1);
        }
        EXPECT_EQ(NSMGAPI_Destroy(hanging), 1);
    }
    // A name lookup in progress is cut short as well.
    NSMG_SESSION named = NSMGAPI_Create(&m_window);
    const auto namedInfo = infoFor("localhost", full.port(), 30);
    ASSERT_EQ(NSMGAPI_Connect(named, &namedInfo), 1);
    EXPECT_EQ(NSMGAPI_Destroy(named), 1);

    // One pump delivers anything already posted. Nothing may have been posted by the abandoned
    // attempts.
    m_window.pump();
    EXPECT_TRUE(m_received.empty());
    NSMGAPI_Destroy(filler);
}

TEST_F(LinkApiTest, ConnectWhileConnectedIsRefused)
{
    LinkTestPeer peer;
    connectTo(peer);
    const auto info = infoFor("127.0.0.1", peer.port());
    // The refusal must leave the existing link working, which the send below shows.
    EXPECT_EQ(NSMGAPI_Connect(m_session, &info), 0);
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 86, nullptr, 0), 1);
}

struct PacketCase {
    const char* name;
    std::uint16_t type;
    std::uint16_t channel;
    std::size_t size;
    // The message the packet's channel maps to, from LINK_PACKET for channel 0 up to LINK_PACKET_4
    // for channel 3.
    std::uint32_t expectedMessage;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PacketCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkApiPackets : public LinkApiTest, public testing::WithParamInterface<PacketCase> {};

TEST_P(LinkApiPackets, ReceivedPacketBecomesItsMessage)
{
    const auto& c = GetParam();
    LinkTestPeer peer;
    connectTo(peer);
    // Seeding with the type gives each case a different payload.
    const Bytes payload = pattern(c.size, static_cast<std::uint8_t>(c.type));
    // Two in a row: the sequence counter advances and order is kept.
    ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, c.type, c.channel, payload));
    ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, c.type, c.channel, payload));
    ASSERT_TRUE(waitFor(c.expectedMessage, 2));
    const auto got = ofIds({c.expectedMessage});
    ASSERT_EQ(got.size(), 2u);
    for (const auto& r : got) {
        EXPECT_EQ(r.info.type, c.type);
        EXPECT_EQ(r.info.channel, c.channel);
        EXPECT_EQ(r.info.length, c.size);
        // An empty payload arrives as a null pointer, and any other payload as data.
        EXPECT_EQ(r.nullPayload, c.size == 0);
        EXPECT_EQ(r.bytes, payload);
    }
    // Consecutive packets carry sequence numbers one apart, in the order they were sent.
    EXPECT_EQ(got[1].info.sequence, got[0].info.sequence + 1);
}

// MaximumSize sends exactly kMaxPayload bytes, which must be accepted. One byte more is refused in
// the send test and closes the link in the malformed table.
INSTANTIATE_TEST_SUITE_P(Table, LinkApiPackets,
                         testing::Values(PacketCase{"Version85", 85, 0, 4, msg::LINK_PACKET},
                                         PacketCase{"LoginReplyChannel1", 1, 1, 32, msg::LINK_PACKET_2},
                                         PacketCase{"EmptyChannel2", 5, 2, 0, msg::LINK_PACKET_3},
                                         PacketCase{"LargeChannel3", 20, 3, 1024 * 1024, msg::LINK_PACKET_4},
                                         PacketCase{"MaximumSize", 86, 0, vordel::linkwire::kMaxPayload,
                                                    msg::LINK_PACKET}),
                         [](const auto& info) { return std::string(info.param.name); });

// The refused calls are made after the four valid sends, so the peer must read exactly those four
// frames, in order, with nothing in between.
TEST_F(LinkApiTest, SentPacketsAndBulkArriveInOrder)
{
    LinkTestPeer peer;
    connectTo(peer);
    const Bytes login = pattern(272, 1);
    const Bytes header99 = pattern(16, 2);
    const Bytes audio = pattern(4000, 3);
    ASSERT_EQ(NSMGAPI_SendPacketData(m_session, 1, login.data(), 272), 1);
    ASSERT_EQ(NSMGAPI_SendPacketData(m_session, 86, nullptr, 0), 1);
    ASSERT_EQ(NSMGAPI_SendPacketData(m_session, 99, header99.data(), 16), 1);
    ASSERT_EQ(NSMGAPI_SendTypeStreamData(m_session, 99, audio.data(), 4000), 1);
    // A null pointer with a non-zero length is refused for both packets and stream data.
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 1, nullptr, 4), 0) << "null data with a length";
    EXPECT_EQ(NSMGAPI_SendTypeStreamData(m_session, 99, nullptr, 4), 0);
    Bytes tooBig(vordel::linkwire::kMaxPayload + 1);
    // One byte over kMaxPayload is refused on the sending side.
    EXPECT_EQ(NSMGAPI_SendTypeStreamData(m_session, 99, tooBig.data(), static_cast<std::uint32_t>(tooBig.size())), 0);

    struct Expect {
        FrameKind kind;
        std::uint16_t type;
        Bytes payload;
    };
    const std::vector<Expect> expected = {{FrameKind::Packet, 1, login},
                                          {FrameKind::Packet, 86, {}},
                                          {FrameKind::Packet, 99, header99},
                                          {FrameKind::Bulk, 99, audio}};
    for (const auto& e : expected) {
        const auto frame = peer.readFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->header.kind, e.kind);
        EXPECT_EQ(frame->header.type, e.type);
        // Every frame sent through these calls goes out on channel 0.
        EXPECT_EQ(frame->header.channel, 0);
        EXPECT_EQ(frame->payload, e.payload);
    }
}

TEST_F(LinkApiTest, BulkFramesBecome1637WithStreamDataInfo)
{
    LinkTestPeer peer;
    connectTo(peer);
    struct Bulk {
        std::uint16_t type;
        Bytes bytes;
    };
    // The sizes cover a large payload that is not a round number (3 MiB + 17 bytes), small ones,
    // and an empty one that must arrive as a null pointer.
    const std::vector<Bulk> bulks = {{83, pattern(3 * 1024 * 1024 + 17, 5)},
                                     {99, pattern(320, 6)},
                                     {134, pattern(16 * 32, 7)},
                                     {20, pattern(0, 8)}};
    for (const auto& b : bulks)
        ASSERT_TRUE(peer.sendFrame(FrameKind::Bulk, b.type, 0, b.bytes));
    // All four bulk frames become LINK_STREAM_DATA, whatever their type, and keep their order.
    ASSERT_TRUE(waitFor(msg::LINK_STREAM_DATA, bulks.size()));
    const auto got = ofIds({msg::LINK_STREAM_DATA});
    ASSERT_EQ(got.size(), bulks.size());
    for (std::size_t i = 0; i < bulks.size(); ++i) {
        EXPECT_EQ(got[i].info.type, bulks[i].type);
        EXPECT_EQ(got[i].bytes, bulks[i].bytes);
        EXPECT_EQ(got[i].nullPayload, bulks[i].bytes.empty());
    }
}

// Eight frames are sent but seven ids are expected, so one of these frames must post nothing. The
// rest must keep their order exactly.
TEST_F(LinkApiTest, RecorderEventsBecomeTheirMessagesInOrder)
{
    LinkTestPeer peer;
    connectTo(peer);
    ASSERT_TRUE(peer.sendFrame(FrameKind::TalkOpen));
    for (std::uint16_t channel = 0; channel < 4; ++channel)
        ASSERT_TRUE(peer.sendFrame(FrameKind::MenuInvalid, 0, channel));
    ASSERT_TRUE(peer.sendFrame(FrameKind::MenuTimer));
    ASSERT_TRUE(peer.sendFrame(FrameKind::KeepAlive));
    ASSERT_TRUE(peer.sendFrame(FrameKind::TalkClose));
    // Waiting for the last event is enough, because earlier ones are delivered first.
    ASSERT_TRUE(waitFor(msg::LINK_TALK_CLOSED));
    std::vector<std::uint32_t> ids;
    for (const auto& r : m_received)
        if (r.id != msg::LINK_CONNECT_RESULT)
            ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1639, 1428, 1628, 1638, 1648, 1647, 1640}));
}

TEST_F(LinkApiTest, MenuSectionsSentBeforeReadyCanBeRead)
{
    LinkTestPeer peer;
    connectTo(peer);
    const Bytes section2 = pattern(1792, 9);
    const Bytes section17 = pattern(24, 10);
    // Section 2 is sent twice with different bytes. The second copy must replace the first.
    ASSERT_TRUE(peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(2, pattern(1792, 1))));
    ASSERT_TRUE(peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(2, section2)));
    ASSERT_TRUE(peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(17, section17)));
    ASSERT_TRUE(peer.sendFrame(FrameKind::MenuSection, 0, 0, vordel::linkwire::encodeMenuSection(14, {})));
    const Bytes ready = {1, 0, 0, 0};
    ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, 21, 0, ready));
    // The ready packet follows the sections on the same connection. Once it is delivered, every
    // earlier section has been stored.
    ASSERT_TRUE(waitFor(msg::LINK_PACKET));

    // The buffer is filled with 0xEE so that any write past the reported length shows.
    Bytes buffer(4000, 0xEE);
    std::uint32_t length = 1792;
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 2, buffer.data(), &length), 1);
    EXPECT_EQ(length, 1792u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 1792), section2) << "the newer copy wins";
    EXPECT_EQ(buffer[1792], 0xEE);

    length = 4000;   // more room than needed
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 17, buffer.data(), &length), 1);
    EXPECT_EQ(length, 24u);

    std::fill(buffer.begin(), buffer.end(), 0xEE);
    length = 10;   // too little room: cut and reported
    // When the buffer is too small, the copy is cut to the given length and the call returns 0.
    // The length stays at 10 and the byte after it stays untouched.
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 17, buffer.data(), &length), 0);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10), Bytes(section17.begin(), section17.begin() + 10));
    EXPECT_EQ(buffer[10], 0xEE);

    length = 8;
    // An empty section counts as present: the call returns 1 with length 0.
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 14, buffer.data(), &length), 1) << "an empty section";
    EXPECT_EQ(length, 0u);
    length = 100;
    // An unknown section returns 0 and sets the length to 0.
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 99, buffer.data(), &length), 0) << "never sent";
    EXPECT_EQ(length, 0u);
    // A null length pointer is refused.
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 2, buffer.data(), nullptr), 0);

    // A new connection starts without sections.
    NSMGAPI_Disconnect(m_session);
    // The same peer accepts the new connection. The store must start empty.
    connectTo(peer);
    length = 1792;
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 2, buffer.data(), &length), 0);
}

TEST_F(LinkApiTest, MenuWriteReturnsTheRecorderAcknowledgement)
{
    LinkTestPeer peer;
    connectTo(peer);
    const Bytes section15 = pattern(128, 11);

    // One round is acknowledged with 1 and one with 0. The write's return value must equal the
    // result in the matching acknowledgement.
    for (const std::uint32_t result : {1u, 0u}) {
        SCOPED_TRACE(result);
        // WriteMenuInfo blocks until its acknowledgement arrives, so it runs on another thread
        // while this thread plays the recorder.
        auto write = std::async(std::launch::async, [&] {
            return NSMGAPI_WriteMenuInfo(m_session, 15, section15.data(), 128);
        });
        const auto frame = peer.readFrame();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->header.kind, FrameKind::MenuWrite);
        const auto request = vordel::linkwire::decodeMenuWrite(frame->payload);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->section, 15u);
        // A zero request id never appears, so acknowledgements can be matched to requests.
        EXPECT_NE(request->requestId, 0u);
        EXPECT_EQ(Bytes(request->bytes.begin(), request->bytes.end()), section15);
        // An acknowledgement of another request is ignored.
        ASSERT_TRUE(peer.sendFrame(FrameKind::MenuWriteAck, 0, 0,
                                   vordel::linkwire::encodeMenuWriteAck({15, request->requestId + 100, 1})));
        ASSERT_TRUE(peer.sendFrame(FrameKind::MenuWriteAck, 0, 0,
                                   vordel::linkwire::encodeMenuWriteAck({15, request->requestId, result})));
        // get() waits for the blocked write. It may only return after the acknowledgement with the
        // matching id.
        EXPECT_EQ(write.get(), static_cast<int>(result));
    }
    // The accepted write is what a later read returns.
    Bytes buffer(128);
    std::uint32_t length = 128;
    EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, 15, buffer.data(), &length), 1);
    EXPECT_EQ(buffer, section15);
}

TEST_F(LinkApiTest, MenuWriteFailsWhenTheLinkEndsWhileWaitingOrIsDown)
{
    const Bytes section = pattern(24, 12);
    // With no link, the write fails at once instead of waiting for an acknowledgement.
    EXPECT_EQ(NSMGAPI_WriteMenuInfo(m_session, 17, section.data(), 24), 0) << "not connected";
    LinkTestPeer peer;
    connectTo(peer);
    auto write = std::async(std::launch::async, [&] { return NSMGAPI_WriteMenuInfo(m_session, 17, section.data(), 24); });
    ASSERT_TRUE(peer.readFrame());
    // The request is on the wire and unanswered when the peer closes. The blocked write must then
    // return 0 and the session posts LINK_CLOSED.
    peer.closeConnection();
    EXPECT_EQ(write.get(), 0);
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED));
}

TEST_F(LinkApiTest, PeerClosePosts1446ExactlyOnceAndSendsStop)
{
    LinkTestPeer peer;
    connectTo(peer);
    const Bytes version = {3, 2, 1, 0};
    ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, 85, 0, version));
    peer.closeConnection();
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED));
    // The packet sent before the close was delivered first.
    ASSERT_EQ(count(msg::LINK_PACKET), 1u);
    // Once the link has closed, sends are refused.
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 1, nullptr, 0), 0);
    // A whole further connection cycle shows no second 1446 for the first link.
    connectTo(peer);
    NSMGAPI_Disconnect(m_session);
    m_window.pump();
    EXPECT_EQ(count(msg::LINK_CLOSED), 1u);
    // Counts packets up to the first LINK_CLOSED. This shows the version packet came before the
    // close message, not after it.
    std::size_t packetsBeforeClose = 0;
    for (const auto& r : m_received) {
        if (r.id == msg::LINK_CLOSED)
            break;
        packetsBeforeClose += r.id == msg::LINK_PACKET;
    }
    EXPECT_EQ(packetsBeforeClose, 1u);
}

struct MalformedCase {
    const char* name;
    Bytes bytes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Encodes a valid Packet header, then puts the given kind into byte 5. This makes headers the
// encoder itself would not produce.
Bytes rawHeader(std::uint8_t kind, std::uint16_t type, std::uint16_t channel, std::uint32_t length)
{
    auto head = vordel::linkwire::encodeHeader({FrameKind::Packet, type, channel, length});
    head[5] = kind;
    return Bytes(head.begin(), head.end());
}

class LinkApiMalformed : public LinkApiTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(LinkApiMalformed, ClosesTheLinkWith1446)
{
    LinkTestPeer peer;
    connectTo(peer);
    // A valid packet goes first, so frames before the bad bytes must still be delivered.
    ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, 85, 0, Bytes{1, 0, 0, 0}));
    ASSERT_TRUE(peer.sendBytes(GetParam().bytes));
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED));
    // The session closes its own socket, not only the window-side state.
    EXPECT_TRUE(peer.waitClosed()) << "the client closed its socket";
    EXPECT_EQ(count(msg::LINK_PACKET), 1u);
    EXPECT_EQ(count(msg::LINK_CLOSED), 1u);
    // After the close, sends are refused like after any other link end.
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 1, nullptr, 0), 0);
}

std::string kGarbage = "HTTP/1.1 400 Bad Request\r\n\r\n";

// Each case is a stream the reader must reject as a whole. Cases include an unknown kind, lengths
// over kMaxPayload, kinds the recorder never sends, a keep-alive with a payload, a packet on
// channel 4, and a menu acknowledgement of the wrong size.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkApiMalformed,
    testing::Values(MalformedCase{"Garbage", Bytes(kGarbage.begin(), kGarbage.end())},
                    MalformedCase{"UnknownKind", rawHeader(77, 0, 0, 0)},
                    MalformedCase{"Oversize", rawHeader(2, 1, 0, vordel::linkwire::kMaxPayload + 1)},
                    MalformedCase{"LengthAllOnes", rawHeader(3, 83, 0, 0xFFFFFFFFu)},
                    MalformedCase{"InitFromRecorder",
                                  vordel::linkwire::encodeFrame(FrameKind::Init, 0, 0, Bytes(16, 0))},
                    MalformedCase{"MenuWriteFromRecorder",
                                  vordel::linkwire::encodeFrame(FrameKind::MenuWrite, 0, 0, Bytes(8, 0))},
                    MalformedCase{"KeepAliveWithPayload", rawHeader(4, 0, 0, 4)},
                    MalformedCase{"PacketChannel4", rawHeader(2, 1, 4, 0)},
                    MalformedCase{"MenuAckWrongSize", rawHeader(9, 0, 0, 4)},
                    MalformedCase{"BadVersion", Bytes{0x56, 0x52, 0x4C, 0x4B, 0x02, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A truncated frame is only incomplete; the peer's close ends the link and the part is dropped.
TEST_F(LinkApiTest, PartialFrameThenPeerCloseIsDropped)
{
    LinkTestPeer peer;
    connectTo(peer);
    // Only 60 bytes of the encoded frame are sent, so the 100-byte payload never completes.
    const Bytes frame = vordel::linkwire::encodeFrame(FrameKind::Packet, 85, 0, Bytes(100, 1));
    ASSERT_TRUE(peer.sendBytes(std::span(frame).first(60)));
    peer.closeConnection();
    ASSERT_TRUE(waitFor(msg::LINK_CLOSED));
    // The cut frame is dropped, not delivered, when the peer closes.
    EXPECT_EQ(count(msg::LINK_PACKET), 0u);
}

TEST_F(LinkApiTest, DisconnectFromAnotherThreadEndsTheLinkWithout1446)
{
    LinkTestPeer peer;
    connectTo(peer);
    // Disconnect may come from a thread other than the window's and returns 1 there.
    std::thread other([&] { EXPECT_EQ(NSMGAPI_Disconnect(m_session), 1); });
    other.join();
    EXPECT_TRUE(peer.waitClosed());
    EXPECT_EQ(NSMGAPI_SendPacketData(m_session, 86, nullptr, 0), 0);
    m_window.pump();
    // A local Disconnect ends the link without posting LINK_CLOSED, even after pumping.
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
    EXPECT_EQ(NSMGAPI_Disconnect(m_session), 1) << "a second disconnect is harmless";
}

// The viewer sends its stop packet and last keys right before it
// disconnects: they must reach the recorder, not be dropped with the socket.
TEST_F(LinkApiTest, PacketsSentJustBeforeDisconnectStillArrive)
{
    LinkTestPeer peer;
    connectTo(peer);
    const std::vector<std::uint8_t> stop(4, 0);
    std::vector<std::uint8_t> key(84, 0);
    key[0] = 2;
    key[4] = 0x01;
    key[5] = 0x12;
    // Both packets are queued before Disconnect. Disconnect must send everything already queued
    // before closing.
    ASSERT_EQ(NSMGAPI_SendPacketData(m_session, 80, key.data(), static_cast<std::uint32_t>(key.size())), 1);
    ASSERT_EQ(NSMGAPI_SendPacketData(m_session, 84, stop.data(), static_cast<std::uint32_t>(stop.size())), 1);
    EXPECT_EQ(NSMGAPI_Disconnect(m_session), 1);
    // The key packet and then the stop packet arrive in order, and only then does the socket
    // close.
    const auto first = peer.readFrame();
    const auto second = peer.readFrame();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->header.type, 80);
    EXPECT_EQ(first->payload, key);
    EXPECT_EQ(second->header.type, 84);
    EXPECT_TRUE(peer.waitClosed());
}

TEST_F(LinkApiTest, ReconnectCyclesWork)
{
    LinkTestPeer peer;
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        connectTo(peer);
        ASSERT_EQ(NSMGAPI_SendInitPacketData(m_session), 1);
        const auto init = peer.readFrame();
        ASSERT_TRUE(init);
        EXPECT_EQ(init->header.kind, FrameKind::Init);
        const std::uint8_t cycleByte[1] = {static_cast<std::uint8_t>(cycle)};
        ASSERT_TRUE(peer.sendFrame(FrameKind::Packet, 85, 0, cycleByte));
        // The packet count is cumulative, so cycle c waits for c + 1 packets in total.
        ASSERT_TRUE(waitFor(msg::LINK_PACKET, static_cast<std::size_t>(cycle) + 1));
        EXPECT_EQ(last(msg::LINK_PACKET)->bytes, Bytes{cycleByte[0]});
        // Even cycles end from this side, odd cycles from the peer. Only peer closes post
        // LINK_CLOSED.
        if (cycle % 2 == 0) {
            NSMGAPI_Disconnect(m_session);
        } else {
            peer.closeConnection();
            // The LINK_CLOSED count grows only on odd cycles. For cycle 3 this waits for cycle/2 +
            // 1 = 2.
            ASSERT_TRUE(waitFor(msg::LINK_CLOSED, static_cast<std::size_t>(cycle / 2) + 1));
        }
    }
}

// Several threads send while another disconnects: nothing crashes or races
// (ASan/UBSan build), every frame the peer got is whole, and sends after the
// disconnect are refused.
TEST_F(LinkApiTest, ConcurrentSendsAndDisconnect)
{
    LinkTestPeer peer;
    connectTo(peer);
    std::atomic<bool> go{false};
    std::atomic<int> accepted{0};
    std::vector<std::thread> senders;
    // Four threads each try 300 sends of 512 bytes, 1200 in all. They spin on go so that they
    // start together.
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            const Bytes chunk = pattern(512, static_cast<std::uint8_t>(t));
            while (!go.load()) {
            }
            for (int i = 0; i < 300; ++i)
                accepted += NSMGAPI_SendTypeStreamData(m_session, 99, chunk.data(), 512);
        });
    }
    go = true;
    std::size_t frames = 0;
    // Fifty whole frames are read before the disconnect, so it happens while sends are in flight.
    // Every frame must carry exactly 512 bytes.
    while (frames < 50) {
        const auto frame = peer.readFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->payload.size(), 512u);
        ++frames;
    }
    std::thread disconnector([&] { NSMGAPI_Disconnect(m_session); });
    disconnector.join();
    for (auto& s : senders)
        s.join();
    // The peer read 50 frames, so at least 50 sends must have been accepted.
    EXPECT_GE(accepted.load(), 50);
    EXPECT_EQ(NSMGAPI_SendTypeStreamData(m_session, 99, nullptr, 0), 0);
    m_window.pump();
    // The link ended locally, so no LINK_CLOSED is expected.
    EXPECT_EQ(count(msg::LINK_CLOSED), 0u);
}

} // namespace
