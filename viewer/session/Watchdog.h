#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace viewer {

// The session's silence watchdog. Silence is measured on a steady clock from
// the time of the last received packet and checked by the ticker's ticks,
// which come at the latest when the silence could first exceed the limit.
// While armed (logged in), more than 20000 ms of silence calls `expired` once
// and starts the measure again; when not armed the silence is 0. The
// millisecond counter (read by the diagnostics) adds up the ticks' elapsed
// time and, while armed, the time on the clock since. tick() runs on the
// ticker's thread, the rest on the window thread.
class Watchdog {
public:
    static constexpr std::uint32_t kSilenceLimitMs = 20000;
    using Clock = std::function<std::uint64_t()>;

    // `expired` runs on the ticker thread; it must only post (never block).
    // `nowMs` reads the steady clock in milliseconds, from any thread.
    Watchdog(std::function<void()> expired, Clock nowMs);

    // Advances the millisecond counter by `elapsedMs` and checks the silence.
    void tick(std::uint32_t elapsedMs);
    // Milliseconds until the silence could exceed the limit (the next tick
    // worth having); the largest value when not armed.
    std::uint32_t msUntilDue() const;
    // Every received packet and bulk message: the silence starts again now.
    void packetReceived() { m_lastPacketMs.store(m_nowMs()); }
    // Arming starts the silence at 0.
    void setArmed(bool armed);
    // Connect command: the millisecond counter and the silence back to 0.
    void reset();

    std::uint32_t milliseconds() const;
    // Milliseconds since the last packet while armed, else 0.
    std::uint32_t silenceMs() const;

private:
    std::function<void()> m_expired;
    Clock m_nowMs;
    std::atomic<std::uint64_t> m_lastPacketMs{0};
    std::atomic<bool> m_armed{false};
    mutable std::mutex m_counterMutex;
    std::uint64_t m_countedMs = 0;    // guarded by m_counterMutex: the ticks' elapsed time
    std::uint64_t m_countedToMs = 0;  // guarded by m_counterMutex: the clock time that sum reaches
};

} // namespace viewer
