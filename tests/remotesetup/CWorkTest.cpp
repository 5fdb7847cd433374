/*
 * Unit tests for the CWork setup-session worker, run against a FakeSetupLink whose shared Script
 * records every link call, connect request, sent packet, section read and section write, and
 * returns the results each test presets. The fixture owns two TestWindows: the worker's own
 * window, where link notifications and received packets are posted and then pumped, and a main
 * window that records the ids it receives. Most tests follow one order: fill Script, build the
 * worker with makeWork, drive the handshake with connect, a connect result, a version packet, a
 * login reply and a menu-info reply, then read menu sections and edit pages. Observer hooks in
 * CWorkConfig collect traces, pauses, state changes and apply answers, which each test compares
 * afterwards.
 */
#include "FakeSetupLink.h"

#include "remotesetup/session/CWork.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::FakeSetupLink;
namespace msg = vordel::msg;
using State = SetupSessionState;

namespace {

// Vendor id given to the worker's config; the handshake test expects it at byte 256 of the login
// request.
constexpr std::uint32_t kVendor = 0x0A0B0C0D;
// Password of the default SessionRecord; tests check it is written into the login request and
// never appears in any trace.
const char* const kPassword = "97531";

// Builds size bytes from ((i * 13 + seed) % 241) + 1, so each byte lies in 1..241 and is never
// zero; with seed 2, bytes 0 and 1 are 3 and 16. Seeding by section number gives each section
// different content, and the lack of zeros lets tests tell bytes taken from a section apart from
// bytes the worker leaves at 0.
std::vector<std::uint8_t> patterned(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(((i * 13 + seed) % 241) + 1);
    return bytes;
}

// Four-byte payload holding value at offset 0; used for version, menu-info and apply answers.
std::vector<std::uint8_t> u32Payload(std::uint32_t value)
{
    vordel::ByteWriter writer(4);
    writer.u32(0, value);
    return writer.take();
}

// Builds a 32-byte login answer with the result word at offset 0, type at 4, standard at 5 and
// channel count at 7; the argument order differs from the byte order. Tests pass result 1 to log
// in and 2 or 4 to be refused.
std::vector<std::uint8_t> loginReply(std::uint32_t result, std::uint8_t channels, std::uint8_t standard,
                                     std::uint8_t type)
{
    vordel::ByteWriter writer(32);
    writer.u32(0, result).u8(4, type).u8(5, standard).u8(7, channels);
    return writer.take();
}

class CWorkTest : public ::testing::Test {
public:
    // Runs before each test, and again by hand in the record-configuration table test; it fills
    // every section listed in kMenuSections with patterned bytes of that section's size, so the
    // fake recorder answers each read whole unless a test overrides it.
    void SetUp() override
    {
        // Records each id the main window handles and answers 0, so tests can compare the exact
        // sequence of notifications sent or posted to it.
        mainWindow.setHandler([this](const platform::Message& m) {
            mainMessages.push_back(m.id);
            return platform::LResult{0};
        });
        for (const MenuSection& section : kMenuSections)
            script->sections[section.number] = patterned(section.size, static_cast<std::uint8_t>(section.number));
    }

    // Creates a fresh worker bound to window, reporting to mainWindow, with a new FakeSetupLink
    // over the shared script; the default record targets port 50000 as user admin. Because the
    // link shares the script, results changed after this call still take effect, which the
    // reconnect-refused test relies on.
    void makeWork(const SessionRecord& record = SessionRecord("dvr.example", 50000, "admin", kPassword))
    {
        CWorkConfig config;
        config.vendorId = kVendor;
        // Each hook only appends to a fixture vector; pause records the requested delay instead of
        // sleeping and localTime returns pcTime, so reconnect and clock behaviour stay
        // deterministic.
        config.trace = [this](std::string_view text) { traces.emplace_back(text); };
        config.pause = [this](std::chrono::milliseconds ms) { pauses.push_back(ms); };
        config.localTime = [this] { return pcTime; };
        // Receives every state the worker enters; passedThrough and the state-sequence checks read
        // this list.
        config.stateObserver = [this](State s) { states.push_back(s); };
        config.applyObserver = [this](std::uint32_t result) { applyAnswers.push_back(result); };
        work.reset();  // one worker per window at a time
        work = std::make_unique<CWork>(window, &mainWindow, record, std::make_unique<FakeSetupLink>(script),
                                       config);
    }

    // Posts one message to the worker's window and pumps it, so the handler has run when this
    // returns.
    void post(std::uint32_t id, platform::WParam wParam = 0)
    {
        window.post(id, wParam);
        window.pump();
    }

    // Delivers one received packet as the link does: a SocketMsgInfo in
    // wParam and the payload in lParam, both alive until the handler returns.
    void deliver(std::uint16_t type, std::optional<std::vector<std::uint8_t>> payload,
                 std::uint32_t id = msg::LINK_PACKET)
    {
        queuePacket(type, std::move(payload), id);
        window.pump();
    }

    // Queues one received packet without handling it yet.
    void queuePacket(std::uint16_t type, std::optional<std::vector<std::uint8_t>> payload,
                     std::uint32_t id = msg::LINK_PACKET)
    {
        // Holder keeps the SocketMsgInfo and a copy of the payload together; it is stored in the
        // message itself, so the pointers in wParam and lParam stay valid while the message waits
        // in the queue, not only during this call.
        struct Holder {
            SocketMsgInfo info{};
            std::vector<std::uint8_t> data;
        };
        auto holder = std::make_shared<Holder>();
        holder->info.type = type;
        // With no payload, length stays 0 and lParam is 0, which is how tests present a packet
        // whose payload pointer is null.
        if (payload) {
            holder->data = *payload;
            // The length counts only the payload, not the extra byte appended next, so a handler
            // that reads by length never reaches it.
            holder->info.length = static_cast<std::uint32_t>(payload->size());
            holder->data.push_back(0xEE);  // a byte past the payload: never to be read
        }
        platform::Message message{id, reinterpret_cast<platform::WParam>(&holder->info),
                                  payload ? reinterpret_cast<platform::LParam>(holder->data.data()) : 0, holder};
        window.post(std::move(message));
    }

    // Posts a LINK_PACKET with wParam 0, so there is no SocketMsgInfo, only a payload pointer; the
    // array is static so that pointer stays valid after return. The handshake table expects this
    // to fail the session with the _lpSocketMsgInfo trace.
    void deliverWithoutInfo()
    {
        static std::uint8_t payload[4] = {1, 0, 0, 0};
        window.post(platform::Message{msg::LINK_PACKET, 0, reinterpret_cast<platform::LParam>(payload), {}});
        window.pump();
    }

