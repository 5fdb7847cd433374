#pragma once

#include "platform/Window.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A message window for tests and Qt-free programs: messages queue up until the
// window's thread (the one that created it) pumps them. Timers fire only when
// the test says so, which keeps timer-driven logic deterministic.
class TestWindow final : public Window {
public:
    TestWindow();
    ~TestWindow() override;

    bool post(Message message) override;
    using Window::post;
    LResult send(Message message, std::stop_token stop = {}) override;
    using Window::send;
    void startTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void killTimer(std::uint32_t id) override;
    bool isWindowThread() const override;

    // Handles every queued message (sent ones first); returns how many.
    std::size_t pump();
    // Pumps until `done` is true or the timeout passes; returns `done()`.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Pumps for the given time, handling messages as they come.
    void pumpFor(std::chrono::milliseconds duration);

    // Delivers WM_TIMER for an active timer; false when the timer is not running.
    bool fireTimer(std::uint32_t id);
    bool timerActive(std::uint32_t id) const;
    std::uint32_t timerPeriod(std::uint32_t id) const;

    // Closes the window: queued messages are dropped, blocked senders return 0.
    void close();
    // Makes the calling thread the window's thread.
    void adoptCurrentThread();

private:
    struct SentRequest;
    bool waitForWork(std::chrono::steady_clock::time_point until);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;                            // guarded by m_mutex
    std::deque<Message> m_posted;                              // guarded by m_mutex
    std::deque<std::shared_ptr<SentRequest>> m_sent;           // guarded by m_mutex
    std::map<std::uint32_t, std::uint32_t> m_timers;           // id -> period, guarded by m_mutex
    bool m_closed = false;                                     // guarded by m_mutex
    std::thread::id m_thread;
};

} // namespace platform
