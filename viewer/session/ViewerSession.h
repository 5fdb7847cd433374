#pragma once

#include "common/DvrTime.h"
#include "platform/Window.h"
#include "viewer/session/Captions.h"
#include "viewer/session/EventListStore.h"
#include "viewer/session/FrameStatusBlock.h"
#include "viewer/session/MediaHost.h"
#include "viewer/session/NeighbourTable.h"
#include "viewer/session/Reconnector.h"
#include "viewer/session/StatusLine.h"
#include "viewer/session/SharedTimeManager.h"
#include "viewer/session/TimeManager.h"
#include "viewer/session/ViewerLink.h"
#include "viewer/session/ViewerMedia.h"
#include "viewer/session/ViewerUi.h"
#include "viewer/session/Watchdog.h"
#include "viewer/session/WatchdogTicker.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// SessionState: 0 connecting, 1 logged in, 2 disconnected (initial).
enum class SessionState : std::uint32_t { Connecting = 0, LoggedIn = 1, Disconnected = 2 };

// TalkState: the two-way audio exchange.
enum class TalkState : std::uint32_t { Idle = 0, Requested = 1, ChannelReady = 2, Talking = 3, Closing = 5 };

// RightsFlags bits of the login reply.
namespace rights {
inline constexpr std::uint32_t Search = 2;   // search, playback, menu modes
inline constexpr std::uint32_t Control = 4;  // live group and PTZ group
} // namespace rights

// Packet types the view sends and receives.
namespace packet {
inline constexpr std::uint16_t Login = 1;
inline constexpr std::uint16_t PlayFromTime = 5;
inline constexpr std::uint16_t TimeRange = 8;
inline constexpr std::uint16_t PtzAction = 19;
inline constexpr std::uint16_t List = 20;
inline constexpr std::uint16_t Key = 80;
inline constexpr std::uint16_t Identity = 81;
inline constexpr std::uint16_t TimeZoneAck = 82;
inline constexpr std::uint16_t StreamInfo = 83;
inline constexpr std::uint16_t Stop = 84;
inline constexpr std::uint16_t Version = 85;
inline constexpr std::uint16_t StreamSettingsRead = 86;
inline constexpr std::uint16_t StreamSettingsWrite = 87;
inline constexpr std::uint16_t TalkRequest = 96;
inline constexpr std::uint16_t TalkOpen = 97;
inline constexpr std::uint16_t TalkEnd = 98;
inline constexpr std::uint16_t TalkAudio = 99;
inline constexpr std::uint16_t TalkControl = 100;
inline constexpr std::uint16_t TalkClosed = 101;
inline constexpr std::uint16_t CameraTitles = 134;
inline constexpr std::uint16_t TimeZone = 135;
inline constexpr std::uint16_t TwoWayAudioSettings = 138;
} // namespace packet

// Key codes the view sends itself.
namespace keycode {
inline constexpr std::uint16_t PtzModeOff = 0x0033;
inline constexpr std::uint16_t PtzModeOn = 0x0102;
inline constexpr std::uint16_t PtzChannelBase = 0x0300;
inline constexpr std::uint16_t PlaybackStop = 0x0112;
} // namespace keycode

// Private messages of the view window (not part of the fixed numbers): a
// worker's status text reaches the window thread by a synchronous send.
inline constexpr std::uint32_t UM_SESSION_STATUS_TEXT = 0x7E01;
inline constexpr std::uint32_t UM_SESSION_DIAGNOSTIC = 0x7E02;
// Timer id of the one-second pause between a watchdog disconnect and the reconnect.
inline constexpr std::uint32_t kReconnectTimerId = 0x7E10;
// Timer id of the bounded wait, from "CONNECTION SUCCESS", for the recorder's
// version packet and login reply; when it ends the session gives up.
inline constexpr std::uint32_t kAnswerTimerId = 0x7E11;
inline constexpr std::uint32_t kAnswerWaitMs = 15000;

// What the session needs around it. All references must outlive the session.
struct ViewerSessionParts {
    platform::Window& window;     // the view window: link messages and the session's own messages
    ViewerUi& ui;
    ViewerLink& link;
    ViewerMedia& media;
    EventListStore& events;
    StatusLine& statusLine;
    Captions captions;
    WatchdogTicker& ticker;
    NeighbourTable& neighbours;
};

// The logic of ZAZClientView that is not drawing: connecting, login,
// keep-alive, disconnect, every packet sent and received, the view commands,
// PTZ, talk and the hidden diagnostics. It runs on the view's window thread:
// the view's window handler hands every message to handleMessage(). The
// MediaHost side is called by the media workers.
class ViewerSession final : public MediaHost {
public:
    explicit ViewerSession(ViewerSessionParts parts);
    ~ViewerSession() override;
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    // Handles a message of the view window; nullopt when it is not the session's
    // (drawing messages, for example), so the view handles it.
    std::optional<platform::LResult> handleMessage(const platform::Message& message);

