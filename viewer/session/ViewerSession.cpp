// The session's construction, its message dispatch and the status list.
#include "viewer/session/ViewerSession.h"

#include "common/Messages.h"
#include "viewer/session/ViewerSessionTables.h"

namespace viewer {
namespace {

namespace msg = vordel::msg;
using detail::findPtzButton;
using detail::kPtzStop;

constexpr std::size_t kDiagnosticLimit = 999;  // a 1000-character buffer with its terminator

} // namespace

// The watchdog reaches the session only through UM_RECONNECT posted to the window and reads time
// from the ticker's clock. The reconnector's actions run connectCommand and showCountdown.
ViewerSession::ViewerSession(ViewerSessionParts parts)
    : m_parts(std::move(parts))
    , m_watchdog([window = &m_parts.window] { window->post(msg::UM_RECONNECT); },
                 [ticker = &m_parts.ticker] { return ticker->nowMs(); })
    , m_reconnector(m_parts.window, Reconnector::Actions{[this] { return connectCommand(); },
                                                         [this](std::optional<std::uint32_t> left) { showCountdown(left); }})
{
}

ViewerSession::~ViewerSession()
{
    // Stopping the ticker joins its thread before the session's timers are killed.
    m_parts.ticker.stop();
    if (m_reconnectPending)
        m_parts.window.killTimer(kReconnectTimerId);
    stopAnswerWait();
}

// Returns 0 for a message the session handled, and nullopt to leave it to the window's default
// handling.
std::optional<platform::LResult> ViewerSession::handleMessage(const platform::Message& message)
{
    // Every link packet id goes to onPacket before the individual message ids are matched.
    if (msg::isLinkPacket(message.id)) {
        onPacket(message);
        return 0;
    }
    switch (message.id) {
    case msg::LINK_STREAM_DATA:
        onBulk(message);
        return 0;
    case msg::LINK_CONNECT_RESULT:
        onConnectResult(message.wParam != 0);
        return 0;
    case msg::LINK_CLOSED:
        onLinkClosed();
        return 0;
    case msg::LINK_TALK_READY:
        onTalkReady();
        return 0;
    case msg::LINK_TALK_CLOSED:
        onTalkClosed();
        return 0;
    case msg::LINK_MENU_INVALID_3:
        return 0;
    case msg::UM_BUTTON_CLICK:
        runCommand(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::UM_BUTTON_DOWN:
    case msg::UM_BUTTON_UP:
        // Only PTZ buttons are latched here; other buttons are left unhandled. Down stores the
        // button and up stores kPtzStop, so each event overwrites the previous one.
        if (findPtzButton(static_cast<std::uint32_t>(message.wParam)) == nullptr)
            return std::nullopt;
        m_pendingPtz = message.id == msg::UM_BUTTON_DOWN ? static_cast<std::uint32_t>(message.wParam) : kPtzStop;
        return 0;
    case msg::UM_RECONNECT:
        onReconnect();
        return 0;
    case msg::UM_MIC_DATA:
        // wParam is the byte count and lParam the buffer; a zero in either drops the message.
        if (message.lParam != 0 && message.wParam != 0)
            m_parts.media.microphoneDataIn(
                {reinterpret_cast<const std::uint8_t*>(message.lParam), static_cast<std::size_t>(message.wParam)});
        return 0;
    case msg::UM_PLAY_STATE:
        onPlayState(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::WM_TIMER:
        // The reconnector sees each timer first, then the answer timer, then the one-shot
        // reconnect timer.
        if (m_reconnector.timer(static_cast<std::uint32_t>(message.wParam)))
            return 0;
        if (message.wParam == kAnswerTimerId) {
            onAnswerTimeout();
            return 0;
        }
        if (message.wParam != kReconnectTimerId)
            return std::nullopt;
        // Killed before the connect so the timer fires only once; clearing the flag keeps the
        // destructor from killing it again.
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
        connectCommand();
        return 0;
    case UM_SESSION_STATUS_TEXT:
        // lParam points at the string the message itself owns (see showStatusText).
        if (message.lParam != 0)
            showStatus(*reinterpret_cast<const std::string*>(message.lParam));
        return 0;
    case UM_SESSION_DIAGNOSTIC:
        if (message.lParam != 0)
            addDiagnostic(*reinterpret_cast<const std::string*>(message.lParam));
        return 0;
    default:
        return std::nullopt;
    }
}

void ViewerSession::setState(SessionState state)
{
    m_state.store(state);
    // The silence watchdog is armed only while logged in.
    m_watchdog.setArmed(state == SessionState::LoggedIn);
}

void ViewerSession::showStatus(std::string_view text)
{
    // The text passes through the captions lookup for the VIEW section before it is appended.
    m_parts.statusLine.append(m_parts.captions.lookup("VIEW", text));
}

void ViewerSession::addDiagnostic(std::string_view line)
{
    // Longer lines are cut to their first 999 characters.
    m_parts.statusLine.append(std::string(line.substr(0, kDiagnosticLimit)));
}

void ViewerSession::showStatusText(std::string_view text, std::stop_token stop)
{
    // On the window thread the text is appended at once; other threads hand it over by message.
    if (m_parts.window.isWindowThread()) {
        showStatus(text);
        return;
    }
    // The message owns its text: a sender stopped while waiting leaves it queued.
    auto copy = std::make_shared<std::string>(text);
    const auto pointer = reinterpret_cast<platform::LParam>(copy.get());
    m_parts.window.send(platform::Message{UM_SESSION_STATUS_TEXT, 0, pointer, std::move(copy)}, stop);
}

void ViewerSession::addDiagnosticLine(std::string_view line, std::stop_token stop)
{
    if (m_parts.window.isWindowThread()) {
        addDiagnostic(line);
        return;
    }
    // Same hand-over as showStatusText: the shared copy travels inside the message, so it outlives
    // this call even when stop ends the wait.
    auto copy = std::make_shared<std::string>(line);
    const auto pointer = reinterpret_cast<platform::LParam>(copy.get());
    m_parts.window.send(platform::Message{UM_SESSION_DIAGNOSTIC, 0, pointer, std::move(copy)}, stop);
}

} // namespace viewer
