/*
 * Drives ViewerSession end to end against an in-process dvrsim::Simulator on loopback. Each test
 * sets options, then start() launches the simulator and builds a link: the library's, or a
 * time-scaled LinkSession. start() wraps that link in RecordingLink and routes the test window's
 * messages into the session. Tests issue button commands and pump the window until the status
 * line, the fakes or the simulator's statistics show the expected outcome. ManualTicker and
 * fireTimer drive the watchdog and the reconnect and answer timers without real waiting.
 */
#include "tests/viewer/session/SessionFakes.h"

#include "common/Messages.h"
#include "dvrsim/Simulator.h"
#include "LinkSession.h"
#include "platform/TestWindow.h"
#include "viewer/session/NsmgViewerLink.h"
#include "viewer/session/ViewerSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace viewer::test {
namespace {

namespace msg = vordel::msg;
// Upper bound for every pumpUntil. A condition still unmet after 15 s returns false and fails the
// assertion around it.
constexpr auto kWait = std::chrono::seconds(15);

// Forwards to the real link and records what the session sent, in order.
class RecordingLink : public ViewerLink {
public:
    // Holds only a reference, so the inner link must outlive this wrapper. The fixture's
    // destructor resets recording before link.
    explicit RecordingLink(ViewerLink& inner) : m_inner(inner) {}

    bool connect(const _tagConnectSocketInfo& info) override { return m_inner.connect(info); }
    bool sendInitPacket() override { return m_inner.sendInitPacket(); }
    // The packet is recorded before it is forwarded, so it appears in sent() whatever the inner
    // send returns. The mutex keeps sent() and clear() consistent with concurrent appends.
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_sent.push_back({type, {payload.begin(), payload.end()}});
        }
        return m_inner.sendPacket(type, payload);
    }
    // Bulk streams are forwarded without being recorded, so they never appear in sent().
    bool sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes) override
    {
        return m_inner.sendStream(type, bytes);
    }
    void disconnect() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_sent.push_back({0, {}});  // type 0 marks the disconnect
        }
        m_inner.disconnect();
    }

    // Returns a copy taken under the lock, so callers can inspect it while the session keeps
    // sending.
    std::vector<SentPacket> sent() const
    {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_sent.clear();
    }

private:
    ViewerLink& m_inner;
    mutable std::mutex m_mutex;
    std::vector<SentPacket> m_sent;
};

// The link session itself with every time of the library's defaults divided
// by `scale`: a test that runs the watchdog `scale` times faster than real
// time keeps the two in the proportion the viewer really has.
class ScaledLink : public ViewerLink {
public:
    // The session is built on the test window with options shortened by scale, keeping the
    // library's other defaults.
    ScaledLink(platform::Window& window, int scale) : m_session(&window, scaled(scale)) {}

    bool connect(const _tagConnectSocketInfo& info) override { return m_session.connect(info); }
    bool sendInitPacket() override { return m_session.sendInit(); }
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override
    {
        return m_session.sendPacket(type, payload);
    }
    bool sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes) override
    {
        return m_session.sendBulk(type, bytes);
    }
    void disconnect() override { m_session.disconnect(); }

private:
    // Divides the keep-alive, silence, stall and menu-acknowledgement times by scale; with scale
    // 2, a 10 s value becomes 5 s. Scale must be at least 1; start() builds a ScaledLink only when
    // linkTimeScale is above 1.
    static vordel::link::LinkOptions scaled(int scale)
    {
        vordel::link::LinkOptions options;
        options.keepAliveInterval /= scale;
        options.silenceTimeout /= scale;
        options.stallTimeout /= scale;
        options.menuAckTimeout /= scale;
        return options;
    }

    vordel::link::LinkSession m_session;
};

class ViewerSessionE2e : public ::testing::Test {
protected:
    // Port 0 lets the simulator take any free port, which start() reads back through sim->port().
    // The 8 channels and 10 frames per second are what the login test expects as "8 CH DVR" and as
    // each frame's rate.
    ViewerSessionE2e()
    {
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        options.video = dvrsim::Simulator::videoAvailable();
        options.frameRate = 10;
        options.channels = 8;
    }

