/*
 * Drives a ViewerSession through SessionFixture's fakes by clicking buttons, posting window
 * messages and injecting packets and bulk payloads. It then checks what went out over the link,
 * which buttons are enabled, the status texts and the session state. Connecting runs in steps:
 * Connect fills the connect record, a successful LINK_CONNECT_RESULT starts a bounded answer wait,
 * the Version packet triggers the login packet, and a Login reply with code 1 logs in and sends
 * Identity. Later groups start from that logged-in state to test the time-zone exchange, the
 * watchdog and its reconnect, disconnect order, PTZ, search lists, frame status, diagnostics and
 * talk audio, and finally robustness against arbitrary payloads. Table tests call makeSession to
 * start each row fresh.
 */
#include "tests/viewer/session/SessionFixture.h"

#include "common/ByteReader.h"
#include "viewer/session/ThreadWatchdogTicker.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace viewer::test {
namespace {

namespace msg = vordel::msg;

// Button ids enabled on connect and disabled by key lock. The PTZ group is also gated by rights,
// as RightsDecideButtonGroups shows.
constexpr std::uint32_t kLiveGroup[] = {20012, 20016, 20076, 20080};
constexpr std::uint32_t kPtzGroup[] = {20020, 20024, 20028, 20032, 20036, 20040, 20044, 20048,
                                       20052, 20056, 20060, 20064, 20068, 20072, 20084};

using ViewerSessionConnect = SessionFixture;

// The connect record takes the address, address kind 2, the port, a 30 s timeout, stream flag 1
// and a 1 MiB receive buffer. The decoder is recreated and counters reset first, the fields are
// saved once and buttons switch at once. Nothing is sent until the link reports a connection.
TEST_F(ViewerSessionConnect, BuildsConnectRecordAndEntersConnectedState)
{
    ui.fields[ViewField::Address] = u"dvr.example.net";
    click(button::Connect);

    EXPECT_EQ(media.decoderRecreations, 1);
    EXPECT_EQ(media.counterResets, 1);
    ASSERT_EQ(link.connects, 1);
    EXPECT_STREQ(link.connectInfo.address, "dvr.example.net");
    EXPECT_EQ(link.connectInfo.addressKind, 2u);
    EXPECT_EQ(link.connectInfo.port, 9000u);
    EXPECT_EQ(link.connectInfo.connectTimeoutSec, 30u);
    EXPECT_EQ(link.connectInfo.streamFlag, 1u);
    EXPECT_EQ(link.connectInfo.receiveBufferSize, 1048576u);
    EXPECT_EQ(statusLine.last(), "PLEASE WAIT...");
    EXPECT_EQ(session->state(), SessionState::Connecting);
    EXPECT_EQ(ui.saves, 1);
    EXPECT_FALSE(ui.enabled(button::Connect));
    EXPECT_TRUE(ui.enabled(button::Disconnect));
    for (auto id : kLiveGroup)
        EXPECT_TRUE(ui.enabled(id)) << id;
    for (auto id : kPtzGroup)
        EXPECT_TRUE(ui.enabled(id)) << id;
    EXPECT_TRUE(media.workersRunning);
    EXPECT_TRUE(link.sent().empty());
}

TEST_F(ViewerSessionConnect, AddressIsCutTo100CharactersAndPortMustBeNumber)
{
    ui.fields[ViewField::Address] = std::u16string(150, u'a');
    ui.fields[ViewField::Port] = u"x12";
    click(button::Connect);
    // A 150-character address is cut to 100, and the port "x12" gives 0 rather than a partial
    // number.
    EXPECT_EQ(std::strlen(link.connectInfo.address), 100u);
    EXPECT_EQ(link.connectInfo.port, 0u);
}

TEST_F(ViewerSessionConnect, EmptyAddressOrUserStopsAfterReset)
{
    // makeSession gives each field a fresh session. The decoder is recreated even when the check
    // then stops the connect, so the reset comes before validation.
    for (ViewField field : {ViewField::Address, ViewField::User}) {
        makeSession(Captions{});
        ui.fields[field] = u"";
        const int recreations = media.decoderRecreations;
        click(button::Connect);
        EXPECT_EQ(media.decoderRecreations, recreations + 1);
        EXPECT_EQ(statusLine.last(), "PLEASE INPUT IP AND USER ID");
        EXPECT_EQ(link.connects, 0);
        EXPECT_EQ(session->state(), SessionState::Disconnected);
    }
}

TEST_F(ViewerSessionConnect, RefusedAtOnceLeavesPleaseWaitAndSavesNothing)
{
    // The link refuses at once, so the fields are not saved, the workers are not left running and
    // the state returns to Disconnected.
    link.acceptConnect = false;
    click(button::Connect);
    EXPECT_EQ(statusLine.last(), "PLEASE WAIT...");
    EXPECT_EQ(ui.saves, 0);
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_FALSE(media.workersRunning);
}

TEST_F(ViewerSessionConnect, ConnectOutcomes)
{
    click(button::Connect);
    // Result 0 restores the buttons and stops the workers, but the state stays Connecting.
    message(msg::LINK_CONNECT_RESULT, 0);
    EXPECT_EQ(statusLine.last(), "CONNECTION FAILURE");
    EXPECT_TRUE(ui.enabled(button::Connect));
    EXPECT_FALSE(ui.enabled(button::Disconnect));
    EXPECT_FALSE(media.workersRunning);
    EXPECT_EQ(session->state(), SessionState::Connecting);  // left as it was

    click(button::Connect);
    // With the link's init refused, a successful result still shows CONNECTION SUCCESS and is then
    // followed by a disconnect.
    link.acceptInit = false;
    message(msg::LINK_CONNECT_RESULT, 1);
    EXPECT_TRUE(hasStatus("CONNECTION SUCCESS"));
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_EQ(link.disconnects, 1);
}

// The bounded wait for the recorder's answer after "CONNECTION SUCCESS".
struct AnswerWaitCase {
    const char* name;
    bool sendVersion;
    std::optional<std::uint32_t> loginCode;  // login reply after the version, if any
    bool operatorDisconnects;
    bool gaveUp;  // "NO RESPONSE FROM DVR" and a disconnect when the wait ends
};

void PrintTo(const AnswerWaitCase& c, std::ostream* os) { *os << c.name; }

class ViewerSessionAnswerWait : public SessionFixture, public ::testing::WithParamInterface<AnswerWaitCase> {};

// The answer timer starts only on a successful connect result. A Version packet alone does not end
// the wait, while any login reply or an operator disconnect does. fireTimer reports true only in
// the give-up cases.
TEST_P(ViewerSessionAnswerWait, SilentRecorderIsGivenUpOnAfterTheWait)
{
    const AnswerWaitCase& c = GetParam();
    click(button::Connect);
    EXPECT_FALSE(window.timerActive(kAnswerTimerId));
    message(msg::LINK_CONNECT_RESULT, 1);
    ASSERT_TRUE(window.timerActive(kAnswerTimerId));
    EXPECT_EQ(window.timerPeriod(kAnswerTimerId), kAnswerWaitMs);
    if (c.sendVersion)
        packet(packet::Version, u32Payload(1));
    if (c.loginCode)
        packet(packet::Login, loginReply(*c.loginCode));
    if (c.operatorDisconnects)
        click(button::Disconnect);
    const int disconnects = link.disconnects;

    EXPECT_EQ(window.fireTimer(kAnswerTimerId), c.gaveUp);
    EXPECT_FALSE(window.timerActive(kAnswerTimerId));
    EXPECT_EQ(hasStatus("NO RESPONSE FROM DVR"), c.gaveUp);
    if (c.gaveUp) {
        const auto items = statusLine.items();
        ASSERT_GE(items.size(), 2u);
        // Giving up shows NO RESPONSE FROM DVR and then DISCONNECTED, in that order, as the last
        // two status lines.
        EXPECT_EQ(items[items.size() - 2], "NO RESPONSE FROM DVR");
        EXPECT_EQ(items.back(), "DISCONNECTED");
        EXPECT_EQ(link.disconnects, disconnects + 1);
        EXPECT_EQ(session->state(), SessionState::Disconnected);
        EXPECT_TRUE(ui.enabled(button::Connect));
        EXPECT_FALSE(media.workersRunning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerSessionAnswerWait, ::testing::Values(
    AnswerWaitCase{"NoVersion", false, std::nullopt, false, true},
    AnswerWaitCase{"VersionButNoLoginReply", true, std::nullopt, false, true},
    AnswerWaitCase{"LoggedIn", true, 1u, false, false},
    AnswerWaitCase{"LoginRefused", true, 2u, false, false},
    AnswerWaitCase{"OperatorDisconnected", false, std::nullopt, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerSessionConnect, VersionPacketSendsLoginLayout)
{
    // A 60-character user is cut to 50 characters in its 128-byte field, with the rest zeroed. The
    // password is sent as UTF-8, so ß becomes C3 9F, in a field starting at byte 128.
    ui.fields[ViewField::User] = std::u16string(60, u'u');
    ui.fields[ViewField::Password] = u"pa\u00dfword";
    click(button::Connect);
    message(msg::LINK_CONNECT_RESULT, 1);
    packet(packet::Version, u32Payload(0x01020304));
    EXPECT_EQ(session->recorderVersion(), 0x01020304u);
    const auto logins = link.sentOfType(packet::Login);
    ASSERT_EQ(logins.size(), 1u);
    const auto& p = logins[0].payload;
    ASSERT_EQ(p.size(), 272u);
    vordel::ByteReader in(p);
    EXPECT_EQ(in.text(0, 128), std::string(50, 'u'));
    EXPECT_EQ(in.text(128, 132), "pa\xc3\x9fword");
    EXPECT_EQ(in.u32(260), 4u);
    for (std::size_t i = 50; i < 128; ++i)
        ASSERT_EQ(p[i], 0) << i;
}

TEST_F(ViewerSessionConnect, RefusedLoginPacketDisconnects)
{
    // A failed Login send drops the connection.
    link.refusedTypes = {packet::Login};
    click(button::Connect);
    message(msg::LINK_CONNECT_RESULT, 1);
    packet(packet::Version, u32Payload(1));
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_EQ(link.disconnects, 1);
}

TEST_F(ViewerSessionConnect, NothingButLoginIsSentBeforeLogin)
{
    click(button::Connect);
    message(msg::LINK_CONNECT_RESULT, 1);
    click(button::Search);
    click(button::PtzMode);
    click(button::Setup);
    // Before login sendKey is refused, and the search, PTZ and setup clicks send nothing either.
    EXPECT_FALSE(session->sendKey(0x0203));
    EXPECT_TRUE(link.sent().empty());
}

// ---------------------------------------------------------------- login codes

struct LoginCase {
    const char* name;
    std::optional<std::uint32_t> code;  // nullopt: no payload
    std::size_t size;
    const char* text;
};

// Short names in test listings.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class ViewerSessionLogin : public SessionFixture, public ::testing::WithParamInterface<LoginCase> {};

// loginReply(code, channels, rights, value): 8 channels, rights 6 and 0x55, which the Identity
// packet must echo at offset 0.
TEST_P(ViewerSessionLogin, CodeGivesTextAndOutcome)
{
    const LoginCase& c = GetParam();
    std::vector<std::uint8_t> reply;
    if (c.code) {
        reply = loginReply(*c.code, 8, 6, 0x55);
        // Truncating to size is what turns a valid success reply into the 31-byte failure case.
        reply.resize(c.size);
    }
    loginWith(reply);
    // Only code 1 with at least 32 bytes logs in. That path shows "8 CH DVR" before the login text
    // and starts the watchdog ticker once.
    if (c.code == 1u && c.size >= 32) {
        EXPECT_EQ(session->state(), SessionState::LoggedIn);
        const auto items = statusLine.items();
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[items.size() - 2], "8 CH DVR");
        EXPECT_EQ(items.back(), c.text);
        EXPECT_EQ(ticker.starts, 1);
        const auto identity = link.sentOfType(packet::Identity);
        ASSERT_EQ(identity.size(), 1u);
        EXPECT_EQ(identity[0].payload.size(), 32u);
        EXPECT_EQ(identity[0].u32(0), 0x55u);
        EXPECT_EQ(session->channelCount(), 8u);
        EXPECT_EQ(link.disconnects, 0);
        return;
    }
    // Every other case shows its text, disconnects once and never sends Identity.
    EXPECT_TRUE(hasStatus(c.text));
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_EQ(link.disconnects, 1);
    EXPECT_TRUE(link.sentOfType(packet::Identity).empty());
}

// Codes 2 to 6 have their own texts. Code 0, code 7, a 31-byte success and a missing payload all
// fall back to LOGIN FAILURE.
INSTANTIATE_TEST_SUITE_P(ViewerSessionCodes, ViewerSessionLogin, ::testing::Values(
    LoginCase{"Success", 1, 32, "LOGIN SUCCESS"},
    LoginCase{"IncorrectPassword", 2, 32, "INCORRECT USER PASSWORD"},
    LoginCase{"UnknownError", 3, 32, "UNKNOWN ERROR"},
    LoginCase{"Full", 4, 32, "CONNECTION DENIED DUE TO FULL OF USERS"},
    LoginCase{"Rejected", 5, 32, "CONNECTION REJECTED"},
    LoginCase{"RejectedByAdmin", 6, 32, "REJECTED BY ADMIN"},
    LoginCase{"UnknownCode7", 7, 32, "LOGIN FAILURE"},
    LoginCase{"CodeZero", 0, 32, "LOGIN FAILURE"},
    LoginCase{"ShortSuccess", 1, 31, "LOGIN FAILURE"},
    LoginCase{"MissingPayload", std::nullopt, 0, "LOGIN FAILURE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerSessionConnect, RightsDecideButtonGroups)
{
    struct Case {
        std::uint32_t rights;
        bool groups;
        bool search;
    };
    // Rights 4 enables the PTZ group, key panel, setup and talk, and rights 2 enables search. The
    // cases are 0 for neither, 2 and 4 for one each, and 6 for both.
    for (const Case c : {Case{0, false, false}, Case{2, false, true}, Case{4, true, false}, Case{6, true, true}}) {
        makeSession(Captions{});
        loginWith(loginReply(1, 16, c.rights));
        for (auto id : kPtzGroup)
            EXPECT_EQ(ui.enabled(id), c.groups) << c.rights << " " << id;
        EXPECT_EQ(ui.enabled(button::KeyPanel), c.groups);
        EXPECT_EQ(ui.enabled(button::Setup), c.groups);
        EXPECT_EQ(ui.enabled(button::Talk), c.groups);
        EXPECT_EQ(ui.enabled(button::Search), c.search);
    }
}

TEST_F(ViewerSessionConnect, RefusedIdentityPacketDisconnects)
{
    // A failed Identity send after a successful login still ends the session.
    link.refusedTypes = {packet::Identity};
    loginWith(loginReply(1));
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
}

// ---------------------------------------------------------------- time zone

using ViewerSessionTimeZone = SessionFixture;

// Writes the valid word at 0 and the zone at 16, then resizes, so a size below 32 yields a short
// packet.
std::vector<std::uint8_t> timeZonePacket(std::uint32_t valid, std::int32_t zone, std::size_t size = 32)
{
    vordel::ByteWriter out(32);
    out.u32(0, valid).i32(16, zone);
    auto bytes = out.take();
    bytes.resize(size);
    return bytes;
}

TEST_F(ViewerSessionTimeZone, ExchangeStoresRulesAndAcknowledges)
{
    login();
    link.clearSent();
    // Identity value 1 from the recorder makes the session ask for the time zone with an empty
    // payload.
    packet(packet::Identity, u32Payload(1));
    ASSERT_EQ(link.types(), (std::vector<std::uint16_t>{packet::TimeZone}));
    EXPECT_TRUE(link.sent()[0].payload.empty());

    packet(packet::TimeZone, timeZonePacket(1, -300));
    ASSERT_EQ(events.timeRules.size(), 1u);
    EXPECT_EQ(events.timeRules[0].zoneOffset(), -300);
    const auto acks = link.sentOfType(packet::TimeZoneAck);
    ASSERT_EQ(acks.size(), 1u);
    // The stored rules are acknowledged with an 8-byte payload starting with 1.
    EXPECT_EQ(acks[0].payload, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    // With zone -300, the recorder's 1 March 2008 early-morning time is shown as 21:00 on 29
    // February.
    const DisplayDateTime shown = session->toDisplayTime(vordel::DvrTime{1, 3, 2008, 0, 0, 30, 2});
    EXPECT_EQ(shown.year, 2008);
    EXPECT_EQ(shown.month, 2);
    EXPECT_EQ(shown.day, 29);
    EXPECT_EQ(shown.hour, 21);
}

TEST_F(ViewerSessionTimeZone, BadPacketsAreIgnored)
{
    login();
    link.clearSent();
    // Identity 2, a 2-byte Identity, a 23-byte time zone and a zero valid word are all ignored:
    // nothing is sent and nothing is stored.
    packet(packet::Identity, u32Payload(2));
    packet(packet::Identity, {1, 0});
    packet(packet::TimeZone, timeZonePacket(1, 60, 23));
    packet(packet::TimeZone, timeZonePacket(0, 60));
    EXPECT_TRUE(link.sent().empty());
    EXPECT_TRUE(events.timeRules.empty());
}

// ---------------------------------------------------------------- watchdog

using ViewerSessionWatchdog = SessionFixture;

// Pumps the window and counts the RECONNECTED lines added by that pump, since the watchdog only
// queues its reconnect. The session argument is not used.
int reconnectsQueued(platform::TestWindow& window, ViewerSession& session, StatusLine& status)
{
    const auto before = status.items();
    window.pump();
    int count = 0;
    const auto after = status.items();
    for (std::size_t i = before.size(); i < after.size(); ++i)
        count += after[i] == "RECONNECTED" ? 1 : 0;
    (void)session;
    return count;
}

TEST_F(ViewerSessionWatchdog, PacketEvery19SecondsKeepsSession)
{
    login();
    // Each packet or bulk payload resets the silence count, so 19 s gaps never reach the limit.
    // The final 20 s is exactly the limit and does not trigger.
    for (int i = 0; i < 3; ++i) {
        ticker.advance(19000);
        packet(packet::StreamInfo, std::vector<std::uint8_t>(32));
    }
    ticker.advance(19000);
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(100));
    ticker.advance(20000);
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 0);
    EXPECT_EQ(session->state(), SessionState::LoggedIn);
}

TEST_F(ViewerSessionWatchdog, SilenceOver20SecondsReconnectsOnceWithSameFields)
{
    login();
    ticker.advance(20001);
    // Crossing the limit resets the silence count to 0, so a reconnect is queued only once.
    EXPECT_EQ(session->watchdog().silenceMs(), 0u);
    link.clearSent();
    journal.clear();
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 1);
    // RECONNECTED, then the disconnect command: stop packet, DISCONNECTED.
    EXPECT_EQ(link.types(), (std::vector<std::uint16_t>{packet::Stop}));
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_FALSE(ticker.running());
    EXPECT_TRUE(window.timerActive(kReconnectTimerId));
    EXPECT_EQ(window.timerPeriod(kReconnectTimerId), 1000u);
    EXPECT_EQ(link.connects, 1);

    // The field is changed before the timer fires, and the new connect uses it, so the reconnect
    // reads the current fields rather than a saved copy.
    ui.fields[ViewField::Address] = u"192.0.2.7";
    ASSERT_TRUE(window.fireTimer(kReconnectTimerId));
    window.pump();
    EXPECT_FALSE(window.timerActive(kReconnectTimerId));
    EXPECT_EQ(link.connects, 2);
    EXPECT_STREQ(link.connectInfo.address, "192.0.2.7");
    EXPECT_EQ(link.connectInfo.port, 9000u);
    EXPECT_EQ(statusLine.last(), "PLEASE WAIT...");
}

TEST_F(ViewerSessionWatchdog, ExactlyTwentySecondsIsNotYetSilence)
{
    login();
    // The limit is strict: 20000 ms accumulated is not silence and one more millisecond is.
    ticker.advance(20000);
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 0);
    ticker.advance(1);
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 1);
}

TEST_F(ViewerSessionWatchdog, StaleReconnectAfterOperatorDisconnectIsIgnored)
{
    login();
    // The reconnect message is already queued before the operator disconnects.
    ticker.advance(20001);  // UM_RECONNECT is queued
    click(button::Disconnect);
    // The handler sees the session is no longer logged in and neither reconnects nor arms the
    // timer.
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 0);
    EXPECT_FALSE(window.timerActive(kReconnectTimerId));
    EXPECT_EQ(link.connects, 1);
}

TEST_F(ViewerSessionWatchdog, OnlyCountsWhileLoggedIn)
{
    click(button::Connect);
    Watchdog& dog = session->watchdog();
    // While only connecting, ticks still add to the millisecond total but not to the silence
    // count.
    dog.tick(30000);
    EXPECT_EQ(dog.silenceMs(), 0u);
    EXPECT_EQ(dog.milliseconds(), 30000u);
    EXPECT_EQ(reconnectsQueued(window, *session, statusLine), 0);
}

TEST_F(ViewerSessionWatchdog, RealTickerCountsMilliseconds)
{
    ThreadWatchdogTicker real;
    std::atomic<std::uint32_t> total{0};
    real.start([&](std::uint32_t ms) { total += ms; });
    EXPECT_TRUE(real.running());
    // Pumps for up to 5 s until the real ticker thread has reported at least 5 ms.
    window.pumpUntil([&] { return total.load() >= 5; }, std::chrono::seconds(5));
    real.stop();
    const std::uint32_t stopped = total.load();
    EXPECT_GE(stopped, 5u);
    EXPECT_FALSE(real.running());
    // After stop, no further callback may arrive, so the total must stay where it was.
    std::this_thread::yield();
    EXPECT_EQ(total.load(), stopped);
}

// ---------------------------------------------------------------- disconnect

using ViewerSessionDisconnect = SessionFixture;

TEST_F(ViewerSessionDisconnect, PlaybackAndPtzKeysGoOutBeforeTeardown)
{
    login();
    click(button::KeyPanel);
    message(msg::UM_PLAY_STATE, 1);
    click(button::PtzMode);
    ASSERT_TRUE(session->ptzMode());
    journal.clear();
    click(button::Disconnect);
    // Teardown order: the 84 send, then the PlaybackStop and PtzModeOff keys, then the panels
    // destroyed, then the link disconnected, then the media queues emptied. The keys therefore go
    // out while the link is still up.
    const std::vector<std::string> expected{
        "send 84",
        keyEntry(keycode::PlaybackStop),
        keyEntry(keycode::PtzModeOff),
        "ui destroy playback panel",
        "ui destroy key panel",
        "link disconnect",
        "media empty queues",
    };
    EXPECT_EQ(journal.entries(), expected);
    EXPECT_EQ(session->playState(), 0u);
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_FALSE(ui.buttonOn(button::PtzMode));
    EXPECT_FALSE(ui.buttonOn(button::KeyPanel));
    EXPECT_TRUE(ui.enabled(button::Connect));
    EXPECT_FALSE(media.workersRunning);
    EXPECT_EQ(media.displayClears, 1);
    EXPECT_EQ(media.disconnectResets, 1);
    EXPECT_FALSE(ticker.running());
    // Disconnect also resets the last seen recorder mode to -1.
    EXPECT_EQ(session->lastMode(), -1);
}

TEST_F(ViewerSessionDisconnect, LinkClosedRunsRoutineWithoutStopPacket)
{
    login();
    link.clearSent();
    // When the link itself closes, the same teardown runs, but no Stop packet is sent.
    message(msg::LINK_CLOSED);
    EXPECT_TRUE(link.sent().empty());
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_EQ(session->state(), SessionState::Disconnected);
}

TEST_F(ViewerSessionDisconnect, ShutdownSendsStopWhenLoggedIn)
{
    login();
    ui.createSetupSheet();
    link.clearSent();
    // Shutdown while logged in sends Stop and destroys the setup sheet.
    session->shutdown();
    EXPECT_EQ(link.types(), (std::vector<std::uint16_t>{packet::Stop}));
    EXPECT_FALSE(ui.setupSheet);
    EXPECT_EQ(session->state(), SessionState::Disconnected);

    makeSession(Captions{});
    link.clearSent();
    // A fresh, never-connected session shuts down without sending anything.
    session->shutdown();
    EXPECT_TRUE(link.sent().empty());
}

// ---------------------------------------------------------------- PTZ

struct PtzCase {
    std::uint32_t id;
    std::uint32_t action;
    std::uint16_t keyCode;
};

// Short names in test listings.
void PrintTo(const PtzCase& c, std::ostream* os) { *os << c.id; }

class ViewerSessionPtz : public SessionFixture, public ::testing::WithParamInterface<PtzCase> {};

TEST_P(ViewerSessionPtz, PendingCommandGoesWithNextBulk)
{
    const PtzCase& c = GetParam();
    login();
    ui.channel = 3;
    // The same button is tried with PTZ mode on and then off, toggling only when the mode differs.
    for (bool ptzMode : {true, false}) {
        if (session->ptzMode() != ptzMode)
            click(button::PtzMode);
        link.clearSent();
        message(msg::UM_BUTTON_DOWN, c.id);
        // A button press only queues its command; the next bulk payload carries it out.
        EXPECT_TRUE(link.sent().empty());
        bulk(packet::CameraTitles, std::vector<std::uint8_t>(32));
        const auto sent = link.sent();
        if (ptzMode) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].type, packet::PtzAction);
            ASSERT_EQ(sent[0].payload.size(), 16u);
            // Channel 3 goes out as 2 (0-based), followed by the action and the fixed words 1 and
            // 5.
            EXPECT_EQ(sent[0].u32(0), 2u);
            EXPECT_EQ(sent[0].u32(4), c.action);
            EXPECT_EQ(sent[0].u32(8), 1u);
            EXPECT_EQ(sent[0].u32(12), 5u);
        } else if (c.keyCode != 0) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].type, packet::Key);
            EXPECT_EQ(sent[0].keyCode(), c.keyCode);
            EXPECT_EQ(sent[0].payload.size(), 84u);
            EXPECT_EQ(sent[0].u32(0), 2u);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // Sent once: the next bulk message carries nothing.
        link.clearSent();
        bulk(packet::CameraTitles, std::vector<std::uint8_t>(32));
        EXPECT_TRUE(link.sent().empty());

        // Release: stop action 22 in PTZ mode, nothing otherwise.
        message(msg::UM_BUTTON_UP, c.id);
        bulk(packet::CameraTitles, std::vector<std::uint8_t>(32));
        const auto released = link.sent();
        if (ptzMode) {
            ASSERT_EQ(released.size(), 1u);
            EXPECT_EQ(released[0].type, packet::PtzAction);
            EXPECT_EQ(released[0].u32(4), 22u);
        } else {
            EXPECT_TRUE(released.empty());
        }
    }
}

