#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace viewer {

// Coming back after a drop. When the link of a logged-in session drops (the
// recorder restarted, the network blinked) the session ends as always
// ("DISCONNECTED"); then this tries the connect command again by itself after
// 1 s, and after each failed try waits twice as long, up to 30 s, counting the
// seconds to the next try down on the status line. A login brings it back to
// rest; so does the operator (CONNECT, DISCONNECT) and a refused login, which
// is never tried again. The pauses are one-second window timers, so a test
// drives them with the window's timer messages. Window thread only.
class Reconnector {
public:
    static constexpr std::uint32_t kTimerId = 0x7E21;
    static constexpr std::uint32_t kTickMs = 1000;
    static constexpr std::uint32_t kFirstDelaySec = 1;
    static constexpr std::uint32_t kLongestDelaySec = 30;

    struct Actions {
        // Runs the connect command; false when no attempt could start.
        std::function<bool()> connect;
        // The seconds to the next try, or nullopt once no try is waiting.
        std::function<void(std::optional<std::uint32_t> secondsLeft)> countdown;
    };

    Reconnector(platform::Window& window, Actions actions);
    ~Reconnector();
    Reconnector(const Reconnector&) = delete;
    Reconnector& operator=(const Reconnector&) = delete;

    // The session ended by itself (link closed, connection failed, no answer).
    // `wasLoggedIn`: it had logged in, so this is a drop worth coming back from.
    void sessionLost(bool wasLoggedIn);
    // The silence watchdog reconnects by its own rule; if that try fails, the
    // tries go on from here.
    void watchdogReconnecting();
    // Logged in again: at rest, the next drop starts from 1 s.
    void loggedIn();
    // The operator connected or disconnected, or the recorder refused the
    // login: no further try, at once.
    void stop();

    // WM_TIMER; true when it was this one's.
    bool timer(std::uint32_t id);

    // Tries are being made (waiting or one under way).
    bool active() const { return m_active; }
    // Waiting for the next try.
    bool waiting() const { return m_secondsLeft.has_value(); }
    std::optional<std::uint32_t> secondsLeft() const { return m_secondsLeft; }
    // The pause after the next failure.
    std::uint32_t nextDelaySec() const { return m_nextDelaySec; }

private:
    void scheduleNext();
    void tryNow();
    void endWait();

    platform::Window& m_window;
    Actions m_actions;
    bool m_active = false;
    std::uint32_t m_nextDelaySec = kFirstDelaySec;
    std::optional<std::uint32_t> m_secondsLeft;
};

} // namespace viewer
