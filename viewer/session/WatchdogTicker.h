#pragma once

#include <cstdint>
#include <functional>

namespace viewer {

// Drives a Watchdog: a steady clock, and a `tick` with the milliseconds
// elapsed on that clock since the previous one, from its own thread, between
// start() and stop(). `next`, when given, says after how many milliseconds
// the next tick is wanted; the ticker may tick earlier, never later than it
// asks (a real ticker still ticks every few seconds).
class WatchdogTicker {
public:
    using Tick = std::function<void(std::uint32_t elapsedMs)>;
    using NextTick = std::function<std::uint32_t()>;
    virtual ~WatchdogTicker() = default;
    // Starts ticking (restarts when running).
    virtual void start(Tick tick, NextTick next) = 0;
    // Starts ticking at the ticker's own pace.
    void start(Tick tick) { start(std::move(tick), {}); }
    // Stops ticking; no tick runs after it returns.
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Milliseconds on the ticker's steady clock (any fixed origin); any thread.
    virtual std::uint64_t nowMs() const = 0;
};

} // namespace viewer