    // View commands (also reachable as UM_BUTTON_CLICK 20000 + n).
    void runCommand(std::uint32_t id);
    // True when the link took the attempt (its outcome comes as message 1445).
    bool connectCommand();
    void disconnectCommand();
    // View window destruction: stop packet and disconnect when logged in, panels closed.
    void shutdown();

    // Hidden diagnostics: a click at (x, y) of the view; true when it hit the corner square.
    enum class MouseButton { Left, Right };
    bool cornerClick(MouseButton button, int x, int y);
    // A key press in key mode; true when consumed ("1", "2", "3").
    bool keyPressed(char key);

    // Requests of the panels and the search dialog (sent only while logged in).
    bool sendKey(std::uint16_t code);
    bool sendEventListRequest(int year, int month);
    bool sendRecordListRequest();
    bool sendPlayFromTime(const vordel::DvrTime& time);
    bool sendStreamSettingsRead();
    bool sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload);
    bool sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload);
    // Status list entries.
    void showStatus(std::string_view text);
    void addDiagnostic(std::string_view line);
    const Captions& captions() const { return m_parts.captions; }

    // MediaHost (media workers).
    void showStatusText(std::string_view text, std::stop_token stop) override;
    void addDiagnosticLine(std::string_view line, std::stop_token stop) override;
    void applyFrameStatus(const FrameStatusBlock& status, std::stop_token stop) override;
    bool displayEnabled() const override { return m_displayEnabled.load(); }
    std::uint8_t deinterlaceOff() const override { return m_deinterlaceOff.load(); }
    DisplayDateTime toDisplayTime(const vordel::DvrTime& recorderTime) const override;
    bool sendTalkAudio(std::span<const std::uint8_t> bytes) override;

    // State the panels and tests read.
    SessionState state() const { return m_state.load(); }
    TalkState talkState() const { return m_talkState.load(); }
    std::uint32_t playState() const { return m_playState.load(); }
    bool ptzMode() const { return m_ptzMode.load(); }
    std::uint32_t rightsFlags() const { return m_rights.load(); }
    std::uint32_t channelCount() const { return m_channelCount.load(); }
    std::uint32_t clientId() const { return m_clientId; }
    std::uint8_t recorderType() const { return m_recorderType; }
    std::uint32_t recorderVersion() const { return m_recorderVersion; }
    const std::array<std::uint8_t, 32>& loginReply() const { return m_loginReply; }
    int lastMode() const { return m_lastMode.load(); }
    bool anyChannelFlag() const { return m_anyChannel.load(); }
    bool keyLockOn() const { return m_keyLock.load() != 0; }
    FrameStatusBlock latestStatus() const;
    bool searchRequested() const { return m_searchRequested; }
    bool keyMode() const { return m_keyMode; }
    bool statisticsOn() const { return m_statistics; }
    void setDisplayEnabled(bool enabled) { m_displayEnabled.store(enabled); }
    std::optional<vordel::DvrTime> recordedFirst() const { return m_rangeFirst; }
    std::optional<vordel::DvrTime> recordedLast() const { return m_rangeLast; }
    TimeManager timeRules() const { return m_time.snapshot(); }
    Watchdog& watchdog() { return m_watchdog; }
    // Coming back after a drop: the tries and the countdown to the next one.
    const Reconnector& reconnector() const { return m_reconnector; }

