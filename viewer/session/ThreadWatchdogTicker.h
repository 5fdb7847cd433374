#pragma once

#include "viewer/session/WatchdogTicker.h"

#include <chrono>
#include <thread>

namespace viewer {

// The real ticker: a thread named "watchdog" that sleeps until the next tick
// is due on the steady clock (as `next` asks, at most kLongestWait; every
// `period` when nothing asks) and reports the whole milliseconds that really
// elapsed, so a late wake-up loses no time.
class ThreadWatchdogTicker final : public WatchdogTicker {
public:
    static constexpr std::chrono::milliseconds kDefaultPeriod{100};
    static constexpr std::chrono::milliseconds kLongestWait{5000};

    explicit ThreadWatchdogTicker(std::chrono::milliseconds period = kDefaultPeriod) : m_period(period) {}
    ~ThreadWatchdogTicker() override { stop(); }
    using WatchdogTicker::start;
    void start(Tick tick, NextTick next) override;
    void stop() override;
    bool running() const override { return m_thread.joinable(); }
    std::uint64_t nowMs() const override;

private:
    std::chrono::milliseconds m_period;
    std::jthread m_thread;  // window thread only
};

} // namespace viewer