// The arrow buttons 20044, 20052, 20060 and 20068 give actions 0, 2, 4 and 6. The zoom buttons
// 20036 and 20040 and the other two zoom-type ids have no key code when PTZ mode is off.
INSTANTIATE_TEST_SUITE_P(ViewerSessionButtons, ViewerSessionPtz, ::testing::Values(
    PtzCase{20020, 13, 0}, PtzCase{20024, 12, 0}, PtzCase{20036, 11, 0}, PtzCase{20040, 10, 0},
    PtzCase{20044, 0, 0x0026}, PtzCase{20048, 1, 0x0506}, PtzCase{20052, 2, 0x0027}, PtzCase{20056, 3, 0x0507},
    PtzCase{20060, 4, 0x0028}, PtzCase{20064, 5, 0x0508}, PtzCase{20068, 6, 0x0025}, PtzCase{20072, 7, 0x0505}),
    [](const auto& info) { return std::to_string(info.param.id); });

using ViewerSessionPtzMode = SessionFixture;

// Key codes of the Key packets sent, in send order.
std::vector<std::uint16_t> keyCodes(const FakeLink& link)
{
    std::vector<std::uint16_t> codes;
    for (const auto& p : link.sentOfType(packet::Key))
        codes.push_back(p.keyCode());
    return codes;
}

