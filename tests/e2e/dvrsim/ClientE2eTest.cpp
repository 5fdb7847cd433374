// The simulator against the real link library (libVordelRemoteSocket.so):
// every outcome arrives as a window message, as the viewer and the setup
// control see it.
#include "RawLinkClient.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using dvrsim::Simulator;
using dvrsim::SimulatorOptions;
using Bytes = std::vector<std::uint8_t>;
namespace msg = vordel::msg;

// What a handler saw, copied while the message was handled.
struct Received {
    std::uint32_t id = 0;
    platform::WParam wParam = 0;
    // Copied from SocketMsgInfo only for link packets and stream data; every other message keeps
    // 0.
    std::uint16_t type = 0;
    // Left empty when the message carried no data pointer.
    Bytes bytes;
};

// Sets only year, month, day and hour; at(2008, 6, 5, 12) is 5 June 2008, hour 12, with every
// other field at DvrTime's defaults.
vordel::DvrTime at(int y, int mo, int d, int h = 0)
{
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(mo);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(h);
    return t;
}

// Port 0 lets the simulator bind any free port, which connect() reads back through
// m_simulator->port(); the recorded span covers May 2008 in full and ends before September 2008,
// which the event-list test depends on.
SimulatorOptions baseOptions()
{
    SimulatorOptions options;
    options.port = 0;
    options.video = false;
    options.channels = 4;
    options.recordedFirst = at(2008, 4, 20);
    options.recordedLast = at(2008, 6, 5, 12);
    return options;
}

// Binds one link session to a TestWindow whose handler records every message; tests start a
// simulator, call the NSMGAPI functions, and pump the window until the recorded messages show the
// outcome.
class DvrsimClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library is initialised before the session is created, and TearDown undoes this in
        // reverse: session, then library, then the simulator.
        NSMGAPI_Initialize();
        m_window.setHandler([this](const platform::Message& message) {
            record(message);
            return platform::LResult{0};
        });
        // A fatal failure here makes gtest skip the test body, so no test runs without a session.
        m_session = NSMGAPI_Create(&m_window);
        ASSERT_NE(m_session, nullptr);
    }

    void TearDown() override
    {
        // The session is destroyed before the simulator is reset, so the server is still running
        // while the library closes its link.
        NSMGAPI_Destroy(m_session);
        NSMGAPI_Uninitialize();
        m_simulator.reset();
    }

    // For link packets and stream data, wParam points at a SocketMsgInfo and lParam at the
    // payload; for stream data, lParam instead points at a StreamDataInfo whose data and length
    // take the place of the header's.
    void record(const platform::Message& message)
    {
        Received r;
        r.id = message.id;
        r.wParam = message.wParam;
        if (msg::isLinkPacket(message.id) || message.id == msg::LINK_STREAM_DATA) {
            SocketMsgInfo info{};
            // The header is copied by value into a local before use, so nothing reads through the
            // pointer after handling ends.
            std::memcpy(&info, reinterpret_cast<const void*>(message.wParam), sizeof info);
            r.type = info.type;
            const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(message.lParam);
            std::uint32_t length = info.length;
            if (message.id == msg::LINK_STREAM_DATA) {
                const auto* stream = reinterpret_cast<const StreamDataInfo*>(message.lParam);
                data = stream->data;
                length = stream->length;
            }
            if (data)
                r.bytes.assign(data, data + length);
        }
        // Messages of every id are kept, and m_received is never cleared, so counts stay
        // cumulative across reconnects within a test.
        m_received.push_back(std::move(r));
    }

    // A failed ASSERT here returns only from this helper; the calling test goes on unless it
    // checks for fatal failures.
    void startSimulator(SimulatorOptions options)
    {
        m_simulator = std::make_unique<Simulator>(std::move(options));
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
    }

    // With no type, every message of `id` counts; with a type, only entries whose copied type
    // matches.
    std::size_t count(std::uint32_t id, std::optional<std::uint16_t> type = {}) const
    {
        return static_cast<std::size_t>(std::count_if(m_received.begin(), m_received.end(), [&](const Received& r) {
            return r.id == id && (!type || r.type == *type);
        }));
    }

    // Pumps until a packet of `type` arrives after the ones already seen.
    const Received* waitPacket(std::uint16_t type, std::chrono::milliseconds timeout = 10s)
    {
        // Counting first means packets of this type that were already recorded cannot satisfy the
        // wait; with one type-20 packet recorded, the wait ends at the second.
        const std::size_t seen = count(msg::LINK_PACKET, type);
        if (!m_window.pumpUntil([&] { return count(msg::LINK_PACKET, type) > seen; }, timeout))
            return nullptr;
        // Returns the newest match; the pointer is valid only until the next message is recorded,
        // because push_back may reallocate m_received.
        for (auto it = m_received.rbegin(); it != m_received.rend(); ++it)
            if (it->id == msg::LINK_PACKET && it->type == type)
                return &*it;
        return nullptr;
    }

    // Same baseline rule as waitPacket, but for any message id, with the type ignored.
    bool waitMessage(std::uint32_t id, std::chrono::milliseconds timeout = 10s)
    {
        const std::size_t seen = count(id);
        return m_window.pumpUntil([&] { return count(id) > seen; }, timeout);
    }

    // NSMGAPI_Connect returning 1 only means the attempt began; the result arrives as
    // LINK_CONNECT_RESULT, and a wParam of 1 on the newest recorded message is required.
    void connect(std::uint32_t receiveSize = linkapi::kViewerReceiveSize)
    {
        const auto info = linkapi::makeConnectInfo("127.0.0.1", m_simulator->port(), receiveSize);
        const std::size_t before = count(msg::LINK_CONNECT_RESULT);
        ASSERT_EQ(NSMGAPI_Connect(m_session, &info), 1);
        ASSERT_TRUE(m_window.pumpUntil([&] { return count(msg::LINK_CONNECT_RESULT) > before; }, 10s));
        ASSERT_EQ(m_received.back().wParam, 1u);
    }

    bool send(std::uint16_t type, const Bytes& payload = {})
    {
        // An empty payload is passed as a null pointer with length 0.
        return NSMGAPI_SendPacketData(m_session, type, payload.empty() ? nullptr : payload.data(),
                                      static_cast<std::uint32_t>(payload.size()))
            != 0;
    }

    // Connect, init, version, login; returns the login reply code (0 when none came).
    std::uint32_t login(const std::string& user, const std::string& password, std::uint32_t kind)
    {
        // Kind 6 is the setup-control login and uses the setup receive size; each other kind uses
        // the viewer's.
        connect(kind == 6 ? linkapi::kSetupReceiveSize : linkapi::kViewerReceiveSize);
        if (NSMGAPI_SendInitPacketData(m_session) == 0 || !waitPacket(85))
            return 0;
        if (!send(1, dvrsimtest::loginPayload(user, password, kind)))
            return 0;
        const Received* reply = waitPacket(1);
        // Only a reply of exactly 32 bytes is accepted, so a 0 return covers both no reply and a
        // reply of the wrong size.
        if (!reply || reply->bytes.size() != 32)
            return 0;
        // Stored for clientId() and for the byte checks made by tests after login.
        m_loginReply = reply->bytes;
        return vordel::getU32(reply->bytes.data());
    }

    // Needs a prior login() that stored a 32-byte reply; the id is the u32 at offset 24.
    std::uint32_t clientId() const { return vordel::getU32(m_loginReply.data() + 24); }

    platform::TestWindow m_window;
    NSMG_SESSION m_session = nullptr;
    std::vector<Received> m_received;
    std::unique_ptr<Simulator> m_simulator;
    Bytes m_loginReply;
};