    // Teardown runs in dependency order. The session is shut down and destroyed first because it
    // refers to *recording, and recording refers to *link. The simulator stops last, once nothing
    // uses its port.
    ~ViewerSessionE2e() override
    {
        if (session)
            session->shutdown();
        session.reset();
        recording.reset();
        link.reset();
        if (sim)
            sim->stop();
    }

    // Reads options and linkTimeScale, so tests must set both before calling. An ASSERT failure
    // here returns from start() only, not from the test.
    void start(const std::string& user = "admin", const std::string& password = "1234")
    {
        sim = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
        if (linkTimeScale > 1) {
            link = std::make_unique<ScaledLink>(window, linkTimeScale);
        } else {
            auto library = std::make_unique<NsmgViewerLink>(window);
            ASSERT_TRUE(library->valid());
            link = std::move(library);
        }
        recording = std::make_unique<RecordingLink>(*link);
        ui.fields = {{ViewField::Address, u"127.0.0.1"},
                     {ViewField::Port, std::u16string(u"") + toU16(std::to_string(sim->port()))},
                     {ViewField::User, toU16(user)},
                     {ViewField::Password, toU16(password)}};
        session = std::make_unique<ViewerSession>(
            ViewerSessionParts{window, ui, *recording, media, events, statusLine, Captions{}, ticker, neighbours});
        // Installed last, once session exists; each window message goes to the session, and an
        // unhandled one answers 0.
        window.setHandler([this](const platform::Message& m) { return session->handleMessage(m).value_or(0); });
    }

    static std::u16string toU16(const std::string& text) { return {text.begin(), text.end()}; }

    bool pumpUntil(const std::function<bool()>& done) { return window.pumpUntil(done, kWait); }

    bool hasStatus(const std::string& text) const
    {
        const auto items = statusLine.items();
        return std::find(items.begin(), items.end(), text) != items.end();
    }
    int statusCount(const std::string& text) const
    {
        const auto items = statusLine.items();
        return static_cast<int>(std::count(items.begin(), items.end(), text));
    }

    // Waits until the session itself reports LoggedIn; on timeout, the latest status text explains
    // the failure.
    void connectAndLogin()
    {
        session->runCommand(button::Connect);
        ASSERT_TRUE(pumpUntil([&] { return session->state() == SessionState::LoggedIn; })) << statusLine.last();
    }

    // A packet type the simulator never received counts as 0, not as an error.
    std::uint64_t simReceived(std::uint16_t type) const
    {
        const auto stats = sim->stats();
        const auto it = stats.packetsByType.find(type);
        return it == stats.packetsByType.end() ? 0 : it->second;
    }

    dvrsim::SimulatorOptions options;
    std::unique_ptr<dvrsim::Simulator> sim;
    platform::TestWindow window;
    Journal journal;
    FakeUi ui{journal};
    FakeMedia media{journal};
    FakeEventStore events;
    StatusLine statusLine;
    ManualTicker ticker;
    FakeNeighbours neighbours;
    NsmgLinkLibrary library;
    int linkTimeScale = 1;  // above 1: a ScaledLink instead of the library's session
    std::unique_ptr<ViewerLink> link;
    std::unique_ptr<RecordingLink> recording;
    std::unique_ptr<ViewerSession> session;
};