TEST_F(ViewerSessionPtzMode, OnSendsModeThenChannelEveryTime)
{
    login();
    ui.channel = 5;
    click(button::PtzMode);
    click(button::PtzMode);
    click(button::PtzMode);
    // Three clicks: on sends 0x0102 then 0x0305 (channel 5 in the low byte), off sends 0x0033, and
    // on again repeats both.
    EXPECT_EQ(keyCodes(link), (std::vector<std::uint16_t>{0x0102, 0x0305, 0x0033, 0x0102, 0x0305}));
    EXPECT_TRUE(ui.buttonOn(button::PtzMode));
}

TEST_F(ViewerSessionPtzMode, ChannelFieldBounds)
{
    login();
    ui.channel = 16;
    click(button::PtzMode);
    link.clearSent();
    // At channel 16, channel up changes nothing and sends nothing.
    click(button::PtzChannelUp);
    click(button::PtzChannelUp);
    EXPECT_EQ(ui.channel, 16);
    EXPECT_TRUE(link.sent().empty());

    // Going down to 15 sends the channel key 0x030F straight away.
    click(button::PtzChannelDown);
    EXPECT_EQ(ui.channel, 15);
    EXPECT_EQ(keyCodes(link), (std::vector<std::uint16_t>{0x030F}));

    click(button::PtzMode);  // off
    link.clearSent();
    ui.channel = 1;
    // With PTZ mode off, channel 1 is the floor. Changes only update the field and are never sent.
    click(button::PtzChannelDown);
    EXPECT_EQ(ui.channel, 1);
    click(button::PtzChannelUp);
    EXPECT_EQ(ui.channel, 2);
    EXPECT_TRUE(link.sent().empty());
}