    // Asserts that connect() reports success with a non-zero result, then answers the connect with
    // result 1 and sends a version packet, which the worker answers by sending the login request.
    void connectAndGreet()
    {
        ASSERT_NE(work->connect(), 0);
        post(msg::LINK_CONNECT_RESULT, 1);
        deliver(PACKET_VERSION, u32Payload(0x0102));
    }

    // Completes the handshake up to LoggedIn: login result 1 accepts, and the menu-info reply of 1
    // is what makes menuReady() true. The defaults describe a 16-channel recorder of type 2.
    void login(std::uint8_t channels = 16, std::uint8_t standard = 0, std::uint8_t type = 2)
    {
        connectAndGreet();
        deliver(PACKET_LOGIN, loginReply(1, channels, standard, type));
        deliver(REQUEST_TYPE_READ_MENU_INFO, u32Payload(1));
        ASSERT_EQ(work->state(), State::LoggedIn);
    }

    // Also reads every menu section, expecting each to count as whole, then clears the recorded
    // writes and sent packets so later checks see only what the test itself causes.
    void loginAndRead(std::uint8_t channels = 16)
    {
        login(channels);
        ASSERT_EQ(work->readMenuInformation(), static_cast<int>(kMenuSections.size()));
        script->writes.clear();
        script->sent.clear();
    }

    // Pumps the main window first, so posted notifications are counted along with ones delivered
    // directly.
    std::vector<std::uint32_t> mainReceived()
    {
        mainWindow.pump();
        return mainMessages;
    }

    std::string allTraces() const
    {
        std::string all;
        for (const auto& t : traces)
            all += t;
        return all;
    }

    // True when the state observer reported s at any point, even if the worker has moved on since.
    bool passedThrough(State s) const { return std::find(states.begin(), states.end(), s) != states.end(); }

    // Decodes the apply code of each PACKET_APPLY the worker sent, in send order; every apply
    // payload is expected to be exactly 4 bytes, and EXPECT rather than ASSERT lets the decoding
    // continue after a mismatch.
    std::vector<std::uint32_t> applyCodes() const
    {
        std::vector<std::uint32_t> codes;
        for (const auto& packet : script->sentOfType(PACKET_APPLY)) {
            vordel::ByteReader reader(packet.payload);
            EXPECT_EQ(packet.payload.size(), 4u);
            codes.push_back(reader.u32(0));
        }
        return codes;
    }

