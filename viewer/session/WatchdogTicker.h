#pragma once

#include <cstdint>
#include <functional>

namespace viewer {

// Drives a Watchdog: calls `tick` with the milliseconds elapsed, about every
// millisecond, from its own thread, between start() and stop().
class WatchdogTicker {
public:
    using Tick = std::function<void(std::uint32_t elapsedMs)>;
    virtual ~WatchdogTicker() = default;
    // Starts ticking (restarts when running).
    virtual void start(Tick tick) = 0;
    // Stops ticking; no tick runs after it returns.
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

} // namespace viewer