// ---------------------------------------------------------------- search, lists, titles

using ViewerSessionPackets = SessionFixture;

std::vector<std::uint8_t> timeRange(std::uint16_t firstYear, std::uint16_t lastYear)
{
    vordel::ByteWriter out(32);
    // Each bound is the encoded DvrTime, with the start at byte 8 and the end at byte 16.
    out.bytes(8, vordel::DvrTime{1, 2, firstYear, 0, 3, 4, 5}.encode());
    out.bytes(16, vordel::DvrTime{6, 7, lastYear, 0, 8, 9, 10}.encode());
    return out.take();
}

TEST_F(ViewerSessionPackets, TimeRangeOpensSearchDialogOnlyWhenValidAndRequested)
{
    login();
    link.clearSent();
    click(button::Search);
    EXPECT_EQ(link.types(), (std::vector<std::uint16_t>{packet::TimeRange}));
    ASSERT_TRUE(session->searchRequested());

    // A year of 0 in either bound is rejected without opening the dialog and leaves the request
    // pending.
    packet(packet::TimeRange, timeRange(0, 2008));
    EXPECT_EQ(statusLine.last(), "INVALID DVR TIME");
    EXPECT_EQ(ui.searchDialogRuns, 0);
    EXPECT_TRUE(session->searchRequested());

    packet(packet::TimeRange, timeRange(2008, 0));
    EXPECT_EQ(ui.searchDialogRuns, 0);

    // A second range while the dialog runs does not open another.
    ui.duringSearchDialog = [&] { packet(packet::TimeRange, timeRange(2008, 2009)); };
    packet(packet::TimeRange, timeRange(2007, 2008));
    EXPECT_EQ(ui.searchDialogRuns, 1);
    ASSERT_TRUE(ui.searchRange);
    EXPECT_EQ(ui.searchRange->first.year, 2007);
    EXPECT_EQ(ui.searchRange->second.day, 6);
    // Opening the dialog clears the request, so later ranges are ignored until Search is clicked
    // again.
    EXPECT_FALSE(session->searchRequested());

    ui.duringSearchDialog = nullptr;
    packet(packet::TimeRange, timeRange(2007, 2008));
    EXPECT_EQ(ui.searchDialogRuns, 1);  // not requested
    // A 23-byte range packet is ignored.
    packet(packet::TimeRange, std::vector<std::uint8_t>(23));
}

