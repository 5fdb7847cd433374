#pragma once

#include <cstdint>
#include <functional>

namespace viewer {

// Drives a Watchdog: a steady clock, and a coarse periodic `tick` with the
// milliseconds elapsed on that clock since the previous one, from its own
// thread, between start() and stop().
class WatchdogTicker {
public:
    using Tick = std::function<void(std::uint32_t elapsedMs)>;
    virtual ~WatchdogTicker() = default;
    // Starts ticking (restarts when running).
    virtual void start(Tick tick) = 0;
    // Stops ticking; no tick runs after it returns.
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Milliseconds on the ticker's steady clock (any fixed origin); any thread.
    virtual std::uint64_t nowMs() const = 0;
};

} // namespace viewer
