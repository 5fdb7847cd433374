#pragma once

#include "viewer/session/WatchdogTicker.h"

#include <thread>

namespace viewer {

// The real ticker: a thread that wakes at 1 ms deadlines computed from the
// steady clock and reports the whole milliseconds that really elapsed, so a
// late wake-up loses no time.
class ThreadWatchdogTicker final : public WatchdogTicker {
public:
    ~ThreadWatchdogTicker() override { stop(); }
    void start(Tick tick) override;
    void stop() override;
    bool running() const override { return m_thread.joinable(); }

private:
    std::jthread m_thread;  // window thread only
};

} // namespace viewer