TEST_F(ViewerSessionPackets, CameraTitlesReadChannelCountRecordsWithinData)
{
    // Builds 32-byte title records, each a 4-byte index followed by 28 text bytes, plus some
    // trailing extra bytes.
    auto titles = [](std::size_t records, std::size_t extra) {
        std::vector<std::uint8_t> data(records * 32 + extra);
        for (std::size_t i = 0; i < records; ++i) {
            vordel::putU32(data.data() + i * 32, static_cast<std::uint32_t>(i));
            data[i * 32 + 4] = static_cast<std::uint8_t>('A' + i);
        }
        return data;
    };
    struct Case {
        std::uint8_t channels;
        std::size_t records, extra, expected;
    };
    // The number of titles read is the smaller of the channel count and the whole records present.
    // Four channels over 16 records gives 4. Two records plus 16 spare bytes gives 2, since a
    // partial record is dropped. 255 channels over one record gives 1.
    for (const Case c : {Case{4, 16, 0, 4}, Case{16, 2, 16, 2}, Case{255, 1, 0, 1}, Case{16, 16, 0, 16}}) {
        makeSession(Captions{});
        media.titles.clear();
        login(c.channels);
        bulk(packet::CameraTitles, titles(c.records, c.extra));
        ASSERT_EQ(media.titles.size(), c.expected) << int(c.channels);
        EXPECT_EQ(media.titles.back().first, c.expected - 1);
        EXPECT_EQ(media.titles.back().second.size(), 28u);
        EXPECT_EQ(media.titles.back().second[0], static_cast<char>('A' + c.expected - 1));
    }
}

std::vector<std::uint8_t> listHeader(std::uint32_t count, std::uint32_t mode, std::uint32_t total)
{
    // Header words: the record count in this chunk, the list mode (0 for events, 1 for records)
    // and the list total.
    vordel::ByteWriter out(12);
    out.u32(0, count).u32(4, mode).u32(8, total);
    return out.take();
}

TEST_F(ViewerSessionPackets, EventListChunksGoToStoreAndReadyIsPosted)
{
    platform::TestWindow dialog;
    std::vector<platform::Message> received;
    dialog.setHandler([&](const platform::Message& m) {
        received.push_back(m);
        return 0;
    });
    ui.searchWindow = &dialog;
    login();
    link.clearSent();
    ASSERT_TRUE(session->sendEventListRequest(2008, 5));
    const auto request = link.sent();
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].type, packet::List);
    // For 2008/5 the request carries the month 5 at byte 9 and the year 0x07D8 little-endian at
    // bytes 10 and 11.
    EXPECT_EQ(request[0].payload, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0xD8, 0x07, 0, 0, 0, 0}));

    packet(packet::List, listHeader(2, 0, 3));
    bulk(packet::List, std::vector<std::uint8_t>(64, 1));
    // The first chunk starts the store with total 3 and the requested year and month. No ready
    // message is posted while records are still missing.
    ASSERT_EQ(events.begins.size(), 1u);
    EXPECT_EQ(events.begins[0].total, 3u);
    EXPECT_EQ(events.begins[0].year, 2008);
    EXPECT_EQ(events.begins[0].month, 5);
    dialog.pump();
    EXPECT_TRUE(received.empty());

    packet(packet::List, listHeader(1, 0, 3));
    bulk(packet::List, std::vector<std::uint8_t>(32, 2));
    EXPECT_EQ(events.appends, 1);
    dialog.pump();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, msg::UM_EVENT_LIST_READY);
    // The second chunk completes 3 of 3, and ready is posted with 3 × 32 = 96 bytes.
    EXPECT_EQ(received[0].wParam, 96u);

    // Total 0 means the header's count; an empty list is reported with 0.
    packet(packet::List, listHeader(1, 0, 0));
    bulk(packet::List, std::vector<std::uint8_t>(32, 3));
    ASSERT_EQ(events.begins.size(), 2u);
    EXPECT_EQ(events.begins[1].total, 1u);
    packet(packet::List, listHeader(0, 0, 0));
    packet(packet::List, {1, 2, 3});
    dialog.pump();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].wParam, 32u);
    EXPECT_EQ(received[2].id, msg::UM_EVENT_LIST_READY);
    EXPECT_EQ(received[2].wParam, 0u);
}

TEST_F(ViewerSessionPackets, NewMonthRequestEndsAnIncompleteList)
{
    login();
    ASSERT_TRUE(session->sendEventListRequest(2008, 5));
    packet(packet::List, listHeader(2, 0, 5));
    bulk(packet::List, std::vector<std::uint8_t>(64));
    // Requesting another month abandons the incomplete May list, so the June data starts a new
    // list rather than appending to May's.
    ASSERT_TRUE(session->sendEventListRequest(2008, 6));
    packet(packet::List, listHeader(1, 0, 1));
    bulk(packet::List, std::vector<std::uint8_t>(32));
    ASSERT_EQ(events.begins.size(), 2u);
    EXPECT_EQ(events.begins[1].month, 6);
    EXPECT_EQ(events.appends, 0);
}

TEST_F(ViewerSessionPackets, RecordListIsCopiedToSearchDialog)
{
    platform::TestWindow dialog;
    std::vector<std::uint8_t> copy;
    platform::WParam size = 0;
    dialog.setHandler([&](const platform::Message& m) {
        // The copy is taken inside the handler, when the posted message is delivered.
        if (m.id == msg::UM_RECORD_LIST_READY && m.lParam != 0) {
            size = m.wParam;
            const auto* data = reinterpret_cast<const std::uint8_t*>(m.lParam);
            copy.assign(data, data + m.wParam);
        }
        return 0;
    });
    login();
    ASSERT_TRUE(session->sendRecordListRequest());
    EXPECT_EQ(link.sentOfType(packet::List).back().u32(4), 1u);
    // No dialog window: nothing is posted, nothing breaks.
    packet(packet::List, listHeader(2, 1, 2));
    bulk(packet::List, std::vector<std::uint8_t>(64, 7));
    ui.searchWindow = &dialog;
    std::vector<std::uint8_t> data(64);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    bulk(packet::List, data);
    dialog.pump();
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(copy, data);
}

