#pragma once

#include "viewer/session/WatchdogTicker.h"

#include <chrono>
#include <thread>

namespace viewer {

// The real ticker: a thread named "watchdog" that wakes at deadlines `period`
// apart on the steady clock and reports the whole milliseconds that really
// elapsed, so a late wake-up loses no time. The period only bounds how late
// the watchdog notices silence; the silence itself is measured on the clock.
class ThreadWatchdogTicker final : public WatchdogTicker {
public:
    static constexpr std::chrono::milliseconds kDefaultPeriod{100};

    explicit ThreadWatchdogTicker(std::chrono::milliseconds period = kDefaultPeriod) : m_period(period) {}
    ~ThreadWatchdogTicker() override { stop(); }
    void start(Tick tick) override;
    void stop() override;
    bool running() const override { return m_thread.joinable(); }
    std::uint64_t nowMs() const override;

private:
    std::chrono::milliseconds m_period;
    std::jthread m_thread;  // window thread only
};

} // namespace viewer