// refuse is passed to the simulator as refuseLoginCode, fillPlaces has a second client take the
// only session first, and code is the reply code expected.
struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    std::uint32_t kind;
    std::optional<std::uint32_t> refuse;
    bool fillPlaces;
    std::uint32_t code;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimClientLogin : public DvrsimClient, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(DvrsimClientLogin, ReplyCodeReachesTheWindow)
{
    const LoginCase& c = GetParam();
    auto options = baseOptions();
    options.refuseLoginCode = c.refuse;
    // With one place, the raw client's login in the fillPlaces case leaves none, which yields code
    // 4.
    options.maxSessions = 1;
    startSimulator(options);
    std::unique_ptr<dvrsimtest::RawLinkClient> other;
    if (c.fillPlaces) {
        other = std::make_unique<dvrsimtest::RawLinkClient>("127.0.0.1", m_simulator->port());
        ASSERT_TRUE(other->login("admin", "1234", 4));
    }
    EXPECT_EQ(login(c.user, c.password, c.kind), c.code);
    if (c.code == 1) {
        // Byte 7 of the reply matches the configured channel count, here 4 from baseOptions.
        EXPECT_EQ(m_loginReply[7], 4);
        EXPECT_NE(clientId(), 0u);
    }
}

// Seven cases give reply codes 1 to 7; codes 6 and 7 come only from refuseLoginCode, and the last
// argument names each instance by its case name.
INSTANTIATE_TEST_SUITE_P(
    Codes, DvrsimClientLogin,
    ::testing::Values(LoginCase{"Success", "admin", "1234", 4, {}, false, 1},
                      LoginCase{"WrongPassword", "admin", "9999", 4, {}, false, 2},
                      LoginCase{"UnknownError", "admin", "1234", 9, {}, false, 3},
                      LoginCase{"TooManyUsers", "admin", "1234", 4, {}, true, 4},
                      LoginCase{"SetupNeedsAdmin", "user", "1111", 6, {}, false, 5},
                      LoginCase{"RejectedByAdmin", "admin", "1234", 4, 6u, false, 6},
                      LoginCase{"UnknownCode", "admin", "1234", 4, 7u, false, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DvrsimClient, IdentityTitlesAndTimeZoneExchange)
{
    auto options = baseOptions();
    // 540 minutes is later read back from offset 16 of the type-135 reply.
    options.zoneMinutes = 540;
    startSimulator(options);
    ASSERT_EQ(login("admin", "1234", 4), 1u);
    // The client id from the login reply goes at offset 0 of a 32-byte payload.
    ASSERT_TRUE(send(81, vordel::ByteWriter(32).u32(0, clientId()).buffer()));
    const Received* identity = waitPacket(81);
    ASSERT_TRUE(identity);
    EXPECT_EQ(vordel::getU32(identity->bytes.data()), 1u);
    // Exactly one type-134 stream-data message must arrive within 5 s.
    ASSERT_TRUE(m_window.pumpUntil([&] { return count(msg::LINK_STREAM_DATA, 134) == 1; }, 5s));
    ASSERT_TRUE(send(135));
    const Received* zone = waitPacket(135);
    ASSERT_TRUE(zone);
    EXPECT_EQ(vordel::getU32(zone->bytes.data()), 1u);
    EXPECT_EQ(vordel::getU32(zone->bytes.data() + 16), 540u);
    // Only checks that the library accepted the type-82 packet; no reply is awaited.
    EXPECT_TRUE(send(82, vordel::ByteWriter(8).u32(0, 1).buffer()));
}

TEST_F(DvrsimClient, EventListArrivesInChunksThatAddUp)
{
    startSimulator(baseOptions());
    ASSERT_EQ(login("admin", "1234", 4), 1u);
    // The 16-byte request holds 0 at offset 4, the month byte at offset 9 and the year u16 at
    // offset 10, here May 2008.
    ASSERT_TRUE(send(20, vordel::ByteWriter(16).u32(4, 0).u8(9, 5).u16(10, 2008).buffer()));
    const Bytes expected = m_simulator->recorder()->eventRecords(2008, 5);
    // Records are 32 bytes each and chunks hold 100 records, so more than 200 records means at
    // least three chunks.
    ASSERT_GT(expected.size(), 200u * 32u) << "the month should need several chunks";
    Bytes received;
    // Waits on the total stream bytes, not the number of messages, since how the data is split
    // across messages is not fixed.
    ASSERT_TRUE(m_window.pumpUntil(
        [&] {
            std::size_t bytes = 0;
            for (const auto& r : m_received)
                if (r.id == msg::LINK_STREAM_DATA && r.type == 20)
                    bytes += r.bytes.size();
            return bytes >= expected.size();
        },
        10s));
    std::size_t headers = 0;
    for (const auto& r : m_received) {
        if (r.id == msg::LINK_PACKET && r.type == 20) {
            ++headers;
            // Every header packet carries the month's total record count at offset 8, not the
            // count in its own chunk.
            EXPECT_EQ(vordel::getU32(r.bytes.data() + 8), expected.size() / 32);
        }
        if (r.id == msg::LINK_STREAM_DATA && r.type == 20)
            received.insert(received.end(), r.bytes.begin(), r.bytes.end());
    }
    // One header per chunk of up to 100 records; 250 records would give (250 + 99) / 100 = 3.
    EXPECT_EQ(headers, (expected.size() / 32 + 99) / 100);
    // The chunks joined in arrival order must equal the recorder's bytes exactly.
    EXPECT_EQ(received, expected);

    // September 2008 lies after recordedLast, so the header's first u32 is 0.
    ASSERT_TRUE(send(20, vordel::ByteWriter(16).u32(4, 0).u8(9, 9).u16(10, 2008).buffer()));
    const Received* empty = waitPacket(20);
    ASSERT_TRUE(empty);
    EXPECT_EQ(vordel::getU32(empty->bytes.data()), 0u);
}

TEST_F(DvrsimClient, TalkExchangeOpensCarriesAndClosesTheChannel)
{
    startSimulator(baseOptions());
    ASSERT_EQ(login("admin", "1234", 4), 1u);
    ASSERT_TRUE(send(96));
    // Type 96 is answered with a LINK_TALK_READY window message, not a packet.
    ASSERT_TRUE(waitMessage(msg::LINK_TALK_READY));
    ASSERT_TRUE(send(97, vordel::ByteWriter(4).u32(0, clientId()).buffer()));
    const Received* joined = waitPacket(97);
    ASSERT_TRUE(joined);
    EXPECT_EQ(vordel::getU32(joined->bytes.data()), 1u);
    ASSERT_TRUE(send(100, vordel::ByteWriter(4).u32(0, 1).buffer()));
    // At least two type-99 stream messages must arrive after type 100 with value 1, and each must
    // be a whole multiple of 200 bytes.
    ASSERT_TRUE(m_window.pumpUntil([&] { return count(msg::LINK_STREAM_DATA, 99) >= 2; }, 5s));
    for (const auto& r : m_received)
        if (r.id == msg::LINK_STREAM_DATA && r.type == 99) {
            EXPECT_EQ(r.bytes.size() % 200, 0u);
        }

    const Bytes mic(400, 0x90);
    // The type-99 packet gives 1 at offset 0 and the length 400 at offset 4 before the 400 stream
    // bytes follow.
    ASSERT_TRUE(send(99, vordel::ByteWriter(16).u32(0, 1).u32(4, 400).buffer()));
    ASSERT_EQ(NSMGAPI_SendTypeStreamData(m_session, 99, mic.data(), 400), 1);
    // Pumps the window while polling the simulator's counter, which confirms the 400 bytes reached
    // the server.
    ASSERT_TRUE(m_window.pumpUntil([&] { return m_simulator->stats().microphoneBytes == 400; }, 5s));

    // Closing runs type 100 with value 2, then type 98 with the client id, then type 101, and ends
    // in LINK_TALK_CLOSED.
    ASSERT_TRUE(send(100, vordel::ByteWriter(4).u32(0, 2).buffer()));
    ASSERT_TRUE(send(98, vordel::ByteWriter(4).u32(0, clientId()).buffer()));
    ASSERT_TRUE(send(101));
    ASSERT_TRUE(waitMessage(msg::LINK_TALK_CLOSED));
    EXPECT_EQ(m_simulator->stats().talkGrants, 1u);
}

TEST_F(DvrsimClient, LinkFaultsEndInOneClosedMessage)
{
    struct Fault {
        const char* name;
        std::function<void(SimulatorOptions&)> set;
    };
    // Each fault has the simulator break the link 300 ms after start, once by dropping it and once
    // by sending malformed bytes.
    const Fault faults[] = {
        {"drop", [](SimulatorOptions& o) { o.dropAfter = 300ms; }},
        {"malformed", [](SimulatorOptions& o) { o.malformedAfter = 300ms; }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        auto options = baseOptions();
        fault.set(options);
        startSimulator(options);
        ASSERT_EQ(login("admin", "1234", 4), 1u);
        ASSERT_TRUE(waitMessage(msg::LINK_CLOSED, 5s));
        // The session is disconnected and the simulator reset before the next fault, so each fault
        // runs on a fresh link and server.
        NSMGAPI_Disconnect(m_session);
        m_simulator.reset();
    }
    // Because m_received holds messages from both runs, 2 means exactly one LINK_CLOSED per fault.
    EXPECT_EQ(count(msg::LINK_CLOSED), 2u);
}

TEST_F(DvrsimClient, SilentRecorderIsNoticedByTheLink)
{
    auto options = baseOptions();
    options.silentAfter = 500ms;
    startSimulator(options);
    ASSERT_EQ(login("admin", "1234", 4), 1u);
    // The link gives up after 30 s without a frame.
    ASSERT_TRUE(waitMessage(msg::LINK_CLOSED, 40s));
    // Zero protocol errors shows the close came from the silence, not from bad bytes.
    EXPECT_EQ(m_simulator->stats().protocolErrors, 0u);
}

class DvrsimClientMenu : public DvrsimClient {
protected:
    void SetUp() override
    {
        DvrsimClient::SetUp();
        // The directory is named after the process id and cleared first, so state left by an
        // earlier run cannot seed the simulator.
        m_dir = std::filesystem::temp_directory_path() / ("dvrsim-client-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override
    {
        // The base TearDown runs first, so the simulator is gone before its state directory is
        // removed.
        DvrsimClient::TearDown();
        std::filesystem::remove_all(m_dir);
    }

    // Logs in as the setup control does and waits for the menu to be ready.
    void openMenu()
    {
        // Kind 6 is the setup-control login; the type-21 reply must begin with 1 before any
        // section is read.
        ASSERT_EQ(login("admin", "1234", 6), 1u);
        ASSERT_TRUE(send(21));
        const Received* ready = waitPacket(21);
        ASSERT_TRUE(ready);
        ASSERT_EQ(vordel::getU32(ready->bytes.data()), 1u);
    }

    Bytes readSection(std::uint32_t number, std::uint32_t capacity)
    {
        // length goes in as the buffer capacity and comes back as the bytes actually read, and the
        // buffer is trimmed to it.
        Bytes buffer(capacity);
        std::uint32_t length = capacity;
        EXPECT_EQ(NSMGAPI_ReadMenuInfo(m_session, number, buffer.data(), &length), 1) << number;
        buffer.resize(length);
        return buffer;
    }

    std::uint32_t writeAndApply(std::uint32_t section, const Bytes& bytes, std::uint32_t code)
    {
        EXPECT_EQ(NSMGAPI_WriteMenuInfo(m_session, section, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 1);
        EXPECT_TRUE(send(50, vordel::ByteWriter(4).u32(0, code).buffer()));
        const Received* applied = waitPacket(50);
        // 99 marks no reply or one shorter than 4 bytes, so it cannot be mistaken for the 0 or 1 a
        // reply gives.
        return applied && applied->bytes.size() >= 4 ? vordel::getU32(applied->bytes.data()) : 99;
    }

    std::filesystem::path m_dir;
};

TEST_F(DvrsimClientMenu, SectionsAreReadWrittenAndKeptOverARestart)
{
    auto options = baseOptions();
    options.stateDir = m_dir;
    startSimulator(options);
    openMenu();
    for (std::uint32_t number : dvrsim::menu::kSectionOrder) {
        const std::uint32_t size = static_cast<std::uint32_t>(*dvrsim::menu::sectionSize(number));
        // Each section in kSectionOrder must come back at exactly its sectionSize.
        EXPECT_EQ(readSection(number, size).size(), size) << number;
    }

    Bytes channels = readSection(dvrsim::menu::kChannelSetup, 1792);
    channels[88] = 42;  // popup dwell of camera 1
    // Apply code 2 with the edited section is accepted with 1.
    EXPECT_EQ(writeAndApply(dvrsim::menu::kChannelSetup, channels, 2), 1u);
    Bytes invalid = channels;
    invalid[107] = 3;  // alarm duration below 5
    // The edited copy breaks a rule, so apply code 21 returns 0 and the stored section keeps byte
    // 88 = 42.
    EXPECT_EQ(writeAndApply(dvrsim::menu::kChannelSetup, invalid, 21), 0u);
    // Writing 100 bytes to a section of a different size is refused by the library itself with 0.
    EXPECT_EQ(NSMGAPI_WriteMenuInfo(m_session, dvrsim::menu::kSystem, channels.data(), 100), 0) << "wrong size";

    NSMGAPI_Disconnect(m_session);
    m_simulator->stop();
    // The same options reuse stateDir, so the new simulator loads what the previous one saved.
    startSimulator(options);
    openMenu();
    // Equal to `channels` shows that the accepted write survived the restart and the rejected one
    // left no trace.
    EXPECT_EQ(readSection(dvrsim::menu::kChannelSetup, 1792), channels);
}

TEST_F(DvrsimClientMenu, ClockAndApplyRejection)
{
    auto options = baseOptions();
    // With rejectApplies set, every apply answers 0 even for unchanged bytes.
    options.rejectApplies = true;
    startSimulator(options);
    openMenu();
    // Sends seven u32 fields: 0 at offset 0, then 2010, 7, 8, 9, 10 and 11 at offsets 4 to 24.
    ASSERT_TRUE(send(10, vordel::ByteWriter(28).u32(0, 0).u32(4, 2010).u32(8, 7).u32(12, 8).u32(16, 9).u32(20, 10).u32(24, 11).buffer()));
    const Received* set = waitPacket(10);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->bytes.size(), 28u);
    // The reply has no leading 0 field: its offset 0 holds the 2010 sent at offset 4, and its
    // offset 12 holds the 9 sent at offset 16.
    EXPECT_EQ(vordel::getU32(set->bytes.data()), 2010u);
    EXPECT_EQ(vordel::getU32(set->bytes.data() + 12), 9u);
    const Bytes overwrite = readSection(dvrsim::menu::kOverwrite, 4);
    // The overwrite section is written back unchanged, so 0 comes from rejectApplies, not from the
    // bytes.
    EXPECT_EQ(writeAndApply(dvrsim::menu::kOverwrite, overwrite, 18), 0u);
}

} // namespace