TEST_F(ViewerSessionPackets, StreamInfoAndFramesReachMedia)
{
    login();
    vordel::ByteWriter info(32);
    // The header sets the key-frame flag at byte 4, the timestamp at 16 and a frame rate of 0 at
    // byte 29. The frame itself arrives in the following bulk payload.
    info.u32(4, 1).u32(16, 123456).u8(29, 0);
    packet(packet::StreamInfo, info.take());
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(200, 9));
    ASSERT_EQ(media.frameInfos.size(), 1u);
    EXPECT_TRUE(media.frameInfos[0].keyFrame);
    EXPECT_EQ(media.frameInfos[0].timestampMs, 123456u);
    EXPECT_EQ(media.frameInfos[0].frameRate, 0);  // passed on; the media side picks the interval
    EXPECT_EQ(media.frames[0].size(), 200u);

    // A 29-byte header is ignored, so the next frame still uses the previous header's key-frame
    // flag.
    packet(packet::StreamInfo, std::vector<std::uint8_t>(29, 0xFF));  // short: ignored
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(100));
    EXPECT_TRUE(media.frameInfos[1].keyFrame);

    vordel::ByteWriter audioHeader(16);
    // The audio header's word at 8 (777) goes with the audio bulk to media.
    audioHeader.u32(0, 1).u32(8, 777);
    packet(packet::TalkAudio, audioHeader.take());
    bulk(packet::TalkAudio, std::vector<std::uint8_t>(10, 4));
    ASSERT_EQ(media.audio.size(), 1u);
    EXPECT_EQ(media.audio[0].second, 777u);

    // A StreamSettingsWrite packet from the recorder empties the media queues.
    packet(packet::StreamSettingsWrite);
    EXPECT_EQ(media.queueEmptyings, 1);
}

TEST_F(ViewerSessionPackets, RequestLayouts)
{
    login();
    link.clearSent();
    ASSERT_TRUE(session->sendPlayFromTime(vordel::DvrTime{9, 4, 8, 7, 30, 20, 10}));
    ASSERT_TRUE(session->sendPlayFromTime(vordel::DvrTime{9, 4, 2010, 0, 30, 20, 10}));
    std::array<std::uint8_t, 32> settings{};
    settings[0] = 3;
    settings[20] = 2;
    ASSERT_TRUE(session->sendStreamSettingsWrite(settings));
    const auto sent = link.sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, packet::PlayFromTime);
    // The two-digit year 8 goes out as 2008 (0x07D8) and the fourth DvrTime field is not carried.
    EXPECT_EQ(sent[0].payload,
              (std::vector<std::uint8_t>{0, 0, 0, 0, 9, 4, 0xD8, 0x07, 0, 30, 20, 10, 2, 2, 0, 0}));
    EXPECT_EQ(sent[1].payload[6], 0xDA);  // 2010 unchanged
    EXPECT_EQ(sent[2].type, packet::StreamSettingsWrite);
    EXPECT_EQ(sent[2].payload, std::vector<std::uint8_t>(settings.begin(), settings.end()));

    click(button::Disconnect);
    link.clearSent();
    // After disconnect every request is refused without sending, and no waiting dialog is shown.
    EXPECT_FALSE(session->sendPlayFromTime(vordel::DvrTime{9, 4, 2010, 0, 30, 20, 10}));
    EXPECT_FALSE(session->sendEventListRequest(2008, 5));
    EXPECT_FALSE(session->sendTwoWayAudioSettings(settings));
    EXPECT_FALSE(ui.waitingDialog);
    EXPECT_TRUE(link.sent().empty());
}

TEST_F(ViewerSessionPackets, SetupSheetRequestsAndReplies)
{
    login();
    link.clearSent();
    // Setup shows the waiting dialog and asks for stream settings.
    click(button::Setup);
    EXPECT_TRUE(ui.waitingDialog);
    EXPECT_EQ(ui.waitingText, "WAITING FOR SERVER RESPONSE");
    EXPECT_EQ(link.types(), (std::vector<std::uint16_t>{packet::StreamSettingsRead}));

    vordel::ByteWriter reply(32);
    // The reply's words at offsets 0, 8 and 20 become the setup sheet's three settings.
    reply.u32(0, 2).u32(8, 3).u32(20, 0);
    packet(packet::StreamSettingsRead, reply.take());
    EXPECT_FALSE(ui.waitingDialog);
    EXPECT_TRUE(ui.setupSheet);
    EXPECT_TRUE(ui.setupSheetVisible);
    EXPECT_EQ(ui.streamSettings, (std::array<std::uint32_t, 3>{2, 3, 0}));

    std::array<std::uint8_t, 32> read{};
    read[0] = 1;
    ASSERT_TRUE(session->sendTwoWayAudioSettings(read));
    EXPECT_TRUE(ui.waitingDialog);
    auto audioReply = [](std::uint16_t kind) {
        vordel::ByteWriter out(20);
        // In the audio reply, the kind at offset 4 decides whether the wait ends: kind 1 keeps
        // waiting and kind 0 shows the settings from the words at 8, 12 and 16.
        out.u32(0, 1).u16(4, kind).u32(8, 1).u32(12, 0).u32(16, 2);
        return out.take();
    };
    packet(packet::TwoWayAudioSettings, audioReply(1));
    EXPECT_TRUE(ui.waitingDialog);
    EXPECT_FALSE(ui.audioSettings);
    packet(packet::TwoWayAudioSettings, audioReply(0));
    EXPECT_FALSE(ui.waitingDialog);
    EXPECT_EQ(ui.audioSettings, (std::array<std::uint32_t, 3>{1, 0, 2}));
}

TEST_F(ViewerSessionPackets, ViewCommandsAndPlayState)
{
    login();
    click(button::Close);
    EXPECT_EQ(ui.hostCloses, 1);
    // The button's on state, set before the click, decides whether the key panel, created with the
    // playback panel, is shown or hidden.
    ui.setButtonOn(button::KeyPanel, true);
    click(button::KeyPanel);
    EXPECT_TRUE(ui.keyPanel);
    EXPECT_TRUE(ui.playbackPanel);
    EXPECT_TRUE(ui.keyPanelVisible);
    ui.setButtonOn(button::KeyPanel, false);
    click(button::KeyPanel);
    EXPECT_FALSE(ui.keyPanelVisible);

    packet(packet::PlayFromTime);
    // A PlayFromTime packet from the recorder sets play state 1 via a posted message, hence the
    // pump.
    window.pump();
    EXPECT_EQ(session->playState(), 1u);
    message(msg::UM_PLAY_STATE, 2);
    EXPECT_FALSE(ui.playbackPanelVisible);
    message(msg::UM_PLAY_STATE, 0);
    EXPECT_EQ(session->playState(), 0u);

    link.clearSent();
    // Ids without a handler are ignored: nothing is sent and the session stays logged in.
    click(19999);
    click(20085);
    click(20088);
    EXPECT_TRUE(link.sent().empty());
    EXPECT_EQ(session->state(), SessionState::LoggedIn);
}

// ---------------------------------------------------------------- frame status

using ViewerSessionFrameStatus = SessionFixture;

FrameStatusBlock frame(std::uint8_t mode, std::uint8_t playback = 0, std::uint8_t keyLock = 0)
{
    FrameStatusBlock status;
    status.mode = mode;
    status.playbackStatus = playback;
    status.keyLock = keyLock;
    return status;
}

TEST_F(ViewerSessionFrameStatus, PlayStateMovesOnlyWithoutPauseBit)
{
    login();
    message(msg::UM_PLAY_STATE, 1);
    // 0x15 carries the pause bit 0x10, so the state stays 1. 0x05 does not, moving it to 2 and
    // showing the panel, and mode 0 returns it to 0. Panel changes are posted, so each check pumps
    // first.
    session->applyFrameStatus(frame(1, 0x15), {});
    EXPECT_EQ(session->playState(), 1u);
    window.pump();
    EXPECT_FALSE(ui.playbackPanelVisible);

    session->applyFrameStatus(frame(1, 0x05), {});
    EXPECT_EQ(session->playState(), 2u);
    window.pump();
    EXPECT_TRUE(ui.playbackPanelVisible);

    session->applyFrameStatus(frame(0), {});
    EXPECT_EQ(session->playState(), 0u);
    window.pump();
    EXPECT_FALSE(ui.playbackPanelVisible);
}