// A recorder zone of -300 minutes must reach both the event store and the session unchanged.
TEST_F(ViewerSessionE2e, LoginTimeZoneTitlesVideoAndSearchRange)
{
    options.zoneMinutes = -300;
    start();
    connectAndLogin();
    EXPECT_TRUE(hasStatus("CONNECTION SUCCESS"));
    EXPECT_TRUE(hasStatus("8 CH DVR"));
    EXPECT_TRUE(hasStatus("LOGIN SUCCESS"));
    EXPECT_EQ(session->channelCount(), 8u);
    EXPECT_EQ(session->rightsFlags(), 6u);

    // Identity -> recorder answers 81 with 1 -> time-zone request -> zone -> acknowledgement.
    ASSERT_TRUE(pumpUntil([&] { return !events.timeRules.empty() && simReceived(packet::TimeZoneAck) == 1; }));
    EXPECT_EQ(events.timeRules.back().zoneOffset(), -300);
    EXPECT_EQ(session->timeRules().zoneOffset(), -300);
    EXPECT_EQ(simReceived(packet::TimeZone), 1u);
    // One title per channel: eight, matching options.channels.
    ASSERT_TRUE(pumpUntil([&] { return media.titles.size() == 8; }));

    if (options.video) {
        ASSERT_TRUE(pumpUntil([&] { return media.frameCount() >= 5; }));
        bool sawKeyFrame = false;
        for (const auto& [frame, info] : media.framesCopy()) {
            // Each frame must be longer than the status block plus four bytes, and its status
            // block must decode with a year of at least 2000.
            ASSERT_GT(frame.size(), FrameStatusBlock::kSize + 4);
            const auto status = FrameStatusBlock::decode(frame);
            ASSERT_TRUE(status.has_value());
            EXPECT_GE(status->clock.year, 2000);
            EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 84, frame.begin() + 88),
                      (std::vector<std::uint8_t>{0, 0, 0, 1}));
            EXPECT_EQ(info.frameRate, 10);
            sawKeyFrame = sawKeyFrame || info.keyFrame;
        }
        EXPECT_TRUE(sawKeyFrame);
    }

    // SEARCH opens the search dialog once with a recorded range whose start year is set; the
    // session then reports no pending search request.
    session->runCommand(button::Search);
    ASSERT_TRUE(pumpUntil([&] { return ui.searchDialogRuns == 1; }));
    EXPECT_NE(ui.searchRange->first.year, 0);
    EXPECT_FALSE(session->searchRequested());
}

// Pairs a refusal code the simulator answers at login with the status text expected just before
// "DISCONNECTED".
struct RefusalCase {
    std::uint32_t code;
    const char* text;
};

// Makes gtest print a case as its code alone.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.code; }

class ViewerSessionE2eRefusal : public ViewerSessionE2e, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ViewerSessionE2eRefusal, RefusedLoginShowsCodeTextAndDisconnects)
{
    options.refuseLoginCode = GetParam().code;
    start();
    session->runCommand(button::Connect);
    ASSERT_TRUE(pumpUntil([&] { return hasStatus("DISCONNECTED"); })) << statusLine.last();
    const auto items = statusLine.items();
    ASSERT_GE(items.size(), 2u);
    // The entry before the last one holds the refusal text.
    EXPECT_EQ(items[items.size() - 2], GetParam().text);
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_FALSE(media.workersRunning);
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().connectionsClosed == 1; }));
    // The simulator counts logins with codes above 7 under slot 7; codes 0 and 7 use their own
    // slots.
    EXPECT_EQ(sim->stats().loginsByCode[std::min<std::uint32_t>(GetParam().code, 7)], 1u);
}

// Names each case after its code, e.g. Code4. Codes 0 and 7 both expect "LOGIN FAILURE".
INSTANTIATE_TEST_SUITE_P(ViewerSessionE2eCodes, ViewerSessionE2eRefusal, ::testing::Values(
    RefusalCase{2, "INCORRECT USER PASSWORD"}, RefusalCase{3, "UNKNOWN ERROR"},
    RefusalCase{4, "CONNECTION DENIED DUE TO FULL OF USERS"}, RefusalCase{5, "CONNECTION REJECTED"},
    RefusalCase{6, "REJECTED BY ADMIN"}, RefusalCase{7, "LOGIN FAILURE"}, RefusalCase{0, "LOGIN FAILURE"}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// Here the simulator refuses on its own password check rather than a forced code, and the text
// matches code 2's.
TEST_F(ViewerSessionE2e, WrongPasswordIsRefusedByTheRecorder)
{
    start("admin", "4321");
    session->runCommand(button::Connect);
    ASSERT_TRUE(pumpUntil([&] { return hasStatus("DISCONNECTED"); }));
    EXPECT_TRUE(hasStatus("INCORRECT USER PASSWORD"));
}

// UM_PLAY_STATE with 1 puts the session in playback, and PTZ mode is turned on. Both key packets
// must reach the simulator before the recording is cleared, so only what disconnect sends is
// compared.
TEST_F(ViewerSessionE2e, DisconnectSendsPlaybackStopAndPtzOffAfterStopPacket)
{
    start();
    connectAndLogin();
    session->handleMessage(platform::Message{msg::UM_PLAY_STATE, 1, 0, {}});
    session->runCommand(button::PtzMode);
    ASSERT_TRUE(session->ptzMode());
    ASSERT_TRUE(pumpUntil([&] { return simReceived(packet::Key) == 2; }));  // 0x0102, 0x0301
    recording->clear();

    session->runCommand(button::Disconnect);
    // Disconnect sends synchronously: by the time runCommand returns, the stop packet with four
    // zero bytes, playback stop, PTZ off and the close are recorded in that order.
    const auto sent = recording->sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].type, packet::Stop);
    EXPECT_EQ(sent[0].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(sent[1].type, packet::Key);
    EXPECT_EQ(sent[1].keyCode(), keycode::PlaybackStop);
    EXPECT_EQ(sent[2].type, packet::Key);
    EXPECT_EQ(sent[2].keyCode(), keycode::PtzModeOff);
    EXPECT_EQ(sent[3].type, 0);  // then the link is closed
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().connectionsClosed == 1; }));
}

