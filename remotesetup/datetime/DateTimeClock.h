#pragma once

#include "remotesetup/datetime/ClockPacer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vordel::remotesetup {

// The date/time page's clock thread: a named thread, its stop flag and its
// wake-up event. Stopping is cooperative: stop() sets the flag, signals the
// event and joins, so a thread waiting on the event ends at once.
class DateTimeClock {
public:
    static constexpr const char* kThreadName = "TIME clock";

    // `pacer` outlives the clock.
    explicit DateTimeClock(ClockPacer& pacer) : m_pacer(pacer) {}
    ~DateTimeClock() { stop(); }
    DateTimeClock(const DateTimeClock&) = delete;
    DateTimeClock& operator=(const DateTimeClock&) = delete;

    // Stops a running thread, clears the stop flag and runs `body` on a new thread.
    void start(std::function<void()> body);
    // Sets the stop flag, signals the event and joins. Not from the clock thread.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // For the body: waits up to `timeout` on the event; true when the thread
    // must end (the event was signalled or the stop flag is set).
    bool waitForStop(std::chrono::milliseconds timeout);

private:
    ClockPacer& m_pacer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace vordel::remotesetup