TEST_F(ViewerSessionFrameStatus, ModeTextOnChangeOnly)
{
    login(16, 6);
    // Modes 11 and 200 have no name and show NONE MODE.
    const std::pair<std::uint8_t, const char*> modes[] = {
        {0, "LIVE MODE"}, {1, "PLAY MODE"}, {2, "MENU MODE"}, {3, "SEQUENCE MODE"}, {4, "PIP MODE"},
        {5, "ZOOM MODE"}, {6, "FREEZE MODE"}, {7, "SEARCH MODE"}, {8, "PTZ MODE"}, {9, "RECORD MODE"},
        {10, "LOGIN MODE"}, {15, "DID MODE"}, {11, "NONE MODE"}, {200, "NONE MODE"}};
    for (const auto& [mode, text] : modes) {
        const int refreshes = ui.keyPanelRefreshes;
        session->applyFrameStatus(frame(mode, 0x05), {});
        EXPECT_EQ(statusLine.last(), text);
        // Each change adds one status line and one key-panel refresh; the same mode again adds
        // nothing.
        EXPECT_EQ(ui.keyPanelRefreshes, refreshes + 1);
        const std::size_t count = statusLine.size();
        session->applyFrameStatus(frame(mode, 0x05), {});
        EXPECT_EQ(statusLine.size(), count);
        EXPECT_EQ(session->lastMode(), mode);
    }
}

TEST_F(ViewerSessionFrameStatus, RightsDecideAccessSearchAndPtz)
{
    struct Case {
        std::uint32_t rights;
        std::uint8_t mode;
        bool denied, search, ptz;
    };
    // Without the search bit (rights 4), play, menu, search and DID modes deny access and disable
    // the display. Search stays enabled only in the rows 6/0 and 2/8. Mode 8 turns PTZ mode on
    // only with rights 4.
    const Case cases[] = {
        {4, 1, true, false, false}, {4, 2, true, false, false}, {4, 7, true, false, false},
        {4, 15, true, false, false}, {6, 1, false, false, false}, {6, 0, false, true, false},
        {4, 0, false, false, false}, {4, 8, false, false, true}, {2, 8, false, true, false},
    };
    for (const Case& c : cases) {
        makeSession(Captions{});
        login(16, c.rights);
        const std::size_t before = statusLine.size();
        session->applyFrameStatus(frame(c.mode, 0x05), {});
        const auto items = statusLine.items();
        const bool denied = std::find(items.begin() + before, items.end(), "YOU DO NOT HAVE ACCESS") != items.end();
        EXPECT_EQ(denied, c.denied) << c.rights << "/" << int(c.mode);
        EXPECT_EQ(session->displayEnabled(), !c.denied);
        EXPECT_EQ(ui.enabled(button::Search), c.search) << c.rights << "/" << int(c.mode);
        EXPECT_EQ(session->ptzMode(), c.ptz);
        EXPECT_EQ(ui.buttonOn(button::PtzMode), c.ptz);
    }
}

TEST_F(ViewerSessionFrameStatus, KeyLockOnAndOff)
{
    login(16, 6);
    ui.setButtonOn(button::KeyPanel, true);
    click(button::KeyPanel);
    ui.createSetupSheet();
    ui.showSetupSheet();
    // Key lock hides the key panel and setup sheet, turns the key panel button off and disables
    // the live and PTZ groups.
    session->applyFrameStatus(frame(0, 0, 1), {});
    EXPECT_EQ(statusLine.last(), "KEYLOCK ON");
    EXPECT_TRUE(session->keyLockOn());
    EXPECT_FALSE(ui.keyPanelVisible);
    EXPECT_FALSE(ui.setupSheetVisible);
    EXPECT_FALSE(ui.buttonOn(button::KeyPanel));
    for (auto id : kLiveGroup)
        EXPECT_FALSE(ui.enabled(id));
    for (auto id : kPtzGroup)
        EXPECT_FALSE(ui.enabled(id));
    const std::size_t count = statusLine.size();
    // A repeated lock state adds no status line.
    session->applyFrameStatus(frame(0, 0, 1), {});
    EXPECT_EQ(statusLine.size(), count);

    // Unlocking re-enables buttons by rights 6, and Talk stays disabled.
    session->applyFrameStatus(frame(0, 0, 0), {});
    EXPECT_EQ(statusLine.last(), "KEYLOCK OFF");
    for (auto id : kPtzGroup)
        EXPECT_TRUE(ui.enabled(id));
    EXPECT_TRUE(ui.enabled(button::KeyPanel));
    EXPECT_TRUE(ui.enabled(button::Setup));
    EXPECT_TRUE(ui.enabled(button::Search));
    EXPECT_FALSE(ui.enabled(button::Talk));
}

TEST_F(ViewerSessionFrameStatus, AnyChannelFlagWithinChannelCount)
{
    login(4);
    session->applyFrameStatus(frame(0), {});
    const int refreshes = ui.keyPanelRefreshes;
    FrameStatusBlock status = frame(0);
    // Channel index 4 is beyond the four channels and is ignored.
    status.channelStatus[4] = 0x300;  // beyond the 4 channels
    session->applyFrameStatus(status, {});
    EXPECT_FALSE(session->anyChannelFlag());
    // Index 3, the fourth channel, sets the flag. Repeating the same status causes no second
    // refresh.
    status.channelStatus[3] = 0x100;
    session->applyFrameStatus(status, {});
    EXPECT_TRUE(session->anyChannelFlag());
    session->applyFrameStatus(status, {});
    EXPECT_EQ(ui.keyPanelRefreshes, refreshes + 1);
    EXPECT_EQ(session->latestStatus().channelStatus[3], 0x100u);
}

TEST_F(ViewerSessionFrameStatus, PlaybackStatusTexts)
{
    login();
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x25, "BACKWARD PLAY : NORMAL"}, {0x0B, "FORWARD PLAY : INVAILD Speed"}, {0x10, "PAUSE"},
        {0x00, "FORWARD PLAY : SLOW 5"},  {0x04, "FORWARD PLAY : SLOW 1"},        {0x06, "FORWARD PLAY : FAST 1"},
        {0x2A, "BACKWARD PLAY : FAST 5"}, {0xC5, "FORWARD PLAY : NORMAL"},
    };
    // The first frame in mode 1 shows only PLAY MODE. Later frames change the playback text only
    // when the byte changes.
    session->applyFrameStatus(frame(1, 0x3F), {});  // enters play mode
    EXPECT_EQ(statusLine.last(), "PLAY MODE");
    for (const auto& [byte, text] : cases) {
        session->applyFrameStatus(frame(1, byte), {});
        EXPECT_EQ(statusLine.last(), text) << int(byte);
        const std::size_t count = statusLine.size();
        session->applyFrameStatus(frame(1, byte), {});
        EXPECT_EQ(statusLine.size(), count) << int(byte);
    }
}

TEST_F(ViewerSessionFrameStatus, WorkerTextsReachStatusLineThroughWindow)
{
    login();
    // The worker's calls go to the status line through the window, so the main thread must pump
    // until the last one, mode 5, shows.
    std::jthread worker([this](std::stop_token stop) {
        session->showStatusText("PLEASE RECONNECT", stop);
        session->addDiagnosticLine("INVALID H264 DATA", stop);
        session->applyFrameStatus(frame(5), stop);
    });
    ASSERT_TRUE(window.pumpUntil([&] { return hasStatus("ZOOM MODE"); }, std::chrono::seconds(10)));
    worker.join();
    const auto items = statusLine.items();
    ASSERT_GE(items.size(), 3u);
    // The worker's texts keep the order in which they were sent.
    EXPECT_EQ(items[items.size() - 3], "PLEASE RECONNECT");
    EXPECT_EQ(items[items.size() - 2], "INVALID H264 DATA");
}