    platform::TestWindow window;
    platform::TestWindow mainWindow;
    std::shared_ptr<FakeSetupLink::Script> script = std::make_shared<FakeSetupLink::Script>();
    std::unique_ptr<CWork> work;
    std::vector<std::string> traces;
    std::vector<State> states;
    std::vector<std::uint32_t> applyAnswers;
    std::vector<std::chrono::milliseconds> pauses;
    std::vector<std::uint32_t> mainMessages;
    // Value returned by the localTime hook; the clock tests expect it to replace a requested time
    // whose year is unknown.
    SetupTime pcTime{2024, 3, 4, 5, 6, 7};
};

// ---- handshake -------------------------------------------------------------

TEST_F(CWorkTest, HandshakeReachesLoggedInAndMenuReady)
{
    makeWork();
    // Eight channels, standard 1 and type 3 differ from the defaults, so the record fields checked
    // below prove they came from this reply.
    login(8, 1, 3);

    // The observed sequence starts with Idle and goes through each handshake step exactly once.
    EXPECT_EQ(states, (std::vector<State>{State::Idle, State::Connecting, State::Connected, State::VersionReceived,
                                          State::LoggedIn}));
    EXPECT_TRUE(work->menuReady());
    EXPECT_EQ(work->sessionRecord().state(), 4);
    EXPECT_EQ(work->sessionRecord().channelCount(), 8u);
    EXPECT_EQ(work->sessionRecord().videoStandard(), 1);
    EXPECT_EQ(work->sessionRecord().recorderType(), 3u);
    // init follows the successful connect result, and only two packets go out: the login request
    // answering the version and the menu-info request answering the login reply.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"create", "connect", "init", "send", "send"}));
    EXPECT_EQ(script->window, &window);

    // The connect request carries the record's address and port plus fixed values for address
    // kind, timeout, stream flag and receive buffer size.
    ASSERT_EQ(script->connects.size(), 1u);
    const _tagConnectSocketInfo& info = script->connects[0];
    EXPECT_STREQ(info.address, "dvr.example");
    EXPECT_EQ(info.addressKind, 2u);
    EXPECT_EQ(info.port, 50000u);
    EXPECT_EQ(info.connectTimeoutSec, 30u);
    EXPECT_EQ(info.streamFlag, 1);
    EXPECT_EQ(info.receiveBufferSize, 0x8000u);

    ASSERT_EQ(script->sent.size(), 2u);
    const auto& request = script->sent[0];
    EXPECT_EQ(request.type, PACKET_LOGIN);
    // Login request layout: user at 0 and password at 128, each in a 128-byte text field, the
    // vendor id at 256 and the value 6 at 260, 272 bytes in all.
    ASSERT_EQ(request.payload.size(), 272u);
    vordel::ByteReader reader(request.payload);
    EXPECT_EQ(reader.text(0, 128), "admin");
    EXPECT_EQ(reader.text(128, 128), kPassword);
    EXPECT_EQ(reader.u32(256), kVendor);
    EXPECT_EQ(reader.u32(260), 6u);
    // All other bytes must be zero: 272 minus 5 user bytes, 5 password bytes, the 4 non-zero bytes
    // of kVendor and the single non-zero byte of 6 leaves 257 zeros.
    EXPECT_EQ(std::count(request.payload.begin(), request.payload.end(), 0), 272 - 5 - 5 - 4 - 1);
    EXPECT_EQ(script->sent[1].type, REQUEST_TYPE_READ_MENU_INFO);
    EXPECT_TRUE(script->sent[1].payload.empty());
    // A successful handshake sends nothing to the main window.
    EXPECT_TRUE(mainReceived().empty());
}

TEST_F(CWorkTest, MenuReadyNeedsValueOneAndIsClearedByEveryInvalidation)
{
    makeWork();
    login();
    // Each invalidation message in turn must clear readiness; a menu-info answer of 0 must keep it
    // cleared, and an answer of 1 arriving as LINK_PACKET_4 restores it, so every round starts
    // ready.
    for (std::uint32_t id : {msg::LINK_MENU_INVALID_1, msg::LINK_MENU_INVALID_2, msg::LINK_MENU_INVALID_3,
                             msg::LINK_MENU_INVALID_4}) {
        ASSERT_TRUE(work->menuReady());
        post(id);
        EXPECT_FALSE(work->menuReady()) << id;
        deliver(REQUEST_TYPE_READ_MENU_INFO, u32Payload(0));
        EXPECT_FALSE(work->menuReady());
        deliver(REQUEST_TYPE_READ_MENU_INFO, u32Payload(1), msg::LINK_PACKET_4);
    }
    // This message id must leave both readiness and state untouched.
    post(msg::LINK_IGNORED_1427);
    EXPECT_TRUE(work->menuReady());
    EXPECT_EQ(work->state(), State::LoggedIn);
}

TEST_F(CWorkTest, PacketsOutsideTheHandshakeOrderChangeNothing)
{
    makeWork();
    ASSERT_NE(work->connect(), 0);
    deliver(PACKET_VERSION, u32Payload(1));  // before the connect result
    EXPECT_EQ(work->state(), State::Connecting);
    post(msg::LINK_CONNECT_RESULT, 1);
    deliver(PACKET_LOGIN, loginReply(1, 16, 0, 2));  // a login reply before any login request
    EXPECT_EQ(work->state(), State::Connected);
    // Neither stray packet may trigger a send, not even the login request.
    EXPECT_TRUE(script->sent.empty());
}

TEST_F(CWorkTest, ConnectRefusedAtOnceFails)
{
    // A connectResult of 0 makes the link's connect call itself fail, so the worker fails at once
    // without waiting for a connect result, and the record's state becomes 7.
    script->connectResult = 0;
    makeWork();
    EXPECT_EQ(work->connect(), 0);
    EXPECT_EQ(work->state(), State::Failed);
    EXPECT_EQ(work->sessionRecord().state(), 7);
}

TEST_F(CWorkTest, ConnectResultFailureLeavesTheCloseToTheMainWindow)
{
    makeWork();
    ASSERT_NE(work->connect(), 0);
    // A failed connect result moves to Failed but neither inits nor destroys the link and tells
    // the main window nothing; only the explicit close() below destroys the link, returns to Idle
    // and notifies the main window.
    post(msg::LINK_CONNECT_RESULT, 0);
    EXPECT_EQ(work->state(), State::Failed);
    EXPECT_EQ(script->count("destroy"), 0u);
    EXPECT_EQ(script->count("init"), 0u);
    EXPECT_TRUE(mainReceived().empty());
    work->close();
    EXPECT_EQ(work->state(), State::Idle);
    EXPECT_EQ(script->count("destroy"), 1u);
    EXPECT_EQ(mainReceived(), (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
}

// Every failing step of the handshake: state 7, then the session closes.
struct FailureCase {
    // Used by PrintTo and by the instantiation's name generator, so gtest requires it to be a
    // unique name made of letters, digits and underscores.
    const char* name;
    std::function<void(CWorkTest&)> setup;  // before connecting
    std::function<void(CWorkTest&)> drive;  // after connect
    const char* trace;                      // "" for none
};

// gtest finds this PrintTo by argument-dependent lookup, so failure messages show the case name
// instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture combining CWorkTest with a FailureCase parameter, read through GetParam().
class CWorkHandshakeFailure : public CWorkTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CWorkHandshakeFailure, FailsThenClosesTheSession)
{
    const FailureCase& c = GetParam();
    // setup is null for cases that need no preset script results.
    if (c.setup)
        c.setup(*this);
    makeWork();
    ASSERT_NE(work->connect(), 0);
    c.drive(*this);

    // Each case must end Idle after passing through Failed, with the record's state reset to 0,
    // the link disconnected and destroyed once, and exactly one close notification to the main
    // window.
    EXPECT_TRUE(passedThrough(State::Failed));
    EXPECT_EQ(work->state(), State::Idle);
    EXPECT_EQ(work->sessionRecord().state(), 0);
    // Reaching LoggedIn is allowed only if the menu-info request was at least attempted, as in the
    // MenuRequestNotSent case.
    EXPECT_FALSE(passedThrough(State::LoggedIn) && script->sentOfType(REQUEST_TYPE_READ_MENU_INFO).empty());
    EXPECT_EQ(script->count("disconnect"), 1u);
    EXPECT_EQ(script->count("destroy"), 1u);
    EXPECT_EQ(mainReceived(), (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    // An empty trace skips the comparison; a non-empty one must equal all traces joined.
    if (*c.trace) {
        EXPECT_EQ(allTraces(), c.trace);
    }
    // The password must not appear in any trace on any failure path.
    EXPECT_EQ(allTraces().find(kPassword), std::string::npos);
    EXPECT_FALSE(work->menuReady());

    // Whatever the link still delivers for the closed session is ignored.
    deliver(REQUEST_TYPE_READ_MENU_INFO, u32Payload(1));
    post(msg::LINK_CLOSED);
    EXPECT_EQ(work->state(), State::Idle);
    EXPECT_FALSE(work->menuReady());
}

// Each case fails the handshake at a different step: the init call, the version payload, the login
// send, the login reply, the message info or the menu-info send.
INSTANTIATE_TEST_SUITE_P(
    CWorkSteps, CWorkHandshakeFailure,
    ::testing::Values(
        FailureCase{"InitPacketNotSent", [](CWorkTest& t) { t.script->initResult = 0; },
                    [](CWorkTest& t) { t.post(msg::LINK_CONNECT_RESULT, 1); }, ""},
        FailureCase{"VersionPayloadMissing", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, std::nullopt);
                    },
                    ">>> _lpResVersion NULL \r\n"},
        FailureCase{"VersionPayloadShort", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        // Two bytes cannot hold the four-byte version word, and the worker must
                        // treat this like a packet with no payload, with the same trace.
                        t.deliver(PACKET_VERSION, std::vector<std::uint8_t>{1, 2});
                    },
                    ">>> _lpResVersion NULL \r\n"},
        FailureCase{"LoginRequestNotSent", [](CWorkTest& t) { t.script->sendResultByType[PACKET_LOGIN] = 0; },
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, u32Payload(1));
                    },
                    ""},
        FailureCase{"LoginReplyMissing", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, u32Payload(1));
                        t.deliver(PACKET_LOGIN, std::nullopt);
                    },
                    ">>> _lpResLogInInfo NULL \r\n"},
        FailureCase{"LoginReplyTooShortForItsFields", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, u32Payload(1));
                        // Six bytes cover the result word, type and standard but not the channel
                        // count at offset 7, so the whole reply is rejected.
                        t.deliver(PACKET_LOGIN, std::vector<std::uint8_t>{1, 0, 0, 0, 3, 0});
                    },
                    ">>> _lpResLogInInfo NULL \r\n"},
        FailureCase{"LoginRefused", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, u32Payload(1));
                        // Result 2 is refused; in these tests only result 1 logs in.
                        t.deliver(PACKET_LOGIN, loginReply(2, 16, 0, 2));
                    },
                    ""},
        FailureCase{"MessageInfoMissing", nullptr,
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliverWithoutInfo();
                    },
                    ">>> _lpSocketMsgInfo NULL \r\n"},
        FailureCase{"MenuRequestNotSent",
                    [](CWorkTest& t) { t.script->sendResultByType[REQUEST_TYPE_READ_MENU_INFO] = 0; },
                    [](CWorkTest& t) {
                        t.post(msg::LINK_CONNECT_RESULT, 1);
                        t.deliver(PACKET_VERSION, u32Payload(1));
                        // The login reply is accepted, so the worker reaches LoggedIn before the
                        // failed menu-info send ends the session.
                        t.deliver(PACKET_LOGIN, loginReply(1, 16, 0, 2));
                    },
                    "<<< REQUEST_TYPE_READ_MENU_INFO FALSE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CWorkTest, LoginRefusedSendsNoMenuRequestEvenWithoutFurtherPackets)
{
    makeWork();
    connectAndGreet();
    // Result 4 is refused as well: the last two observed states must be Failed then Idle, the
    // menu-info request must never be sent and the channel count must stay 0.
    deliver(PACKET_LOGIN, loginReply(4, 16, 0, 2));
    EXPECT_EQ(states.back(), State::Idle);
    EXPECT_EQ(states[states.size() - 2], State::Failed);
    EXPECT_TRUE(script->sentOfType(REQUEST_TYPE_READ_MENU_INFO).empty());
    EXPECT_EQ(work->sessionRecord().channelCount(), 0u);
}

TEST_F(CWorkTest, LinkClosedMovesToClosingAndTellsTheMainWindowAtOnce)
{
    makeWork();
    login();
    post(msg::LINK_CLOSED);
    // After the link reports it closed, the worker waits in Closing with record state 6, keeps the
    // link object, and refuses page reads.
    EXPECT_EQ(work->state(), State::Closing);
    EXPECT_EQ(work->sessionRecord().state(), 6);
    // Sent, not posted: the main window has handled it before the pump.
    EXPECT_EQ(mainMessages, (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    EXPECT_EQ(script->count("destroy"), 0u);
    CameraPageData camera;
    EXPECT_EQ(work->readCamera(camera), 0);
}

TEST_F(CWorkTest, ReconnectWaitsThenConnectsAgainWithTheSameRecord)
{
    // An address and port unlike the defaults let the test check that the second connect uses this
    // record.
    makeWork(SessionRecord("10.1.2.3", 4321, "ADMIN", kPassword));
    login();
    post(msg::LINK_CLOSED);
    script->calls.clear();
    states.clear();

    // A reconnect first pauses 1000 ms through the pause hook, then tears the old link down with
    // disconnect and destroy before creating a new one and connecting; the second connect info
    // must match the first byte for byte.
    post(msg::WM_SETUP_RECONNECT);
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
    EXPECT_EQ(script->calls, (std::vector<std::string>{"disconnect", "destroy", "create", "connect"}));
    // Only Idle and Connecting are reported, and menu readiness is cleared.
    EXPECT_EQ(states, (std::vector<State>{State::Idle, State::Connecting}));
    EXPECT_FALSE(work->menuReady());
    ASSERT_EQ(script->connects.size(), 2u);
    EXPECT_EQ(0, std::memcmp(&script->connects[0], &script->connects[1], sizeof(_tagConnectSocketInfo)));
    EXPECT_STREQ(script->connects[1].address, "10.1.2.3");
    EXPECT_EQ(script->connects[1].port, 4321u);

    // The handshake repeats by itself.
    post(msg::LINK_CONNECT_RESULT, 1);
    deliver(PACKET_VERSION, u32Payload(1));
    // Four channels in the new login reply replace the earlier 16 in the record.
    deliver(PACKET_LOGIN, loginReply(1, 4, 0, 1));
    EXPECT_EQ(work->state(), State::LoggedIn);
    EXPECT_EQ(work->sessionRecord().channelCount(), 4u);
}

// Notifications the old link posted before it was torn down may still be
// queued behind the reconnect request; they must not act on the new session.
TEST_F(CWorkTest, ReconnectIgnoresWhatTheOldLinkLeftQueued)
{
    makeWork();
    login();
    ASSERT_TRUE(work->menuReady());
    mainMessages.clear();
    // Four messages are queued before a single pump: the reconnect first, then a menu-info answer,
    // an apply answer and a link-closed that belong to the old link. The worker must ignore the
    // three stale ones: it stays Connecting, readiness stays cleared and the main window hears
    // nothing.
    window.post(msg::WM_SETUP_RECONNECT);
    queuePacket(REQUEST_TYPE_READ_MENU_INFO, u32Payload(1));
    queuePacket(PACKET_APPLY, u32Payload(0));
    window.post(msg::LINK_CLOSED);
    window.pump();
    EXPECT_EQ(work->state(), State::Connecting);
    EXPECT_FALSE(work->menuReady());
    EXPECT_TRUE(mainReceived().empty());
    EXPECT_EQ(script->count("destroy"), 1u);  // only the old session's

    // The new session's own notifications count again.
    post(msg::LINK_CONNECT_RESULT, 1);
    deliver(PACKET_VERSION, u32Payload(1));
    deliver(PACKET_LOGIN, loginReply(1, 8, 0, 1));
    deliver(REQUEST_TYPE_READ_MENU_INFO, u32Payload(1));
    EXPECT_EQ(work->state(), State::LoggedIn);
    EXPECT_TRUE(work->menuReady());
}

TEST_F(CWorkTest, ReconnectRefusedFails)
{
    makeWork();
    login();
    // The script is shared with the link, so this change after makeWork still makes the
    // reconnect's connect call fail, giving Failed and record state 7.
    script->connectResult = 0;
    post(msg::WM_SETUP_RECONNECT);
    EXPECT_EQ(work->state(), State::Failed);
    EXPECT_EQ(work->sessionRecord().state(), 7);
}

TEST_F(CWorkTest, MenuTimerRearmsItselfAndDoesNothingElse)
{
    makeWork();
    login();
    const auto sentBefore = script->sent.size();
    // This notification arms the menu timer with a 5000 ms period; each later tick must re-arm it
    // while sending nothing and leaving state and readiness as they were.
    post(msg::LINK_MENU_TIMER);
    ASSERT_TRUE(window.timerActive(CWork::kMenuTimerId));
    EXPECT_EQ(window.timerPeriod(CWork::kMenuTimerId), 5000u);
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(window.fireTimer(CWork::kMenuTimerId));
        window.pump();
        EXPECT_TRUE(window.timerActive(CWork::kMenuTimerId));
    }
    EXPECT_EQ(work->state(), State::LoggedIn);
    EXPECT_TRUE(work->menuReady());
    EXPECT_EQ(script->sent.size(), sentBefore);
    // Destroying the worker must stop the timer.
    work.reset();
    EXPECT_FALSE(window.timerActive(CWork::kMenuTimerId));
}

TEST_F(CWorkTest, DestroyingTheWorkerEndsItsLinkSession)
{
    makeWork();
    login();
    // Destruction alone disconnects and destroys the link, once each.
    work.reset();
    EXPECT_EQ(script->count("disconnect"), 1u);
    EXPECT_EQ(script->count("destroy"), 1u);
    // Messages still queued for the window reach no one.
    post(msg::LINK_CLOSED);
    EXPECT_TRUE(mainReceived().empty());
}

// ---- menu information ------------------------------------------------------

TEST_F(CWorkTest, ReadsEverySectionInOrderWithItsCapacity)
{
    makeWork();
    login();
    // Ten sections are read, in this fixed order, each with the capacity listed.
    EXPECT_EQ(work->readMenuInformation(), 10);
    std::vector<std::pair<std::uint32_t, std::size_t>> reads;
    for (const auto& r : script->reads)
        reads.emplace_back(r.section, r.capacity);
    EXPECT_EQ(reads, (std::vector<std::pair<std::uint32_t, std::size_t>>{
                         {2, 1792}, {18, 4}, {3, 48}, {4, 3136}, {5, 800}, {13, 440}, {14, 8}, {15, 128},
                         {17, 24}, {19, 34}}));
    const MenuInformation& menu = work->menuInformation();
    // Where each section lands in the three menu buffers: each buffer places its first section at
    // offset 4, and the record buffer packs the rest back to back, e.g. section 3 at 8 + 48 = 56
    // is where section 4 starts, and 56 + 3136 = 3192 is where section 5 starts. In the system
    // buffer section 15 ends at 580 while section 17 starts at 1028.
    const struct {
        MenuBuffer buffer;
        std::size_t offset;
        std::uint32_t section;
    } placements[] = {{MenuBuffer::Channel, 4, 2},    {MenuBuffer::Record, 4, 18},    {MenuBuffer::Record, 8, 3},
                      {MenuBuffer::Record, 56, 4},    {MenuBuffer::Record, 3192, 5},  {MenuBuffer::System, 4, 13},
                      {MenuBuffer::System, 444, 14},  {MenuBuffer::System, 452, 15},  {MenuBuffer::System, 1028, 17},
                      {MenuBuffer::System, 1052, 19}};
    for (const auto& p : placements) {
        const auto buffer = menu.buffer(p.buffer);
        const auto& expected = script->sections[p.section];
        // Compares the section's bytes with the buffer from that offset on, naming the section
        // when they differ.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + static_cast<std::ptrdiff_t>(p.offset)))
            << "section " << p.section;
    }
    // Buffers are larger than the data placed in them, e.g. 1836 bytes for the channel buffer
    // against 4 + 1792.
    EXPECT_EQ(menu.buffer(MenuBuffer::Channel).size(), 1836u);
    EXPECT_EQ(menu.buffer(MenuBuffer::Record).size(), 4032u);
    EXPECT_EQ(menu.buffer(MenuBuffer::System).size(), 1126u);
}

TEST_F(CWorkTest, ASectionNotDeliveredWholeIsNeitherShownNorWritten)
{
    // One section is refused outright and the audio section delivers only 20 of its 34 bytes, so
    // two of the ten are not held whole and the count is 8.
    script->readResultBySection[SECTION_SYSTEM] = 0;
    script->readLengthBySection[SECTION_AUDIO] = 20;
    makeWork();
    login();
    EXPECT_EQ(work->readMenuInformation(), 8);
    EXPECT_NE(allTraces().find("<<< READ MENU INFO 15 INCOMPLETE"), std::string::npos);
    BuzzerPageData buzzer;
    AudioPageData audio;
    // Pages built on a section not held whole can be neither read nor written and no write reaches
    // the link; the camera page, built on an intact section, still reads.
    EXPECT_EQ(work->readBuzzer(buzzer), 0);
    EXPECT_EQ(work->writeBuzzer(buzzer), 0);
    EXPECT_EQ(work->writeAudio(audio), 0);
    EXPECT_TRUE(script->writes.empty());
    CameraPageData camera;
    EXPECT_EQ(work->readCamera(camera), 1);
}

TEST_F(CWorkTest, AShortCopyReadAfterAWholeOneLeavesTheWholeOneHeld)
{
    makeWork();
    loginAndRead(16);
    const auto whole = script->sections[SECTION_CHANNEL_SETUP];
    // The recorder's next copy comes short, and with other bytes.
    script->sections[SECTION_CHANNEL_SETUP].assign(1000, 0xAB);
    // The 1000-byte copy is not counted, so one fewer section is reported; the write below must
    // send the earlier whole copy unchanged.
    EXPECT_EQ(work->readMenuInformation(), static_cast<int>(kMenuSections.size()) - 1);

    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    ASSERT_EQ(work->writeCamera(camera), 1);
    ASSERT_EQ(script->writes.size(), 1u);
    EXPECT_EQ(script->writes[0].data, whole);
}

TEST_F(CWorkTest, PageOperationsNeedTheLoggedInState)
{
    makeWork();
    CameraPageData camera;
    EXPECT_EQ(work->readMenuInformation(), 0);  // no link session yet
    EXPECT_EQ(work->readCamera(camera), 0);
    EXPECT_EQ(work->writeCamera(camera), 0);
    ASSERT_NE(work->connect(), 0);
    // After the connect result the session is Connected but not LoggedIn, so reading the menu and
    // page operations still do nothing and no write or apply is sent.
    post(msg::LINK_CONNECT_RESULT, 1);
    work->readMenuInformation();
    EXPECT_EQ(work->readCamera(camera), 0);
    EXPECT_EQ(work->writeCamera(camera), 0);
    EXPECT_TRUE(script->writes.empty());
    EXPECT_TRUE(script->sentOfType(PACKET_APPLY).empty());
}

// ---- page writes -----------------------------------------------------------

struct PageCase {
    const char* name;
    // Section a page is stored in, its full size and the apply code sent after a successful write.
    std::uint32_t section;
    std::size_t size;
    std::uint32_t applyCode;
    // Reads the page, changes one field and writes it; returns the write result.
    std::function<int(CWork&)> edit;
    std::size_t changedOffset;  // a byte of the section the edit must change
};

// Builds the edit for a PageCase from a page's read and write member functions: read must return
// 1, change edits one field, and the write result is returned; the lambda captures by value so it
// stays usable after this call.
template <typename Page>
std::function<int(CWork&)> editPage(int (CWork::*read)(Page&) const, int (CWork::*write)(const Page&),
                                    std::function<void(Page&)> change)
{
    return [=](CWork& work) {
        Page page;
        EXPECT_EQ((work.*read)(page), 1);
        change(page);
        return (work.*write)(page);
    };
}

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture combining CWorkTest with a PageCase parameter, read through GetParam().
class CWorkPageWrite : public CWorkTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(CWorkPageWrite, WritesItsSectionWholeThenSendsItsApplyCode)
{
    const PageCase& c = GetParam();
    makeWork();
    loginAndRead(16);
    // Snapshot of the section as the fake recorder holds it, to compare with the bytes written.
    const std::vector<std::uint8_t> before = script->sections[c.section];

    EXPECT_EQ(c.edit(*work), 1);
    // A page write must write its section exactly once at full size, then send one apply with its
    // code as the last link call.
    ASSERT_EQ(script->writes.size(), 1u);
    EXPECT_EQ(script->writes[0].section, c.section);
    ASSERT_EQ(script->writes[0].data.size(), c.size);
    EXPECT_EQ(applyCodes(), std::vector<std::uint32_t>{c.applyCode});
    EXPECT_EQ(script->calls.back(), "send");
    // Proves the edit reached the written bytes at the expected offset.
    EXPECT_NE(script->writes[0].data[c.changedOffset], before[c.changedOffset]);
}

TEST_P(CWorkPageWrite, RefusedWriteSendsNoApply)
{
    const PageCase& c = GetParam();
    // With the section write refused, the edit must return 0 and no apply may be sent.
    script->writeResultBySection[c.section] = 0;
    makeWork();
    loginAndRead(16);
    EXPECT_EQ(c.edit(*work), 0);
    EXPECT_TRUE(script->sentOfType(PACKET_APPLY).empty());
}

INSTANTIATE_TEST_SUITE_P(
    CWorkPages, CWorkPageWrite,
    ::testing::Values(
        PageCase{"Camera", 2, 1792, 20,
                 editPage<CameraPageData>(&CWork::readCamera, &CWork::writeCamera,
                                          [](auto& p) { p.setLive(2, static_cast<std::uint8_t>(p.live(2) + 1)); }),
                 2 * 112 + 30},
        PageCase{"Alarm", 2, 1792, 21,
                 editPage<AlarmPageData>(&CWork::readAlarm, &CWork::writeAlarm,
                                         [](auto& p) { p.setDuration(7, static_cast<std::uint16_t>(p.duration(7) + 1)); }),
                 7 * 112 + 107},
        PageCase{"EventPopup", 2, 1792, 2,
                 editPage<EventPopupPageData>(&CWork::readEventPopup, &CWork::writeEventPopup,
                                              [](auto& p) { p.setMotion(15, static_cast<std::uint8_t>(p.motion(15) + 1)); }),
                 15 * 112 + 87},
        PageCase{"Buzzer", 15, 128, 15,
                 editPage<BuzzerPageData>(&CWork::readBuzzer, &CWork::writeBuzzer,
                                          [](auto& p) {
                                              p.setBuzzer(BuzzerEvent::Motion,
                                                          static_cast<std::uint8_t>(p.buzzer(BuzzerEvent::Motion) + 1));
                                          }),
                 25},
        PageCase{"DateTime", 17, 24, 17,
                 editPage<DateTimePageData>(&CWork::readDateTime, &CWork::writeDateTime,
                                            [](auto& p) { p.setZoneIndex(static_cast<std::uint8_t>(p.zoneIndex() + 1)); }),
                 5},
        PageCase{"Interval", 15, 128, 15,
                 editPage<IntervalPageData>(&CWork::readInterval, &CWork::writeInterval,
                                            [](auto& p) { p.setPip(static_cast<std::uint8_t>(p.pip() + 1)); }),
                 19},
        PageCase{"Password", 13, 440, 13,
                 editPage<PasswordPageData>(&CWork::readPassword, &CWork::writePassword,
                                            [](auto& p) { p.setPassword(9, "0000000000"); }),
                 9 * 44 + 14},
        PageCase{"Schedule", 4, 3136, 4,
                 editPage<SchedulePageData>(&CWork::readSchedule, &CWork::writeSchedule,
                                            [](auto& p) { p.setMode(12, 6, 23, static_cast<std::uint8_t>(p.mode(12, 6, 23) + 1)); }),
                 12 * 196 + 168},
        PageCase{"Holiday", 5, 800, 5,
                 editPage<HolidayPageData>(&CWork::readHoliday, &CWork::writeHoliday,
                                           [](auto& p) {
                                               const std::vector<HolidayDate> one{{2008, 12, 25}};
                                               p.setHolidays(one);
                                           }),
                 3},
        PageCase{"Audio", 19, 34, 19,
                 editPage<AudioPageData>(&CWork::readAudio, &CWork::writeAudio,
                                         [](auto& p) { p.setMicLevel(static_cast<std::int8_t>(p.micLevel() + 1)); }),
                 17}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CWorkTest, RecordConfigurationWritesEighteenThenThreeAndAppliesBoth)
{
    makeWork();
    loginAndRead(8);
    RecordConfigPageData page;
    ASSERT_EQ(work->readRecordConfig(page), 1);
    // The page's overwrite value is the 32-bit word at the start of section 18.
    EXPECT_EQ(page.overwrite(), vordel::getU32(script->sections[18].data()));
    page.setOverwrite(1);
    page.setQuality(1, 4);
    // One page write covers two sections: section 18 first, holding only the overwrite word, then
    // section 3, and both apply codes follow in that order.
    EXPECT_EQ(work->writeRecordConfig(page), 1);

    ASSERT_EQ(script->writes.size(), 2u);
    EXPECT_EQ(script->writes[0].section, 18u);
    EXPECT_EQ(script->writes[0].data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(script->writes[1].section, 3u);
    // patterned bytes are never zero, so a 0 at byte 0 shows that byte came from the page and not
    // from the section as read; setQuality(1, 4) is expected at byte 14.
    ASSERT_EQ(script->writes[1].data.size(), 48u);
    EXPECT_EQ(script->writes[1].data[14], 4);
    EXPECT_EQ(script->writes[1].data[0], 0);  // not loaded: sent as 0
    EXPECT_EQ(applyCodes(), (std::vector<std::uint32_t>{18, 3}));
}

TEST_F(CWorkTest, RecordConfigurationAppliesNothingWhenSectionThreeIsRefused)
{
    // Each row gives the write results for sections 18 and 3, the apply codes expected and the
    // value returned. Both sections are always written; applies go out only when section 3's write
    // returns 1, whatever section 18 returned, and the call returns section 3's result, 2
    // included.
    const struct {
        int overwriteResult;
        int configResult;
        std::vector<std::uint32_t> codes;
        int returned;
    } cases[] = {{1, 0, {}, 0}, {0, 0, {}, 0}, {0, 1, {18, 3}, 1}, {1, 2, {}, 2}};
    for (const auto& c : cases) {
        // Each round starts from a fresh script and reruns SetUp to refill it; makeWork then
        // replaces the previous worker.
        script = std::make_shared<FakeSetupLink::Script>();
        SetUp();
        script->writeResultBySection[18] = c.overwriteResult;
        script->writeResultBySection[3] = c.configResult;
        makeWork();
        loginAndRead(16);
        RecordConfigPageData page;
        ASSERT_EQ(work->readRecordConfig(page), 1);
        EXPECT_EQ(work->writeRecordConfig(page), c.returned);
        EXPECT_EQ(script->writes.size(), 2u);
        EXPECT_EQ(applyCodes(), c.codes) << c.overwriteResult << "/" << c.configResult;
    }
}

TEST_F(CWorkTest, TwoWritesSendTwoAppliesAndARejectedApplyEndsTheSession)
{
    makeWork();
    loginAndRead(16);
    CameraPageData camera;
    BuzzerPageData buzzer;
    ASSERT_EQ(work->readCamera(camera), 1);
    ASSERT_EQ(work->readBuzzer(buzzer), 1);
    EXPECT_EQ(work->writeCamera(camera), 1);
    EXPECT_EQ(work->writeBuzzer(buzzer), 1);
    // Each successful write sends its own apply at once, so two writes give codes 20 then 15
    // before any answer arrives.
    EXPECT_EQ(applyCodes(), (std::vector<std::uint32_t>{20, 15}));

    deliver(PACKET_APPLY, u32Payload(1));  // first accepted
    EXPECT_EQ(work->state(), State::LoggedIn);
    // Answer 1 keeps the session; answer 0 traces RESULT FAILED, passes through Failed, destroys
    // the link and notifies the main window, after which writes return 0 and no further apply is
    // sent.
    deliver(PACKET_APPLY, u32Payload(0));  // second rejected
    EXPECT_EQ(allTraces(), "RESULT FAILED ");
    EXPECT_TRUE(passedThrough(State::Failed));
    EXPECT_EQ(work->state(), State::Idle);
    EXPECT_EQ(script->count("destroy"), 1u);
    EXPECT_EQ(mainReceived(), (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    EXPECT_EQ(work->writeCamera(camera), 0);
    EXPECT_EQ(applyCodes().size(), 2u);
    EXPECT_EQ(applyAnswers, (std::vector<std::uint32_t>{1, 0}));  // each answer told, the refusal too
}

TEST_F(CWorkTest, ShortApplyResultIsNotARejection)
{
    makeWork();
    login();
    // Two bytes, or no payload at all, cannot hold a result word, so neither fails the session nor
    // reaches the apply observer.
    deliver(PACKET_APPLY, std::vector<std::uint8_t>{0, 0});
    deliver(PACKET_APPLY, std::nullopt);
    EXPECT_EQ(work->state(), State::LoggedIn);
    EXPECT_TRUE(applyAnswers.empty());
}

TEST_F(CWorkTest, ApplyObserverHearsEveryAnswerBeforeARejectionEndsTheSession)
{
    makeWork();
    loginAndRead();
    deliver(PACKET_APPLY, u32Payload(1));
    deliver(PACKET_APPLY, u32Payload(7));  // any answer but 0 accepts
    EXPECT_EQ(work->state(), State::LoggedIn);
    deliver(PACKET_APPLY, u32Payload(0));
    EXPECT_EQ(applyAnswers, (std::vector<std::uint32_t>{1, 7, 0}));
    EXPECT_EQ(work->state(), State::Idle);
}

TEST_F(CWorkTest, ReplacedSectionIsWhatTheNextPageWriteSends)
{
    // Only the audio section is short here, so 9 of the 10 sections count.
    script->readLengthBySection[SECTION_AUDIO] = 20;
    makeWork();
    login();
    ASSERT_EQ(work->readMenuInformation(), 9);
    const std::vector<std::uint8_t> image = patterned(1792, 99);
    // replaceSection accepts only a known section held whole, given at its full size: 1791 bytes
    // for the 1792-byte channel section, the short audio section and section 99 are all refused.
    EXPECT_FALSE(work->replaceSection(SECTION_CHANNEL_SETUP, std::vector<std::uint8_t>(1791, 0)));
    EXPECT_FALSE(work->replaceSection(SECTION_AUDIO, std::vector<std::uint8_t>(34, 0)));  // never arrived whole
    EXPECT_FALSE(work->replaceSection(99, std::vector<std::uint8_t>(4, 0)));
    ASSERT_TRUE(work->replaceSection(SECTION_CHANNEL_SETUP, image));

    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    // Pages read the replacement: channel 0's live value sits at byte 30.
    EXPECT_EQ(camera.live(0), image[30]);
    ASSERT_EQ(work->writeCamera(camera), 1);
    ASSERT_EQ(script->writes.size(), 1u);
    EXPECT_EQ(script->writes[0].section, SECTION_CHANNEL_SETUP);
    // The write sends the replacement whole.
    EXPECT_EQ(script->writes[0].data, image);
}

TEST_F(CWorkTest, SectionFourteenIsReadButNeverWritten)
{
    makeWork();
    loginAndRead(16);
    CameraPageData camera;
    AlarmPageData alarm;
    EventPopupPageData popup;
    BuzzerPageData buzzer;
    DateTimePageData dateTime;
    IntervalPageData interval;
    PasswordPageData password;
    RecordConfigPageData record;
    SchedulePageData schedule;
    HolidayPageData holiday;
    AudioPageData audio;
    // Default pages are written without reading them first and results are not checked; only which
    // sections get written matters.
    work->writeCamera(camera);
    work->writeAlarm(alarm);
    work->writeEventPopup(popup);
    work->writeBuzzer(buzzer);
    work->writeDateTime(dateTime);
    work->writeInterval(interval);
    work->writePassword(password);
    work->writeRecordConfig(record);
    work->writeSchedule(schedule);
    work->writeHoliday(holiday);
    work->writeAudio(audio);
    std::set<std::uint32_t> written;
    for (const auto& w : script->writes)
        written.insert(w.section);
    // Section 14 is read during menu loading but no page write touches it.
    EXPECT_EQ(written, (std::set<std::uint32_t>{2, 3, 4, 5, 13, 15, 17, 18, 19}));
    EXPECT_TRUE(std::any_of(script->reads.begin(), script->reads.end(), [](const auto& r) { return r.section == 14; }));
}

TEST_F(CWorkTest, FourCameraRecorderWritesBackEntriesFourToFifteenAsRead)
{
    makeWork();
    // With four channels only entries 0 to 3 of section 2 take edits: the recording byte at n *
    // 112 + 31 must be 0x77 for those and keep its read value for the rest.
    loginAndRead(4);
    const std::vector<std::uint8_t> before = script->sections[2];
    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    for (std::size_t n = 0; n < 16; ++n)
        camera.setRecording(n, 0x77);
    ASSERT_EQ(work->writeCamera(camera), 1);
    const auto& sent = script->writes[0].data;
    for (std::size_t n = 0; n < 16; ++n)
        EXPECT_EQ(sent[n * 112 + 31] == 0x77, n < 4) << n;
    // From byte 4 * 112 = 448 to the end, the written section must equal what was read.
    EXPECT_TRUE(std::equal(sent.begin() + 4 * 112, sent.end(), before.begin() + 4 * 112));
}

TEST_F(CWorkTest, ChannelCountAboveSixteenIsReportedAndLimited)
{
    makeWork();
    // A 32-channel reply is kept as 32 in channelCount, flagged as limited and traced, while
    // cameraCount is capped at 16.
    loginAndRead(32);
    EXPECT_EQ(work->sessionRecord().channelCount(), 32u);
    EXPECT_TRUE(work->sessionRecord().channelCountLimited());
    EXPECT_EQ(work->sessionRecord().cameraCount(), 16u);
    EXPECT_NE(allTraces().find("CHANNEL COUNT 32"), std::string::npos);
    AlarmPageData alarm;
    ASSERT_EQ(work->readAlarm(alarm), 1);
    EXPECT_EQ(work->writeAlarm(alarm), 1);
    // An unchanged alarm page writes section 2 back exactly as read, so the cap drops none of its
    // bytes.
    EXPECT_EQ(script->writes[0].data, script->sections[2]);
}

// ---- clock exchange --------------------------------------------------------

TEST_F(CWorkTest, ClockRequestUsesThePcTimeForAnUnknownYear)
{
    makeWork();
    login();
    // Each row pairs a mode and a given time with the time expected in the request; the two Query
    // rows, with a default time and with year 1899, expect pcTime instead, while the Set rows send
    // years 2009 and 1901 as given.
    const struct {
        TimeRequestMode mode;
        SetupTime given;
        SetupTime sent;
    } cases[] = {
        {TimeRequestMode::Query, SetupTime{}, pcTime},
        {TimeRequestMode::Query, SetupTime{1899, 5, 5, 5, 5, 5}, pcTime},
        {TimeRequestMode::Set, SetupTime{2009, 12, 31, 23, 59, 58}, SetupTime{2009, 12, 31, 23, 59, 58}},
        {TimeRequestMode::Set, SetupTime{1901, 1, 1, 0, 0, 0}, SetupTime{1901, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        script->sent.clear();
        EXPECT_EQ(work->requestClock(c.mode, c.given), 1);
        ASSERT_EQ(script->sent.size(), 1u);
        EXPECT_EQ(script->sent[0].type, PACKET_TIME);
        vordel::ByteReader reader(script->sent[0].payload);
        // The request is 28 bytes: the mode as u32 at 0, then the six SetupTime fields as i32 at 4
        // through 24.
        ASSERT_EQ(reader.size(), 28u);
        EXPECT_EQ(reader.u32(0), static_cast<std::uint32_t>(c.mode));
        const SetupTime sent{reader.i32(4), reader.i32(8), reader.i32(12), reader.i32(16), reader.i32(20),
                             reader.i32(24)};
        EXPECT_EQ(sent, c.sent);
        // The worker keeps a copy of its last request, equal to the bytes sent.
        EXPECT_EQ(work->lastTimeRequest(), script->sent[0].payload);
    }
}

TEST_F(CWorkTest, ClockReplyIsValidUntilTheNextRequest)
{
    makeWork();
    login();
    EXPECT_FALSE(work->recorderTime().known());
    // The reply carries the six fields as i32 at 0 through 20, with no mode word in front.
    vordel::ByteWriter reply(28);
    reply.i32(0, 2010).i32(4, 2).i32(8, 14).i32(12, 9).i32(16, 30).i32(20, 15);
    deliver(PACKET_TIME, reply.buffer());
    EXPECT_EQ(work->recorderTime(), (SetupTime{2010, 2, 14, 9, 30, 15}));

    // A new request resets the held time, to year 1900 here; the following 20-byte reply is too
    // short for six 4-byte fields and is ignored, so the time stays unknown and the session stays
    // LoggedIn.
    work->requestClock(TimeRequestMode::Query, SetupTime{});
    EXPECT_EQ(work->recorderTime().year, 1900);
    deliver(PACKET_TIME, std::vector<std::uint8_t>(20, 1));  // too short: ignored
    EXPECT_FALSE(work->recorderTime().known());
    EXPECT_EQ(work->state(), State::LoggedIn);
}

TEST_F(CWorkTest, ClockRequestNeedsTheLoggedInState)
{
    makeWork();
    // In the Connecting state the clock request returns 0 and sends nothing.
    ASSERT_NE(work->connect(), 0);
    EXPECT_EQ(work->requestClock(TimeRequestMode::Query, SetupTime{}), 0);
    EXPECT_TRUE(script->sent.empty());
}

} // namespace