private:
    // Link messages.
    void onConnectResult(bool connected);
    void onLinkClosed();
    void onPacket(const platform::Message& message);
    void onBulk(const platform::Message& message);
    void onTalkReady();
    void onTalkClosed();

    // Received packets.
    void onVersion(std::span<const std::uint8_t> payload);
    void onLoginReply(std::span<const std::uint8_t> payload);
    void enterLoggedIn(std::span<const std::uint8_t> reply);
    void onIdentityReply(std::span<const std::uint8_t> payload);
    void onTimeRange(std::span<const std::uint8_t> payload);
    void onListHeader(std::span<const std::uint8_t> payload);
    void onStreamInfo(std::span<const std::uint8_t> payload);
    void onStreamSettings(std::span<const std::uint8_t> payload);
    void onTalkOpenReply(std::span<const std::uint8_t> payload);
    void onTalkEnd();
    void onTalkControl(std::span<const std::uint8_t> payload);
    void onAudioHeader(std::span<const std::uint8_t> payload);
    void onTimeZone(std::span<const std::uint8_t> payload);
    void onTwoWayAudioSettings(std::span<const std::uint8_t> payload);

    // Bulk data.
    void onVideoFrame(std::span<const std::uint8_t> data);
    void onCameraTitles(std::span<const std::uint8_t> data);
    void onListData(std::span<const std::uint8_t> data);
    // Statistics diagnostics: one received frame of `bytes`; a line each new second.
    void countForStatistics(std::size_t bytes);
    void sendPendingPtz();

    // Commands.
    void keyPanelCommand();
    void setupCommand();
    void changePtzChannel(int step);
    void talkCommand();
    void endTalking();
    void searchCommand();
    void ptzModeCommand();
    void onPlayState(std::uint32_t value);
    void onReconnect();
    // The operator's own connect and disconnect: no further try by the reconnector.
    void operatorConnect();
    void operatorDisconnect();
    // The reconnector's countdown on the status list's passing line.
    void showCountdown(std::optional<std::uint32_t> secondsLeft);
    void onAnswerTimeout();
    void stopAnswerWait();

    // Session routines.
    void disconnectRoutine();
    void enterConnectedButtons();
    void enterDisconnectedButtons();
    void setRightsGroups(bool enabled);
    void applyLoginRights();
    void showWaiting();

    // Frame status (display worker).
    void applyPlaybackStatus(const FrameStatusBlock& status, std::stop_token stop);
    void applyModeChange(std::uint8_t mode, std::stop_token stop);
    void applyKeyLock(std::uint8_t keyLock, std::stop_token stop);

    // Sending: only while logged in (the login packet excepted).
    bool send(std::uint16_t type, std::span<const std::uint8_t> payload = {});
    bool sendAlways(std::uint16_t type, std::span<const std::uint8_t> payload);
    bool sendU32(std::uint16_t type, std::uint32_t value);
    void postToSearchDialog(std::uint32_t id, platform::WParam wParam, platform::LParam lParam,
                            std::shared_ptr<void> payload = {});
    bool loggedIn() const { return m_state.load() == SessionState::LoggedIn; }
    void setState(SessionState state);

    ViewerSessionParts m_parts;
    SharedTimeManager m_time;
    Watchdog m_watchdog;
    Reconnector m_reconnector;

    std::mutex m_sendMutex;  // one packet (and its bulk bytes) at a time on the link

    // Written on the window thread, read by the workers.
    std::atomic<SessionState> m_state{SessionState::Disconnected};
    std::atomic<TalkState> m_talkState{TalkState::Idle};
    std::atomic<std::uint32_t> m_rights{0};
    std::atomic<std::uint32_t> m_channelCount{16};
    std::atomic<std::uint8_t> m_deinterlaceOff{0};
    // Written by the window thread and the display worker.
    std::atomic<bool> m_displayEnabled{true};
    std::atomic<bool> m_ptzMode{false};
    std::atomic<std::uint32_t> m_playState{0};
    std::atomic<int> m_lastMode{-1};
    std::atomic<bool> m_anyChannel{false};
    std::atomic<std::uint8_t> m_keyLock{0};
    std::atomic<int> m_lastPlaybackByte{-1};  // -1: nothing shown yet

    mutable std::mutex m_statusMutex;
    FrameStatusBlock m_latestStatus;  // guarded by m_statusMutex

    // Window thread only.
    std::uint32_t m_recorderVersion = 0;
    std::array<std::uint8_t, 32> m_loginReply{};
    std::uint8_t m_recorderType = 0;
    std::uint32_t m_clientId = 0;
    std::uint32_t m_pendingPtz = 0;        // button id, kPtzStop, or 0
    int m_lastPtzChannelSent = 0;
    bool m_searchRequested = false;
    bool m_searchDialogOpen = false;
    std::optional<vordel::DvrTime> m_rangeFirst;
    std::optional<vordel::DvrTime> m_rangeLast;
    StreamInfo m_streamInfo;
    std::uint32_t m_audioTimestamp = 0;
    // Event and record lists.
    struct ListHeader {
        std::uint32_t count = 0;
        std::uint32_t mode = 0;
        std::uint32_t total = 0;
    };
    std::optional<ListHeader> m_listHeader;
    bool m_listInProgress = false;
    int m_requestYear = 0;
    int m_requestMonth = 0;
    std::shared_ptr<std::vector<std::uint8_t>> m_recordList;
    // Hidden diagnostics.
    bool m_keyMode = false;
    bool m_statistics = false;
    std::uint32_t m_statFrames = 0;
    std::uint64_t m_statBytes = 0;
    std::uint32_t m_statSecond = 0;
    bool m_reconnectPending = false;
    bool m_answerPending = false;  // kAnswerTimerId runs
};

} // namespace viewer