TEST_F(ViewerSessionFrameStatus, StoppedWorkerDoesNotBlockOnSend)
{
    std::stop_source source;
    source.request_stop();
    // With stop already requested, showStatusText returns without waiting for the window to handle
    // the message.
    std::jthread worker([&] { session->showStatusText("PLEASE RECONNECT", source.get_token()); });
    worker.join();
    // The abandoned message may still be handled later; it owns its text.
    window.pump();
    const auto items = statusLine.items();
    // The abandoned text may arrive at the later pump or not at all, but never twice.
    EXPECT_LE(std::count(items.begin(), items.end(), "PLEASE RECONNECT"), 1);
}

// ---------------------------------------------------------------- diagnostics and talk audio

using ViewerSessionDiagnostics = SessionFixture;

TEST_F(ViewerSessionDiagnostics, KeyModeAndStatistics)
{
    // Key commands are ignored until a right click at (9,9) enters key mode. (10,0) is outside the
    // corner.
    EXPECT_FALSE(session->keyPressed('1'));
    EXPECT_FALSE(session->cornerClick(ViewerSession::MouseButton::Right, 10, 0));
    EXPECT_TRUE(session->cornerClick(ViewerSession::MouseButton::Right, 9, 9));
    EXPECT_EQ(statusLine.last(), "KEY MODE");
    EXPECT_TRUE(session->keyPressed('1'));
    EXPECT_EQ(statusLine.last(), "DELETE NET ENTRY");
    EXPECT_EQ(neighbours.deletions, 1);
    // Key '4' has no command. '2' connects and '3' disconnects with a Stop.
    EXPECT_FALSE(session->keyPressed('4'));
    EXPECT_TRUE(session->keyPressed('2'));
    EXPECT_EQ(link.connects, 1);
    message(msg::LINK_CONNECT_RESULT, 1);
    packet(packet::Version, u32Payload(1));
    packet(packet::Login, loginReply(1));
    EXPECT_TRUE(session->keyPressed('3'));
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_EQ(link.sentOfType(packet::Stop).size(), 1u);

    makeSession(Captions{});
    login();
    // A left corner click switches statistics on and a second one switches them off.
    EXPECT_TRUE(session->cornerClick(ViewerSession::MouseButton::Left, 0, 0));
    ticker.advance(1000);
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(100));
    // The report comes with the first bulk after a second has passed and includes that bulk: first
    // 1 payload of 100 bytes, then 50 + 70 + 30 = 150 bytes in 3.
    EXPECT_EQ(statusLine.last(), "<<< recv cnt, size : 1, 100 \n");
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(50));
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(70));
    ticker.advance(1000);
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(30));
    EXPECT_EQ(statusLine.last(), "<<< recv cnt, size : 3, 150 \n");
    EXPECT_TRUE(session->cornerClick(ViewerSession::MouseButton::Left, 0, 0));
    EXPECT_FALSE(session->statisticsOn());
}

TEST_F(ViewerSessionDiagnostics, TalkAudioOnlyWhileTalking)
{
    login();
    const std::vector<std::uint8_t> chunk(320, 3);
    // Talk audio is refused until the Talk button, LINK_TALK_READY and a TalkOpen reply of 1 reach
    // Talking.
    EXPECT_FALSE(session->sendTalkAudio(chunk));
    ui.setButtonOn(button::Talk, true);
    click(button::Talk);
    message(msg::LINK_TALK_READY);
    packet(packet::TalkOpen, u32Payload(1));
    ASSERT_EQ(session->talkState(), TalkState::Talking);
    link.clearSent();
    EXPECT_TRUE(session->sendTalkAudio(chunk));
    const auto sent = link.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, packet::TalkAudio);
    // The 16-byte header holds 1, then the chunk size 320 (0x0140); the chunk itself goes out as
    // stream data.
    EXPECT_EQ(sent[0].payload, (std::vector<std::uint8_t>{1, 0, 0, 0, 0x40, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(link.streams.size(), 1u);
    EXPECT_EQ(link.streams[0].payload, chunk);

    link.refusedTypes = {packet::TalkAudio};
    // When the header send is refused, the chunk is not streamed.
    EXPECT_FALSE(session->sendTalkAudio(chunk));
    EXPECT_EQ(link.streams.size(), 1u);

    message(msg::UM_MIC_DATA, chunk.size(), reinterpret_cast<platform::LParam>(chunk.data()));
    EXPECT_EQ(media.micBytes, chunk.size());
}

TEST_F(ViewerSessionDiagnostics, DisconnectEndsTalking)
{
    login();
    ui.setButtonOn(button::Talk, true);
    click(button::Talk);
    message(msg::LINK_TALK_READY);
    packet(packet::TalkOpen, u32Payload(1));
    link.clearSent();
    click(button::Disconnect);
    // While talking, Disconnect sends Stop followed by the three talk-closing packets, and stops
    // the microphone and sound.
    EXPECT_EQ(link.types(), (std::vector<std::uint16_t>{packet::Stop, packet::TalkControl, packet::TalkEnd,
                                                        packet::TalkClosed}));
    EXPECT_EQ(media.micStops, 1);
    EXPECT_EQ(media.soundStops, 1);
    EXPECT_FALSE(ui.buttonOn(button::Talk));
    EXPECT_EQ(session->talkState(), TalkState::Idle);
}

// ---------------------------------------------------------------- hostile input

using ViewerSessionRobustness = SessionFixture;

TEST_F(ViewerSessionRobustness, AnyPayloadOfAnyLengthIsSafe)
{
    const std::uint16_t types[] = {1, 5, 8, 19, 20, 80, 81, 82, 83, 84, 85, 86, 87, 96, 97, 98, 99, 100, 101,
                                   134, 135, 138, 0, 0xFFFF};
    // A fixed-seed linear congruential generator, so every run feeds the same bytes.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    for (int round = 0; round < 3; ++round) {
        makeSession(Captions{});
        // Round 0 logs in with 255 channels to stretch the channel-count paths.
        login(static_cast<std::uint8_t>(round == 0 ? 255 : 16));
        ui.duringSearchDialog = nullptr;
        for (std::uint16_t type : types) {
            for (std::size_t length = 0; length <= 40; ++length) {
                std::vector<std::uint8_t> bytes(length);
                for (auto& b : bytes)
                    b = next();
                // Keep the session logged in so every handler runs.
                if (type == packet::Login)
                    continue;
                packet(type, bytes);
                bulk(type, bytes);
            }
        }
        // Link messages with their pointers missing.
        message(msg::LINK_PACKET, 0, 0);
        message(msg::LINK_PACKET_2, 0, 0);
        message(msg::LINK_STREAM_DATA, 0, 0);
        SocketMsgInfo info{1000, 0, packet::TimeZone, 0, 0};
        message(msg::LINK_PACKET_3, reinterpret_cast<platform::WParam>(&info), 0);
        StreamDataInfo empty{nullptr, 1000, 0};
        message(msg::LINK_STREAM_DATA, reinterpret_cast<platform::WParam>(&info),
                reinterpret_cast<platform::LParam>(&empty));
        message(msg::UM_MIC_DATA, 100, 0);
        window.pump();
        EXPECT_EQ(session->state(), SessionState::LoggedIn);
    }
    // Login replies of every short length fail cleanly.
    for (std::size_t length = 0; length < 32; ++length) {
        // Success replies cut to any length under 32 bytes must leave the session disconnected.
        makeSession(Captions{});
        auto reply = loginReply(1);
        reply.resize(length);
        loginWith(reply);
        EXPECT_EQ(session->state(), SessionState::Disconnected) << length;
    }
}

} // namespace
} // namespace viewer::test