TEST_F(ViewerSessionE2e, DisconnectWhileLoggedInSendsStopPacket)
{
    start();
    connectAndLogin();
    // Waiting for the time-zone acknowledgement lets the login exchange finish, so no late login
    // packet lands in the cleared recording.
    ASSERT_TRUE(pumpUntil([&] { return simReceived(packet::TimeZoneAck) == 1; }));
    recording->clear();
    session->runCommand(button::Disconnect);
    const auto sent = recording->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, packet::Stop);
    EXPECT_EQ(sent[1].type, 0);
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().connectionsClosed == 1; }));
}

TEST_F(ViewerSessionE2e, DroppedLinkShowsDisconnected)
{
    // The simulator drops the link 1.5 s after connecting.
    options.dropAfter = std::chrono::milliseconds(1500);
    start();
    connectAndLogin();
    ASSERT_TRUE(pumpUntil([&] { return session->state() == SessionState::Disconnected; }));
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    // After the drop, Connect is enabled again, Disconnect is disabled and the ticker no longer
    // runs.
    EXPECT_TRUE(ui.enabled(button::Connect));
    EXPECT_FALSE(ui.enabled(button::Disconnect));
    EXPECT_FALSE(ticker.running());
}

TEST_F(ViewerSessionE2e, SilentRecorderTriggersExactlyOneReconnect)
{
    if (!options.video)
        GTEST_SKIP() << "needs the simulator's video to tell a live recorder from a silent one";
    options.silentAfter = std::chrono::milliseconds(2000);
    start();
    connectAndLogin();
    ASSERT_TRUE(pumpUntil([&] { return media.frameCount() >= 1; }));

    // The watchdog's clock advances 200 ms per step while real packets are
    // handled between steps; frames keep it quiet until the recorder goes silent.
    int steps = 0;
    // Up to 1000 steps of 200 ms give at most 200 s of watchdog time. The loop ends at the first
    // RECONNECTED.
    while (statusCount("RECONNECTED") == 0 && steps++ < 1000) {
        ticker.advance(200);
        window.pumpFor(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(statusCount("RECONNECTED"), 1);
    // More than 100 steps means over 20 s of watchdog time before the reconnect.
    EXPECT_GT(steps, 100);  // at least 20 s of watchdog time after the last packet
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    ASSERT_FALSE(recording->sent().empty());
    EXPECT_EQ(session->state(), SessionState::Disconnected);

    // More silence while waiting to reconnect adds nothing.
    ticker.advance(30000);
    window.pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(statusCount("RECONNECTED"), 1);

    // The pause ends: the session connects again with the same fields and logs in.
    ASSERT_TRUE(window.fireTimer(kReconnectTimerId));
    ASSERT_TRUE(pumpUntil([&] { return session->state() == SessionState::LoggedIn; }));
    EXPECT_EQ(sim->stats().connectionsAccepted, 2u);
    EXPECT_EQ(statusCount("RECONNECTED"), 1);
}

TEST_F(ViewerSessionE2e, SilentRecorderMeetsTheWatchdogBeforeTheLinkGivesUp)
{
    if (!options.video)
        GTEST_SKIP() << "needs the simulator's video to tell a live recorder from a silent one";
    // The link's times and the watchdog run on one clock, kScale times real time.
    constexpr int kScale = 2;  // a 5 s margin between the two rules in real time
    linkTimeScale = kScale;
    // With kScale 2, 20 ms of real pumping advances the ticker 40 ms, so the watchdog and the
    // halved link times share one clock.
    options.silentAfter = std::chrono::milliseconds(1500);
    start();
    connectAndLogin();
    ASSERT_TRUE(pumpUntil([&] { return media.frameCount() >= 1; }));

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto giveUp = last + std::chrono::seconds(30);
    // Stops at the first RECONNECTED, when the session leaves LoggedIn, or after 30 s of real
    // time.
    while (statusCount("RECONNECTED") == 0 && session->state() == SessionState::LoggedIn && Clock::now() < giveUp) {
        window.pumpFor(std::chrono::milliseconds(20));
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        last += elapsed;
        ticker.advance(static_cast<std::uint32_t>(elapsed.count() * kScale));
    }
    // One more pump delivers any status posted during the last step.
    window.pump();
    // The operator sees the viewer's rule: a reconnect, not a plain "DISCONNECTED".
    ASSERT_EQ(statusCount("RECONNECTED"), 1) << "last status: " << statusLine.last();
    // The reconnect timer must be armed, proving the watchdog's path ran rather than the link's
    // own timeout.
    EXPECT_TRUE(window.timerActive(kReconnectTimerId));
    ASSERT_TRUE(window.fireTimer(kReconnectTimerId));
    ASSERT_TRUE(pumpUntil([&] { return session->state() == SessionState::LoggedIn; })) << statusLine.last();
    EXPECT_EQ(sim->stats().connectionsAccepted, 2u);
}

// A listening socket nobody accepts from: the kernel completes the connection,
// but no recorder ever answers on it.
class MuteListener {
public:
    // Binds to loopback on port 0 and reads the assigned port back with getsockname. Any failing
    // step leaves port() at 0, which the test checks.
    MuteListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_fd, 4) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~MuteListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MuteListener(const MuteListener&) = delete;
    MuteListener& operator=(const MuteListener&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

TEST_F(ViewerSessionE2e, RecorderThatNeverAnswersIsGivenUpOn)
{
    MuteListener mute;
    ASSERT_NE(mute.port(), 0);
    start();
    // The simulator still runs, but the port field now points at the mute listener, so the connect
    // reaches a socket that never answers.
    ui.fields[ViewField::Port] = toU16(std::to_string(mute.port()));
    session->runCommand(button::Connect);
    ASSERT_TRUE(pumpUntil([&] { return hasStatus("CONNECTION SUCCESS"); })) << statusLine.last();
    // 200 ms more of pumping must add nothing: only the answer timer ends the wait.
    window.pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(statusLine.last(), "CONNECTION SUCCESS");

    // Firing the answer timer gives up on the recorder: "NO RESPONSE FROM DVR", then
    // "DISCONNECTED".
    ASSERT_TRUE(window.fireTimer(kAnswerTimerId));
    const auto items = statusLine.items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "NO RESPONSE FROM DVR");
    EXPECT_EQ(items.back(), "DISCONNECTED");
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_TRUE(ui.enabled(button::Connect));
}

TEST_F(ViewerSessionE2e, LiveRecorderKeepsTheSession)
{
    if (!options.video)
        GTEST_SKIP() << "needs the simulator's video";
    start();
    connectAndLogin();
    // 30 s of watchdog time, each 500 ms step followed by a real frame.
    for (int i = 0; i < 60; ++i) {
        ticker.advance(500);
        const std::size_t frames = media.frameCount();
        ASSERT_TRUE(pumpUntil([&] { return media.frameCount() > frames; }));
    }
    EXPECT_EQ(statusCount("RECONNECTED"), 0);
    EXPECT_EQ(session->state(), SessionState::LoggedIn);
}

} // namespace
} // namespace viewer::test
